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
#include "core/table_file.h"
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

// The plotted points as CSV, by the table's rules (TableColumnsCsv): the
// `headers` of the varied input, the graph's result and the second result
// (when there is one) as the header line, then one line a point whose X is a
// number and whose Y or second Y is, each cell as the table shows it by
// `numbers`: the user's own form, or NumberTexts::Plain() for other
// programs. An empty cell where one result is not a number.
QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY, const NumberTexts& numbers,
                        const ColumnTexts& headers);
// The same with the core's own headers (the graph's axis titles).
QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY, const NumberTexts& numbers);

}  // namespace hydrolark
