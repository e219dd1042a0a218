#pragma once

#include <QDate>
#include <QRectF>
#include <QSizeF>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/more_shown.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "output/print_page.h"
#include "output/section_geometry.h"

// The one-page report of a calculation, and the page frame (header, input
// block, footer) that the table and graph printouts share. Every value is
// the text the main window shows, with its unit label: nothing is solved or
// formatted again for paper.
namespace hydrolark::output {

// Layout of the page frame, in twips.
inline constexpr double kLeftMargin = 1152;
inline constexpr double kHeaderTop = 1008;
inline constexpr double kBodyTop = 2008;
inline constexpr double kLabelX = 1872;  // column 1
inline constexpr double kValueX = 4032;  // column 4
// The footer rule lies this far above the bottom of the printable area and
// ends this far short of its right edge; the footer text starts 100 lower.
inline constexpr double kFooterRuleFromBottom = 1808;
inline constexpr double kFooterTextFromBottom = 1708;
inline constexpr double kRightMargin = 1872;
inline constexpr int kFooterRuleDots = 3;

inline constexpr PageFont kHeaderFont{12.0, true, false, false};
inline constexpr PageFont kBodyFont{10.0, false, false, false};
inline constexpr PageFont kPointTableFont{8.0, false, false, false};
inline constexpr PageFont kFooterFont{8.0, false, true, false};

// Column k of the body (k = 1..12): 1152 + 720 k.
inline double BodyColumn(int k) {
    return kLeftMargin + 720.0 * k;
}

// What every printout reads from the main window, and the footer's date
// and file name.
struct PrintSource {
    const FieldTexts& texts;
    const ChannelState& state;
    const NumberTexts& numbers;  // its locale gives the footer's short date
    QDate date;
    QString fileTitle;  // "Untitled", "river.hyk"
};

void PrintHeader(TwipsPage& page, const PrintSource& source);
void PrintInputs(TwipsPage& page, const PrintSource& source);
void PrintResults(TwipsPage& page, const PrintSource& source, const ShownResults& shown);
void PrintFooter(TwipsPage& page, const PrintSource& source);

// The more results that belong to the channel type, one line each after a
// blank line, in the columns of the results.
void PrintMoreResults(TwipsPage& page, const MoreShown& more);

struct ReportOptions {
    // The section drawing between the results and the footer.
    bool withSection = false;
};

// Header, inputs, results and footer on the page `page` is on. With `more`
// the more results follow the results where they fit above the footer
// rule; where they do not (a long point table), on a second page with its
// own header and footer. The section drawing, when asked for, comes after
// the last block, down to the footer.
void PrintReport(TwipsPage& page, const PrintSource& source, const ShownResults& shown,
                 const MoreShown* more = nullptr, const ReportOptions& options = {});

// The section view's size when first opened, in twips: the proportions the
// report's drawing keeps.
inline const QSizeF kSectionViewTwips{5850.0, 3945.0};

// The section drawing of the report: what the main window shows, with its
// Top Width result.
SectionDrawing ReportSectionDrawing(const PrintSource& source, const ShownResults& shown);

// Paints `drawing` into `box` (twips); nothing for an empty box.
void PrintSectionDrawing(TwipsPage& page, const QRectF& box, const SectionDrawing& drawing);

// The section view's printout: the page header, the drawing as large as
// fits with the proportions of `size`, and the footer. Returns the
// drawing's box in twips (empty when there was no room).
QRectF PrintSectionPage(TwipsPage& page, const PrintSource& source, const SectionDrawing& drawing,
                        const QSizeF& size);

// A picture below the input block, on the report and the graph printout
// alike.
// The picture never starts above this line.
inline constexpr double kGraphTop = 4008;
// Space kept between the picture and what is above and below it.
inline constexpr double kGraphGap = 144;

// The picture's box in twips: from the left margin and from `top` (below the
// input block), as large as fits above the footer rule and within the
// margins, with the chart's proportions. A chart with no width or no height
// has no proportions to keep and takes the whole space; no space left gives
// an empty box.
QRectF GraphBox(double pageWidth, double pageHeight, double top, const QSizeF& chartSize);

}  // namespace hydrolark::output
