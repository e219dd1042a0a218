/*
 * Steps one input of a channel through a range, solves the channel at each value and hands the
 * accepted results on in order, as numbers and optionally as a finished row. The run's limits are
 * checked first, then the whole list of values is built, and only then is it solved, either here
 * on the caller's thread or by the parallel runner. Both routes take the same list and the same
 * solver, and neither changes the caller's channel. The rest turns solved points into headers and
 * cell texts, with columns counted from 1.
 */
#include "core/sweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/run_definition.h"
#include "core/sweep_parallel.h"
#include "core/sweep_solver.h"

namespace hydrolark {

namespace {

using sweep::ClearRow;
using sweep::kSearchGroup;
using sweep::PointOf;
using sweep::PointSolver;
using sweep::SearchesAhead;
using sweep::VisitValue;

// The end snap pulls a value within this distance of the maximum onto it.
constexpr double kSnapDistance = 1e-10;

// The values of the varied input in the order of the sweep: from the
// minimum by repeated addition, while not above the maximum.
std::vector<double> StepValues(double lo, double hi, double step, bool endSnap) {
    std::vector<double> values;
    bool snapped = false;
    double x = lo;
    // A minimum above the maximum gives an empty list.
    while (x <= hi) {
        values.push_back(x);
        const double next = x + step;
        if (!(next > x)) {
            break;  // the increment is lost in the value's rounding
        }
        x = next;
        // Rounding can carry the last value past the maximum: 0 to 0.3 by 0.1 reaches
        // 0.30000000000000004, which the loop test would drop. The snap happens once only, because
        // an increment below the snap distance would otherwise be pulled back to the maximum for
        // ever.
        if (endSnap && !snapped && std::fabs(x - hi) < kSnapDistance) {
            x = hi;
            snapped = true;
        }
    }
    return values;
}

// Solves every value in order on the caller's thread.
int SweepOnOneThread(const ChannelState& channel, int varyParam, const NumberTexts& numbers,
                     const std::vector<double>& values, const PointSolver& solver,
                     const SweepOptions& options, const SweepRowCallback& onRow) {
    // The solvers write into the record they are given.
    ChannelState state = channel;
    // A reference into the working copy, so a value written through it is what the solver sees.
    // The pointer is not tested here: RunSweep has already refused codes without a field.
    Value& field = *VariedField(state, varyParam);
    int accepted = 0;
    SweepRow row;
    SearchesAhead ahead;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The search help is prepared for a whole group at its first value, and the last group may
        // be shorter. The index passed to help() below is the position within that group, so both
        // must use the same group size.
        if (i % kSearchGroup == 0) {
            ahead.prepare(state, varyParam, field, &values[i],
                          std::min(kSearchGroup, values.size() - i), solver);
        }
        if (VisitValue(state, varyParam, field, values[i], solver, ahead.help(i % kSearchGroup))) {
            ++accepted;
            // One row object serves every point, so the previous point's contents must go before
            // makeRow fills it.
            ClearRow(row);
            const SweepPoint point = PointOf(state);
            if (options.makeRow) {
                options.makeRow(point, state, numbers, row);
            }
            if (onRow) {
                onRow(point, row);
            }
        }
    }
    return accepted;
}

}  // namespace

SweepPoint SweepPointOf(const ChannelState& state) {
    return PointOf(state);
}

ColumnTexts SweepHeaders(const ChannelState& state, HeaderStyle style) {
    const bool irregular = state.ChanType == ChannelType::Irregular;
    const QString length = UnitLabelText(state, kCodeLength);
    ColumnTexts h;
    h[kColFlow] = QStringLiteral("Flow, ") + UnitLabelText(state, kCodeFlow);
    h[kColDepth] = (irregular ? QStringLiteral("WSEL, ") : QStringLiteral("Depth, ")) + length;
    h[kColSlope] = QStringLiteral("Slope, ") + UnitLabelText(state, kCodeSlope);
    h[kColMann] = QStringLiteral("n");
    if (irregular) {
        h[kColSize] =
            style == HeaderStyle::Table ? QStringLiteral("Irr.Geom.") : QStringLiteral("-");
    } else if (state.ChanType == ChannelType::Circular) {
        h[kColSize] = QStringLiteral("Dia., ") + UnitLabelText(state, kCodeDiameter);
    } else {
        h[kColSize] = QStringLiteral("B.Width, ") + UnitLabelText(state, kCodeLength2);
    }
    h[kColVelocity] = QStringLiteral("Vel., ") + UnitLabelText(state, kCodeVelocity);
    h[kColVelHead] = QStringLiteral("Vel.H., ") + length;
    h[kColArea] = QStringLiteral("Area, ") + UnitLabelText(state, kCodeArea);
    h[kColWP] = QStringLiteral("WP, ") + length;
    h[kColHRad] = QStringLiteral("H.Rad., ") + length;
    h[kColTopW] = QStringLiteral("Top W., ") + length;
    h[kColFroude] = QStringLiteral("Froude#");
    h[kColCritD] = QStringLiteral("Crit.D., ") + length;
    // For an irregular section this header keeps its default empty text, matching the empty cell
    // in the table rows.
    if (!irregular) {
        h[kColCritS] = QStringLiteral("Crit.S., ") + UnitLabelText(state, kCodeSlope);
    }
    return h;
}

// A code without a column gives column 0, which matches no cell, so no extra decimals are applied.
VariedDecimals VariedDecimalsOf(const RunDefinition& run) {
    return {VariedColumn(run.VaryParam), run.StepDecimals};
}

void TableRowCells(const SweepPoint& point, const ChannelState& state, const NumberTexts& numbers,
                   RowCells& cells, const VariedDecimals& varied) {
    cells.text_.clear();
    // Cell c runs from ends_[c - 1] to ends_[c]. Cells "12.5" and "3.000" are stored as
    // "12.53.000" with ends 0, 4 and 9; an empty cell repeats the previous end.
    cells.ends_[0] = 0;
    for (int c = 1; c <= kSweepColumns; ++c) {
        AppendTableCell(cells.text_, point, state, numbers, c, varied);
        cells.ends_.at(c) = cells.text_.size();
    }
}

ColumnTexts TableRowTexts(const SweepPoint& point, const ChannelState& state,
                          const NumberTexts& numbers, const VariedDecimals& varied) {
    RowCells row;
    TableRowCells(point, state, numbers, row, varied);
    ColumnTexts cells;
    for (int c = 1; c <= kSweepColumns; ++c) {
        const std::string_view text = row[c];
        // The length must be passed, since a cell's text is followed directly by the next cell and
        // not by a terminator.
        cells[c] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return cells;
}

int VariedColumn(int varyParam) {
    switch (varyParam) {
        case kCodeLength:
            return kColDepth;
        case kCodeFlow:
            return kColFlow;
        case kCodeSlope:
            return kColSlope;
        case kCodeNone:
            return kColMann;
        case kCodeDiameter:
        case kCodeLength2:
            return kColSize;
        default:
            return 0;
    }
}

int RunSweep(const ChannelState& channel, const RunDefinition& run, const NumberTexts& numbers,
             bool endSnap, const SweepCallback& onPoint) {
    SweepOptions options;
    options.endSnap = endSnap;
    // Capturing by reference is sound because the sweep finishes before this call returns.
    return RunSweep(channel, run, numbers, options, [&onPoint](const SweepPoint& p, SweepRow&) {
        if (onPoint) {
            onPoint(p);
        }
    });
}

int RunSweep(const ChannelState& channel, const RunDefinition& run, const NumberTexts& numbers,
             const SweepOptions& options, const SweepRowCallback& onRow) {
    // The codes of the Vary list are the ones with a field to vary.
    if (VaryItemOfParam(run.VaryParam) < 0 || run.VaryMin.kind() != Value::Kind::Number ||
        run.VaryMax.kind() != Value::Kind::Number ||
        run.VaryIncrement.kind() != Value::Kind::Number) {
        return 0;
    }
    const double lo = run.VaryMin.number();
    const double hi = run.VaryMax.number();
    const double step = run.VaryIncrement.number();
    // The dialogs never let these through; the command line hands its
    // numbers straight in, and none of them may keep the loop from ending.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || !(step > 0.0) ||
        RangeSteps(lo, hi, step) > kMaxSweepSteps) {
        return 0;
    }

    const std::vector<double> values = StepValues(lo, hi, step, options.endSnap);
    const PointSolver solver(channel);
    // Without a requested count, 1000 circular points cost about 3.5 ms of work, which at 1.2 ms
    // per thread pays for two threads if the cores allow; 300 points stay on one.
    const int threads = sweep::ThreadsFor(options.threads, values.size(), channel);
    return threads == 1 || values.empty()
               ? SweepOnOneThread(channel, run.VaryParam, numbers, values, solver, options, onRow)
               : sweep::SweepInParallel(channel, run.VaryParam, numbers, values, solver, options,
                                        onRow, threads);
}

}  // namespace hydrolark
