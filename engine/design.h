#pragma once

#include <span>

#include "engine/channel_state.h"
#include "engine/solve_status.h"
#include "engine/value.h"

// Design: the slope, Manning's n, the base width or the pipe diameter that
// carries the given flow at the given depth. Each answer is written into
// its input of the state, and the nine results then come from the flow
// solve of the channel so completed, so every result follows from the
// answer; the given flow is left as it was given.
namespace hydrolark {

// Whether the design has a meaning for the channel type: the base width for
// rectangles and trapezoids, the diameter for pipes, the slope and n for
// every type (n only for a section of one roughness, see DesignOf).
bool DesignTakes(DesignFor what, ChannelType type);

// Whether an irregular section's points carry more than one n (n cannot
// then be solved for).
bool SeveralRoughness(const ChannelState& s);

enum class DesignFault {
    None,
    Solve,                // the flow solve at the trial or the answer failed: see `status`
    NoFlow,               // the given flow is missing, 0 or less
    SideSlopesCarryMore,  // the side slopes alone carry more than the flow: see `sideSlopeFlow`
    BadDepthRatio,        // the depth ratio is not above 0 and at most 1
    SeveralRoughness,     // an irregular section whose points carry more than one n
    BeyondLimits,         // the answer lies beyond the searches' range (999 ft)
    NotTaken,             // the channel type has no such design
};

struct DesignOutcome {
    DesignFault fault = DesignFault::None;
    SolveStatus status = SolveStatus::Ok;
    double sideSlopeFlow = 0.0;  // cfs, with SideSlopesCarryMore
};

// Solves `s` for `what` from its Flow and Depth (a water-surface elevation
// for an irregular section). The diameter is solved at `depthRatio` (y/D,
// 1 meaning flowing full) instead of the depth, and the depth is then that
// share of it. On a fault the solved input and the nine results are blank.
DesignOutcome DesignOf(ChannelState& s, DesignFor what, double depthRatio = 1.0);

// The nominal pipe sizes the next standard size is taken from: inches and
// millimetres, as the two unit systems sell them.
std::span<const double> StandardDiameters(int system);
// The smallest nominal size of `system` at least as large as D (ft), in
// feet; blank above the largest.
Value NextStandardDiameter(double D, int system);

}  // namespace hydrolark
