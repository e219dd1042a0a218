/*
 * Runs one parametric table from command-line options and writes it as text, CSV, JSON or PDF.
 * Control goes one way: the format and its options are checked, the project is built and its own
 * channel solved, the run's settings are loaded and overridden by the options given, and RunSweep
 * then hands each row to a single callback. Output starts only after the range is accepted, so a
 * refusal leaves a message on the error stream and an exit code, with no half-written table. Text
 * and PDF gather the whole run first; CSV and JSON stream through WriteUtf8 in blocks.
 */
#include "cli/table_command.h"

#include <QIODevice>
#include <QStringConverter>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/pdf_output.h"
#include "cli/project_options.h"
#include "core/calculation.h"
#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/table_file.h"

namespace hydrolark::cli {

// The set is built on the first call and shared by later ones, so the reference stays valid until
// the program ends.
const std::set<QString>& TableOptionNames() {
    static const std::set<QString> names = WithPdfOptions(
        WithNames(ProjectOptionNames(), {"vary", "min", "max", "increment", "format"}));
    return names;
}

namespace {

// Ties a word typed after --vary to the item's name in the settings. The item must match an entry
// of varyItems() letter for letter, because TableCommand looks it up there with indexOf.
struct VaryWord {
    const char* word;
    const char* item;
};
// The words must be in lower case: the typed word is lowered before it is compared, so DEPTH finds
// "depth", but an entry with a capital could not be found.
constexpr VaryWord kVaryWords[] = {
    {"depth", "Depth"},  {"flow", "Flow"},         {"slope", "Slope"},
    {"n", "Mannings n"}, {"diameter", "Diameter"}, {"base-width", "Base Width"},
};

// The way back from an item to its word, for the list in the --vary refusal. An item without a
// word here is returned unchanged, so it still shows in that list.
QString ItemWord(const QString& item) {
    for (const VaryWord& w : kVaryWords) {
        if (item == QString::fromLatin1(w.item)) {
            return QString::fromLatin1(w.word);
        }
    }
    return item;
}

// Why the settings dialog would keep OK disabled, in one line.
QString RefusedRangeReason(const RunSettingsModel& m) {
    switch (m.problem()) {
        case RangeProblem::MinNotANumber:
            return QStringLiteral("--min must be a number, got \"%1\"").arg(m.minText());
        case RangeProblem::MaxNotANumber:
            return QStringLiteral("--max must be a number, got \"%1\"").arg(m.maxText());
        case RangeProblem::IncrementNotANumber:
            return QStringLiteral("--increment must be a number, got \"%1\"")
                .arg(m.incrementText());
        case RangeProblem::IncrementNotPositive:
            return QStringLiteral("--increment must be greater than 0, got \"%1\"")
                .arg(m.incrementText());
        case RangeProblem::MaxNotAboveMin:
            return QStringLiteral("--max (%1) must be greater than --min (%2)")
                .arg(m.maxText(), m.minText());
        case RangeProblem::TooManySteps:
            // The three texts go into one arg() call, which fills %1 to %3 in a single pass. That
            // leaves %4 as the lowest marker, the one the next arg() fills with the limit.
            return QStringLiteral("the range from %1 to %2 by %3 has more than %4 steps")
                .arg(m.minText(), m.maxText(), m.incrementText())
                .arg(kMaxTableSteps);
        case RangeProblem::StepsLost:
            return QStringLiteral(
                       "the range from %1 to %2 by %3 has steps too small for numbers "
                       "of that size: rounding would lose them")
                .arg(m.minText(), m.maxText(), m.incrementText());
        case RangeProblem::None:
            break;
    }
    // Reached for None, so the caller has a sentence to print whatever problem() says.
    return QStringLiteral("the settings refuse this range");
}

// Puts finished UTF-8 lines on the stream as they are: straight into the
// device behind it, after what the stream already holds, rather than
// through a QString and back (a 10,000-row table is about 0.7 MB).
void WriteUtf8(QTextStream& out, const std::string& bytes) {
    QIODevice* device = out.device();
    // A stream without a device, such as one on a string, or one in another encoding cannot take
    // raw UTF-8, so the text goes through the stream's own conversion.
    if (device == nullptr || out.encoding() != QStringConverter::Utf8) {
        out << QString::fromStdString(bytes);
        return;
    }
    // Text the stream still buffers must reach the device first; without the flush these bytes
    // would overtake it.
    out.flush();
    const auto size = static_cast<qint64>(bytes.size());
    // The write bypasses the stream, which therefore cannot notice a failure. A short write is put
    // into its status by hand, so that code asking the stream still learns of it.
    if (device->write(bytes.data(), size) != size) {
        out.setStatus(QTextStream::WriteFailed);
    }
}

// Lays the table out in two passes: the first finds the widest text of each column, header
// included, the second prints right-justified. A column headed "Flow" with the cell "100.25" is 6
// wide, so its header gets two leading blanks.
void WriteText(QTextStream& out, const ColumnTexts& headers, const std::vector<ColumnTexts>& rows) {
    // Columns count from 1, so slot 0 is there only to keep the indexes equal to the column
    // numbers.
    std::vector<qsizetype> width(kSweepColumns + 1, 0);
    for (int c = 1; c <= kSweepColumns; ++c) {
        width[c] = headers[c].size();
        for (const ColumnTexts& r : rows) {
            width[c] = std::max(width[c], r[c].size());
        }
    }
    auto line = [&](const ColumnTexts& cells) {
        QString l;
        for (int c = 1; c <= kSweepColumns; ++c) {
            l += cells[c].rightJustified(width[c]);
            if (c < kSweepColumns) {
                l += QStringLiteral("  ");
            }
        }
        // An empty cell at the end of a row is padded to its column's width; the blanks it leaves
        // are cut off.
        while (l.endsWith(u' ')) {
            l.chop(1);
        }
        out << l << '\n';
    };
    line(headers);
    for (const ColumnTexts& r : rows) {
        line(r);
    }
}

}  // namespace

int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    // These stand in the same order as the words given to ReadChoice, whose number is compared
    // with them below; a new format must be added at the same place in both.
    enum Format { kText, kCsv, kJson, kPdf };
    QString error;
    const std::optional<int> format = ReadChoice(args, QStringLiteral("format"),
                                                 {QStringLiteral("text"), QStringLiteral("csv"),
                                                  QStringLiteral("json"), QStringLiteral("pdf")},
                                                 kText, error);
    if (!format) {
        err << "hydrolark-cli: " << error << '\n';
        return kExitBadInput;
    }
    // For PDF the check fills `error` itself. For the other formats --output or --paper alone is
    // enough to refuse the command.
    if (*format == kPdf ? !CheckTablePdfOptions(args, error)
                        : args.has(QStringLiteral("output")) || args.has(QStringLiteral("paper"))) {
        err << "hydrolark-cli: "
            << (*format == kPdf ? error
                                : QStringLiteral("--output and --paper go with --format pdf"))
            << '\n';
        return kExitBadInput;
    }
    Project project(numbers);
    if (const std::optional<Failure> f =
            BuildCheckedProject(args, QStringLiteral("table"), numbers, project)) {
        return ReportFailure(*f, err);
    }
    ChannelState& state = project.state;
    // The Table command is there only while the channel itself is solved.
    const ShownResults shown = ValidateAndSolve(project.texts, state, numbers);
    // A fault is told apart from an overflow, since it has a status text of its own to print. Both
    // end with the same exit code.
    if (shown.outcome == ShownResults::Outcome::Fault) {
        err << "hydrolark-cli: cannot solve: " << SolveStatusText(shown.status) << '\n';
        return kExitCannotSolve;
    }
    if (!shown.outputsEnabled()) {
        err << "hydrolark-cli: no table: the channel's own answer is Overflow\n";
        return kExitCannotSolve;
    }

    StartRun(state, RunKind::Table);
    RunSettingsModel settings(RunKind::Table, state, numbers);
    // The loaded settings are the starting point: an option left out keeps its loaded value. The
    // item to vary is chosen before the range texts are set, so that the given texts are applied
    // last.
    settings.load();
    if (const std::optional<QString> vary = args.value(QStringLiteral("vary"))) {
        QString item;
        for (const VaryWord& w : kVaryWords) {
            if (vary->toLower() == QString::fromLatin1(w.word)) {
                item = QString::fromLatin1(w.item);
            }
        }
        // A word outside kVaryWords and a known word whose item is not offered for this channel
        // end in the same refusal, which lists what can be chosen.
        const qsizetype index = settings.varyItems().indexOf(item);
        if (index < 0) {
            QStringList offered;
            for (const QString& i : settings.varyItems()) {
                offered.append(ItemWord(i));
            }
            err << "hydrolark-cli: --vary " << *vary << " is not offered for a "
                << ChannelTypeName(state.ChanType) << " solving for "
                << (state.SolveForFlow ? "flow" : "depth") << "; choose one of "
                << offered.join(QStringLiteral(", ")) << '\n';
            return kExitBadInput;
        }
        settings.chooseVary(static_cast<int>(index));
    }
    QString problem;
    // Applies one number option through the setter passed as a member pointer. An absent option
    // counts as success and changes nothing; a bad number returns false with the reason in
    // `problem`.
    auto given = [&](const char* name, void (RunSettingsModel::*set)(const QString&)) {
        if (const std::optional<QString> v = args.value(QString::fromLatin1(name))) {
            const std::optional<QString> text =
                OptionNumberText(QString::fromLatin1(name), *v, numbers, problem);
            if (!text) {
                return false;
            }
            (settings.*set)(*text);
        }
        return true;
    };
    // The chain stops at the first bad option, so `problem` holds the reason for that one only.
    if (!given("min", &RunSettingsModel::setMinText) ||
        !given("max", &RunSettingsModel::setMaxText) ||
        !given("increment", &RunSettingsModel::setIncrementText)) {
        err << "hydrolark-cli: " << problem << '\n';
        return kExitBadInput;
    }
    if (!settings.accept()) {
        err << "hydrolark-cli: " << RefusedRangeReason(settings) << '\n';
        return kExitBadInput;
    }

    // The rows are formatted on the threads that solve them; CSV and JSON
    // rows come as finished lines of UTF-8.
    SweepOptions options;
    options.endSnap = true;
    // For text and PDF this comes out as Csv but is not read, as each use of it is reached for CSV
    // and JSON only.
    const TableFileFormat file = *format == kJson ? TableFileFormat::Json : TableFileFormat::Csv;
    if (*format == kCsv || *format == kJson) {
        // The lambda holds its own copy of `file` and writes only to the row it is handed, so
        // calls on several threads share nothing here.
        options.makeRow = [file](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                                 SweepRow& row) { AppendTableFileRow(row.bytes, file, p, s, n); };
    } else if (*format == kText) {
        options.makeRow = [](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                             SweepRow& row) { row.texts = TableRowTexts(p, s, n); };
    }
    const ColumnTexts headers = SweepHeaders(state, HeaderStyle::Table);
    if (*format == kCsv || *format == kJson) {
        std::string head;
        AppendTableFileHead(head, file, headers);
        WriteUtf8(out, head);
    }
    // CSV and JSON rows go out as they come, a block at a time, through one
    // buffer: a whole table gathered in memory grows by reallocation, which
    // every thread of the run pays for.
    constexpr std::size_t kBlock = 32 * 1024;
    std::string pending;
    // A block is sent once it reaches 32 KiB, so the buffer passes that mark by at most one row
    // with its separator. Room for 64 KiB means that rows of ordinary length cause no
    // reallocation.
    pending.reserve(2 * kBlock);
    bool firstRow = true;
    std::vector<ColumnTexts> rows;
    // The printout lays out its own pages from the points.
    std::vector<SweepPoint> points;
    // The callback changes plain locals without a lock, so it relies on RunSweep calling it for
    // one row at a time and in table order.
    RunSweep(state, project.texts, numbers, options, [&](const SweepPoint& point, SweepRow& row) {
        if (*format == kPdf) {
            points.push_back(point);
        } else if (*format == kText) {
            rows.push_back(std::move(row.texts));
        } else {
            // The separator goes before each row except the first, so none is left dangling before
            // the tail.
            if (!firstRow) {
                pending += TableFileRowSeparator(file);
            }
            firstRow = false;
            pending += row.bytes;
            if (pending.size() >= kBlock) {
                WriteUtf8(out, pending);
                pending.clear();
            }
        }
    });

    if (*format == kPdf) {
        return WriteTablePdf(args, project, points, err, numbers);
    }
    if (*format == kText) {
        WriteText(out, headers, rows);
        return kExitOk;
    }
    // What is left is less than a block. The tail joins it, so this last write takes place even
    // when the rows ended exactly on a block.
    AppendTableFileTail(pending, file);
    WriteUtf8(out, pending);
    return kExitOk;
}

}  // namespace hydrolark::cli
