#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/table_file.h"
#include "engine/channel_state.h"

// What the table and graph views show of a sweep, without a widget: the
// table's points with their texts made only when a cell is shown, the Copy
// text of a selected block, the graph's one series with its axis titles, and
// the choices a cancelled settings dialog puts back.
namespace hydrolark {

// The accepted points of a table run (end snapping on) and the headers of
// its columns. A cell's text is formatted the first time it is asked for, one
// row at a time, so a 10,000-row table opens without formatting 140,000 cells.
class SweepTable {
  public:
    SweepTable() = default;
    // Keeps the unit system, digits and channel type the texts need, and the
    // varied input its file names; the state may change afterwards without
    // changing the table.
    SweepTable(std::vector<SweepPoint> points, const ChannelState& state, NumberTexts numbers,
               int varyParam = 0, VariedDecimals varied = {});

    int rowCount() const { return static_cast<int>(points_.size()); }
    const std::vector<SweepPoint>& points() const { return points_; }
    // Columns 1..14.
    const QString& header(int column) const { return headers_[column]; }
    // Row 0 is the first point, column 1..14; empty outside the table.
    QString cellText(int row, int column) const;
    // The table as a CSV or JSON file: the bytes the command line's table
    // writes for the same run; with `numbers` in place of the table's own
    // (NumberTexts::Plain() for --plain-numbers) and the `headers` a window
    // shows in place of the core's, where given.
    QByteArray fileBytes(TableFileFormat format, const NumberTexts* numbers = nullptr,
                         const ColumnTexts* headers = nullptr) const;
    // How many rows have had their texts made (for the tests of laziness).
    int formattedRows() const { return formatted_; }

  private:
    std::vector<SweepPoint> points_;
    ChannelState state_;
    int varyParam_ = 0;
    VariedDecimals varied_;
    std::optional<NumberTexts> numbers_;
    ColumnTexts headers_;
    mutable std::vector<std::optional<ColumnTexts>> texts_;
    mutable int formatted_ = 0;
};

// Runs the table's sweep of `run` over the channel and keeps its points.
SweepTable BuildSweepTable(const ChannelState& channel, const RunDefinition& run,
                           const NumberTexts& numbers);

// A selected block of table cells between two corners, in either order:
// rows from 0, columns 1..14, as the user dragged it.
struct CellBlock {
    int anchorRow = 0;
    int anchorColumn = 1;
    int currentRow = 0;
    int currentColumn = 1;
};

// The Copy text of a block, written as spreadsheets write their copies: the
// headers of its columns from left to right separated by TAB, then its rows
// from top to bottom, cells separated by TAB, every line (the last included)
// ended by LF. Rows and columns outside the table are left out, so a table
// without rows copies the header line and its LF.
QString CopyText(const SweepTable& table, const CellBlock& block);

// The graph's one line: the varied input on X, GraphY on Y, each point whose
// X and Y are both numbers, in sweep order.
struct GraphSeries {
    QString xTitle;
    QString yTitle;
    QList<QPointF> points;
    // The column numbers the titles and points come from.
    int xColumn = 0;
    int yColumn = 0;
};

GraphSeries GraphSeriesOf(const std::vector<SweepPoint>& points, const ChannelState& state,
                          const RunDefinition& run);
// The same for result column `yColumn` (a second result); no points for a
// column outside 1..14.
GraphSeries GraphSeriesOf(const std::vector<SweepPoint>& points, const ChannelState& state,
                          const RunDefinition& run, int yColumn);

// The text the graph shows for each point of `series`: "Depth, ft: 1.250",
// a line break, "Flow, cfs: 29.6", each number written as the table writes
// its column (EngDigs decimals for the depth and critical depth, SigDigs
// significant digits for the others).
std::vector<QString> GraphPointTexts(const GraphSeries& series, const ChannelState& state,
                                     const NumberTexts& numbers);

// Runs the graph's sweep and keeps its points. It snaps its end as the table
// does: two hundred additions of a two-hundredth overshoot the maximum by a
// rounding as often as not, and the line would stop a step short of the
// current value it was drawn up to.
std::vector<SweepPoint> RunGraphSweep(const ChannelState& channel, const RunDefinition& run,
                                      const NumberTexts& numbers);

// An axis range that covers the data with round ticks: lo and hi are
// multiples of `interval`, which is 1, 2 or 5 times a power of ten, and
// `decimals` is the number of decimals that writes every tick exactly.
struct AxisTicks {
    double lo = 0.0;
    double hi = 1.0;
    double interval = 0.2;
    int ticks = 6;
    int decimals = 1;
};
// `maxTicks` is the most tick marks the axis has room for (at least 2). An
// empty or single-valued range gets a span around its value.
AxisTicks NiceAxis(double dataMin, double dataMax, int maxTicks);

// The Vary and Y choices reach the run the moment they are made; a
// settings dialog closed by Cancel, Esc or its close button puts back the
// ones it found, so a view is never shown or rebuilt with a choice the user
// did not accept.
class RunChoiceUndo {
  public:
    explicit RunChoiceUndo(const RunDefinition& run)
        : varyParam_(run.VaryParam), graphY_(run.GraphY) {}
    void restore(RunDefinition& run) const {
        run.VaryParam = varyParam_;
        run.GraphY = graphY_;
    }

  private:
    int varyParam_;
    int graphY_;
};

}  // namespace hydrolark
