#include "cli/cli_app.h"

#include "cli/batch_command.h"
#include "cli/cli_args.h"
#include "cli/pdf_output.h"
#include "cli/project_options.h"
#include "cli/solve_output.h"
#include "cli/table_command.h"
#include "cli/terminal_text.h"
#include "core/calculation.h"
#include "core/project_file.h"

namespace hydrolark::cli {

namespace {

const char kUsage[] =
    "usage: hydrolark-cli solve [PROJECT.hyk] [options] [--format text|json] [--more]\n"
    "       hydrolark-cli table [PROJECT.hyk] [options] [--vary Q] [--min X] [--max X]\n"
    "                           [--increment X] [--format text|csv|json] [--more]\n"
    "       hydrolark-cli table ... --format pdf --output OUT.pdf [--paper letter|a4]\n"
    "       hydrolark-cli report [PROJECT.hyk] [options] --pdf OUT.pdf [--paper letter|a4]\n"
    "                            [--more] [--with-section]\n"
    "       hydrolark-cli save OUT.hyk [PROJECT.hyk] [options]\n"
    "       hydrolark-cli batch CASES [--format csv|json] [--output OUT|-]\n"
    "\n"
    "  --channel rectangular|trapezoidal|triangular|circular|irregular\n"
    "  --solve-for flow|depth      the quantity computed (default depth)\n"
    "  --units english|metric      display units of every number (default english)\n"
    "  --flow X  --depth X  --slope X  --n X\n"
    "  --diameter X                inches or millimetres\n"
    "  --base-width X  --left-slope X  --right-slope X\n"
    "  --points FILE               irregular section: station,elevation[,n] per line\n"
    "  --sig-digits N  --dec-digits N   1 to 5 (default 3)\n"
    "  --name TEXT                 project name\n"
    "  --vary depth|flow|slope|n|diameter|base-width   the input a table steps\n"
    "  --min X  --max X  --increment X   its range, in display units\n"
    "  --more                      the more results too: energy, shears, a pipe's\n"
    "                              capacity, the alternate and sequent depths\n"
    "\n"
    "Numbers use the period as the decimal point. See README.md for examples.\n";

void Usage(QTextStream& err, const QString& problem) {
    err << "hydrolark-cli: " << problem << "\n\n" << kUsage;
}

int Solve(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    enum Format { kText, kJson };
    QString error;
    const std::optional<int> format =
        ReadChoice(args, QStringLiteral("format"), {QStringLiteral("text"), QStringLiteral("json")},
                   kText, error);
    if (!format) {
        Usage(err, error);
        return kExitBadInput;
    }
    if (args.positional.size() > 1) {
        // Unlike table and report, solve answers a stray word with the usage.
        Usage(err, QStringLiteral("solve takes at most one project file"));
        return kExitBadInput;
    }
    Project project(numbers);
    if (const std::optional<Failure> f =
            BuildCheckedProject(args, QStringLiteral("solve"), numbers, project)) {
        return ReportFailure(*f, err);
    }
    const ShownResults shown = ValidateAndSolve(project.texts, project.state, numbers);
    if (*format == kJson) {
        out << QString::fromUtf8(SolveJson(project, shown, numbers));
    } else {
        out << SolveText(project, shown, numbers, args.has(QLatin1String(kMoreOption)));
    }
    if (shown.outcome != ShownResults::Outcome::Solved) {
        err << "hydrolark-cli: cannot solve: " << SolveStatusText(shown.status) << "\n";
        return kExitCannotSolve;
    }
    return kExitOk;
}

int Save(const Args& args, QTextStream& err, const NumberTexts& numbers) {
    if (args.positional.isEmpty() || args.positional.size() > 2) {
        Usage(err, QStringLiteral("save takes the file to write and at most one project file"));
        return kExitBadInput;
    }
    Project project(numbers);
    const QString target = args.positional.front();
    const QString source = args.positional.size() > 1 ? args.positional[1] : QString();
    if (const std::optional<Failure> f = BuildProject(args, source, numbers, project)) {
        return ReportFailure(*f, err);
    }
    // The window saves what it shows, the computed field included.
    project.document.recalculate();
    QString reason;
    if (project.document.saveAs(target, &reason) != FileStatus::Ok) {
        err << "hydrolark-cli: File not saved; data corrupted. (" << target
            << (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) << ")\n";
        return kExitOpenFailed;
    }
    return kExitOk;
}

int RunCommand(const QStringList& words, QTextStream& out, QTextStream& err,
               const NumberTexts& numbers) {
    if (words.isEmpty() || words.front() == QStringLiteral("--help") ||
        words.front() == QStringLiteral("help")) {
        (words.isEmpty() ? err : out) << kUsage;
        return words.isEmpty() ? kExitBadInput : kExitOk;
    }
    const QString command = words.front();
    std::set<QString> known;
    if (command == QStringLiteral("solve")) {
        known = WithNames(ProjectOptionNames(), {"format", kMoreOption});
    } else if (command == QStringLiteral("table")) {
        known = TableOptionNames();
    } else if (command == QStringLiteral("save")) {
        known = ProjectOptionNames();
    } else if (command == QStringLiteral("report")) {
        known = ReportOptionNames();
    } else if (command == QStringLiteral("batch")) {
        known = BatchOptionNames();
    } else {
        Usage(err, QStringLiteral("unknown command \"%1\"").arg(command));
        return kExitBadInput;
    }
    QString error;
    const std::optional<Args> args = ParseArgs(words, known, error, FlagNames());
    if (!args) {
        Usage(err, error);
        return kExitBadInput;
    }
    if (command == QStringLiteral("table")) {
        return TableCommand(*args, out, err, numbers);
    }
    if (command == QStringLiteral("save")) {
        return Save(*args, err, numbers);
    }
    if (command == QStringLiteral("batch")) {
        return BatchCommand(*args, out, err, numbers);
    }
    if (command == QStringLiteral("report")) {
        return ReportCommand(*args, out, err, numbers);
    }
    return Solve(*args, out, err, numbers);
}

}  // namespace

int RunCli(const QStringList& words, QTextStream& out, QTextStream& err,
           const NumberTexts& numbers) {
    // Messages quote what they were given (a file's name, a field text from
    // a project); none of it may steer the terminal.
    QString messages;
    QTextStream collected(&messages);
    const int code = RunCommand(words, out, collected, numbers);
    collected.flush();
    err << TerminalText(messages, true);
    return code;
}

}  // namespace hydrolark::cli
