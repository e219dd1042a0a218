#pragma once

#include <QString>
#include <QTextStream>

#include "cli/cli_args.h"
#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/project_document.h"
#include "engine/channel_state.h"

// Builds the project a command works on: from a project file when one is
// given, then the options over it, exactly as the window's commands would.
namespace hydrolark::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitOpenFailed = 1,   // a project file that does not open
    kExitBadInput = 2,     // usage errors and inputs that fail the checks
    kExitCannotSolve = 3,  // inputs pass the checks but the solver cannot compute
};

// The command's project: the document the window would hold, with its
// texts and state at hand.
struct Project {
    explicit Project(const NumberTexts& numbers) : document(numbers) {}
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    ProjectDocument document;
    FieldTexts& texts = document.texts();
    ChannelState& state = document.state();
};

// The options every command that builds a project accepts.
const std::set<QString>& ProjectOptionNames();

// A failure with its exit code and one line for stderr.
struct Failure {
    int code = kExitBadInput;
    QString message;
};

// Opens `projectPath` (when not empty) and applies the options. Returns
// nothing on success.
std::optional<Failure> BuildProject(const Args& args, const QString& projectPath,
                                    const NumberTexts& numbers, Project& project);

// One line that says which check the inputs fail and why.
QString CheckFailureMessage(const CheckFailure& failure, const Project& project);

// The project of a command that takes at most one project file and works on
// inputs that pass the checks (solve, table, report): the file when given,
// the options over it, then the checks. Nothing when `project` is ready.
std::optional<Failure> BuildCheckedProject(const Args& args, const QString& command,
                                           const NumberTexts& numbers, Project& project);

// Writes the failure's line to `err`; returns its exit code.
int ReportFailure(const Failure& failure, QTextStream& err);

// The option that sets an input field ("--slope").
QString OptionOf(InputField field);

// The text of `x` as the window would read it in this locale: the text as
// typed when it reads back the same, else the shortest regional text.
QString RegionalText(const QString& typed, double x, const NumberTexts& numbers);

// The field text of a number option `name` (without "--") as typed: its
// regional text, or the text itself when it is no number at all (the checks
// name it then). Nothing, with `problem` set, for a text that reads as a
// number only by regional rules: a comma or digit grouping.
std::optional<QString> OptionNumberText(const QString& name, const QString& typed,
                                        const NumberTexts& numbers, QString& problem);

}  // namespace hydrolark::cli
