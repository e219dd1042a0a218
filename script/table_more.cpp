/*
 * Adds the more results to a table in its CSV, JSON and text forms. For one solved row,
 * AppendMoreCsv, AppendMoreJson and PackMoreTexts compute the results from that row's state and
 * emit them in MoreRow order, the order MoreHeaders uses too, so cells and headers line up by
 * position alone. Text rows travel as one packed string until UnpackMoreTexts splits them, and
 * WriteColumns aligns them once all rows are known, as a column's width depends on its longest
 * cell.
 */
#include "script/table_more.h"

#include <algorithm>
#include <string_view>

#include "core/json_text.h"

namespace hydrolark::script {

namespace {

// Indexed by MoreRow, so the order must match that enum. A caption too few would still compile and
// leave a null pointer at the end.
const char* const kShortCaptions[kMoreRows] = {
    "Sp.En.", "Hyd.D.",  "Regime", "Shear",  "Bed Shear", "Qfull",
    "Vfull",  "Q/Qfull", "y/D",    "2nd D.", "Alt.D.",    "Seq.D.",
};

}  // namespace

QStringList MoreHeaders(const ChannelState& state) {
    // The units of a solved row; a blank calculation has the same labels.
    const MoreShown units = ShowMoreResults(state, MoreResults{}, NumberTexts(QLocale::c()));
    QStringList headers;
    for (int i = 0; i < kMoreRows; ++i) {
        const QString unit = units.rows[i].unit;
        // A row without a unit shows its caption alone; otherwise the unit follows after a comma
        // and a space.
        headers.append(QString::fromLatin1(kShortCaptions[i]) +
                       (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit));
    }
    return headers;
}

// Each cell brings its own leading comma, so `line` must already hold the row's earlier cells and
// no line end.
void AppendMoreCsv(const ChannelState& state, const NumberTexts& numbers, std::string& line) {
    const MoreResults more = ComputeMoreResults(state);
    for (int i = 0; i < kMoreRows; ++i) {
        line += ',';
        // Written in place and quoted afterwards where it needs it (a
        // grouped number, a decimal comma).
        const std::size_t start = line.size();
        AppendMoreText(line, static_cast<MoreRow>(i), state, more, numbers);
        const std::string_view text = std::string_view(line).substr(start);
        if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
            continue;
        }
        // Built apart because `text` looks into `line`, which must not change until the copy is
        // done. 1,234.5 becomes "1,234.5" in quotes, and a quote inside a cell is doubled.
        std::string quoted = "\"";
        for (const char ch : text) {
            if (ch == '"') {
                quoted += '"';
            }
            quoted += ch;
        }
        quoted += '"';
        line.replace(start, std::string::npos, quoted);
    }
}

void AppendMoreJson(const ChannelState& state, const NumberTexts& numbers, std::string& line) {
    const MoreResults more = ComputeMoreResults(state);
    for (int i = 0; i < kMoreRows; ++i) {
        const auto row = static_cast<MoreRow>(i);
        line += ',';
        // The regime is a word, so it goes out as an escaped JSON string; the other rows are
        // numbers taken from MoreValue, not from their formatted text.
        if (row == MoreRow::FlowRegime) {
            std::string text;
            AppendMoreText(text, row, state, more, numbers);
            const QByteArray json = JsonText(QJsonValue(QString::fromStdString(text)));
            line.append(json.constData(), static_cast<std::size_t>(json.size()));
            continue;
        }
        const Value v = MoreValue(row, state, more);
        if (v.isNumeric()) {
            AppendJsonNumber(line, v.number());
        } else {
            // The null holds the place, so that later values stay under their own headers.
            line += "null";
        }
    }
}

std::string PackMoreTexts(const ChannelState& state, const NumberTexts& numbers) {
    const MoreResults more = ComputeMoreResults(state);
    std::string packed;
    for (int i = 0; i < kMoreRows; ++i) {
        AppendMoreText(packed, static_cast<MoreRow>(i), state, more, numbers);
        // Every text gets a line end, even an empty one, so the count of cells survives; a text
        // with a line end of its own would shift the cells after it.
        packed += '\n';
    }
    return packed;
}

QStringList UnpackMoreTexts(const std::string& packed) {
    QStringList texts = QString::fromStdString(packed).split(u'\n');
    if (!texts.isEmpty()) {
        // "a\n\n" splits into "a", "" and "": the last piece goes and the empty second cell stays.
        texts.removeLast();  // after the last line end
    }
    return texts;
}

void WriteColumns(QTextStream& out, const std::vector<QStringList>& lines) {
    std::vector<qsizetype> width;
    for (const QStringList& l : lines) {
        // Only ever grows, so lines may differ in length.
        width.resize(std::max(width.size(), static_cast<std::size_t>(l.size())), 0);
        for (qsizetype c = 0; c < l.size(); ++c) {
            width[static_cast<std::size_t>(c)] =
                std::max(width[static_cast<std::size_t>(c)], l[c].size());
        }
    }
    for (const QStringList& l : lines) {
        QString text;
        for (qsizetype c = 0; c < l.size(); ++c) {
            // With widths 4 and 3, the cells "ab" and "c" give two spaces, "ab", the two-space
            // gap, two spaces and "c".
            text += l[c].rightJustified(width[static_cast<std::size_t>(c)]);
            if (c + 1 < l.size()) {
                text += QStringLiteral("  ");
            }
        }
        // Empty cells at the end of a line would otherwise leave their padding behind.
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        out << text << '\n';
    }
}

}  // namespace hydrolark::script
