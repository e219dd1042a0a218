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

// Prints the graph page; returns the picture's box in twips (empty when
// there was no room).
QRectF PrintGraph(TwipsPage& page, const PrintSource& source, const QSizeF& chartSize,
                  const ChartCallback& chart);

}  // namespace hydrolark::output
