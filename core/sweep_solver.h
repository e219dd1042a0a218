#pragma once

#include <optional>

#include "core/sweep.h"
#include "engine/irreg_section.h"

// The pieces of a sweep that solve one value of the varied input, shared by
// the one-thread run and the parallel one (which must give the same bits).
namespace hydrolark::sweep {

// An accepted point's fourteen columns from the solved channel.
SweepPoint PointOf(const ChannelState& s);

// The solver entry point of the channel type; an irregular section is
// prepared once for the whole run (the varied input is never a point).
class PointSolver {
  public:
    explicit PointSolver(const ChannelState& s);

    double lowestElevation() const { return lowest_; }
    void solve(ChannelState& s) const;

  private:
    std::optional<IrregSection> section_;
    double lowest_ = 0.0;
};

// Writes `x` into the varied field of `s` and, where the value is valid,
// solves; true when the point is accepted. A solver fault blanks the
// solved-for field, which drops the point.
bool VisitValue(ChannelState& s, int varyParam, Value& field, double x, const PointSolver& solver);

// Empties a row for the next point, its buffers kept.
void ClearRow(SweepRow& row);

}  // namespace hydrolark::sweep
