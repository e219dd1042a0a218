#include "engine/manning_trap.h"

#include <cmath>

#include "engine/solver_support.h"

namespace hydrolark {

namespace {

struct TrapInputs {
    double given = 0.0;  // depth solving for flow, flow solving for depth
    double n = 0.0;
    double S = 0.0;
    double b = 0.0;
    double zL = 0.0;
    double zR = 0.0;
};

// Negative geometry, slope or flow would give roots of negative numbers whose
// NaN steers the searches; the main window never passes them.
SolveStatus ReadInputs(const ChannelState& s, const Value& given, TrapInputs& in) {
    if (!ReadNumber(s.Mann, in.n) || in.n <= 0.0) {
        return SolveStatus::BadRoughness;
    }
    if (!ReadNumber(given, in.given) || !ReadNumber(s.Slope, in.S) ||
        !ReadNumber(s.BaseWidth, in.b) || !ReadNumber(s.SSL, in.zL) || !ReadNumber(s.SSR, in.zR)) {
        return SolveStatus::BadInput;
    }
    if (in.S < 0.0 || in.b < 0.0 || in.zL < 0.0 || in.zR < 0.0) {
        return SolveStatus::BadInput;
    }
    return SolveStatus::Ok;
}

bool HasNoWidth(const TrapInputs& in) {
    return in.b == 0.0 && in.zL == 0.0 && in.zR == 0.0;
}

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known.
void SolveRest(ChannelState& s, const TrapInputs& in, double y, double A, double Q) {
    const double V = SetVelocity(s, Q, A);
    const double T = TrapTopWidth(y, in.b, in.zL, in.zR);
    s.TopW = T;
    s.Froude = TrapFroude(V, T, A);
    s.CritD = TrapCritDepth(in.b, in.zL, in.zR, Q);
    if (s.CritD.isNumeric()) {
        s.CritS = TrapCritSlope(s.CritD.number(), in.b, in.zL, in.zR, in.n, Q);
    } else {
        s.CritS = Value::Blank();
    }
}

}  // namespace

double TrapArea(double y, double b, double zL, double zR) {
    return b * y + 0.5 * (y * y) * (zL + zR);
}

double TrapWetPerim(double y, double b, double zL, double zR) {
    return b + y * std::pow(1.0 + zL * zL, 0.5) + y * std::pow(1.0 + zR * zR, 0.5);
}

double TrapTopWidth(double y, double b, double zL, double zR) {
    return b + y * (zL + zR);
}

double TrapFroude(double V, double T, double A) {
    return V / std::pow(kGravity * A / T, 0.5);
}

Value TrapCritDepth(double b, double zL, double zR, double Q) {
    const double target = Q / std::pow(kGravity, 0.5);
    const double mid = Bisect(0.0, kSearchHeight, [&](double y) {
        const double A = TrapArea(y, b, zL, zR);
        const double T = TrapTopWidth(y, b, zL, zR);
        return CriticalFlowBelow(A, T, target);
    });
    if (mid > kOverflowHeight) {
        return Value::Blank();
    }
    return mid;
}

double TrapCritSlope(double yc, double b, double zL, double zR, double n, double Q) {
    const double A = TrapArea(yc, b, zL, zR);
    const double P = TrapWetPerim(yc, b, zL, zR);
    const double R = A / P;
    return std::pow((kManning * A) / n / Q * std::pow(R, kTwoThirds), -2.0);
}

SolveStatus TrapSolveFlow(ChannelState& s) {
    TrapInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Depth, in); status != SolveStatus::Ok) {
        return Fault(s, s.Flow, status);
    }
    // No width carries no flow, and the velocity would be 0/0.
    if (HasNoWidth(in)) {
        return Fault(s, s.Flow, SolveStatus::NoWidth);
    }
    if (in.given <= 0.0) {
        return Fault(s, s.Flow, SolveStatus::ZeroDepth);
    }
    const double y = in.given;
    // The area and perimeter take the right slope first; both are symmetric.
    const double A = TrapArea(y, in.b, in.zR, in.zL);
    const double R = SetWetted(s, A, TrapWetPerim(y, in.b, in.zR, in.zL));
    const double Q = ManningFlow(A, R, in.n, std::pow(in.S, 0.5));
    s.Flow = Q;
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Flow);
}

SolveStatus TrapSolveDepth(ChannelState& s) {
    TrapInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Flow, in); status != SolveStatus::Ok) {
        return Fault(s, s.Depth, status);
    }
    if (in.given < 0.0) {
        return Fault(s, s.Depth, SolveStatus::BadInput);
    }
    // A channel of no width carries nothing at any depth, so no depth
    // answers the flow: the same fault as solving it for flow, rather than
    // the search climbing to the top of its range and reading as an overflow.
    if (HasNoWidth(in)) {
        return Fault(s, s.Depth, SolveStatus::NoWidth);
    }
    const double Q = in.given;
    // The roots that do not change with the depth, taken once for the whole
    // search: TrapWetPerim(y, b, SSR, SSL) is b + y rootR + y rootL.
    const double rootS = std::pow(in.S, 0.5);
    const double rootR = std::pow(1.0 + in.zR * in.zR, 0.5);
    const double rootL = std::pow(1.0 + in.zL * in.zL, 0.5);
    double A = 0.0;
    const double y = Bisect(0.0, kSearchHeight, [&](double trial) {
        s.Depth = trial;
        A = TrapArea(trial, in.b, in.zR, in.zL);
        const double P = in.b + trial * rootR + trial * rootL;
        SetWetted(s, A, P);
        return ManningFlowBelow(A, P, in.n, rootS, Q);
    });
    if (y > kOverflowHeight) {
        return Overflowed(s, s.Depth);
    }
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
