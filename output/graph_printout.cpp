/*
 * Places a picture on a page and prints the page around it. PrintGraph prints the header and
 * inputs first, because the cursor they leave decides where the picture may start, then has
 * GraphBox size it and the callback paint it.
 */
#include "output/graph_printout.h"

#include <algorithm>
#include <cmath>

namespace hydrolark::output {

QRectF GraphBox(double pageWidth, double pageHeight, double top, const QSizeF& chartSize) {
    const double room_w = pageWidth - kLeftMargin - kRightMargin;
    const double room_h = pageHeight - kFooterRuleFromBottom - kGraphGap - top;
    // Written as negations so that a NaN size also counts as no room.
    if (!(room_w > 0.0) || !(room_h > 0.0)) {
        return {};
    }
    const double cw = chartSize.width();
    const double ch = chartSize.height();
    if (!(cw > 0.0) || !(ch > 0.0) || !std::isfinite(cw) || !std::isfinite(ch)) {
        return QRectF(kLeftMargin, top, room_w, room_h);
    }
    // The tighter direction decides: room of 9216 by 9880 for a 200 by 100 chart gives min(46.08,
    // 98.8), a box of 9216 by 4608.
    const double scale = std::min(room_w / cw, room_h / ch);
    return QRectF(kLeftMargin, top, cw * scale, ch * scale);
}

QRectF PrintGraph(TwipsPage& page, const PrintSource& source, const QSizeF& chartSize,
                  const ChartCallback& chart) {
    PrintHeader(page, source);
    PrintInputs(page, source);
    // An irregular section's point listing can reach past the usual top.
    const double top = std::max(kGraphTop, page.y() + kGraphGap);
    const QRectF box = GraphBox(page.width(), page.height(), top, chartSize);
    if (!box.isEmpty() && chart) {
        QPainter& painter = page.painter();
        // Restoring drops the clip, which would otherwise cut off the footer.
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
