/*
 * Draws the report and section pages by moving the page's text cursor down block by block. The
 * cursor's Y is the state the blocks share: PrintHeader, PrintInputs and PrintFooter set it
 * outright, while PrintResults and PrintMoreResults go on from where the block before them
 * stopped, so their order matters. Pictures are placed by GraphBox, which only computes a
 * rectangle, and painted by PrintSectionDrawing, which does not move the cursor.
 */
#include "output/report.h"

#include "model/solve_mode.h"

#include <algorithm>
#include <cmath>

#include "core/project_file.h"
#include "output/section_painter.h"

namespace hydrolark::output {

// The smaller of the two ratios decides the scale, so neither side overflows. For a page of 12240
// by 15840 twips with top at 4008, the room is 9216 by 9880; a chart of 5850 by 3945 gives ratios
// of about 1.58 and 2.50, and the box becomes 9216 by about 6215.
QRectF GraphBox(double pageWidth, double pageHeight, double top, const QSizeF& chartSize) {
    const double room_w = pageWidth - kLeftMargin - kRightMargin;
    const double room_h = pageHeight - kFooterRuleFromBottom - kGraphGap - top;
    // Written as a negated comparison so that a NaN size counts as no room, which a plain <= 0
    // test would let through.
    if (!(room_w > 0.0) || !(room_h > 0.0)) {
        return {};
    }
    const double cw = chartSize.width();
    const double ch = chartSize.height();
    if (!(cw > 0.0) || !(ch > 0.0) || !std::isfinite(cw) || !std::isfinite(ch)) {
        return QRectF(kLeftMargin, top, room_w, room_h);
    }
    const double scale = std::min(room_w / cw, room_h / ch);
    return QRectF(kLeftMargin, top, cw * scale, ch * scale);
}

namespace {

// The room from `x` to the right end of the footer rule, where a long text
// is cut.
double RoomTo(const TwipsPage& page, double x) {
    return page.width() - kRightMargin - x;
}

void BodyLine(TwipsPage& page, const QString& label, const QString& value) {
    page.setX(kLabelX);
    // The label's room is the 2160 twips between the two columns less one space, so a cut label
    // still stands clear of its value.
    page.print(label, kValueX - kLabelX - page.textWidth(QStringLiteral(" ")));
    page.setX(kValueX);
    page.print(value, RoomTo(page, kValueX));
    page.endLine();
}

QString WithUnit(const QString& text, const ChannelState& state, int code) {
    return text + u' ' + UnitLabelText(state, code);
}

// An irregular section's points, four to a line, each in the text form the
// point table holds it; a text is cut at the next column.
void PrintPointTable(TwipsPage& page, const PrintSource& source) {
    page.endLine();
    page.setFont(kPointTableFont);
    const double gap = page.textWidth(QStringLiteral(" "));
    // A cell is 720 twips wide less a space, or narrower where the page ends sooner. The limit is
    // the page width and not the right margin, since the twelfth column starts at 9792 and may run
    // past that margin.
    auto cell = [&](int column, const QString& text) {
        page.setX(BodyColumn(column));
        const double room = std::min(720.0, page.width() - BodyColumn(column));
        page.print(text, room - gap);
    };
    for (int g = 0; g < 4; ++g) {
        cell(3 * g + 1, QStringLiteral("Sta"));
        cell(3 * g + 2, QStringLiteral("Elev"));
        cell(3 * g + 3, QStringLiteral("n"));
    }
    page.endLine();
    // Points are read from row 1 up to and including the count, hence the limit of kIrregRows - 1.
    // A count of zero or less prints the headings alone.
    const int count = std::clamp(source.texts.IrregCount, 0, kIrregRows - 1);
    for (int i = 1; i <= count; ++i) {
        // Point 6 gives g = 1, so its three texts go to columns 4, 5 and 6 of the second line.
        const int g = (i - 1) % 4;
        for (int c = 1; c <= 3; ++c) {
            cell(3 * g + c, source.texts.IrregTable[i][c]);
        }
        // One test covers both a full line and the last point, so 8 points end exactly two lines
        // and leave no blank one.
        if (g == 3 || i == count) {
            page.endLine();
        }
    }
}

}  // namespace

void PrintHeader(TwipsPage& page, const PrintSource& source) {
    page.setFont(kHeaderFont);
    page.setY(kHeaderTop);
    page.setX(kLeftMargin);
    page.print(source.texts.tbProjName, RoomTo(page, kLeftMargin));
    page.endLine();
    page.setX(kLeftMargin);
    // A design names what was solved for; a flow or depth solve is as it
    // always was.
    const QString mode = source.state.Design
                             ? QStringLiteral(", solving for ") +
                                   QString::fromLatin1(SolveModePhrase(ModeOf(source.state)))
                             : QString();
    page.print(
        QStringLiteral("Manning's Equation - ") + ChannelTypeName(source.state.ChanType) + mode,
        RoomTo(page, kLeftMargin));
    page.endLine();
}

void PrintInputs(TwipsPage& page, const PrintSource& source) {
    const FieldTexts& t = source.texts;
    const ChannelState& s = source.state;
    page.setFont(kBodyFont);
    page.setY(kBodyTop);
    BodyLine(page, QStringLiteral("Flow"), WithUnit(t.tbFlow, s, kCodeFlow));
    BodyLine(page, DepthCaption(s.ChanType), WithUnit(t.tbDepth, s, kCodeLength));
    BodyLine(page, QStringLiteral("Slope"), WithUnit(t.tbSlope, s, kCodeSlope));
    // An irregular section carries n with each point, so the table stands in for the single
    // Manning's n line and for the dimension lines below.
    if (s.ChanType == ChannelType::Irregular) {
        PrintPointTable(page, source);
        return;
    }
    BodyLine(page, QStringLiteral("Manning's n"), t.tbMann);
    if (s.ChanType == ChannelType::Circular) {
        BodyLine(page, QStringLiteral("Diameter"), WithUnit(t.tbDiameter, s, kCodeDiameter));
        return;
    }
    BodyLine(page, QStringLiteral("Base Width"), WithUnit(t.tbBaseWidth, s, kCodeLength));
    BodyLine(page, QStringLiteral("Right Side Slope"), t.tbSSR + QStringLiteral(":1"));
    BodyLine(page, QStringLiteral("Left Side Slope"), t.tbSSL + QStringLiteral(":1"));
}

void PrintResults(TwipsPage& page, const PrintSource& source, const ShownResults& shown) {
    const ChannelState& s = source.state;
    // The font comes before endLine because the blank line is as high as one line of the current
    // font.
    page.setFont(kBodyFont);
    page.endLine();
    BodyLine(page, QStringLiteral("Velocity"), WithUnit(shown.tbVelocity, s, kCodeVelocity));
    BodyLine(page, QStringLiteral("Velocity Head"), WithUnit(shown.tbVelHead, s, kCodeLength));
    BodyLine(page, QStringLiteral("Flow Area"), WithUnit(shown.tbArea, s, kCodeArea));
    BodyLine(page, QStringLiteral("Wetted Perimeter"), WithUnit(shown.tbWP, s, kCodeLength));
    BodyLine(page, QStringLiteral("Hydraulic Radius"), WithUnit(shown.tbHRad, s, kCodeLength));
    BodyLine(page, QStringLiteral("Top Width"), WithUnit(shown.tbTopW, s, kCodeLength));
    BodyLine(page, QStringLiteral("Froude Number"), shown.tbFroude);
    BodyLine(page, CritDepthCaption(s.ChanType), WithUnit(shown.tbCritD, s, kCodeLength));
    BodyLine(page, QStringLiteral("Critical Slope"), WithUnit(shown.tbCritS, s, kCodeSlope));
}

void PrintFooter(TwipsPage& page, const PrintSource& source) {
    const double w = page.width();
    const double h = page.height();
    page.setFont(kFooterFont);
    page.setX(kLeftMargin);
    page.setY(h - kFooterRuleFromBottom);
    page.line(kLeftMargin, page.y(), w - kRightMargin, page.y(), kFooterRuleDots);

    page.setX(kLeftMargin);
    page.setY(h - kFooterTextFromBottom);
    // Built before the file name is printed so that its width, in the footer font, can be taken
    // off the name's room. Printing leaves the cursor after the name, and the date continues from
    // there.
    const QString dated = QStringLiteral("    ") +
                          source.numbers.locale().toString(source.date, QLocale::ShortFormat);
    // A long file name gives way to the date.
    page.print(source.fileTitle, RoomTo(page, kLeftMargin) - page.textWidth(dated));
    page.print(dated);
    page.endLine();
    page.setX(kLeftMargin);
    page.print(QString::fromLatin1(kApplicationTitle) + QStringLiteral(" v") + VersionText());
    page.endLine();
}

void PrintMoreResults(TwipsPage& page, const MoreShown& more) {
    page.setFont(kBodyFont);
    page.endLine();
    for (const MoreShownRow& r : more.rows) {
        if (r.applies) {
            BodyLine(page, r.caption, r.unit.isEmpty() ? r.text : r.text + u' ' + r.unit);
        }
    }
}

namespace {

// The height of the more results' block: its blank line and its rows.
double MoreResultsHeight(TwipsPage& page, const MoreShown& more) {
    // Must count as PrintMoreResults prints: the same font, one blank line, and one line for each
    // row that applies. Five such rows make 6 lines. If the two differ, the block can run into the
    // footer or move to a new page needlessly.
    page.setFont(kBodyFont);
    int lines = 1;
    for (const MoreShownRow& r : more.rows) {
        lines += r.applies ? 1 : 0;
    }
    return lines * page.lineHeight();
}

}  // namespace

void PrintReport(TwipsPage& page, const PrintSource& source, const ShownResults& shown,
                 const MoreShown* more, const ReportOptions& options) {
    PrintHeader(page, source);
    PrintInputs(page, source);
    PrintResults(page, source, shown);
    if (more != nullptr) {
        const double footerRule = page.height() - kFooterRuleFromBottom;
        if (page.y() + MoreResultsHeight(page, *more) > footerRule) {
            PrintFooter(page, source);
            // The first page already has its footer at this point, so stopping leaves it complete;
            // the further results and the section drawing are both dropped.
            if (!page.newPage()) {
                return;
            }
            PrintHeader(page, source);
            // The header leaves its larger bold font current, and the line height used next must
            // be that of the body.
            page.setFont(kBodyFont);
            page.setY(kBodyTop - page.lineHeight());  // the block's blank line above the body
        }
        PrintMoreResults(page, *more);
    }
    if (options.withSection) {
        // Below whatever block came last, down to the footer.
        const double top = page.y() + kGraphGap;
        // The drawing goes on whichever page is current. If the blocks above left no room,
        // GraphBox returns an empty box and nothing is painted.
        PrintSectionDrawing(page, GraphBox(page.width(), page.height(), top, kSectionViewTwips),
                            ReportSectionDrawing(source, shown));
    }
    PrintFooter(page, source);
}

SectionDrawing ReportSectionDrawing(const PrintSource& source, const ShownResults& shown) {
    return DrawSection(source.texts, source.state, source.numbers, shown.tbTopW, false);
}

void PrintSectionDrawing(TwipsPage& page, const QRectF& box, const SectionDrawing& drawing) {
    if (box.isEmpty()) {
        return;
    }
    QPainter& painter = page.painter();
    painter.save();
    const QRectF target = page.deviceRect(box);
    // Set inside the save and restore pair; a clip left in place would cut off the footer printed
    // afterwards.
    painter.setClipRect(target);
    PaintSection(painter, drawing, target, PaperPalette());
    painter.restore();
}

QRectF PrintSectionPage(TwipsPage& page, const PrintSource& source, const SectionDrawing& drawing,
                        const QSizeF& size) {
    PrintHeader(page, source);
    // No input block is printed here, so the drawing may start at kBodyTop instead of kGraphTop.
    const QRectF box = GraphBox(page.width(), page.height(), kBodyTop, size);
    PrintSectionDrawing(page, box, drawing);
    PrintFooter(page, source);
    return box;
}

}  // namespace hydrolark::output
