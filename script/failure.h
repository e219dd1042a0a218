#pragma once

#include <QString>

// How a command ends: its exit status, and a failure's one line for stderr.
namespace hydrolark::script {

enum ExitCode : int {
    kExitOk = 0,
    kExitOpenFailed = 1,   // a project file that does not open
    kExitBadInput = 2,     // usage errors and inputs that fail the checks
    kExitCannotSolve = 3,  // inputs pass the checks but the solver cannot compute
    kExitCasesFailed = 4,  // a batch whose cases did not all solve
};

// A failure with its exit code and one line for stderr.
struct Failure {
    int code = kExitBadInput;
    QString message;
};

}  // namespace hydrolark::script
