/*
 * Fills one page from top to bottom: header, inputs, the chart in the space left below them, then
 * the footer.
 */
#include "output/graph_printout.h"

#include <algorithm>
#include <cmath>

namespace hydrolark::output {

QRectF PrintGraph(TwipsPage& page, const PrintSource& source, const QSizeF& chartSize,
                  const ChartCallback& chart) {
    PrintHeader(page, source);
    PrintInputs(page, source);
    // An irregular section's point listing can reach past the usual top.
    const double top = std::max(kGraphTop, page.y() + kGraphGap);
    const QRectF box = GraphBox(page.width(), page.height(), top, chartSize);
    if (!box.isEmpty() && chart) {
        QPainter& painter = page.painter();
        // The save and restore pair keeps the clip, and whatever the chart sets on the painter,
        // from reaching the footer.
        painter.save();
        const QRectF target = page.deviceRect(box);
        painter.setClipRect(target);
        chart(painter, target);
        painter.restore();
    }
    PrintFooter(page, source);
    return box;
}

}  // namespace hydrolark::output
