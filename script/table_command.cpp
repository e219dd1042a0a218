#include "script/table_command.h"

#include <QIODevice>
#include <QStringConverter>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculation.h"
#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/table_file.h"
#include "script/pdf_output.h"
#include "script/project_options.h"
#include "script/solve_output.h"
#include "script/standard_streams.h"
#include "script/table_more.h"

namespace hydrolark::script {

const std::set<QString>& TableOptionNames() {
    static const std::set<QString> names = KnownOptionNames(kTableCommand);
    return names;
}

namespace {

struct VaryWord {
    const char* word;
    const char* item;
};
constexpr VaryWord kVaryWords[] = {
    {"depth", "Depth"},  {"flow", "Flow"},         {"slope", "Slope"},
    {"n", "Mannings n"}, {"diameter", "Diameter"}, {"base-width", "Base Width"},
};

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
    return QStringLiteral("the settings refuse this range");
}

}  // namespace

// Puts finished UTF-8 lines on the stream as they are: straight into the
// device behind it, after what the stream already holds, rather than
// through a QString and back (a 10,000-row table is about 0.7 MB).
void WriteUtf8(QTextStream& out, const std::string& bytes) {
    QIODevice* device = out.device();
    if (device == nullptr || out.encoding() != QStringConverter::Utf8) {
        out << QString::fromStdString(bytes);
        return;
    }
    out.flush();
    const auto size = static_cast<qint64>(bytes.size());
    if (device->write(bytes.data(), size) != size) {
        out.setStatus(QTextStream::WriteFailed);
    }
}

namespace {

void WriteText(QTextStream& out, const ColumnTexts& headers, const std::vector<ColumnTexts>& rows) {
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

enum class TableFormat { Text, Csv, Json, Pdf };

// --format, and --output and --paper only with PDF. Nothing, with the line
// on `err`, when they are off.
std::optional<TableFormat> ReadTableFormat(const Args& args, QTextStream& err) {
    QString error;
    const std::optional<int> format = ReadChoice(args, QStringLiteral("format"),
                                                 {QStringLiteral("text"), QStringLiteral("csv"),
                                                  QStringLiteral("json"), QStringLiteral("pdf")},
                                                 0, error);
    if (!format) {
        err << "hydrolark-cli: " << error << '\n';
        return std::nullopt;
    }
    const auto chosen = static_cast<TableFormat>(*format);
    const bool pdf = chosen == TableFormat::Pdf;
    // "--output -" is where the other formats go anyway.
    const std::optional<QString> output = args.value(QStringLiteral("output"));
    if (pdf ? !CheckTablePdfOptions(args, error)
            : (output && !IsStandardStream(*output)) || args.has(QStringLiteral("paper"))) {
        err << "hydrolark-cli: "
            << (pdf ? error : QStringLiteral("--output and --paper go with --format pdf")) << '\n';
        return std::nullopt;
    }
    return chosen;
}

// The Table command is there only while the channel itself is solved: the
// exit code and its line when it is not.
std::optional<int> RefuseUnsolvedChannel(const Project& project, QTextStream& err) {
    const ShownResults& shown = project.document.shown();
    if (shown.outcome == ShownResults::Outcome::Fault) {
        err << "hydrolark-cli: cannot solve: " << CannotSolveText(shown) << '\n';
        return kExitCannotSolve;
    }
    if (!shown.outputsEnabled()) {
        err << "hydrolark-cli: no table: the channel's own answer is Overflow\n";
        return kExitCannotSolve;
    }
    return std::nullopt;
}

// --vary as the settings dialog's choice; the line that says why not when
// the dialog would not offer it.
std::optional<QString> ChooseVary(const Args& args, const ChannelState& state,
                                  RunSettingsModel& settings) {
    const std::optional<QString> vary = args.value(QStringLiteral("vary"));
    if (!vary) {
        return std::nullopt;
    }
    QString item;
    for (const VaryWord& w : kVaryWords) {
        if (vary->toLower() == QString::fromLatin1(w.word)) {
            item = QString::fromLatin1(w.item);
        }
    }
    const qsizetype index = settings.varyItems().indexOf(item);
    if (index >= 0) {
        settings.chooseVary(static_cast<int>(index));
        return std::nullopt;
    }
    QStringList offered;
    for (const QString& i : settings.varyItems()) {
        offered.append(ItemWord(i));
    }
    return QStringLiteral("--vary %1 is not offered for a %2 solving for %3; choose one of %4")
        .arg(*vary, ChannelTypeName(state.ChanType),
             QString::fromLatin1(SolveModePhrase(ModeOf(state))),
             offered.join(QStringLiteral(", ")));
}

// --min, --max and --increment typed into the dialog, then its OK; the line
// that says why OK would stay disabled.
std::optional<QString> SetRange(const Args& args, const NumberTexts& numbers,
                                RunSettingsModel& settings) {
    QString problem;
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
    if (!given("min", &RunSettingsModel::setMinText) ||
        !given("max", &RunSettingsModel::setMaxText) ||
        !given("increment", &RunSettingsModel::setIncrementText)) {
        return problem;
    }
    if (!settings.accept()) {
        return RefusedRangeReason(settings);
    }
    return std::nullopt;
}

// The rows are formatted on the threads that solve them; CSV and JSON rows
// come as finished lines of UTF-8.
// With `more`, the more results follow the fourteen in every row; the
// varied column shows at least the decimals of the run's steps.
SweepOptions RowOptions(TableFormat format, bool more, const VariedDecimals& varied) {
    SweepOptions options;
    options.endSnap = true;
    if (format == TableFormat::Csv) {
        options.makeRow = [more, varied](const SweepPoint& p, const ChannelState& s,
                                         const NumberTexts& n, SweepRow& row) {
            AppendTableFileRow(row.bytes, TableFileFormat::Csv, p, s, n, varied);
            if (more) {
                row.bytes.resize(row.bytes.size() - 2);  // before the line end
                AppendMoreCsv(s, n, row.bytes);
                row.bytes += "\r\n";
            }
        };
    } else if (format == TableFormat::Json) {
        options.makeRow = [more](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                                 SweepRow& row) {
            AppendTableFileRow(row.bytes, TableFileFormat::Json, p, s, n);
            if (more) {
                row.bytes.pop_back();  // inside the brackets
                AppendMoreJson(s, n, row.bytes);
                row.bytes += ']';
            }
        };
    } else if (format == TableFormat::Text) {
        options.makeRow = [more, varied](const SweepPoint& p, const ChannelState& s,
                                         const NumberTexts& n, SweepRow& row) {
            row.texts = TableRowTexts(p, s, n, varied);
            if (more) {
                row.bytes = PackMoreTexts(s, n);
            }
        };
    }
    return options;
}

// The file format of a CSV or JSON table.
TableFileFormat FileFormat(TableFormat format) {
    return format == TableFormat::Json ? TableFileFormat::Json : TableFileFormat::Csv;
}

// What comes before the rows of a CSV or JSON table: the table file's head,
// the more results' headers after the fourteen when asked for.
void WriteHeaders(TableFormat format, const ColumnTexts& headers, const QStringList& moreHeaders,
                  const ChannelState& state, const RunDefinition& run, QTextStream& out) {
    if (format == TableFormat::Csv || format == TableFormat::Json) {
        std::string head;
        AppendTableFileHead(head, FileFormat(format), headers, state, run.VaryParam, moreHeaders);
        WriteUtf8(out, head);
    }
}

// The text table: the fourteen and, with `more`, the more results aligned
// with them as one table.
void WriteTextTable(QTextStream& out, const ColumnTexts& headers,
                    const std::vector<ColumnTexts>& rows, const QStringList& moreHeaders,
                    const std::vector<QStringList>& moreRows) {
    if (moreHeaders.isEmpty()) {
        WriteText(out, headers, rows);
        return;
    }
    std::vector<QStringList> lines;
    lines.reserve(rows.size() + 1);
    lines.push_back(QStringList(headers.begin(), headers.end()) + moreHeaders);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.push_back(QStringList(rows[i].begin(), rows[i].end()) + moreRows[i]);
    }
    WriteColumns(out, lines);
}

// CSV and JSON rows go out as they come, a block at a time, through one
// buffer: a whole table gathered in memory grows by reallocation, which
// every thread of the run pays for.
class RowStream {
  public:
    RowStream(TableFormat format, QTextStream& out) : file_(FileFormat(format)), out_(out) {
        pending_.reserve(2 * kBlock);
    }
    void add(const std::string& row) {
        if (!first_) {
            pending_ += TableFileRowSeparator(file_);
        }
        first_ = false;
        pending_ += row;
        if (pending_.size() >= kBlock) {
            WriteUtf8(out_, pending_);
            pending_.clear();
        }
    }
    void finish() {
        AppendTableFileTail(pending_, file_);
        WriteUtf8(out_, pending_);
        pending_.clear();
    }

  private:
    static constexpr std::size_t kBlock = 32 * 1024;
    TableFileFormat file_;
    QTextStream& out_;
    std::string pending_;
    bool first_ = true;
};

}  // namespace

int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    const std::optional<TableFormat> format = ReadTableFormat(args, err);
    if (!format) {
        return kExitBadInput;
    }
    Project project(numbers);
    if (const std::optional<Failure> f =
            BuildCheckedProject(args, QStringLiteral("table"), numbers, project)) {
        return ReportFailure(*f, err);
    }
    if (const std::optional<int> code = RefuseUnsolvedChannel(project, err)) {
        return *code;
    }
    const ChannelState& state = project.state;
    RunDefinition& run = project.document.run();
    StartRun(state, run, RunKind::Table);
    RunSettingsModel settings(RunKind::Table, state, run, numbers);
    settings.load();
    std::optional<QString> refused = ChooseVary(args, state, settings);
    if (!refused) {
        refused = SetRange(args, numbers, settings);
    }
    if (refused) {
        err << "hydrolark-cli: " << *refused << '\n';
        return kExitBadInput;
    }

    const bool more = args.has(QLatin1String(kMoreOption));
    const ColumnTexts headers = SweepHeaders(state, HeaderStyle::Table);
    const QStringList moreHeaders = more ? MoreHeaders(state) : QStringList();
    WriteHeaders(*format, headers, moreHeaders, state, run, out);
    RowStream stream(*format, out);
    std::vector<ColumnTexts> rows;
    std::vector<QStringList> moreRows;
    // The printout lays out its own pages from the points.
    std::vector<SweepPoint> points;
    RunSweep(state, run, numbers, RowOptions(*format, more, VariedDecimalsOf(run)),
             [&](const SweepPoint& point, SweepRow& row) {
                 if (*format == TableFormat::Pdf) {
                     points.push_back(point);
                 } else if (*format == TableFormat::Text) {
                     rows.push_back(std::move(row.texts));
                     if (more) {
                         moreRows.push_back(UnpackMoreTexts(row.bytes));
                     }
                 } else {
                     stream.add(row.bytes);
                 }
             });
    switch (*format) {
        case TableFormat::Pdf:
            return WriteTablePdf(args, project, points, VariedDecimalsOf(run), out, err, numbers);
        case TableFormat::Text:
            WriteTextTable(out, headers, rows, moreHeaders, moreRows);
            break;
        case TableFormat::Csv:
        case TableFormat::Json:
            stream.finish();
            break;
    }
    return kExitOk;
}

}  // namespace hydrolark::script
