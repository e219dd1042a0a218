#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/channel_state.h"
#include "engine/solve_status.h"
#include "engine/value.h"

// Steps every solver takes the same way: reading an input, the bisection of
// its searches, writing the results, ending on a fault or an overflow, and
// the last check of the results. Engine-internal: only the solver sources
// include it.
namespace hydrolark {

// How far above the channel's lowest point (ft) the depth and water-surface
// searches look, and above which height their answer counts as an overflow
// (a depth) or as no answer (a critical depth): a search that ends in its
// last foot found no level that carries the flow.
inline constexpr double kSearchHeight = 999.0;
inline constexpr double kOverflowHeight = 998.0;

// The answer of a search that could not take a single step; it fails the
// finiteness check instead of passing for a depth or an elevation.
inline constexpr double kNoTrial = std::numeric_limits<double>::quiet_NaN();

// Whether two numbers are the same bits: what a kept trial is known by.
inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A usable input: a finite number (the Boolean false reads as 0).
inline bool ReadNumber(const Value& v, double& out) {
    if (!v.isNumeric() || !std::isfinite(v.number())) {
        return false;
    }
    out = v.number();
    return true;
}

// Manning's flow with the root of the slope taken by the caller: a search
// takes it once, not at every trial (the value is the same). Inline, as it
// runs at every trial of a depth search.
inline double ManningFlow(double A, double R, double n, double rootS) {
    return (kManning * A) / n * std::pow(R, kTwoThirds) * rootS;
}

// The decisions of the depth searches, each the same as its plain
// expression's but mostly without its power and divisions, which are most
// of a trial's time. A cheap stand-in for the trial's value (its cube or
// square, by products only) is compared with the target first, with a
// margin thousands of times wider than the rounding of either side; only
// where that margin leaves the answer open is the plain expression taken.
// So a search takes the same trials and ends on the same bits. The
// stand-ins are used only where none of their products can overflow or
// lose digits to underflow.
inline constexpr double kDecisionMargin = 1e-12;

inline bool InStandInRange(double x) {
    return x > 1e-15 && x < 1e15;
}

// ManningFlow(A, A / P, n, rootS) < Q, by the cube of the flow against Q
// cubed, both sides multiplied out: (k/n)^3 A^5 S^1.5 against Q^3 P^2.
inline bool ManningFlowBelow(double A, double P, double n, double rootS, double Q) {
    if (InStandInRange(A) && InStandInRange(P) && InStandInRange(n) && InStandInRange(rootS) &&
        InStandInRange(Q)) {
        const double k = kManning / n;
        const double A2 = A * A;
        const double flowCubed = (k * k * k) * (rootS * rootS * rootS) * (A2 * A2 * A);
        const double targetCubed = (Q * Q * Q) * (P * P);
        if (flowCubed < targetCubed * (1.0 - kDecisionMargin)) {
            return true;
        }
        if (flowCubed > targetCubed * (1.0 + kDecisionMargin)) {
            return false;
        }
    }
    return ManningFlow(A, A / P, n, rootS) < Q;
}

// A * (A / T)^0.5 < target, the critical-depth condition, squared and
// multiplied out: A^3 against target^2 T.
inline bool CriticalFlowBelow(double A, double T, double target) {
    if (InStandInRange(A) && InStandInRange(T) && InStandInRange(target)) {
        const double squared = A * A * A;
        const double targetSquared = (target * target) * T;
        if (squared < targetSquared * (1.0 - kDecisionMargin)) {
            return true;
        }
        if (squared > targetSquared * (1.0 + kDecisionMargin)) {
            return false;
        }
    }
    return A * std::pow(A / T, 0.5) < target;
}

// x^(2/3) for the stand-in decisions, by products and divisions only: the
// cube root of x^2 from a first guess read off its bits, then two of
// Halley's steps, each of which cubes the relative error (3.2 % at most,
// then 2e-5, then about 1e-14 with the roundings, far inside
// kDecisionMargin). NaN outside
// the range where that holds, which leaves a decision to the plain
// expression.
inline double TwoThirdsPowerEstimate(double x) {
    if (!(x > 1e-100 && x < 1e100)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double square = x * x;
    const auto bits = std::bit_cast<std::uint64_t>(square);
    double y = std::bit_cast<double>(bits / 3 + 0x2A9F7893782DA1CEull);
    for (int step = 0; step < 2; ++step) {
        const double cube = y * y * y;
        y = y * (cube + 2.0 * square) / (2.0 * cube + square);
    }
    return y;
}

// Area, wetted perimeter and hydraulic radius into the results; the radius
// is handed back for the flow. Inline for the same reason.
inline double SetWetted(ChannelState& s, double A, double P) {
    s.Area = A;
    s.WP = P;
    const double R = A / P;
    s.HRad = R;
    return R;
}

// The bisection of every search: halves [lo, hi] until it is no wider than
// the search tolerance, `below(trial)` saying that the answer lies above the
// trial. It also stops where the doubles between lo and hi are sparser than
// the tolerance (an enormous pipe or datum) and the interval cannot narrow
// any more. Hands back the last trial, or kNoTrial when there was none.
// The same with the trial's step (0, 1, ...) handed to `below(step, trial)`,
// for searches that keep what a step found.
template <class Below>
double CountedBisect(double lo, double hi, Below below) {
    double trial = kNoTrial;
    for (int step = 0; std::fabs(hi - lo) > kSearchTolerance; ++step) {
        const double next = (lo + hi) / 2.0;
        if (next <= lo || next >= hi) {
            break;
        }
        trial = next;
        if (below(step, trial)) {
            lo = trial;
        } else {
            hi = trial;
        }
    }
    return trial;
}

template <class Below>
double Bisect(double lo, double hi, Below below) {
    return CountedBisect(lo, hi, [&below](int, double trial) { return below(trial); });
}

// A design's explicit answer from the flow its channel carries with 1 in
// place of the input solved for (Q = K sqrt(S), Q n the same for every n,
// Q as D^(8/3) at a fixed y / D): S = (Q / K)^2, n = Q(n = 1) / Q,
// D = (Q / Q(D = 1))^(3/8).
inline double AnswerOfUnitFlow(DesignFor what, double unitFlow, double Q) {
    const double ratio = Q / unitFlow;
    switch (what) {
        case DesignFor::Slope:
            return ratio * ratio;
        case DesignFor::Roughness:
            return unitFlow / Q;
        case DesignFor::Diameter:
        case DesignFor::BaseWidth:
            break;
    }
    // The eighth root cubed: three square roots cost less than a power,
    // and the diameter needs only to be the one its results follow from.
    const double eighth = std::sqrt(std::sqrt(std::sqrt(ratio)));
    return eighth * eighth * eighth;
}

// The input of the state a design solves for.
inline Value& DesignedInput(ChannelState& s, DesignFor what) {
    switch (what) {
        case DesignFor::Slope:
            return s.Slope;
        case DesignFor::Roughness:
            return s.Mann;
        case DesignFor::BaseWidth:
            return s.BaseWidth;
        case DesignFor::Diameter:
            break;
    }
    return s.Diameter;
}

// Blanks the solved-for field and the nine results and hands back `status`.
SolveStatus Fault(ChannelState& s, Value& solvedFor, SolveStatus status);

// An answer beyond the search range is a solved case: "Overflow" in the
// solved-for field and the nine results blank.
SolveStatus Overflowed(ChannelState& s, Value& solvedFor);

// Velocity and velocity head from the flow and the area; the velocity is
// handed back for the Froude number.
double SetVelocity(ChannelState& s, double Q, double A);

// An infinity or NaN that slipped past the input checks is a fault, never a
// number on screen.
SolveStatus Finish(ChannelState& s, Value& solvedFor);

}  // namespace hydrolark
