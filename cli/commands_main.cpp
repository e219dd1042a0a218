#include <QFileDevice>
#include <QStringList>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli_app.h"
#include "cli/commands_module.h"
#include "script/cli_args.h"
#include "script/project_options.h"

int hydrolark_cli_run(int argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString problem;
    const std::optional<QStringList> words = hydrolark::script::ArgumentTexts(argc, argv, problem);
    if (!words) {
        err << "hydrolark-cli: " << problem << "\n";
        err.flush();
        return hydrolark::script::kExitBadInput;
    }
    int code = hydrolark::cli::RunCli(*words, out, err, hydrolark::NumberTexts::System());
    // A table written to a full disk is an empty file, not a success.
    errno = 0;
    out.flush();
    // A table's CSV and JSON rows go to the stream's file itself, whose
    // buffer may still hold the last of them.
    auto* file = qobject_cast<QFileDevice*>(out.device());
    const bool fileFlushed = file == nullptr || file->flush();
    int error = errno;
    const bool flushed = std::fflush(stdout) == 0 && fileFlushed;
    if (error == 0) {
        error = errno;
    }
    if (!flushed || std::ferror(stdout) != 0 || out.status() != QTextStream::Ok) {
        err << "hydrolark-cli: cannot write the output: "
            << (error != 0 ? std::strerror(error) : "write error") << "\n";
        code = 1;
    }
    err.flush();
    // Everything is written and checked. Ending here skips the orderly
    // shutdown of the runs' thread pool, which wakes each of its sleeping
    // threads only to end it: about half a millisecond of a table's process.
    std::_Exit(code);
}
