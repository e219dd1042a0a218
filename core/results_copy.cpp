/*
 * Builds one list of caption, text and unit lines from the input texts, the channel state and the
 * shown results, then renders that list as tab-separated text or as an HTML table. Both renderers
 * take the lines in the order given and tell the title lines by position alone, so those two must
 * stay first in the list. Units come from the state through one lookup by quantity code, and the
 * geometry controls decide which of the optional inputs appear.
 */
#include "core/results_copy.h"

namespace hydrolark {

namespace {

// The name and type lines carry no unit cell.
constexpr std::size_t kTitleLines = 2;

}  // namespace

std::vector<ResultsLine> ResultsLines(const FieldTexts& texts, const ChannelState& state,
                                      const ShownResults& shown) {
    const GeometryControls geometry = GeometryControlsOf(state.ChanType);
    const auto unit = [&state](int code) { return UnitLabelText(state, code); };
    std::vector<ResultsLine> lines;
    lines.push_back({QStringLiteral("Project Name"), texts.tbProjName, {}});
    lines.push_back({QStringLiteral("Channel Type"), ChannelTypeName(state.ChanType), {}});
    lines.push_back({QStringLiteral("Flow"), texts.tbFlow, unit(kCodeFlow)});
    lines.push_back({DepthCaption(state.ChanType), texts.tbDepth, unit(kCodeLength)});
    lines.push_back({QStringLiteral("Slope"), texts.tbSlope, unit(kCodeSlope)});
    // The optional inputs follow the visibility of their controls, so the number of lines varies
    // with the channel type, while the title lines keep the indexes 0 and 1.
    if (geometry.mannShown) {
        lines.push_back({QStringLiteral("Manning's n"), texts.tbMann, {}});
    }
    if (geometry.diameterShown) {
        lines.push_back({QStringLiteral("Diameter"), texts.tbDiameter, unit(kCodeDiameter)});
    }
    if (geometry.baseWidthShown) {
        lines.push_back({QStringLiteral("Base Width"), texts.tbBaseWidth, unit(kCodeLength)});
    }
    if (geometry.sideSlopesShown) {
        lines.push_back({QStringLiteral("Side Slope Lt. (H:1)"), texts.tbSSL, {}});
        lines.push_back({QStringLiteral("Side Slope Rt.(H:1)"), texts.tbSSR, {}});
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
    return lines;
}

QString ResultsCopyText(const std::vector<ResultsLine>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ResultsLine& l = lines[i];
        text += l.caption + u'\t' + l.text;
        // The position decides, not an empty unit: the Froude line still gets its second tab and
        // an empty cell, so from the third line on each row has three cells.
        if (i >= kTitleLines) {
            text += u'\t' + l.unit;
        }
        text += u'\n';
    }
    return text;
}

QString ResultsCopyHtml(const std::vector<ResultsLine>& lines) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ResultsLine& l = lines[i];
        // Caption, text and unit are escaped one by one, so a project name such as A<B stays text
        // and opens no tag.
        html += QStringLiteral("<tr><th align=\"left\">") + l.caption.toHtmlEscaped() +
                QStringLiteral("</th><td align=\"right\">") + l.text.toHtmlEscaped() +
                QStringLiteral("</td>");
        if (i >= kTitleLines) {
            html += QStringLiteral("<td>") + l.unit.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}

}  // namespace hydrolark
