#pragma once

#include <QString>
#include <QStringList>

namespace hydrolark {

// What the desktop program's command line asks for, read before any window
// (or display) exists, so --help and --version work on a terminal without
// one and a mistyped option never reaches File > Open as a file name.
struct WindowCommandLine {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;
    // Text for standard output (usage, version), or one line for standard
    // error; at most one of them is set.
    QString output;
    QString error;
    // The project to open at start-up, empty for none, and its place in the
    // argument list (so the caller can take the name's own bytes).
    QString file;
    int fileIndex = -1;
};

// Reads `arguments` (the program's name first). The toolkit's own options
// (-platform NAME, -style NAME, -reverse, ...) are accepted and left for the
// toolkit; "--" ends the options.
WindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

}  // namespace hydrolark
