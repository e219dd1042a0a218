#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/run_definition.h"
#include "core/sweep_points.h"
#include "engine/channel_state.h"

// The computation behind the table and graph views: the varied input steps
// from VaryMin to VaryMax, the channel is solved at each value, and every
// point that solved is handed on as its fourteen result columns. The views
// and the command line build their rows from exactly this.
namespace hydrolark {

// The one place the irregular section differs between the two views' headers.
enum class HeaderStyle { Table, Graph };

// "Flow, cfs", "Depth, ft" (or "WSEL, ft"), ... "Crit.S., ft/ft" in the
// current unit system. Irregular: column 5 "Irr.Geom." (table) or "-"
// (graph), column 14 empty.
ColumnTexts SweepHeaders(const ChannelState& state, HeaderStyle style);

// The varied input's column of a table and the fewest decimals it shows,
// those of the run's steps: a run by 7.5 shows 112.5, not "112", whatever
// the significant digits. No column: every column as the others.
struct VariedDecimals {
    int column = 0;
    int decimals = 0;
};
// The varied column and StepDecimals of a table run.
VariedDecimals VariedDecimalsOf(const RunDefinition& run);

// The table view's cells of a point: SigDigs significant digits, EngDigs
// decimals for the depth and critical depth (columns 2 and 13), the varied
// column with at least the decimals of `varied`; an irregular section shows
// "-" for n and size and nothing for the critical slope. Blank results stay
// empty, "Overflow" shows as itself.
ColumnTexts TableRowTexts(const SweepPoint& point, const ChannelState& state,
                          const NumberTexts& numbers, const VariedDecimals& varied = {});

// Whether the table shows "-" in `column` instead of the value: an
// irregular section's n and size, which vary across it.
inline bool TableShowsDash(const ChannelState& state, int column) {
    return state.ChanType == ChannelType::Irregular && (column == kColMann || column == kColSize);
}

// Whether a column's values show with EngDigs decimals (the depth and the
// critical depth) rather than SigDigs significant digits, in the table and
// in the graph's point texts alike.
inline bool ShownByDecimals(int column) {
    return column == kColDepth || column == kColCritD;
}

// The same cells as UTF-8 text one after another, made without a QString
// for a cell that is a plain number.
class RowCells {
  public:
    std::string_view operator[](int column) const {
        return std::string_view(text_).substr(ends_.at(column - 1),
                                              ends_.at(column) - ends_.at(column - 1));
    }

  private:
    friend void TableRowCells(const SweepPoint&, const ChannelState&, const NumberTexts&, RowCells&,
                              const VariedDecimals&);
    std::string text_;
    std::array<std::size_t, kSweepColumns + 1> ends_{};
};
void TableRowCells(const SweepPoint& point, const ChannelState& state, const NumberTexts& numbers,
                   RowCells& cells, const VariedDecimals& varied = {});
// The text of one cell of those, appended to `text`.
// (Inline: a table written as CSV appends 140,000 cells.)
inline void AppendTableCell(std::string& text, const SweepPoint& point, const ChannelState& state,
                            const NumberTexts& numbers, int column,
                            const VariedDecimals& varied = {}) {
    const int least = column == varied.column ? varied.decimals : 0;
    if (TableShowsDash(state, column)) {
        text += '-';
    } else if (state.ChanType == ChannelType::Irregular && column == kColCritS) {
        // An irregular section has no critical slope: the cell stays empty.
    } else if (ShownByDecimals(column)) {
        numbers.appendDec(text, point[column], 1.0, std::max(state.EngDigs, least));
    } else {
        numbers.appendSig(text, point[column], 1.0, state.SigDigs, least);
    }
}

// The columns of the state's inputs and results as they stand, in display
// units: what a sweep hands on for a point it accepted.
SweepPoint SweepPointOf(const ChannelState& state);

// The column that holds the varied input (the graph's X column); 0 for a
// code that is never varied.
int VariedColumn(int varyParam);

// Larger runs than this are refused; the dialogs allow at most 10000 steps.
inline constexpr double kMaxSweepSteps = 1e6;

using SweepCallback = std::function<void(const SweepPoint&)>;

// Runs the sweep of `run` over `channel` and hands each accepted point to
// `onPoint`, in ascending order of the varied value. Values are reached by
// repeated addition of VaryIncrement; with `endSnap` (the table) a value
// within 1E-10 of VaryMax is set to it once, so rounding cannot lose the last
// row. The points are solved on copies: the channel stays as it is. A range
// that is not finite, an increment that is not positive or one too small to
// step through the range produces no points. Returns the number of accepted
// points.
//
// The points are solved on all cores (see SweepOptions) and handed on in
// their order on the caller's thread, with the same numbers, to the last
// bit, as one thread gives. An exception from a callback ends the run there,
// with the points before it handed on, as on one thread.
int RunSweep(const ChannelState& channel, const RunDefinition& run, const NumberTexts& numbers,
             bool endSnap, const SweepCallback& onPoint);

int RunSweep(const ChannelState& channel, const RunDefinition& run, const NumberTexts& numbers,
             const SweepOptions& options, const SweepRowCallback& onRow);

}  // namespace hydrolark
