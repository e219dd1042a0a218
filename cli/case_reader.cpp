#include "cli/case_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace hydrolark::cli {

namespace {

constexpr const char* kColumnNames[kCaseColumns] = {
    "project",    "points",      "name",  "channel", "solve_for",   "units",
    "sig_digits", "dec_digits",  "slope", "n",       "diameter",    "base_width",
    "left_slope", "right_slope", "flow",  "depth",   "depth_ratio",
};

constexpr qint64 kReadBlock = 64 * 1024;
// No case is anywhere near this long; a file without line ends is no case
// file, and must not be gathered whole.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

QString Trimmed(const char* first, std::size_t size) {
    return QString::fromUtf8(first, static_cast<qsizetype>(size)).trimmed();
}

// Where a CSV record stands after a byte, read as spreadsheets read it: a
// quote is special only as a cell's first byte, and inside quotes a doubled
// quote is one; a quote anywhere else is a byte of the cell.
enum class CsvState { CellStart, Plain, Quoted, QuoteInQuoted };

// The state after `ch`, the cell's bytes in `cell` (when not null); a comma
// outside quotes ends the cell, and its caller takes it.
inline CsvState CsvStep(CsvState state, char ch, std::string* cell) {
    switch (state) {
        case CsvState::CellStart:
        case CsvState::Plain:
            if (ch == ',') {
                return CsvState::CellStart;
            }
            if (ch == '"' && state == CsvState::CellStart) {
                return CsvState::Quoted;
            }
            break;
        case CsvState::Quoted:
            if (ch == '"') {
                return CsvState::QuoteInQuoted;
            }
            if (cell != nullptr) {
                *cell += ch;
            }
            return CsvState::Quoted;
        case CsvState::QuoteInQuoted:
            if (ch == '"') {
                if (cell != nullptr) {
                    *cell += ch;
                }
                return CsvState::Quoted;
            }
            if (ch == ',') {
                return CsvState::CellStart;
            }
            break;
    }
    if (cell != nullptr) {
        *cell += ch;
    }
    return CsvState::Plain;
}

// Hands each cell of a CSV record to `take`, its quotes taken off and a
// doubled quote read as one.
template <typename Take>
void ForEachQuotedCell(std::string_view record, Take take) {
    std::string cell;
    CsvState state = CsvState::CellStart;
    for (const char ch : record) {
        state = CsvStep(state, ch, &cell);
        if (state == CsvState::CellStart) {
            take(std::string_view(cell));
            cell.clear();
        }
    }
    take(std::string_view(cell));
}

// The blanks QString::trimmed takes off an ASCII text.
bool IsAsciiBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimmedAscii(std::string_view bytes) {
    while (!bytes.empty() && IsAsciiBlank(bytes.front())) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && IsAsciiBlank(bytes.back())) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

// Whether a cell's bytes are, once trimmed, printable ASCII, which is its
// text byte for byte (and the same on a terminal).
bool IsPlainAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    const std::string_view text = TrimmedAscii(bytes);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Short cells compared without a library call.
bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

bool IsUtf8(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
            return !decoder.hasError();
        }
    }
    return true;
}

// The keys of a JSON object's line as written, escapes and all; empty when
// the line is no object that reads.
std::vector<std::string_view> RawKeys(std::string_view text) {
    std::vector<std::string_view> keys;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            --depth;
        } else if (ch == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            std::size_t after = i + 1;
            while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) {
                ++after;
            }
            if (depth == 1 && after < text.size() && text[after] == ':') {
                keys.push_back(text.substr(start, i - start));
            }
        }
    }
    return keys;
}

// The key a JSON line gives twice, read as JSON reads it; nothing when none is.
std::optional<QString> TwiceGivenKey(std::string_view record, const QJsonObject& object) {
    const std::vector<std::string_view> raw = RawKeys(record);
    if (static_cast<qsizetype>(raw.size()) == object.size()) {
        return std::nullopt;
    }
    QStringList seen;
    for (const std::string_view key : raw) {
        const QByteArray quoted = "[\"" + QByteArray(key.data(), key.size()) + "\"]";
        const QString name = QJsonDocument::fromJson(quoted).array().at(0).toString();
        if (seen.contains(name)) {
            return name;
        }
        seen.append(name);
    }
    return std::nullopt;
}

QString ColumnList() {
    QStringList known;
    for (const char* n : kColumnNames) {
        known.append(QString::fromLatin1(n));
    }
    return known.join(u',');
}

}  // namespace

const char* CaseColumnName(int column) {
    return column >= 0 && column < kCaseColumns ? kColumnNames[column] : "";
}

QString CaseOptionName(int column) {
    QString name = QString::fromLatin1(CaseColumnName(column));
    name.replace(u'_', u'-');
    return name;
}

// The match is exact, case included. Header words are trimmed before they come here, JSON keys are
// not.
int CaseColumnOf(const QString& name) {
    for (int c = 0; c < kCaseColumns; ++c) {
        if (name == QLatin1String(kColumnNames[c])) {
            return c;
        }
    }
    return -1;
}

CaseReader::CaseReader(QIODevice& device) : device_(device) {}

bool CaseReader::fill() {
    if (ended_) {
        return false;
    }
    if (at_ > 0) {
        buffer_.erase(0, at_);
        at_ = 0;
    }
    const std::size_t size = buffer_.size();
    buffer_.resize(size + kReadBlock);
    const qint64 got = device_.read(buffer_.data() + size, kReadBlock);
    buffer_.resize(size + static_cast<std::size_t>(std::max<qint64>(got, 0)));
    if (got < 0) {
        failed_ = true;
        fault_ = QStringLiteral("after line %1: %2").arg(line_).arg(device_.errorString());
    }
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    return true;
}

bool CaseReader::readRecord(std::string& record, bool csv) {
    record.clear();
    recordLine_ = line_ + 1;
    // Most records are one line without quotes: found without a byte-by-byte walk.
    if (const std::size_t end = buffer_.find('\n', at_); end != std::string::npos) {
        if (!csv || std::memchr(buffer_.data() + at_, '"', end - at_) == nullptr) {
            ++line_;
            std::size_t size = end - at_;
            if (size > 0 && buffer_[end - 1] == '\r') {
                --size;
            }
            record.assign(buffer_, at_, size);
            at_ = end + 1;
            return checked(record);
        }
    }
    CsvState state = CsvState::CellStart;
    std::size_t scanned = at_;
    for (;;) {
        while (scanned < buffer_.size()) {
            const char ch = buffer_[scanned];
            if (ch == '\n') {
                ++line_;
                if (!csv || state != CsvState::Quoted) {
                    record.assign(buffer_, at_, scanned - at_);
                    at_ = scanned + 1;
                    if (!record.empty() && record.back() == '\r') {
                        record.pop_back();
                    }
                    return checked(record);
                }
            } else if (csv) {
                state = CsvStep(state, ch, nullptr);
            }
            ++scanned;
        }
        if (scanned - at_ > kMaxRecordBytes) {
            failed_ = true;
            ended_ = true;
            fault_ = QStringLiteral("line %1 is longer than 1 MiB").arg(recordLine_);
            return false;
        }
        const std::size_t offset = scanned - at_;
        if (!fill()) {
            if (at_ < buffer_.size() && !failed_) {
                record.assign(buffer_, at_, buffer_.size() - at_);
                at_ = buffer_.size();
                ++line_;
                if (!record.empty() && record.back() == '\r') {
                    record.pop_back();
                }
                return checked(record);
            }
            return false;
        }
        scanned = at_ + offset;
    }
}

bool CaseReader::checked(const std::string& record) {
    // A NUL byte is in no text: a file that holds one is no file of cases.
    if (std::memchr(record.data(), '\0', record.size()) == nullptr) {
        return true;
    }
    failed_ = true;
    ended_ = true;
    fault_ = QStringLiteral("line %1 holds a NUL byte").arg(recordLine_);
    return false;
}

bool CaseReader::start(QString& error) {
    std::string first;
    const bool any = readFirstLine(first);
    if (failed_) {
        error = QStringLiteral("cannot read the cases: %1").arg(fault_);
        return false;
    }
    if (!any) {
        error = QStringLiteral(
            "the cases file is empty: a CSV header row of options, or JSON "
            "lines, are expected");
        return false;
    }
    // A JSON first line is a case of its own; anything else is the CSV header.
    const std::size_t lead = first.find_first_not_of(" \t");
    if (first[lead] == '{') {
        json_ = true;
        pending_ = std::move(first);
        return true;
    }
    return readHeader(first, error);
}

bool CaseReader::readFirstLine(std::string& first) {
    // Blank lines before the header are passed over.
    while (readRecord(first, true)) {
        // Taken off before the blank test and before start() looks for "{", both of which the mark
        // would mislead.
        if (line_ == 1 && first.rfind("\xEF\xBB\xBF", 0) == 0) {
            first.erase(0, 3);  // a spreadsheet's byte-order mark
        }
        if (first.find_first_not_of(" \t") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// columns_ ends up in the file's order, so a row's cell i belongs to columns_[i]: the header
// "flow,depth" gives 14, 15. An empty word, as after a trailing comma, is no column and is
// refused.
bool CaseReader::readHeader(const std::string& first, QString& error) {
    QStringList header;
    splitCsv(first, header);
    for (const QString& word : header) {
        const int column = CaseColumnOf(word.trimmed());
        if (column < 0) {
            error = QStringLiteral(
                        "the cases' header has the column \"%1\", which is no option; "
                        "the columns are %2")
                        .arg(word.trimmed(), ColumnList());
            return false;
        }
        if (std::find(columns_.begin(), columns_.end(), column) != columns_.end()) {
            error =
                QStringLiteral("the cases' header has the column \"%1\" twice").arg(word.trimmed());
            return false;
        }
        columns_.push_back(column);
    }
    return true;
}

bool CaseReader::next(CaseRecord& record, QString& error) {
    for (;;) {
        if (pending_) {
            record.text = std::move(*pending_);
            pending_.reset();
            record.line = line_;
        } else if (readRecord(record.text, !json_)) {
            record.line = recordLine_;
        } else {
            if (failed_) {
                error = QStringLiteral("cannot read the cases: %1").arg(fault_);
            }
            return false;
        }
        if (record.text.find_first_not_of(" \t") != std::string::npos) {
            return true;
        }
    }
}

bool CaseReader::nextLines(std::string& lines, qint64& firstLine, std::size_t most) {
    if (pending_ || failed_) {
        return false;
    }
    if (buffer_.size() - at_ < most) {
        fill();
    }
    const char* const begin = buffer_.data() + at_;
    const std::size_t span = std::min(buffer_.size() - at_, most);
    const void* const last = span == 0 ? nullptr : ::memrchr(begin, '\n', span);
    if (last == nullptr) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(static_cast<const char*>(last) - begin) + 1;
    // A quote may hold a line end, and a NUL stops the reading: those lines
    // go one by one.
    if ((!json_ && std::memchr(begin, '"', size) != nullptr) ||
        std::memchr(begin, '\0', size) != nullptr) {
        return false;
    }
    lines.assign(begin, size);
    firstLine = line_ + 1;
    line_ += std::count(begin, begin + size, '\n');
    at_ += size;
    return true;
}

void CaseReader::cells(const CaseRecord& record, CaseCells& row) const {
    cells(record.text, record.line, row);
}

void CaseReader::cells(std::string_view text, qint64 line, CaseCells& row) const {
    row.fault.clear();
    row.line = line;
    if (json_) {
        row.cells = {};
        row.read = {};
        row.plain = {};
        readJsonRow(text, row);
    } else {
        readCsvRow(text, row);
    }
}

void CaseReader::splitCsv(const std::string& record, QStringList& cells) const {
    cells.clear();
    ForEachQuotedCell(record, [&cells](std::string_view cell) {
        cells.append(Trimmed(cell.data(), cell.size()));
    });
}

void CaseReader::readCsvRow(std::string_view record, CaseCells& row) const {
    // The cells one by one, as splitCsv cuts them; a cell whose bytes are
    // those of the row before keeps its text.
    std::size_t count = 0;
    auto keep = [&](std::string_view bytes) {
        if (count < columns_.size()) {
            const auto column = static_cast<std::size_t>(columns_[count]);
            if (!SameBytes(bytes, row.read[column])) {
                row.read[column].assign(bytes);
                row.plain[column] = IsPlainAscii(bytes);
                row.made[column] = false;
                if (row.plain[column]) {
                    const std::string_view text = TrimmedAscii(bytes);
                    row.trimmed[column] = {static_cast<std::uint32_t>(text.data() - bytes.data()),
                                           static_cast<std::uint32_t>(text.size())};
                    row.notUtf8[column] = false;
                } else {
                    row.cells[column] = Trimmed(bytes.data(), bytes.size());
                    row.notUtf8[column] = !IsUtf8(bytes);
                }
            }
            if (row.notUtf8[column] && row.fault.isEmpty()) {
                row.fault = QStringLiteral("line %1: the %2 cell is not UTF-8 text")
                                .arg(row.line)
                                .arg(QLatin1String(kColumnNames[column]));
            }
        }
        ++count;
    };
    // A row without quotes is its cells between the commas.
    const bool plain = record.find('"') == std::string_view::npos;
    if (plain) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (record[i] == ',') {
                keep(record.substr(start, i - start));
                start = i + 1;
            }
        }
        keep(record.substr(start));
    }
    if (!plain) {
        ForEachQuotedCell(record, keep);
    }
    if (count != columns_.size() && row.fault.isEmpty()) {
        row.fault = QStringLiteral("line %1 has %2 cells, the header %3")
                        .arg(row.line)
                        .arg(count)
                        .arg(columns_.size());
    }
    // The header's columns past the row's last cell are not given.
    for (std::size_t i = count; i < columns_.size(); ++i) {
        const auto column = static_cast<std::size_t>(columns_[i]);
        row.read[column].clear();
        row.cells[column] = QString();
        row.notUtf8[column] = false;
        row.plain[column] = false;
    }
}

void CaseReader::readJsonRow(std::string_view record, CaseCells& row) const {
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(record.data(), static_cast<qsizetype>(record.size())), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        row.fault = QStringLiteral("line %1 is no JSON object: %2")
                        .arg(row.line)
                        .arg(parse.error != QJsonParseError::NoError
                                 ? parse.errorString()
                                 : QStringLiteral("another JSON value"));
        return;
    }
    const QJsonObject object = doc.object();
    // As a CSV header or the options, a case gives each column once.
    if (const std::optional<QString> twice = TwiceGivenKey(record, object)) {
        row.fault = QStringLiteral("line %1 has the key \"%2\" twice").arg(row.line).arg(*twice);
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const int column = CaseColumnOf(it.key());
        if (column < 0) {
            row.fault = QStringLiteral("line %1 has the key \"%2\", which is no option")
                            .arg(row.line)
                            .arg(it.key());
            return;
        }
        QString& cell = row.cells[static_cast<std::size_t>(column)];
        const QJsonValue v = it.value();
        if (v.isString()) {
            cell = v.toString().trimmed();
        } else if (v.isDouble()) {
            // The shortest text that reads back as the same number.
            cell = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        } else if (!v.isNull()) {
            row.fault = QStringLiteral("line %1: \"%2\" must be a string or a number")
                            .arg(row.line)
                            .arg(it.key());
            return;
        }
    }
}

}  // namespace hydrolark::cli
