#pragma once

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

// The trapezoid family's rule: banks to 1.2 times the depth, a margin of a
// hundredth of the base width on the left and a hundredth of the bank
// height under the bottom.
SectionGeometry TrapezoidSection(double baseWidth, double leftSlope, double rightSlope,
                                 double depth);
// A pipe of diameter `diameter` (length units) as a closed 50-sided polygon
// from the crown, clockwise; the water line at `depth`, `topWidth` wide.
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

}  // namespace hydrolark
