#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRectF>

#include "output/section_geometry.h"

// The section drawing painted onto any device: the window, an image, an SVG
// or PDF file, a printed page. Everything is laid out by LayOutSection, so
// every device shows the same picture.
namespace hydrolark::output {

// The drawing's text size: large enough to read on paper.
inline constexpr double kSectionFontPoints = 9.0;

// Every colour the drawing uses, taken from `palette` here and nowhere else.
struct SectionColours {
    QColor background;
    QColor text;
    QColor frame;
    QColor ground;
    QColor water;
    QColor waterFill;
};
SectionColours SectionColoursOf(const QPalette& palette);

// Black on white, for paper and for files.
QPalette PaperPalette();

// "Arial" at `points`, as the printouts use.
QFont SectionFont(double points = kSectionFontPoints);

// How `font` measures on `device`, in the device's units.
SectionTextMetrics MetricsOf(const QFont& font, QPaintDevice* device);

// Paints `drawing` into `box` (in the painter's units) and returns the
// layout it painted. A box too small, or not finite, gets the background
// alone.
SectionFrame PaintSection(QPainter& painter, const SectionDrawing& drawing, const QRectF& box,
                          const QPalette& palette, double fontPoints = kSectionFontPoints);

}  // namespace hydrolark::output
