#pragma once

#include "engine/channel_state.h"
#include "engine/solve_status.h"

// Uniform flow in part-full circular pipes.
namespace hydrolark {

inline constexpr double kCircPi = 3.141592654;
inline constexpr double kCapacityRatio = 0.938;
inline constexpr double kCrownMargin = 0.00001;

// A depth is given in feet or metres and the diameter in inches or
// millimetres, and both are converted to feet with their own factors, so a
// depth typed equal to the diameter may come out a rounding off it (0.6 m
// lands a hair below 600 mm). A depth within that rounding of the diameter,
// a few units in the last place, is the diameter: the pipe is full in either
// unit system.
double PipeDepth(double y, double D);
// Whether a depth lies above the crown, beyond that rounding.
inline bool AboveCrown(double y, double D) {
    return PipeDepth(y, D) > D;
}

double ArcCos(double x);
double CircArea(double y, double D);
double CircWetPerim(double y, double D);
double CircTopWidth(double y, double D);
// Froude number, or the Boolean false for a full pipe (top width 0).
Value CircFroude(double V, double T, double A);
// Critical depth, or blank within the crown margin of the crown.
Value CircCritDepth(double D, double Q);
Value CircCritSlope(const Value& yc, double D, double n, double Q);
// Flow at the depth 0.938 D.
double CircCapacity(double D, double S, double n);

SolveStatus CircSolveFlow(ChannelState& s);
// A design's explicit answer (the slope, n or diameter) and the results at
// Depth for the known flow Q: the state holds 1 in the input solved for
// until the answer is in place, and for the diameter Depth holds y / D.
// The answer, as written there, in `answer`.
SolveStatus CircSolveDesign(ChannelState& s, DesignFor what, double Q, double& answer);
SolveStatus CircSolveDepth(ChannelState& s);

}  // namespace hydrolark
