#pragma once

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
// Normal depth and results from Flow; "Overflow" in Depth beyond 998 ft.
SolveStatus TrapSolveDepth(ChannelState& s);

}  // namespace hydrolark
