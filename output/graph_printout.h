#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <functional>

#include "output/print_page.h"
#include "output/report.h"

// The graph printout: the page header and input block, the chart drawn
// straight onto the page as vectors, and the footer.
namespace hydrolark::output {

// Paints the chart into a rectangle in the painter's device units.
using ChartCallback = std::function<void(QPainter&, const QRectF&)>;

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

// Prints the graph page; returns the picture's box in twips (empty when
// there was no room).
QRectF PrintGraph(TwipsPage& page, const PrintSource& source, const QSizeF& chartSize,
                  const ChartCallback& chart);

}  // namespace hydrolark::output
