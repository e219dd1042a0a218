#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/sweep_points.h"
#include "engine/irreg_section.h"
#include "engine/manning_trap.h"

// The pieces of a sweep that solve one value of the varied input, shared by
// the one-thread run and the parallel one (which must give the same bits).
namespace hydrolark::sweep {

// An accepted point's fourteen columns from the solved channel.
SweepPoint PointOf(const ChannelState& s);

// What a thread brings to the solve of a point besides the channel.
struct SolveHelp {
    const TrapSearch* searched = nullptr;  // its searches, run ahead
    IrregSection::Memo* memo = nullptr;    // the trials of the thread's solves
};

// The solver entry point of the channel type; an irregular section is
// prepared once for the whole run (the varied input is never a point).
class PointSolver {
  public:
    explicit PointSolver(const ChannelState& s);

    double lowestElevation() const { return lowest_; }
    // Whether the channel's solve has searches that run ahead, several
    // values side by side (a trapezoid-family depth solve).
    bool searchesAhead() const { return trapDepth_; }
    // `help`: the searches of this value worked out before, the trials of
    // the thread's earlier solves; either may be none.
    void solve(ChannelState& s, const SolveHelp& help) const;

  private:
    std::optional<IrregSection> section_;
    double lowest_ = 0.0;
    bool trapDepth_ = false;
};

// The values of a sweep are solved in groups of this many: the searches of
// a group run side by side.
inline constexpr std::size_t kSearchGroup = 16;

// The searches of a group of values, worked out ahead of their solves, and
// the trials of a thread's irregular solves (one per thread).
class SearchesAhead {
  public:
    // Searches values[0..count) (count at most kSearchGroup), each written
    // into `field` of `s` in turn; a value that will not be solved, or not
    // by such a search, is left out.
    void prepare(ChannelState& s, int varyParam, Value& field, const double* values,
                 std::size_t count, const PointSolver& solver);
    // The searches of value i of the group, or none.
    const TrapSearch* of(std::size_t i) const {
        return i < count_ && has_[i] ? &found_[i] : nullptr;
    }
    // All a thread has for the solve of value i of the group.
    SolveHelp help(std::size_t i) { return SolveHelp{of(i), &memo_}; }

  private:
    IrregSection::Memo memo_;
    std::array<TrapSearch, kSearchGroup> cases_{};
    std::array<TrapSearch, kSearchGroup> found_{};
    std::array<bool, kSearchGroup> has_{};
    std::size_t count_ = 0;
};

// Writes `x` into the varied field of `s` and, where the value is valid,
// solves; true when the point is accepted. A solver fault blanks the
// solved-for field, which drops the point.
bool VisitValue(ChannelState& s, int varyParam, Value& field, double x, const PointSolver& solver,
                const SolveHelp& help = {});

// Empties a row for the next point, its buffers kept.
void ClearRow(SweepRow& row);

}  // namespace hydrolark::sweep
