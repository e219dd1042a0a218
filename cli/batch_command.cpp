#include "cli/batch_command.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/case_reader.h"
#include "cli/case_templates.h"
#include "core/calculation.h"
#include "core/file_access.h"
#include "core/json_text.h"
#include "model/solve_mode.h"
#include "script/number_case.h"
#include "script/points_file.h"
#include "script/project_options.h"
#include "script/solve_output.h"
#include "script/standard_streams.h"
#include "script/table_command.h"
#include "script/terminal_text.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

namespace {

// The field options in the order ReadFieldOptions takes them, as columns.
std::array<int, kFieldOptionCount> FieldColumns() {
    std::array<int, kFieldOptionCount> columns{};
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        columns[i] = CaseColumnOf(FieldOptionName(i).replace(u'-', u'_'));
    }
    return columns;
}

void AppendUtf8(std::string& out, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out += text.toUtf8().toStdString();
            return;
        }
    }
    for (const QChar c : text) {
        out += static_cast<char>(c.unicode());
    }
}

// The cell written from `start` on, quoted when it holds a comma, a quote
// or a line end.
void QuoteCsvCell(std::string& out, std::size_t start) {
    if (std::none_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
        return;
    }
    std::string quoted = "\"";
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '"') {
            quoted += '"';
        }
        quoted += out[i];
    }
    quoted += '"';
    out.replace(start, std::string::npos, quoted);
}

// A cell on its way to a terminal shows, as "solve" shows it, nothing
// that would steer the terminal.
void AppendCsvCell(std::string& out, const QString& text, bool forTerminal) {
    const std::size_t start = out.size();
    if (forTerminal) {
        AppendUtf8(out, TerminalText(text));
    } else {
        AppendUtf8(out, text);
    }
    QuoteCsvCell(out, start);
}

// A cell of the case as it was given: a plain cell (printable ASCII, the
// same on a terminal) straight from its bytes.
void AppendCsvCell(std::string& out, const CaseCells& row, int column, bool forTerminal) {
    if (!row.isPlain(column)) {
        if (row.cells[static_cast<std::size_t>(column)].isEmpty()) {
            return;
        }
        AppendCsvCell(out, row[column], forTerminal);
        return;
    }
    const std::size_t start = out.size();
    out += row.bytes(column);
    QuoteCsvCell(out, start);
}

// A locale whose symbols are the plain form's own, which reads every text
// in that form as the plain reading does.
bool PlainIsRegional(const QLocale& locale) {
    constexpr QLocale::NumberOptions kStricter =
        QLocale::RejectLeadingZeroInExponent | QLocale::RejectTrailingZeroesAfterDot;
    return locale.decimalPoint() == u"." && locale.groupSeparator() == u"," &&
           locale.negativeSign() == u"-" && locale.positiveSign() == u"+" &&
           locale.exponential() == u"e" && locale.zeroDigit() == u"0" &&
           (locale.numberOptions() & kStricter) == QLocale::NumberOptions();
}

enum class BatchFormat { Csv, Json };

// The numbers of a case's number cells, when each is in the plain form.
// A cell that is the text read last time (`texts`, `read`) is not read
// again; a plain cell is read from its bytes (`bytes`) without a text.
std::optional<CaseNumbers> NumbersOf(const CaseCells& row,
                                     std::array<QString, kFieldOptionCount>& texts,
                                     std::array<std::string, kFieldOptionCount>& bytes,
                                     std::array<std::optional<double>, kFieldOptionCount>& read) {
    static const std::array<int, kFieldOptionCount> columns = FieldColumns();
    CaseNumbers numbers;
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        const int c = columns[i];
        if (row.isPlain(c)) {
            const std::string_view b = row.bytes(c);
            if (b.empty()) {
                continue;
            }
            if (!texts[i].isNull() || b != bytes[i]) {
                texts[i] = QString();
                bytes[i].assign(b);
                read[i] = ParseCliNumber(b);
            }
        } else if (row.given(c)) {
            const QString& text = row[c];
            if (!text.isSharedWith(texts[i])) {
                texts[i] = text;
                read[i] = ParseCliNumber(text);
            }
        } else {
            continue;
        }
        const std::optional<double>& x = read[i];
        if (!x) {
            return std::nullopt;
        }
        numbers.value[i] = *x;
        numbers.given[i] = true;
    }
    return numbers;
}

// What a thread keeps from case to case: its own project to solve in, set
// from a case's template, and its own number texts.
class CaseSolver {
  public:
    CaseSolver(const NumberTexts& numbers, bool forTerminal)
        : numbers_(numbers.detached()),
          project_(numbers_),
          plainIsRegional_(PlainIsRegional(numbers_.locale())),
          forTerminal_(forTerminal) {}

    // Solves one case and appends its row; false when the case failed.
    bool solve(const CaseCells& row, const CaseTemplate& t, BatchFormat format, std::string& out) {
        if (format == BatchFormat::Csv && csvByNumbers(row, t, out)) {
            return true;
        }
        std::optional<Failure> failure;
        bool ran = false;
        ShownResults shown;
        if (!row.fault.isEmpty()) {
            failure = Failure{kExitBadInput, row.fault};
        } else if (t.before) {
            failure = t.before;
        } else {
            FieldOptionValues values;
            static const std::array<int, kFieldOptionCount> columns = FieldColumns();
            for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
                if (row.given(columns[i])) {
                    values[i] = row[columns[i]];
                }
            }
            FieldOptionTexts texts;
            failure = ReadFieldOptions(values, t.state, numbers_, texts);
            if (!failure) {
                failure = t.points;
            }
            if (!failure) {
                project_.document.startFrom(t.texts, t.state);
                const ProjectDocument::OneCalculation once(project_.document);
                for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
                    if (texts[i]) {
                        project_.document.setInputText(FieldOfOption(i), *texts[i]);
                    }
                }
                if (row.given(kCaseName)) {
                    project_.document.setProjectName(row[kCaseName]);
                }
                failure = solveProject(shown, ran);
            }
        }
        if (format == BatchFormat::Csv) {
            csvRow(row, ran, shown, failure, out);
        } else {
            jsonRow(row, ran, shown, failure, out);
        }
        return !failure;
    }

  private:
    // The CSV row of a case that passes its checks and solves by its numbers
    // alone, with the texts ValidateAndSolve shows for it; false, with
    // nothing written, for any other case, which goes by its texts.
    bool csvByNumbers(const CaseCells& row, const CaseTemplate& t, std::string& out) {
        // Only while the results are the eleven this row writes.
        if (resultCount() != 11 || !row.fault.isEmpty() || t.before || t.points) {
            return false;
        }
        const std::optional<CaseNumbers> numbers =
            NumbersOf(row, numberTexts_, numberBytes_, numberRead_);
        if (!numbers) {
            return false;
        }
        // The cases of one template fill the same fields of the state, so
        // it is set from the template only when the template changes.
        if (current_ != t.id) {
            numberState_ = t.state;
            current_ = t.id;
        }
        if (!t.byNumbers.solve(*numbers, numberState_)) {
            return false;
        }
        writeCsvByNumbers(row, t, *numbers, out);
        return true;
    }

    // The row of a case solved by its numbers: the texts ValidateAndSolve
    // shows for the state, the given flow or depth as the project holds it.
    void writeCsvByNumbers(const CaseCells& row, const CaseTemplate& t, const CaseNumbers& numbers,
                           std::string& out) {
        const ChannelState& s = numberState_;
        // The cells before the results, as given.
        for (int c = 0; c < kCaseFlow; ++c) {
            AppendCsvCell(out, row, c, forTerminal_);
            out += ',';
        }
        // A cell written in place; quoted afterwards when it has a comma.
        auto cell = [&](auto append) {
            const std::size_t start = out.size();
            append(out);
            if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), ',') !=
                out.end()) {
                out.insert(start, 1, '"');
                out += '"';
            }
            out += ',';
        };
        // The display multipliers of the units, worked out once for each system.
        if (s.UnitsEorM != multipliersOf_) {
            for (int code = 0; code < kQuantityCodes; ++code) {
                multipliers_[static_cast<std::size_t>(code)] = 1.0 / s.factor(code);
            }
            multipliersOf_ = s.UnitsEorM;
        }
        // The given flow or depth as the project holds its text.
        auto typed = [&](int column, std::size_t option) {
            if (row.given(column) && plainIsRegional_ && row.isPlain(column) &&
                IsPlainNumberForm(row.bytes(column))) {
                cell([&](std::string& o) { o += row.bytes(column); });
                return;
            }
            const QString text = !row.given(column) ? FieldText(t.texts, FieldOfOption(option))
                                 : plainIsRegional_ && IsPlainNumberForm(row[column])
                                     ? row[column]
                                     : RegionalText(row[column], numbers.value[option], numbers_);
            cell([&](std::string& o) { AppendUtf8(o, text); });
        };
        // The result rows in their order; the given one of flow and depth
        // as typed.
        for (int i = 0; i < kAnswerRows; ++i) {
            if (i < 2 && (i == 0) != s.SolveForFlow) {
                typed(i == 0 ? kCaseFlow : kCaseDepth, static_cast<std::size_t>(i));
                continue;
            }
            const AnswerRowInfo& info = kAnswerRowInfo[i];
            const double m = multipliers_[static_cast<std::size_t>(info.unitCode)];
            cell([&](std::string& o) {
                AppendByRule(o, s.*info.member, m, info.decimals, s, numbers_);
            });
        }
        out += "\r\n";
    }

    // The checks, then the solve, as "solve" takes them.
    // `ran` tells whether the checks passed and the solver ran.
    std::optional<Failure> solveProject(ShownResults& shown, bool& ran) {
        shown = project_.document.recalculate();
        if (shown.failure) {
            return Failure{kExitBadInput, CheckFailureMessage(*shown.failure, project_)};
        }
        ran = true;
        if (shown.outcome != ShownResults::Outcome::Solved) {
            return Failure{kExitCannotSolve,
                           QStringLiteral("cannot solve: ") + CannotSolveText(shown)};
        }
        return std::nullopt;
    }

    void csvRow(const CaseCells& row, bool ran, const ShownResults& shown,
                const std::optional<Failure>& failure, std::string& out) const {
        // A design's answer stands in the column of the input it solved.
        const int solved = ran && project_.state.Design ? solvedColumn() : -1;
        for (int c = 0; c < kCaseFlow; ++c) {
            if (c == solved) {
                AppendCsvCell(out, FieldText(project_.texts, SolvedField(ModeOf(project_.state))),
                              forTerminal_);
            } else {
                AppendCsvCell(out, row, c, forTerminal_);
            }
            out += ',';
        }
        if (ran) {
            for (const SolveResult& r : SolveResults(project_, shown, numbers_)) {
                AppendCsvCell(out, r.text, forTerminal_);
                out += ',';
            }
        } else {
            AppendCsvCell(out, row, kCaseFlow, forTerminal_);
            out += ',';
            AppendCsvCell(out, row, kCaseDepth, forTerminal_);
            out += ',';
            out.append(static_cast<std::size_t>(resultCount() - 2), ',');
        }
        if (failure) {
            AppendCsvCell(out, failure->message, forTerminal_);
        }
        out += "\r\n";
    }

    void jsonRow(const CaseCells& row, bool ran, const ShownResults& shown,
                 const std::optional<Failure>& failure, std::string& out) const {
        // The cells given, in the order of the columns.
        out += "{\"case\":{";
        bool first = true;
        for (int c = 0; c < kCaseColumns; ++c) {
            if (row.given(c)) {
                out += first ? "\"" : ",\"";
                out += CaseColumnName(c);
                out += "\":";
                out += JsonText(row[c]).toStdString();
                first = false;
            }
        }
        out += "},";
        if (ran) {
            out += SolveJsonLine(project_, shown, numbers_).toStdString();
        } else {
            out += "\"results\":null";
        }
        out += ",\"error\":";
        out += failure ? JsonText(failure->message).toStdString() : std::string("null");
        out += "}\n";
    }

    // The column of the input the project's design solves.
    int solvedColumn() const {
        static const std::array<int, kFieldOptionCount> columns = FieldColumns();
        const InputField field = SolvedField(ModeOf(project_.state));
        for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
            if (FieldOfOption(i) == field) {
                return columns[i];
            }
        }
        return -1;
    }

    int resultCount() const {
        static const int count = static_cast<int>(SolveResults(project_, {}, numbers_).size());
        return count;
    }

    NumberTexts numbers_;
    Project project_;
    // The state of the cases solved by their numbers, and its template.
    ChannelState numberState_;
    std::uint64_t current_ = 0;
    // Whether a number in the plain form reads the same regionally, so that
    // the regional reading need not be asked again.
    bool plainIsRegional_ = false;
    bool forTerminal_ = false;
    // The number cells read last (as texts, or as bytes while the text is
    // null), and what they read as.
    std::array<QString, kFieldOptionCount> numberTexts_;
    std::array<std::string, kFieldOptionCount> numberBytes_;
    std::array<std::optional<double>, kFieldOptionCount> numberRead_{};
    // 1 / factor of each quantity code in the units system `multipliersOf_`.
    std::array<double, kQuantityCodes> multipliers_{};
    int multipliersOf_ = -1;
};

// A run of cases read together, solved by one thread and written together.
struct CaseChunk {
    // Whole lines as the file has them, cut into records by the thread that
    // solves them; or, when empty, records the reader cut.
    std::string lines;
    qint64 firstLine = 0;
    std::vector<CaseRecord> records;
    // The records read into this time (the rest are kept for their room),
    // or the records of the lines once solved.
    std::size_t count = 0;
    std::string out;
    std::size_t failed = 0;
    // How far into the file of cases the chunk ends.
    qint64 end = 0;
};

constexpr std::size_t kChunkCases = 256;
// About as many bytes as 256 cases of one line take.
constexpr std::size_t kChunkBytes = 16 * 1024;

// A line on standard error, when it is a terminal, for a batch that has run
// long: the cases done, their rate and, for a file whose length is known,
// the time left. Drawn only after `after`, redrawn at most four times a
// second, erased at the end.
class BatchProgress {
  public:
    using Clock = std::chrono::steady_clock;
    BatchProgress(bool on, std::chrono::milliseconds after, qint64 totalBytes)
        : on_(on), after_(after), total_(totalBytes), start_(Clock::now()) {}
    ~BatchProgress() {
        if (drawn_) {
            Show("\r\x1b[K");
        }
    }
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    void update(std::size_t cases, qint64 bytesRead) {
        if (!on_) {
            return;
        }
        const Clock::time_point now = Clock::now();
        if (now - start_ < after_ || (drawn_ && now - last_ < std::chrono::milliseconds(250))) {
            return;
        }
        last_ = now;
        drawn_ = true;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        QString line = QStringLiteral("\r%1 cases, %2 a second")
                           .arg(cases)
                           .arg(static_cast<qint64>(seconds > 0 ? cases / seconds : 0));
        if (total_ > 0 && bytesRead > 0) {
            const double left =
                seconds * static_cast<double>(total_ - bytesRead) / static_cast<double>(bytesRead);
            line += QStringLiteral(", %1 s left").arg(static_cast<qint64>(left + 0.5));
        }
        Show((line + QStringLiteral("\x1b[K")).toUtf8());
    }

  private:
    static void Show(const QByteArray& text) {
        // Straight to the terminal: the messages of the command go there at its end.
        if (::write(STDERR_FILENO, text.constData(), static_cast<std::size_t>(text.size())) < 0) {
            // A progress line that cannot be shown is no failure of the batch.
        }
    }

    bool on_;
    std::chrono::milliseconds after_;
    qint64 total_;
    Clock::time_point start_;
    Clock::time_point last_{};
    bool drawn_ = false;
};

QByteArray CsvHeader(const NumberTexts& numbers) {
    std::string line;
    for (int c = 0; c < kCaseFlow; ++c) {
        line += CaseColumnName(c);
        line += ',';
    }
    const Project blank(numbers);
    for (const SolveResult& r : SolveResults(blank, {}, numbers)) {
        line += r.key;
        line += ',';
    }
    line += "error\r\n";
    return QByteArray::fromStdString(line);
}

// Where the rows go: standard output, or OUT as every file of this program
// is written (replaced only once complete; a pipe or a device written
// through). The rows stop at the first write that fails.
class BatchOutput {
  public:
    explicit BatchOutput(QTextStream& out) : out_(out) {}
    bool open(const std::optional<QString>& target, QString& error) {
        if (target && !IsStandardStream(*target)) {
            name_ = *target;
            // A file (not a pipe, not a device) takes the rows in large
            // writes: the page cache takes them at twice the speed.
            struct stat info {};
            gathered_ = ::stat(PathBytes(*target).constData(), &info) != 0 || S_ISREG(info.st_mode);
            if (!file_.open(*target, error)) {
                error = QStringLiteral("File not saved; cannot write %1: %2").arg(*target, error);
                return false;
            }
            return true;
        }
        // The rows go to standard output's descriptor, after what its
        // stream holds; a stream on a text (the tests') takes them as text.
        if (auto* device = qobject_cast<QFileDevice*>(out_.device()); device != nullptr) {
            out_.flush();
            device->flush();
            std::fflush(stdout);
            if (device->handle() >= 0) {
                file_.openDescriptor(device->handle());
                direct_ = true;
                terminal_ = ::isatty(device->handle()) == 1;
            }
        }
        return true;
    }
    // Whether the rows are shown on a terminal.
    bool toTerminal() const { return terminal_; }
    // False, with `error` saying where, once a write has failed.
    bool write(const std::string& bytes, std::size_t rowsBefore) {
        if (!error_.isEmpty()) {
            return false;
        }
        if (gathered_) {
            if (gathering_.empty()) {
                gatheredFrom_ = rowsBefore;
            }
            gathering_ += bytes;
            return gathering_.size() < kGatheredBytes || flush();
        }
        return put(bytes, rowsBefore);
    }
    const QString& error() const { return error_; }
    // False, with `error` set, when the rows did not all reach the file.
    bool finish(QString& error) {
        if (name_.isEmpty()) {
            return true;
        }
        if (!flush()) {
            error = error_;
            return false;
        }
        QString reason;
        if (!file_.commit(reason)) {
            error = QStringLiteral("File not saved; cannot write %1: %2").arg(name_, reason);
            return false;
        }
        return true;
    }

  private:
    static constexpr std::size_t kGatheredBytes = std::size_t{1} << 20;

    bool flush() {
        if (gathering_.empty() || !error_.isEmpty()) {
            return error_.isEmpty();
        }
        const bool put = this->put(gathering_, gatheredFrom_);
        gathering_.clear();
        return put;
    }
    bool put(const std::string& bytes, std::size_t rowsBefore) {
        QString reason;
        if (!name_.isEmpty() || direct_) {
            if (file_.write(bytes.data(), static_cast<qint64>(bytes.size()), reason)) {
                return true;
            }
        } else {
            WriteUtf8(out_, bytes);
            if (out_.status() == QTextStream::Ok) {
                return true;
            }
            reason = QStringLiteral("write error");
        }
        error_ = (name_.isEmpty() ? QStringLiteral("cannot write the output")
                                  : QStringLiteral("File not saved; cannot write %1").arg(name_)) +
                 QStringLiteral(" after %1 rows: %2").arg(rowsBefore).arg(reason);
        return false;
    }

    QTextStream& out_;
    FileStream file_;
    QString name_;
    bool direct_ = false;
    bool terminal_ = false;
    QString error_;
    // The rows on their way to a file, and the rows before them.
    bool gathered_ = false;
    std::string gathering_;
    std::size_t gatheredFrom_ = 0;
};

// The three stages of a batch: the reading thread cuts the file into
// chunks, any thread solves a chunk into its rows, and the rows go out in
// the order read. At most a few chunks a thread are on the way at once, so
// memory stays the same for any number of cases.
class CaseStream {
  public:
    CaseStream(CaseReader& reader, BatchFormat format, const NumberTexts& numbers,
               CaseSources sources, BatchOutput& output, BatchProgress& progress)
        : reader_(reader),
          format_(format),
          numbers_(numbers),
          templates_(numbers, std::move(sources)),
          output_(output),
          progress_(progress) {}

    // Runs the batch; the number of cases that failed.
    std::size_t run() {
        const auto threads = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
        tbb::parallel_pipeline(
            4 * threads,
            tbb::make_filter<void, CaseChunk*>(tbb::filter_mode::serial_in_order,
                                               [this](tbb::flow_control& fc) { return read(fc); }) &
                tbb::make_filter<CaseChunk*, CaseChunk*>(
                    tbb::filter_mode::parallel, [this](CaseChunk* chunk) { return solve(chunk); }) &
                tbb::make_filter<CaseChunk*, void>(tbb::filter_mode::serial_in_order,
                                                   [this](CaseChunk* chunk) { write(chunk); }));
        return failed_;
    }
    // Why the file could not be read to its end; empty when it was.
    const QString& readError() const { return readError_; }
    // Why the batch stopped before its end, as a case found it.
    std::optional<Failure> refusal() { return templates_.refusal(); }

  private:
    CaseChunk* read(tbb::flow_control& fc) {
        // Nothing more is read once the rows cannot go out, or the batch is refused.
        if (stopped_.load(std::memory_order_relaxed)) {
            fc.stop();
            return nullptr;
        }
        // A chunk written out is read into again: its strings keep their room.
        std::unique_ptr<CaseChunk> chunk;
        {
            const std::lock_guard<std::mutex> lock(spareMutex_);
            if (!spare_.empty()) {
                chunk = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (!chunk) {
            chunk = std::make_unique<CaseChunk>();
            chunk->records.resize(kChunkCases);
        }
        // Lines that are each a record go whole, so that reading them costs
        // the reading thread no more than a copy.
        chunk->lines.clear();
        if (reader_.nextLines(chunk->lines, chunk->firstLine, kChunkBytes)) {
            chunk->count = 0;
            chunk->end = reader_.consumed();
            return chunk.release();
        }
        std::size_t n = 0;
        while (n < kChunkCases && reader_.next(chunk->records[n], readError_)) {
            ++n;
        }
        if (n == 0) {
            fc.stop();
            return nullptr;
        }
        chunk->count = n;
        chunk->end = reader_.consumed();
        return chunk.release();
    }

    CaseChunk* solve(CaseChunk* chunk) {
        std::unique_ptr<CaseSolver>& solver = solvers_.local();
        if (!solver) {
            solver = std::make_unique<CaseSolver>(numbers_, output_.toTerminal());
        }
        CaseCells row;
        std::shared_ptr<const CaseTemplate> t;
        CaseCells last;
        // False once the batch is refused.
        auto take = [&](std::string_view text, qint64 line) {
            reader_.cells(text, line, row);
            // Cases of one project mostly come together.
            if (!t || !SameProject(row, last)) {
                t = templates_.of(row);
                last = row;
                if (templates_.refusal()) {
                    stopped_ = true;
                    return false;
                }
            }
            if (!solver->solve(row, *t, format_, chunk->out)) {
                ++chunk->failed;
            }
            return true;
        };
        if (chunk->lines.empty()) {
            for (std::size_t i = 0; i < chunk->count; ++i) {
                if (!take(chunk->records[i].text, chunk->records[i].line)) {
                    break;
                }
            }
            return chunk;
        }
        // The records of the lines as CaseReader::next cuts them: a line
        // end's CR is no byte of the record, and blank lines are no cases.
        const std::string_view lines(chunk->lines);
        qint64 line = chunk->firstLine;
        for (std::size_t start = 0; start < lines.size(); ++line) {
            const std::size_t end = lines.find('\n', start);
            std::string_view record = lines.substr(start, end - start);
            start = end + 1;
            if (!record.empty() && record.back() == '\r') {
                record.remove_suffix(1);
            }
            if (record.find_first_not_of(" \t") == std::string_view::npos) {
                continue;
            }
            ++chunk->count;
            if (!take(record, line)) {
                break;
            }
        }
        return chunk;
    }

    void write(CaseChunk* chunk) {
        std::unique_ptr<CaseChunk> done(chunk);
        if (!stopped_ && !output_.write(done->out, rows_)) {
            stopped_ = true;
        }
        rows_ += done->count;
        failed_ += done->failed;
        progress_.update(rows_, done->end);
        done->out.clear();
        done->failed = 0;
        const std::lock_guard<std::mutex> lock(spareMutex_);
        spare_.push_back(std::move(done));
    }

    CaseReader& reader_;
    BatchFormat format_;
    const NumberTexts& numbers_;
    CaseTemplates templates_;
    BatchOutput& output_;
    BatchProgress& progress_;
    tbb::enumerable_thread_specific<std::unique_ptr<CaseSolver>> solvers_;
    std::size_t failed_ = 0;
    std::size_t rows_ = 0;
    std::atomic<bool> stopped_{false};
    QString readError_;
    std::mutex spareMutex_;
    std::vector<std::unique_ptr<CaseChunk>> spare_;
};

// Opens CASES ("-": standard input); the failure to report when it does not.
std::optional<Failure> OpenCases(const QString& source, QFile& file) {
    const bool opened = IsStandardStream(source)
                            ? OpenStandardInput(file)
                            : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (opened) {
        return std::nullopt;
    }
    return Failure{
        kExitBadInput,
        QStringLiteral("cannot read the cases \"%1\": %2").arg(source, file.errorString())};
}

// The file OUT names when the batch would replace it: a file, or a pipe that
// a case could read back. Standard output and devices replace nothing.
std::optional<FileId> OutputFile(const std::optional<QString>& target) {
    if (!target || IsStandardStream(*target)) {
        return std::nullopt;
    }
    struct stat info {};
    if (::stat(PathBytes(*target).constData(), &info) != 0 || S_ISCHR(info.st_mode)) {
        return std::nullopt;
    }
    return FileIdOf(*target);
}

// How long a batch runs before it shows its progress: 2 s, or, for the
// tests, the milliseconds HYDROLARK_PROGRESS_AFTER_MS gives.
std::chrono::milliseconds ProgressAfter() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("HYDROLARK_PROGRESS_AFTER_MS", &ok);
    return std::chrono::milliseconds(ok && ms >= 0 ? ms : 2000);
}

}  // namespace

int BatchCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    QString error;
    const std::optional<int> format = ReadChoice(
        args, QStringLiteral("format"), {QStringLiteral("csv"), QStringLiteral("json")}, 0, error);
    if (!format) {
        return ReportFailure(Failure{kExitBadInput, error}, err);
    }
    if (args.positional.size() != 1) {
        return ReportFailure(
            Failure{kExitBadInput,
                    QStringLiteral("batch takes one file of cases (CSV or JSON lines), or -")},
            err);
    }
    const QString source = args.positional.front();
    const std::optional<QString> target = args.value(QStringLiteral("output"));
    CaseSources sources;
    // Asked before CASES is opened: a file opened while standard input is
    // closed would take its place.
    if (IsStandardStream(source)) {
        sources.standardInputTaken = QStringLiteral("standard input holds the cases");
    } else if (::fcntl(STDIN_FILENO, F_GETFD) < 0) {
        sources.standardInputTaken = QStringLiteral("standard input is not open");
    }
    QFile file;
    if (const std::optional<Failure> f = OpenCases(source, file)) {
        return ReportFailure(*f, err);
    }
    sources.output = OutputFile(target);
    if (sources.output && FileIdOf(file.handle()) == sources.output) {
        return ReportFailure(
            Failure{kExitBadInput, QStringLiteral("the output \"%1\" is the file of cases; "
                                                  "the output was not written")
                                       .arg(*target)},
            err);
    }
    CaseReader reader(file);
    if (!reader.start(error)) {
        return ReportFailure(Failure{kExitBadInput, error}, err);
    }
    BatchOutput output(out);
    if (!output.open(target, error)) {
        return ReportFailure(Failure{kExitOpenFailed, error}, err);
    }
    const auto chosen = static_cast<BatchFormat>(*format);
    if (chosen == BatchFormat::Csv && !output.write(CsvHeader(numbers).toStdString(), 0)) {
        return ReportFailure(Failure{kExitOpenFailed, output.error()}, err);
    }
    // Not beside rows shown on the same terminal, which show how far it is.
    const bool showProgress = !args.has(QLatin1String(kQuietOption)) &&
                              ::isatty(STDERR_FILENO) == 1 && !output.toTerminal();
    BatchProgress progress(showProgress, ProgressAfter(),
                           file.isSequential() ? qint64{0} : file.size());
    CaseStream stream(reader, chosen, numbers, std::move(sources), output, progress);
    const std::size_t failed = stream.run();
    // The output replaces the old one only when every case was read.
    if (const std::optional<Failure> refused = stream.refusal()) {
        return ReportFailure(*refused, err);
    }
    if (!stream.readError().isEmpty()) {
        return ReportFailure(Failure{kExitBadInput, stream.readError()}, err);
    }
    if (!output.error().isEmpty()) {
        return ReportFailure(Failure{kExitOpenFailed, output.error()}, err);
    }
    if (!output.finish(error)) {
        return ReportFailure(Failure{kExitOpenFailed, error}, err);
    }
    return failed > 0 ? kExitCasesFailed : kExitOk;
}

}  // namespace hydrolark::cli
