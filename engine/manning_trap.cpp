#include "engine/manning_trap.h"

#include <cmath>
#include <initializer_list>

namespace hydrolark {

namespace {

constexpr double kSearchTop = 999.0;
constexpr double kOverflowDepth = 998.0;

// A usable input: a finite number (the Boolean false reads as 0).
bool ReadNumber(const Value& v, double& out) {
    if (!v.isNumeric() || !std::isfinite(v.number())) {
        return false;
    }
    out = v.number();
    return true;
}

SolveStatus Fault(ChannelState& s, Value& solvedFor, SolveStatus status) {
    solvedFor = Value::Blank();
    s.blankResults();
    return status;
}

// An infinity or NaN that slipped past the input checks is a fault, never a
// number on screen.
SolveStatus Finish(ChannelState& s, Value& solvedFor) {
    for (const Value* v : {&solvedFor, &s.Area, &s.WP, &s.HRad, &s.Velocity, &s.VelHead, &s.TopW,
                           &s.Froude, &s.CritD, &s.CritS}) {
        if (v->kind() == Value::Kind::Number && !std::isfinite(v->number())) {
            return Fault(s, solvedFor, SolveStatus::NotFinite);
        }
    }
    return SolveStatus::Ok;
}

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

// Manning's flow with the root of the slope taken by the caller: a search
// takes it once, not at every trial (the value is the same).
double ManningFlow(double A, double R, double n, double rootS) {
    return (1.485919 * A) / n * std::pow(R, kTwoThirds) * rootS;
}

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known.
void SolveRest(ChannelState& s, const TrapInputs& in, double y, double A, double Q) {
    const double V = Q / A;
    s.Velocity = V;
    s.VelHead = V * V / 64.3481;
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
    return V / std::pow(32.17405 * A / T, 0.5);
}

Value TrapCritDepth(double b, double zL, double zR, double Q) {
    const double target = Q / std::pow(32.17405, 0.5);
    double lo = 0.0;
    double hi = kSearchTop;
    double mid = 0.0;
    while (std::fabs(hi - lo) > kSearchTolerance) {
        mid = (lo + hi) / 2.0;
        const double A = TrapArea(mid, b, zL, zR);
        const double T = TrapTopWidth(mid, b, zL, zR);
        if (A * std::pow(A / T, 0.5) < target) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    if (mid > kOverflowDepth) {
        return Value::Blank();
    }
    return mid;
}

double TrapCritSlope(double yc, double b, double zL, double zR, double n, double Q) {
    const double A = TrapArea(yc, b, zL, zR);
    const double P = TrapWetPerim(yc, b, zL, zR);
    const double R = A / P;
    return std::pow((1.485919 * A) / n / Q * std::pow(R, kTwoThirds), -2.0);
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
    s.Area = A;
    const double P = TrapWetPerim(y, in.b, in.zR, in.zL);
    s.WP = P;
    const double R = A / P;
    s.HRad = R;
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
    // A channel of no width carries nothing at any depth: the search would
    // climb to the top of its range, which is an overflow. Said outright so
    // that the critical-depth search never divides by its zero top width.
    if (HasNoWidth(in)) {
        s.Depth = Value::Overflow();
        s.blankResults();
        return SolveStatus::Ok;
    }
    const double Q = in.given;
    // The roots that do not change with the depth, taken once for the whole
    // search: TrapWetPerim(y, b, SSR, SSL) is b + y rootR + y rootL.
    const double rootS = std::pow(in.S, 0.5);
    const double rootR = std::pow(1.0 + in.zR * in.zR, 0.5);
    const double rootL = std::pow(1.0 + in.zL * in.zL, 0.5);
    double lo = 0.0;
    double hi = kSearchTop;
    double y = 0.0;
    double A = 0.0;
    while (std::fabs(hi - lo) > kSearchTolerance) {
        y = (lo + hi) / 2.0;
        s.Depth = y;
        A = TrapArea(y, in.b, in.zR, in.zL);
        s.Area = A;
        const double P = in.b + y * rootR + y * rootL;
        s.WP = P;
        const double R = A / P;
        s.HRad = R;
        if (ManningFlow(A, R, in.n, rootS) < Q) {
            lo = y;
        } else {
            hi = y;
        }
    }
    if (y > kOverflowDepth) {
        s.Depth = Value::Overflow();
        s.blankResults();
        return SolveStatus::Ok;
    }
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
