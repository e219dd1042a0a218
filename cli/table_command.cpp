#include "cli/table_command.h"

#include <QIODevice>
#include <QJsonArray>
#include <QStringConverter>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/json_text.h"
#include "cli/pdf_output.h"
#include "cli/project_options.h"
#include "cli/table_more.h"
#include "core/calculation.h"
#include "core/run_definition.h"
#include "core/sweep.h"

namespace hydrolark::cli {

const std::set<QString>& TableOptionNames() {
    static const std::set<QString> names = WithPdfOptions(WithNames(
        ProjectOptionNames(), {"vary", "min", "max", "increment", "format", kMoreOption}));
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

QString CsvCell(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A table row as a CSV line: the cells of the table, quoted where they hold
// a comma (a grouped number), a quote or a line break.
void CsvRow(const SweepPoint& point, const ChannelState& state, const NumberTexts& numbers,
            std::string& line) {
    // Each cell is written in place and quoted afterwards where it needs it
    // (a grouped number or a decimal comma), so a row costs no buffer of its
    // own.
    std::string quoted;
    for (int c = 1; c <= kSweepColumns; ++c) {
        if (c > 1) {
            line += ',';
        }
        const std::size_t start = line.size();
        AppendTableCell(line, point, state, numbers, c);
        const std::string_view text = std::string_view(line).substr(start);
        if (std::none_of(text.begin(), text.end(), [](char ch) {
                return ch == ',' || ch == '"' || ch == '\r' || ch == '\n';
            })) {
            continue;
        }
        quoted = '"';
        for (const char ch : text) {
            if (ch == '"') {
                quoted += '"';
            }
            quoted += ch;
        }
        quoted += '"';
        line.replace(start, std::string::npos, quoted);
    }
    line += "\r\n";
}

// A table row as a JSON array: each value at full precision, "Overflow",
// null when blank, and "-" where the table shows it (an irregular
// section's n and size).
void JsonRow(const SweepPoint& point, const ChannelState& state, std::string& line) {
    line += '[';
    for (int c = 1; c <= kSweepColumns; ++c) {
        if (c > 1) {
            line += ',';
        }
        const Value& v = point[c];
        if (TableShowsDash(state, c)) {
            line += "\"-\"";
        } else if (v.isOverflow()) {
            line += "\"Overflow\"";
        } else if (v.isNumeric()) {
            AppendJsonNumber(line, v.number());
        } else {
            line += "null";
        }
    }
    line += ']';
}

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

}  // namespace

int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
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
    settings.load();
    if (const std::optional<QString> vary = args.value(QStringLiteral("vary"))) {
        QString item;
        for (const VaryWord& w : kVaryWords) {
            if (vary->toLower() == QString::fromLatin1(w.word)) {
                item = QString::fromLatin1(w.item);
            }
        }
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
    const bool more = args.has(QLatin1String(kMoreOption));
    if (*format == kCsv) {
        options.makeRow = [more](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                                 SweepRow& row) {
            CsvRow(p, s, n, row.bytes);
            if (more) {
                row.bytes.resize(row.bytes.size() - 2);  // before the line end
                AppendMoreCsv(s, n, row.bytes);
                row.bytes += "\r\n";
            }
        };
    } else if (*format == kJson) {
        options.makeRow = [more](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                                 SweepRow& row) {
            JsonRow(p, s, row.bytes);
            if (more) {
                row.bytes.pop_back();  // inside the brackets
                AppendMoreJson(s, n, row.bytes);
                row.bytes += ']';
            }
        };
    } else if (*format == kText) {
        options.makeRow = [more](const SweepPoint& p, const ChannelState& s, const NumberTexts& n,
                                 SweepRow& row) {
            row.texts = TableRowTexts(p, s, n);
            if (more) {
                row.bytes = PackMoreTexts(s, n);
            }
        };
    }
    const ColumnTexts headers = SweepHeaders(state, HeaderStyle::Table);
    const QStringList moreHeaders = more ? MoreHeaders(state) : QStringList();
    if (*format == kCsv) {
        QStringList l;
        for (const QString& c : headers) {
            l.append(CsvCell(c));
        }
        for (const QString& c : moreHeaders) {
            l.append(CsvCell(c));
        }
        out << l.join(u',') << "\r\n";
    } else if (*format == kJson) {
        QJsonArray headerArray;
        for (const QString& h : headers) {
            headerArray.append(h);
        }
        for (const QString& h : moreHeaders) {
            headerArray.append(h);
        }
        out << "{\"headers\":" << QString::fromUtf8(JsonText(headerArray)) << ",\"rows\":[";
    }
    // CSV and JSON rows go out as they come, a block at a time, through one
    // buffer: a whole table gathered in memory grows by reallocation, which
    // every thread of the run pays for.
    constexpr std::size_t kBlock = 32 * 1024;
    std::string pending;
    pending.reserve(2 * kBlock);
    bool firstRow = true;
    std::vector<ColumnTexts> rows;
    std::vector<QStringList> moreRows;
    // The printout lays out its own pages from the points.
    std::vector<SweepPoint> points;
    RunSweep(state, project.texts, numbers, options, [&](const SweepPoint& point, SweepRow& row) {
        if (*format == kPdf) {
            points.push_back(point);
        } else if (*format == kText) {
            rows.push_back(std::move(row.texts));
            if (more) {
                moreRows.push_back(UnpackMoreTexts(row.bytes));
            }
        } else {
            if (*format == kJson && !firstRow) {
                pending += ',';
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
    if (*format == kText && more) {
        // The fourteen and the more results, aligned as one table.
        std::vector<QStringList> lines;
        lines.reserve(rows.size() + 1);
        lines.push_back(QStringList(headers.begin(), headers.end()) + moreHeaders);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            lines.push_back(QStringList(rows[i].begin(), rows[i].end()) + moreRows[i]);
        }
        WriteColumns(out, lines);
        return kExitOk;
    }
    if (*format == kText) {
        WriteText(out, headers, rows);
        return kExitOk;
    }
    WriteUtf8(out, pending);
    if (*format == kJson) {
        out << "]}\n";
    }
    return kExitOk;
}

}  // namespace hydrolark::cli
