/*
 * Paints a laid-out cross-section drawing with a QPainter: background, shaded water, ground and
 * water lines, axes, then the water marker with its label. The palette gives the colours, and the
 * font measured on the painter's own device gives the line height from which pen widths, tick
 * lengths and text boxes are scaled. LayOutSection turns those measurements into a frame, and
 * every point passes through that frame's map, so layout and painting must use the same font and
 * device. Later steps paint over earlier ones, so their order matters.
 */
#include "output/section_painter.h"

#include "output/screen_colours.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace hydrolark::output {

namespace {

QPolygonF Mapped(const SectionFrame& f, const SectionLine& line) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(line.size()));
    for (const SectionPoint& p : line) {
        poly.append(f.map(p));
    }
    return poly;
}

// The wet area of one stretch: the surface left to right, then the bed under
// it back from right to left.
QPolygonF WetArea(const SectionFrame& f, const SectionLine& water, const SectionLine& bed) {
    // The bed starts and ends at the surface's own end points, so walking it backwards joins on
    // without a gap and drawPolygon closes the ring.
    QPolygonF poly = Mapped(f, water);
    for (auto p = bed.rbegin(); p != bed.rend(); ++p) {
        poly.append(f.map(*p));
    }
    return poly;
}

// A line of many points drawn segment by segment: as one path, a wide pen
// on a steep zigzag builds a stroke that is slow to fill.
void DrawLine(QPainter& p, const QPolygonF& poly) {
    // An empty line would make the reserve below ask for -1 segments, and a single point has none
    // to draw.
    if (poly.size() < 2) {
        return;
    }
    QList<QLineF> segments;
    segments.reserve(poly.size() - 1);
    for (qsizetype i = 1; i < poly.size(); ++i) {
        segments.append(QLineF(poly[i - 1], poly[i]));
    }
    p.drawLines(segments);
}

QPen Pen(const QColor& colour, double width) {
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::SquareCap);
    // Segments drawn one by one have no joins; the square cap runs half a pen width past each end
    // and covers the notch at a corner.
    return pen;
}

void PaintAxes(QPainter& p, const SectionDrawing& d, const SectionFrame& f, const SectionColours& c,
               double lh) {
    const double tick = 0.35 * lh;
    p.setPen(Pen(c.frame, std::max(0.06 * lh, 0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.axes);
    p.setPen(c.text);
    for (const SectionTick& t : f.xTicks) {
        // Only x is used from the mapped point; yMin merely fills the other coordinate.
        const double x = f.map({t.value, f.yMin}).x();
        p.drawLine(QPointF(x, f.axes.bottom()), QPointF(x, f.axes.bottom() + tick));
        const QRectF label(x - 4.0 * lh, f.axes.bottom() + tick + 0.1 * lh, 8.0 * lh, lh);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, t.text);
    }
    for (const SectionTick& t : f.yTicks) {
        const double y = f.map({f.xMin, t.value}).y();
        p.drawLine(QPointF(f.axes.left() - tick, y), QPointF(f.axes.left(), y));
        // The box ends just short of the tick: at a line height of 20 the tick is 7 long and the
        // label's right edge lies 10 left of the frame.
        const QRectF label(f.axes.left() - 20.0 * lh, y - lh / 2.0, 20.0 * lh - tick - 0.15 * lh,
                           lh);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, t.text);
    }
    p.drawText(f.xTitleBox, Qt::AlignHCenter | Qt::AlignTop, d.xTitle);
    p.save();
    p.translate(f.yTitleBox.center());
    p.rotate(-90.0);
    // The origin is now the title's centre, so the box is rebuilt around (0, 0) and reads upwards
    // after the turn.
    const QRectF turned(-f.yTitleBox.width() / 2.0, -f.yTitleBox.height() / 2.0,
                        f.yTitleBox.width(), f.yTitleBox.height());
    p.drawText(turned, Qt::AlignCenter, d.yTitle);
    p.restore();
}

void PaintMarker(QPainter& p, const SectionDrawing& d, const SectionFrame& f,
                 const SectionColours& c, double lh) {
    if (!f.hasMarker) {
        return;
    }
    p.setPen(Pen(c.water, std::max(0.08 * lh, 0.75)));
    p.setBrush(c.background);
    p.drawPolygon(f.marker.data(), static_cast<int>(f.marker.size()));
    // With no label lines the box is empty, yet the triangle above is still drawn.
    if (f.labelBox.isEmpty()) {
        return;
    }
    // A label over the water or the ground stays readable on its own ground.
    QColor under = c.background;
    under.setAlpha(210);
    p.setPen(Qt::NoPen);
    p.setBrush(under);
    p.drawRect(f.labelBox);
    p.setPen(c.text);
    // Half of the 0.2 line heights the layout adds to the box goes above the text: two lines of 20
    // in a box of 44 start at 2 and 22.
    double y = f.labelBox.top() + 0.1 * lh;
    for (const QString& line : d.waterLabel) {
        p.drawText(QRectF(f.labelBox.left(), y, f.labelBox.width(), lh), Qt::AlignCenter, line);
        y += lh;
    }
}

}  // namespace

SectionColours SectionColoursOf(const QPalette& palette) {
    SectionColours c;
    c.background = palette.color(QPalette::Base);
    c.text = palette.color(QPalette::Text);
    c.frame = palette.color(QPalette::Text);
    // Chosen for paper; on a dark page the same hues, lightened to read.
    c.ground = InkOn(QColor(0x5a, 0x3d, 0x22), c.background);
    c.water = InkOn(QColor(0x1f, 0x6f, 0xd0), c.background);
    c.waterFill = InkOn(QColor(0x9c, 0xc8, 0xf0), c.background);
    c.waterFill.setAlpha(170);
    return c;
}

QPalette PaperPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

QFont SectionFont(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

SectionTextMetrics MetricsOf(const QFont& font, QPaintDevice* device) {
    const QFontMetricsF fm(font, device);
    SectionTextMetrics m;
    m.lineHeight = fm.height();
    // The metrics are captured by value because the returned function outlives the local object.
    m.width = [fm](const QString& text) { return fm.horizontalAdvance(text); };
    return m;
}

SectionFrame PaintSection(QPainter& painter, const SectionDrawing& drawing, const QRectF& box,
                          const QPalette& palette, double fontPoints) {
    const SectionColours c = SectionColoursOf(palette);
    const QFont font = SectionFont(fontPoints);
    const SectionTextMetrics metrics = MetricsOf(font, painter.device());
    const SectionFrame f = LayOutSection(drawing, box, metrics);
    painter.save();
    // The background is filled even when the layout gives up, so the box never keeps old content.
    if (box.isValid() && std::isfinite(box.width()) && std::isfinite(box.height())) {
        painter.fillRect(box, c.background);
    }
    if (f.drawn) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        const double lh = metrics.lineHeight;
        // This inner state holds the clip; restoring it lets the tick labels and titles appear
        // outside the axes' frame.
        painter.save();
        painter.setClipRect(f.axes);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.waterFill);
        const SectionGeometry& g = drawing.geometry;
        // The fills' edges lie under the lines: no smoothing needed there,
        // and a sawtooth of many stretches fills several times faster.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Surfaces and beds pair by index, so a surface without a bed is left unshaded.
        for (std::size_t i = 0; i < g.water.size() && i < g.wetBed.size(); ++i) {
            painter.drawPolygon(WetArea(f, g.water[i], g.wetBed[i]));
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        // Width follows the text size, with a floor: a line height of 20 gives 2.8, one of 5 gives
        // 1 instead of 0.7.
        painter.setPen(Pen(c.ground, std::max(0.14 * lh, 1.0)));
        for (const SectionLine& line : g.outline) {
            DrawLine(painter, Mapped(f, line));
        }
        painter.setPen(Pen(c.water, std::max(0.14 * lh, 1.0)));
        // A water line is level: one line from its first point to its last.
        for (const SectionLine& line : g.water) {
            if (line.size() >= 2) {
                painter.drawLine(f.map(line.front()), f.map(line.back()));
            }
        }
        painter.restore();
        painter.setFont(font);
        PaintAxes(painter, drawing, f, c, lh);
        PaintMarker(painter, drawing, f, c, lh);
    }
    painter.restore();
    return f;
}

}  // namespace hydrolark::output
