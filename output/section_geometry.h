#pragma once

#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"

// The cross-section drawing as plain data: the channel's outline and the
// water surface as lists of points joined in order, in the display unit
// system (feet or metres), X across the channel and Y upwards. The section
// view draws it, and so can a printout or an export.
namespace hydrolark {

struct SectionPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const SectionPoint&, const SectionPoint&) = default;
};

// Points joined by straight lines; a break in a drawing starts a new line.
using SectionLine = std::vector<SectionPoint>;

struct SectionGeometry {
    std::vector<SectionLine> outline;
    // One line for each wet stretch: the surface breaks where the ground
    // rises above it.
    std::vector<SectionLine> water;
    // For each line of `water`, the wet boundary beneath it from its left
    // end to its right end (banks and bed, or the pipe's wall): the line and
    // its bed close the wet area, for a drawing that shades the water.
    std::vector<SectionLine> wetBed;
    // The same length per unit on both axes, so that a pipe is a circle.
    bool uniformAxes = false;
};

// The drawing of the current channel type from what the main window shows:
// the field texts as read by the regional number reading, the point table
// as entered. A field the drawing needs that holds no number leaves the
// drawing empty, as do numbers too large to draw; a depth of 0 or less, or
// no number, draws no water.
// The pipe's top width is the one its depth and diameter give, which is what
// the window's top width field shows.
SectionGeometry DrawChannel(const FieldTexts& texts, const ChannelState& state,
                            const NumberTexts& numbers);

// The trapezoid family's rule: banks to 1.2 times the depth. Every drawing
// is in its true coordinates (the bed at 0, the left bank's top at station
// 0, the water at the depth): the room around it is the layout's, never
// put into the points.
SectionGeometry TrapezoidSection(double baseWidth, double leftSlope, double rightSlope,
                                 double depth);
// A pipe of diameter `diameter` (length units) as a closed 50-sided polygon
// from the crown, clockwise, its invert at 0 and its left side at 0; the
// water line at `depth`, `topWidth` wide.
SectionGeometry PipeSection(double diameter, double depth, double topWidth);
// Surveyed points and a water-surface elevation; a point exactly at the
// water surface counts as dry.
SectionGeometry RiverSection(const std::vector<SectionPoint>& ground, double waterSurface);

// The smallest box around every point of a drawing.
struct SectionExtent {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    bool empty = true;
};
SectionExtent ExtentOf(const SectionGeometry& geometry);

// The whole picture as data: the lines, the axis titles, the water's label
// and the scale rule. The window, the exports and the printouts paint this
// same drawing.
struct SectionDrawing {
    SectionGeometry geometry;
    QString xTitle;
    QString yTitle;
    // The lines of the label beside the water-surface marker; empty when dry.
    QStringList waterLabel;
    // The same length per unit across and upwards.
    bool equalScale = false;
    // The tick labels' numbers are written in this locale.
    QLocale locale = QLocale::c();
};

// The drawing of what the main window shows. `topWidth` is the Top Width
// result as the window shows it; `trueShape` draws any channel at equal
// scale (a pipe always is).
SectionDrawing DrawSection(const FieldTexts& texts, const ChannelState& state,
                           const NumberTexts& numbers, const QString& topWidth, bool trueShape);
// A drawing of bare geometry with the axes titled in feet.
SectionDrawing DrawingOf(const SectionGeometry& geometry);
// The Top Width result as the main window shows it, from the last solve.
QString ShownTopWidth(const ChannelState& state, const NumberTexts& numbers);

// How the painter's font measures text, in the units of the box the drawing
// is laid out in.
struct SectionTextMetrics {
    double lineHeight = 12.0;
    std::function<double(const QString&)> width;
};

struct SectionTick {
    double value = 0.0;
    QString text;
};

// A drawing laid out in a box: where the plot goes, the axes' ranges and
// ticks, the titles, the marker and its label, all in the box's units.
// The axes run from tick to tick over everything drawn (an axis widened for
// equal scale runs a little past its end ticks), on steps of 1, 2 or 5
// times a power of ten.
struct SectionFrame {
    // False when the box is too small or the numbers too large to draw: the
    // painter then draws nothing but the background.
    bool drawn = false;
    // Where the ranges below are drawn: a point at (xMin, yMin) is at the
    // plot's bottom left corner.
    QRectF plot;
    // The axes' frame, a little outside the plot, so that a line at the end
    // of a range (a bed at 0) is not hidden under it; the ticks stand on it.
    QRectF axes;
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    std::vector<SectionTick> xTicks;
    std::vector<SectionTick> yTicks;
    QRectF xTitleBox;
    // The Y title's box before it is turned a quarter left about its centre.
    QRectF yTitleBox;
    bool hasMarker = false;
    // The inverted triangle: its tip on the water surface, its base above.
    std::array<QPointF, 3> marker{};
    QRectF labelBox;

    QPointF map(const SectionPoint& p) const;
    double unitsPerX() const { return (xMax - xMin) / plot.width(); }
    double unitsPerY() const { return (yMax - yMin) / plot.height(); }
};

SectionFrame LayOutSection(const SectionDrawing& drawing, const QRectF& box,
                           const SectionTextMetrics& metrics);

}  // namespace hydrolark
