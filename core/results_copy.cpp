/*
 * Gathers the shown inputs and results into one list of caption, text and unit, then writes that
 * list as tab-separated text or as an HTML table. Both writers pass their cells through
 * SpreadsheetCell and leave the unit out of the first lines by position, so ResultsLines must keep
 * the project name and channel type in front.
 */
#include "core/results_copy.h"

namespace hydrolark {

namespace {

// The name and type lines carry no unit cell.
constexpr std::size_t kTitleLines = 2;

}  // namespace

std::vector<ResultsLine> ResultsLines(const FieldTexts& texts, const ChannelState& state,
                                      const ShownResults& shown, const MoreShown* more,
                                      const ShownWords& words) {
    const auto unit = [&state](int code) { return UnitLabelText(state, code); };
    // An empty `words` cannot be called, so the core's own text stands in for it.
    const auto word = [&words](const QString& text) { return words ? words(text) : text; };
    std::vector<ResultsLine> lines;
    lines.push_back({QStringLiteral("Project Name"), texts.tbProjName, {}});
    lines.push_back({QStringLiteral("Channel Type"), word(ChannelTypeName(state.ChanType)), {}});
    // The inputs the channel type shows, as the input table names them.
    for (const InputInfo& info : InputTable()) {
        if (Shows(state.ChanType, info.field)) {
            // The depth's caption follows the channel type; the other inputs take theirs from the
            // table.
            lines.push_back({info.field == InputField::Depth ? DepthCaption(state.ChanType)
                                                             : QString::fromLatin1(info.caption),
                             FieldText(texts, info.field),
                             info.unitCode == kCodeNone ? QString() : unit(info.unitCode)});
        }
    }
    lines.push_back({QStringLiteral("Velocity"), shown.tbVelocity, unit(kCodeVelocity)});
    lines.push_back({QStringLiteral("Velocity Head"), shown.tbVelHead, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Flow Area"), shown.tbArea, unit(kCodeArea)});
    lines.push_back({QStringLiteral("Wetted Perimeter"), shown.tbWP, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Hydraulic Radius"), shown.tbHRad, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Top Width"), shown.tbTopW, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Froude No."), shown.tbFroude, {}});
    lines.push_back({CritDepthCaption(state.ChanType), shown.tbCritD, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Critical Slope"), shown.tbCritS, unit(kCodeSlope)});
    if (more != nullptr) {
        // The frame's rows as it shows them: those of the channel type, the
        // regime in words, the others numbers.
        for (const MoreShownRow& r : more->rows) {
            if (r.applies) {
                lines.push_back(
                    {r.caption, r.row == MoreRow::FlowRegime ? word(r.text) : r.text, r.unit});
            }
        }
    }
    // Captions are put into the user's words here in one pass, so the lines above push the core's
    // own. The channel type and flow regime are texts, not captions, and went through `word` when
    // pushed; the project name stays as typed.
    for (ResultsLine& l : lines) {
        l.caption = word(l.caption);
    }
    return lines;
}

QString SpreadsheetCell(const QString& text, const NumberTexts& numbers) {
    QString cell = text;
    // Separators go first: a text that began with a TAB now begins with a space, and the test
    // below leaves it alone.
    for (QChar& ch : cell) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') {
            ch = u' ';
        }
    }
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    // With a period as decimal symbol "-1.5" is a number and stays as it is, while "-A1" becomes
    // "'-A1".
    if (!cell.isEmpty() && kFormulaStarts.contains(cell.front()) && !numbers.isNumeric(cell)) {
        cell.prepend(u'\'');
    }
    return cell;
}

QString ResultsCopyText(const std::vector<ResultsLine>& lines, const NumberTexts& numbers) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ResultsLine& l = lines[i];
        text += SpreadsheetCell(l.caption, numbers) + u'\t' + SpreadsheetCell(l.text, numbers);
        if (i >= kTitleLines) {
            text += u'\t' + SpreadsheetCell(l.unit, numbers);
        }
        text += u'\n';
    }
    return text;
}

QString ResultsCopyHtml(const std::vector<ResultsLine>& lines, const NumberTexts& numbers) {
    const auto cell = [&numbers](const QString& text) {
        // Escaping comes last, so the formula test sees the text itself and not its entities.
        return SpreadsheetCell(text, numbers).toHtmlEscaped();
    };
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ResultsLine& l = lines[i];
        html += QStringLiteral("<tr><th align=\"left\">") + cell(l.caption) +
                QStringLiteral("</th><td align=\"right\">") + cell(l.text) +
                QStringLiteral("</td>");
        if (i >= kTitleLines) {
            html += QStringLiteral("<td>") + cell(l.unit) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}

}  // namespace hydrolark
