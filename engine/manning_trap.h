#pragma once

#include <cstddef>
#include <limits>

#include "engine/channel_state.h"
#include "engine/solve_status.h"

// Uniform flow in trapezoidal channels; rectangles (side slopes 0) and
// triangles (base width 0) are the same shape with particular inputs.
namespace hydrolark {

double TrapArea(double y, double b, double zL, double zR);
double TrapWetPerim(double y, double b, double zL, double zR);
double TrapTopWidth(double y, double b, double zL, double zR);
double TrapFroude(double V, double T, double A);
// Critical depth by bisection, or blank beyond 998 ft.
Value TrapCritDepth(double b, double zL, double zR, double Q);
double TrapCritSlope(double yc, double b, double zL, double zR, double n, double Q);

// Flow and results from Depth.
SolveStatus TrapSolveFlow(ChannelState& s);
// A design's explicit answer (the slope or n) and the results at Depth for
// the known flow Q: the state holds 1 in the input solved for until the
// answer is in place. The answer, as written there, in `answer`.
SolveStatus TrapSolveDesign(ChannelState& s, DesignFor what, double Q, double& answer);
// Normal depth and results from Flow; "Overflow" in Depth beyond 998 ft.
SolveStatus TrapSolveDepth(ChannelState& s);

// The two searches of a depth solve, the normal and the critical depth,
// worked out ahead for many cases at once: a table's rows differ in one
// input, and cases searched side by side, each trial a blend rather than a
// jump, cost a fraction of one case after another. The trials and their
// decisions are the one-case solve's, so the answers are its bits.
struct TrapSearch {
    // The case: flow, n, slope, base width, left and right side slopes.
    double Q = 0.0;
    double n = 0.0;
    double S = 0.0;
    double b = 0.0;
    double zL = 0.0;
    double zR = 0.0;
    // The last trial of the normal-depth search with its area and wetted
    // perimeter, and the last trial of the critical-depth search.
    double y = std::numeric_limits<double>::quiet_NaN();
    double A = 0.0;
    double P = 0.0;
    double yc = std::numeric_limits<double>::quiet_NaN();
    // The roots of 1 + zL^2 and 1 + zR^2 the search took.
    double rootL = 0.0;
    double rootR = 0.0;
};

// Takes the inputs of `s` into `c`; false where TrapSolveDepth would not
// search (a fault of the inputs, a channel of no width).
bool TrapSearchFor(const ChannelState& s, TrapSearch& c);
// Both searches of each of the `count` cases.
void TrapSearchDepths(TrapSearch* cases, std::size_t count);
// The same in lanes of one width of vector register (TrapSearchDepths takes
// the widest the processor has): false, and nothing searched, where the
// processor or the build has no such lanes.
enum class TrapLaneWidth { Sse2, Avx };
bool TrapSearchDepthsIn(TrapLaneWidth width, TrapSearch* cases, std::size_t count);
// TrapSolveDepth with the searches of `ahead` where its case is bit for bit
// the inputs of `s`; otherwise it searches itself.
SolveStatus TrapSolveDepth(ChannelState& s, const TrapSearch& ahead);

}  // namespace hydrolark
