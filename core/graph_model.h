#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "core/number_texts.h"
#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/sweep_views.h"
#include "engine/channel_state.h"

// What the graph shows beside its one line, without a widget: a second
// result on a right-hand axis, the design point (the main window's own
// inputs) marked on the line, and the plotted points as a data file.
namespace hydrolark {

// The point of the current inputs, as the main window shows them solved.
struct DesignPoint {
    QPointF at;                    // X the varied input, Y the graph's result
    std::optional<double> second;  // the second result, when there is one and it is a number
    // "Design point", then one line for each value: "Depth, ft: 2.500".
    QString label;
};

// The design point of the graph `run` draws over the channel as the main
// window solved it, with `secondY` (0: none) for the right-hand axis.
// Nothing when the channel's results are not there, when the graph's result
// there is not a number, or when the run's range (VaryMin..VaryMax) does not
// cover the current value of the varied input.
std::optional<DesignPoint> DesignPointOf(const ChannelState& channel, const RunDefinition& run,
                                         const NumberTexts& numbers, int secondY);

// The plotted points as CSV: the axis titles as the header line ("Depth,
// ft" quoted, as it holds a comma), then one line a point whose X is a
// number and whose Y or second Y is, each number in the shortest form that
// reads back exactly, with a point for decimals whatever the locale; an
// empty cell where one result is not a number. Lines end with CR LF.
QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY);

}  // namespace hydrolark
