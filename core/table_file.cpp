/*
 * Writes sweep points as CSV or JSON by appending to one string. A file is built in a fixed order:
 * AppendTableFileHead, then the rows with TableFileRowSeparator between them, then
 * AppendTableFileTail, which is how TableFileBytes does it. CSV cells are formatted with the
 * number texts and the varied decimals, while JSON rows take the numbers straight from the points.
 * TableColumnsCsv uses the same CSV header and row writers for a chosen list of columns.
 */
#include "core/table_file.h"

#include <QJsonArray>
#include <algorithm>
#include <array>

#include "core/field_texts.h"
#include "core/json_text.h"
#include "core/more_shown.h"
#include "core/run_definition.h"

namespace hydrolark {

namespace {

// The bytes a CSV cell is quoted for.
constexpr std::array<bool, 256> kQuotedFor = [] {
    std::array<bool, 256> quoted{};
    for (const char ch : {',', '"', '\r', '\n'}) {
        // The cast is needed here and in NeedsQuotes: where char is signed, a UTF-8 byte from 0x80
        // up would otherwise be a negative index.
        quoted[static_cast<unsigned char>(ch)] = true;
    }
    return quoted;
}();

// Testing single bytes is enough for UTF-8, because no byte of a multi-byte character equals a
// comma, quote, CR or LF.
bool NeedsQuotes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return kQuotedFor[static_cast<unsigned char>(ch)]; });
}

// Quotes the text from `start` to the end of `out` in place, doubling its
// quotes.
void QuoteTail(std::string& out, std::size_t start, std::string& scratch) {
    // Mostly a grouped number: no quote to double, the text stays in place.
    if (std::string_view(out).find('"', start) == std::string_view::npos) {
        // Only the two outer quotes are added: 1,234.5 becomes "1,234.5".
        out.insert(start, 1, '"');
        out += '"';
        return;
    }
    // The assignment drops what an earlier cell left in `scratch`. A cell a"b is rebuilt as
    // "a""b", and `out` is changed only after the loop has finished reading it.
    scratch = '"';
    for (const char ch : std::string_view(out).substr(start)) {
        if (ch == '"') {
            scratch += '"';
        }
        scratch += ch;
    }
    scratch += '"';
    out.replace(start, std::string::npos, scratch);
}

// A cell of text, quoted where it needs it.
void AppendCsvText(std::string& out, const QString& text, std::string& scratch) {
    // Remembers where this cell begins, so that the quote test and the quoting leave the cells
    // before it alone.
    const std::size_t start = out.size();
    out += text.toStdString();
    if (NeedsQuotes(std::string_view(out).substr(start))) {
        QuoteTail(out, start, scratch);
    }
}

void AppendCsvHeader(std::string& out, const QStringList& headers) {
    std::string quoted;
    bool first = true;
    for (const QString& h : headers) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendCsvText(out, h, quoted);
    }
    out += "\r\n";
}

// `columns` may be any range of column numbers: the fixed array of the whole table or the vector
// given to TableColumnsCsv.
template <typename Columns>
void AppendCsvRow(std::string& out, const SweepPoint& point, const ChannelState& state,
                  const NumberTexts& numbers, const Columns& columns,
                  const VariedDecimals& varied) {
    // Each cell is written in place and quoted afterwards where it needs it
    // (a grouped number or a decimal comma), so a row costs no buffer of its
    // own.
    std::string quoted;
    bool first = true;
    for (const int c : columns) {
        if (!first) {
            out += ',';
        }
        first = false;
        const std::size_t start = out.size();
        AppendTableCell(out, point, state, numbers, c, varied);
        if (NeedsQuotes(std::string_view(out).substr(start))) {
            QuoteTail(out, start, quoted);
        }
    }
    // The row brings its own line end, so TableColumnsCsv can append rows one after another with
    // nothing between them.
    out += "\r\n";
}

// Columns 1..14, the whole table's.
constexpr std::array<int, kSweepColumns> kAllColumns = [] {
    std::array<int, kSweepColumns> all{};
    for (int c = 1; c <= kSweepColumns; ++c) {
        all[static_cast<std::size_t>(c - 1)] = c;
    }
    return all;
}();

// Writes one element for each of the fourteen columns, null where there is nothing to write, so an
// element's position always matches the head's "columns" list.
void AppendJsonRow(std::string& out, const SweepPoint& point, const ChannelState& state) {
    out += '[';
    for (int c = 1; c <= kSweepColumns; ++c) {
        if (c > 1) {
            out += ',';
        }
        const Value& v = point[c];
        // Comes first because the dash depends on the channel and the column, not on the point:
        // such a column shows "-" whatever value the point holds.
        if (TableShowsDash(state, c)) {
            out += "\"-\"";
        } else if (v.isOverflow()) {
            out += "\"Overflow\"";
        } else if (v.isNumeric()) {
            AppendJsonNumber(out, v.number());
        } else {
            out += "null";
        }
    }
    out += ']';
}

}  // namespace

QString ChannelWord(ChannelType type) {
    return QString::fromLatin1(ChannelWordText(type));
}

// Returns a string literal, never a null pointer, so callers may use the result unchecked; a
// column outside 1..14 gives an empty key.
const char* TableColumnKey(ChannelType type, int column) {
    static constexpr const char* kKeys[kSweepColumns] = {
        "flow",
        "depth",
        "slope",
        "n",
        nullptr,  // by the channel type
        "velocity",
        "velocity_head",
        "area",
        "wetted_perimeter",
        "hydraulic_radius",
        "top_width",
        "froude",
        "critical_depth",
        "critical_slope",
    };
    // Must stay ahead of the lookup, since the size column's slot in the table is null. Every type
    // but the circular one gets "base_width".
    if (column == kColSize) {
        return type == ChannelType::Circular ? "diameter" : "base_width";
    }
    return column >= 1 && column <= kSweepColumns ? kKeys[column - 1] : "";
}

void AppendTableFileHead(std::string& out, TableFileFormat format, const ColumnTexts& headers,
                         const ChannelState& state, int varyParam, const QStringList& moreHeaders) {
    if (format == TableFileFormat::Csv) {
        // Iterating the headers starts at column 1, so the extra headers follow column 14.
        QStringList all(headers.begin(), headers.end());
        all += moreHeaders;
        AppendCsvHeader(out, all);
        return;
    }
    QJsonArray headerArray;
    QJsonArray keys;
    for (int c = 1; c <= kSweepColumns; ++c) {
        headerArray.append(headers[c]);
        keys.append(QString::fromLatin1(TableColumnKey(state.ChanType, c)));
    }
    // Headers and keys are appended in pairs so that both lists stay equally long. The kMoreRows
    // bound keeps the cast within the known rows.
    for (int r = 0; r < moreHeaders.size() && r < kMoreRows; ++r) {
        headerArray.append(moreHeaders[r]);
        keys.append(QString::fromLatin1(MoreRowKey(static_cast<MoreRow>(r))));
    }
    out += "{\"format\":";
    out += JsonText(QString::fromLatin1(kTableJsonFormat)).toStdString();
    // Key and value go in unescaped, so each value must already be JSON text.
    for (const auto& [key, value] : JsonHeadMembers(state)) {
        out += ",\"";
        out += key;
        out += "\":";
        out += value;
    }
    out += ",\"vary\":";
    // An unknown input code maps to a column outside 1..14 and is written as an empty key.
    out += JsonText(QString::fromLatin1(TableColumnKey(state.ChanType, VariedColumn(varyParam))))
               .toStdString();
    out += ",\"columns\":";
    out += JsonText(keys).toStdString();
    out += ",\"headers\":";
    out += JsonText(headerArray).toStdString();
    // Leaves the rows array and the object open; AppendTableFileTail closes both.
    out += ",\"rows\":[";
}

void AppendTableFileRow(std::string& out, TableFileFormat format, const SweepPoint& point,
                        const ChannelState& state, const NumberTexts& numbers,
                        const VariedDecimals& varied) {
    // `numbers` and `varied` matter to CSV alone.
    if (format == TableFileFormat::Csv) {
        AppendCsvRow(out, point, state, numbers, kAllColumns, varied);
    } else {
        AppendJsonRow(out, point, state);
    }
}

void AppendTableFileTail(std::string& out, TableFileFormat format) {
    if (format == TableFileFormat::Json) {
        out += "]}\n";
    }
}

QByteArray TableFileBytes(TableFileFormat format, const std::vector<SweepPoint>& points,
                          const ChannelState& state, int varyParam, const NumberTexts& numbers,
                          const ColumnTexts* headers, const VariedDecimals& varied) {
    std::string out;
    // About 110 bytes a CSV row and 200 a JSON one.
    out.reserve(256 + points.size() * (format == TableFileFormat::Csv ? 128 : 224));
    // Headers given by the caller replace the core's own; the JSON keys still come from the
    // channel type.
    AppendTableFileHead(out, format,
                        headers != nullptr ? *headers : SweepHeaders(state, HeaderStyle::Table),
                        state, varyParam);
    bool first = true;
    for (const SweepPoint& p : points) {
        // The separator goes before each row but the first, because JSON allows no comma after the
        // last element. Without points the JSON rows are an empty array.
        if (!first) {
            out += TableFileRowSeparator(format);
        }
        first = false;
        AppendTableFileRow(out, format, p, state, numbers, varied);
    }
    AppendTableFileTail(out, format);
    // This constructor copies the bytes, so the result does not depend on `out`.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Columns are written in the order given, and one listed twice appears twice, in the header and in
// the rows alike.
QByteArray TableColumnsCsv(const std::vector<SweepPoint>& points, const std::vector<int>& columns,
                           const ColumnTexts& headers, const ChannelState& state,
                           const NumberTexts& numbers, const VariedDecimals& varied) {
    std::string out;
    QStringList head;
    for (const int c : columns) {
        head << headers[c];
    }
    AppendCsvHeader(out, head);
    for (const SweepPoint& p : points) {
        AppendCsvRow(out, p, state, numbers, columns, varied);
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace hydrolark
