/*
 * Turns the further results of a solved table row into header captions, CSV cells, JSON values or
 * one packed string, and prints lines of cells as aligned columns. MoreOfRow computes and formats
 * a row's results; the two Append functions then add them to a line already begun, so each value
 * brings its own leading comma. PackMoreTexts and UnpackMoreTexts are each other's inverse and
 * must change together.
 */
#include "cli/table_more.h"

#include <algorithm>

#include "cli/json_text.h"

namespace hydrolark::cli {

namespace {

// Matched by index with the rows of MoreShown, so the order here must follow theirs.
const char* const kShortCaptions[kMoreRows] = {
    "Spec.E.", "Hyd.D.",  "Regime", "Shear",  "Bed Shear", "Qfull",
    "Vfull",   "Q/Qfull", "y/D",    "2nd D.", "Alt.D.",    "Seq.D.",
};

// Quotes a cell only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// 6" pipe becomes "6"" pipe".
void AppendCsvCell(std::string& line, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') &&
        !bytes.contains('\r')) {
        line.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return;
    }
    line += '"';
    for (const char ch : bytes) {
        if (ch == '"') {
            line += '"';
        }
        line += ch;
    }
    line += '"';
}

}  // namespace

QStringList MoreHeaders(const ChannelState& state) {
    // The units of a solved row; a blank calculation has the same labels.
    const MoreShown units = ShowMoreResults(state, MoreResults{}, NumberTexts(QLocale::c()));
    QStringList headers;
    for (int i = 0; i < kMoreRows; ++i) {
        const QString unit = units.rows[i].unit;
        headers.append(QString::fromLatin1(kShortCaptions[i]) +
                       (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit));
    }
    return headers;
}

MoreShown MoreOfRow(const ChannelState& state, const NumberTexts& numbers) {
    return ShowMoreResults(state, ComputeMoreResults(state), numbers);
}

void AppendMoreCsv(const MoreShown& more, std::string& line) {
    for (const MoreShownRow& r : more.rows) {
        line += ',';
        AppendCsvCell(line, r.text);
    }
}

void AppendMoreJson(const MoreShown& more, std::string& line) {
    for (const MoreShownRow& r : more.rows) {
        line += ',';
        // The regime is a word and goes out as a JSON string; the other rows are numbers, or null
        // where there is no numeric value.
        if (r.row == MoreRow::FlowRegime) {
            const QByteArray text = JsonText(QJsonValue(r.text));
            line.append(text.constData(), static_cast<std::size_t>(text.size()));
        } else if (r.value.isNumeric()) {
            AppendJsonNumber(line, r.value.number());
        } else {
            line += "null";
        }
    }
}

// Each text, the last included, ends with a line feed, so empty texts survive; a text must not
// hold a line feed itself.
std::string PackMoreTexts(const MoreShown& more) {
    std::string packed;
    for (const MoreShownRow& r : more.rows) {
        packed += r.text.toStdString();
        packed += '\n';
    }
    return packed;
}

// "a\n\n" splits into "a" and two empty texts; dropping the last gives back the two that were
// packed.
QStringList UnpackMoreTexts(const std::string& packed) {
    QStringList texts = QString::fromStdString(packed).split(u'\n');
    if (!texts.isEmpty()) {
        texts.removeLast();  // after the last line end
    }
    return texts;
}

void WriteColumns(QTextStream& out, const std::vector<QStringList>& lines) {
    std::vector<qsizetype> width;
    for (const QStringList& l : lines) {
        // Lines may differ in length; the widths only grow, so a short line takes none away.
        width.resize(std::max(width.size(), static_cast<std::size_t>(l.size())), 0);
        for (qsizetype c = 0; c < l.size(); ++c) {
            width[static_cast<std::size_t>(c)] =
                std::max(width[static_cast<std::size_t>(c)], l[c].size());
        }
    }
    for (const QStringList& l : lines) {
        QString text;
        for (qsizetype c = 0; c < l.size(); ++c) {
            text += l[c].rightJustified(width[static_cast<std::size_t>(c)]);
            if (c + 1 < l.size()) {
                text += QStringLiteral("  ");
            }
        }
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        out << text << '\n';
    }
}

}  // namespace hydrolark::cli
