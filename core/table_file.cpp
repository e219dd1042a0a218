#include "core/table_file.h"

#include <QJsonArray>
#include <algorithm>

#include "core/json_text.h"

namespace hydrolark {

namespace {

bool NeedsQuotes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return ch == ',' || ch == '"' || ch == '\r' || ch == '\n'; });
}

// Quotes the text from `start` to the end of `out` in place, doubling its
// quotes.
void QuoteTail(std::string& out, std::size_t start, std::string& scratch) {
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

void AppendCsvRow(std::string& out, const SweepPoint& point, const ChannelState& state,
                  const NumberTexts& numbers) {
    // Each cell is written in place and quoted afterwards where it needs it
    // (a grouped number or a decimal comma), so a row costs no buffer of its
    // own.
    std::string quoted;
    for (int c = 1; c <= kSweepColumns; ++c) {
        if (c > 1) {
            out += ',';
        }
        const std::size_t start = out.size();
        AppendTableCell(out, point, state, numbers, c);
        if (NeedsQuotes(std::string_view(out).substr(start))) {
            QuoteTail(out, start, quoted);
        }
    }
    out += "\r\n";
}

void AppendJsonRow(std::string& out, const SweepPoint& point, const ChannelState& state) {
    out += '[';
    for (int c = 1; c <= kSweepColumns; ++c) {
        if (c > 1) {
            out += ',';
        }
        const Value& v = point[c];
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

void AppendTableFileHead(std::string& out, TableFileFormat format, const ColumnTexts& headers,
                         const QStringList& moreHeaders) {
    QStringList all(headers.begin(), headers.end());
    all += moreHeaders;
    if (format == TableFileFormat::Csv) {
        std::string quoted;
        bool first = true;
        for (const QString& h : all) {
            if (!first) {
                out += ',';
            }
            first = false;
            const std::size_t start = out.size();
            out += h.toStdString();
            if (NeedsQuotes(std::string_view(out).substr(start))) {
                QuoteTail(out, start, quoted);
            }
        }
        out += "\r\n";
        return;
    }
    QJsonArray headerArray;
    for (const QString& h : all) {
        headerArray.append(h);
    }
    out += "{\"headers\":";
    out += JsonText(headerArray).toStdString();
    out += ",\"rows\":[";
}

void AppendTableFileRow(std::string& out, TableFileFormat format, const SweepPoint& point,
                        const ChannelState& state, const NumberTexts& numbers) {
    if (format == TableFileFormat::Csv) {
        AppendCsvRow(out, point, state, numbers);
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
                          const ChannelState& state, const NumberTexts& numbers) {
    std::string out;
    // About 110 bytes a CSV row and 200 a JSON one.
    out.reserve(256 + points.size() * (format == TableFileFormat::Csv ? 128 : 224));
    AppendTableFileHead(out, format, SweepHeaders(state, HeaderStyle::Table));
    bool first = true;
    for (const SweepPoint& p : points) {
        if (!first) {
            out += TableFileRowSeparator(format);
        }
        first = false;
        AppendTableFileRow(out, format, p, state, numbers);
    }
    AppendTableFileTail(out, format);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace hydrolark
