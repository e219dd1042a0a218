#include "cli/cli_app.h"

#include "cli/batch_command.h"
#include "core/calculation.h"
#include "core/json_text.h"
#include "core/project_file.h"
#include "script/cli_args.h"
#include "script/option_table.h"
#include "script/pdf_output.h"
#include "script/project_options.h"
#include "script/solve_output.h"
#include "script/standard_streams.h"
#include "script/table_command.h"
#include "script/terminal_text.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

namespace {

// The usage text, a line or block a piece, each marked with the commands it
// belongs to: the whole text for "--help", a command's pieces for
// "COMMAND --help". "{name}" is the option's head as the table gives it
// (option_table.h: "--units english|metric", "--vary Q"), "{name|}" the
// head with its choice words, "{name..}" the range of its choices ("1 to
// 5"); a tab sets the description at its column.
constexpr unsigned kSolve = kSolveCommand;
constexpr unsigned kTable = kTableCommand;
constexpr unsigned kReport = kReportCommand;
constexpr unsigned kSave = kSaveCommand;
constexpr unsigned kBatch = kBatchCommand;
constexpr unsigned kProjects = kProjectCommands;
constexpr unsigned kAll = kEveryCommand;
struct UsagePiece {
    // 0 marks a piece that belongs to no command: it matches no bit and shows up only in the whole
    // text.
    unsigned commands;
    const char* text;
};
constexpr UsagePiece kSynopsis[] = {
    {kSolve,
     "hydrolark-cli solve [PROJECT.hyk|-] [options] [{format}]\n"
     "                    [--plain-numbers] [--more]\n"},
    // The table's text formats; its PDF has a line of its own.
    {kTable,
     "hydrolark-cli table [PROJECT.hyk|-] [options] [{vary}] [{min}] [{max}]\n"
     "                    [{increment}] [--format text|csv|json] [--plain-numbers]\n"
     "                    [--more]\n"},
    {kTable, "hydrolark-cli table ... --format pdf {output} [{paper}]\n"},
    {kReport,
     "hydrolark-cli report [PROJECT.hyk|-] [options] {pdf} [{paper}]\n"
     "                     [--more] [--with-section]\n"},
    {kSave, "hydrolark-cli save OUT.hyk|- [PROJECT.hyk|-] [options]\n"},
    {kBatch,
     "hydrolark-cli batch CASES [{format}] [{output}] [--plain-numbers]\n"
     "                    [--quiet]\n"},
    {0, "hydrolark-cli -h|--help|--version\n"},
};
constexpr UsagePiece kOptionLines[] = {
    {kProjects, "  {channel}\n"},
    {kProjects, "  {solve-for}\n"},
    {kProjects, "                              the quantity computed (default depth)\n"},
    {kProjects, "  {depth-ratio}\tsolving for the diameter: y/D, 100 flowing full\n"},
    {kProjects, "  {units}\tdisplay units of every number (default english)\n"},
    {kProjects, "  {flow}  {depth}  {slope}  {n}\n"},
    {kProjects, "  {diameter}\tinches or millimetres\n"},
    {kProjects, "  {base-width}  {left-slope}  {right-slope}\n"},
    {kProjects, "  {points}\tirregular section: station,elevation[,n] per line\n"},
    {kProjects, "  {sig-digits}  {dec-digits}\t{sig-digits..} (default 3)\n"},
    {kProjects, "  {name}\tproject name\n"},
    {kTable, "  {vary|}\tthe input a table steps\n"},
    {kTable, "  {min}  {max}  {increment}\tits range, in display units\n"},
    {kSolve | kTable | kReport,
     "  --more\tthe more results too: energy, shears, a pipe's\n"
     "                              capacity, the alternate and sequent depths\n"},
    {kReport, "  --with-section\tthe section drawing below the results\n"},
    {kBatch,
     "  --quiet\tno progress line on a terminal for a batch that\n"
     "                              runs long (more than about 2 s)\n"},
    {kSolve | kTable | kBatch,
     "  --plain-numbers\tnumbers of text and CSV with a period and no grouping\n"},
    {kSolve | kTable | kBatch,
     "  with --format json a failure is one JSON object on standard error\n"},
    {kProjects,
     "  -\tstandard input as PROJECT.hyk or FILE (at most\n"
     "                              1 MiB), standard output as OUT\n"},
    {kBatch,
     "  -\tstandard input as CASES (read as a stream, of any\n"
     "                              length), standard output as OUT\n"},
    {kAll, "  --\tends the options: what follows are file names\n"},
    {kAll, "  -h, --help\tthis text; after a command, that command's usage\n"},
    {0, "  --version\tthe program's name and version\n"},
};
constexpr char kUsageEnd[] =
    "\nNumbers use the period as the decimal point. See hydrolark-cli(1) for the\n"
    "JSON shapes and examples.\n";

// The column of the options' descriptions; a longer head is followed by
// three blanks.
constexpr qsizetype kDescriptionColumn = 30;

// A piece's text with its option heads from the table, as the commands
// `of` take them, and its descriptions at their column.
QString PieceText(const UsagePiece& piece, unsigned of) {
    const QString text = QString::fromLatin1(piece.text);
    const unsigned commands = piece.commands & of;
    QString shown;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qsizetype close = c == u'{' ? text.indexOf(u'}', i) : -1;
        if (close > i) {
            QString name = text.mid(i + 1, close - i - 1);
            const bool words = name.endsWith(u'|');
            const bool range = name.endsWith(QStringLiteral(".."));
            name.chop(words ? 1 : range ? 2 : 0);
            const OptionInfo* option =
                FindOption(name.toStdString(), commands != 0 ? commands : piece.commands);
            if (option != nullptr && range && !option->choices.empty()) {
                shown += QString::fromStdString(option->choices.front() + " to " +
                                                option->choices.back());
                i = close;
                continue;
            }
            if (option != nullptr && !range) {
                shown += QString::fromStdString(OptionHead(*option, words));
                i = close;
                continue;
            }
        }
        if (c == u'\t') {
            const qsizetype head = shown.size() - lineStart;
            shown += QString(head + 2 <= kDescriptionColumn ? kDescriptionColumn - head : 3, u' ');
            continue;
        }
        shown += c;
        if (c == u'\n') {
            lineStart = shown.size();
        }
    }
    return shown;
}

// The usage of the commands `of` (kAll: the whole text).
QString UsageText(unsigned of) {
    QString text;
    for (const UsagePiece& p : kSynopsis) {
        if ((p.commands & of) != 0 || (of == kAll && p.commands == 0)) {
            text += (text.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("       ")) +
                    PieceText(p, of).replace(QStringLiteral("\n "), QStringLiteral("\n        "));
        }
    }
    text += u'\n';
    for (const UsagePiece& p : kOptionLines) {
        if ((p.commands & of) != 0 || (of == kAll && p.commands == 0)) {
            text += PieceText(p, of);
        }
    }
    return text + QString::fromLatin1(kUsageEnd);
}

// A usage error is one line and where to read more: the whole usage would
// push the line that says what was wrong off the screen.
void Usage(QTextStream& err, const QString& problem, const char* command = nullptr) {
    err << "hydrolark-cli: " << problem << "\nTry 'hydrolark-cli "
        << (command != nullptr ? QString::fromLatin1(command) + u' ' : QString()) << "--help'.\n";
}

int Solve(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    enum Format { kText, kJson };
    QString error;
    const std::optional<int> format =
        ReadChoice(args, QStringLiteral("format"), {QStringLiteral("text"), QStringLiteral("json")},
                   kText, error);
    if (!format) {
        Usage(err, error, "solve");
        return kExitBadInput;
    }
    if (args.positional.size() > 1) {
        Usage(err, QStringLiteral("solve takes at most one project file"), "solve");
        return kExitBadInput;
    }
    Project project(numbers);
    if (const std::optional<Failure> f =
            BuildCheckedProject(args, QStringLiteral("solve"), numbers, project)) {
        return ReportFailure(*f, err);
    }
    const ShownResults& shown = project.document.shown();
    if (*format == kJson) {
        out << QString::fromUtf8(SolveJson(project, shown, numbers));
    } else {
        out << SolveText(project, shown, numbers, args.has(QLatin1String(kMoreOption)));
    }
    if (shown.outcome != ShownResults::Outcome::Solved) {
        err << "hydrolark-cli: cannot solve: " << CannotSolveText(shown) << "\n";
        return kExitCannotSolve;
    }
    return kExitOk;
}

int Save(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    if (args.positional.isEmpty() || args.positional.size() > 2) {
        Usage(err, QStringLiteral("save takes the file to write and at most one project file"),
              "save");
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
    if (IsStandardStream(target)) {
        // The same bytes as a file gets, checked the same way.
        QByteArray bytes;
        const FileStatus status =
            WriteProjectBytes(project.texts, SettingsOf(project.state), numbers, bytes);
        if (status == FileStatus::Ok) {
            WriteBytes(out, bytes.constData(), bytes.size());
            return kExitOk;
        }
        err << "hydrolark-cli: File not saved; data corrupted. (standard output: "
            << FileStatusText(status) << ")\n";
        return kExitOpenFailed;
    }
    if (project.document.saveAs(target, &reason) != FileStatus::Ok) {
        err << "hydrolark-cli: File not saved; data corrupted. (" << target
            << (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) << ")\n";
        return kExitOpenFailed;
    }
    return kExitOk;
}

const QString kPlainNumbers = QStringLiteral("plain-numbers");

// The answer to a command line that names no command to run: none at all,
// the version, or the help; std::nullopt where it names one.
std::optional<int> AnswerWithoutCommand(const QStringList& words, QTextStream& out,
                                        QTextStream& err) {
    if (words.isEmpty()) {
        err << UsageText(kAll);
        return kExitBadInput;
    }
    const QString& first = words.front();
    if (first == QStringLiteral("--version")) {
        if (words.size() > 1) {
            Usage(err, QStringLiteral("--version takes nothing after it"));
            return kExitBadInput;
        }
        out << "hydrolark-cli " << VersionText() << '\n';
        return kExitOk;
    }
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h") ||
        (first == QStringLiteral("help") && words.size() == 1)) {
        out << UsageText(kAll);
        return kExitOk;
    }
    return std::nullopt;
}

const CommandInfo* FindCommand(const QString& name) {
    for (const CommandInfo& c : CliCommands()) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

int RunParsed(const CommandInfo& command, const Args& args, QTextStream& out, QTextStream& err,
              const NumberTexts& numbers) {
    std::optional<NumberTexts> plain;
    if (args.has(kPlainNumbers)) {
        plain.emplace(NumberTexts::Plain());
    }
    const NumberTexts& used = plain ? *plain : numbers;
    switch (command.bit) {
        case kTableCommand:
            return TableCommand(args, out, err, used);
        case kSaveCommand:
            return Save(args, out, err, used);
        case kBatchCommand:
            return BatchCommand(args, out, err, used);
        case kReportCommand:
            return ReportCommand(args, out, err, used);
        default:
            return Solve(args, out, err, used);
    }
}

int RunCommand(const QStringList& words, QTextStream& out, QTextStream& err,
               const NumberTexts& numbers) {
    if (const std::optional<int> code = AnswerWithoutCommand(words, out, err)) {
        return *code;
    }
    // "help solve" is "solve --help".
    const bool helpWord = words.front() == QStringLiteral("help");
    const QString name = helpWord ? words[1] : words.front();
    const CommandInfo* found = FindCommand(name);
    if (found == nullptr) {
        Usage(err, QStringLiteral("unknown command \"%1\"").arg(name));
        return kExitBadInput;
    }
    if (helpWord) {
        out << UsageText(found->bit);
        return kExitOk;
    }
    QString error;
    const std::optional<Args> args =
        ParseArgs(words, KnownOptionNames(found->bit), error, FlagNamesOf(found->bit));
    if (!args) {
        Usage(err, error, found->name);
        return kExitBadInput;
    }
    if (args->help) {
        out << UsageText(found->bit);
        return kExitOk;
    }
    return RunParsed(*found, *args, out, err, numbers);
}

// Whether the words ask for JSON output; a failure, too, is then one JSON
// object on standard error, for the script that reads the results.
bool AsksForJson(const QStringList& words) {
    // Looks at the raw words, since the parse may be the very thing that failed. The first word is
    // the command and is skipped. "--format=json" and "--format JSON" both count; the bound on i +
    // 1 covers a "--format" that is the last word.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QStringLiteral("--")) {
            break;
        }
        if (w.compare(QStringLiteral("--format=json"), Qt::CaseInsensitive) == 0 ||
            (w == QStringLiteral("--format") && i + 1 < words.size() &&
             words[i + 1].compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0)) {
            return true;
        }
    }
    return false;
}

// The failure's first line (without the program's name) as one JSON object.
QString ErrorJson(const QString& messages, int code) {
    // Drops the usage that may follow the problem: "hydrolark-cli: unknown option --foo" with the
    // usage below it comes out as "unknown option --foo".
    QString line = messages.section(u'\n', 0, 0);
    const QString prefix = QStringLiteral("hydrolark-cli: ");
    if (line.startsWith(prefix)) {
        line.remove(0, prefix.size());
    }
    // One pass over both: a "%2" in the message is its own text.
    return QStringLiteral("{\"format\":\"hydrolark-error/1\",\"error\":%1,\"exit_code\":%2}\n")
        .arg(QString::fromUtf8(JsonText(line)), QString::number(code));
}

}  // namespace

// Keeps the error text back until the command is done, because its form depends on the exit status
// as well as the words. `out` is not held back, so results may already be written when a failure
// is reported.
int RunCli(const QStringList& words, QTextStream& out, QTextStream& err,
           const NumberTexts& numbers) {
    // Messages quote what they were given (a file's name, a field text from
    // a project); none of it may steer the terminal.
    QString messages;
    QTextStream collected(&messages);
    const int code = RunCommand(words, out, collected, numbers);
    collected.flush();
    if (code != kExitOk && !messages.isEmpty() && AsksForJson(words)) {
        // JSON escapes every control character: nothing in it steers a terminal.
        err << ErrorJson(messages, code);
    } else {
        err << TerminalText(messages, true);
    }
    return code;
}

}  // namespace hydrolark::cli
