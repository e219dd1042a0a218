#include "engine/manning_circular.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace hydrolark {

namespace {

// The answer of a search that could not take a single step; it fails the
// finiteness check instead of passing for a depth.
constexpr double kNoTrial = std::numeric_limits<double>::quiet_NaN();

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

struct CircInputs {
    double given = 0.0;  // depth solving for flow, flow solving for depth
    double n = 0.0;
    double S = 0.0;
    double D = 0.0;
};

// A negative slope or flow would give roots of negative numbers whose NaN
// steers the searches; the main window never passes them.
SolveStatus ReadInputs(const ChannelState& s, const Value& given, CircInputs& in) {
    if (!ReadNumber(s.Mann, in.n) || in.n <= 0.0) {
        return SolveStatus::BadRoughness;
    }
    if (!ReadNumber(s.Diameter, in.D) || in.D <= 0.0) {
        return SolveStatus::BadDiameter;
    }
    if (!ReadNumber(given, in.given) || !ReadNumber(s.Slope, in.S) || in.S < 0.0) {
        return SolveStatus::BadInput;
    }
    return SolveStatus::Ok;
}

// Flow area and wetted perimeter together, so that each trial of a search
// works out the central angle once.
struct Wet {
    double A;
    double P;
};

Wet CircWet(double y, double D) {
    if (y < D) {
        const double theta = 2.0 * ArcCos(1.0 - 2.0 * y / D);
        return {D * D / 8.0 * (theta - std::sin(theta)), theta * D / 2.0};
    }
    return {kCircPi * ((D / 2.0) * (D / 2.0)), kCircPi * D};
}

// Manning's flow with the root of the slope taken by the caller: a search
// takes it once, not at every trial (the value is the same).
double ManningFlow(double A, double R, double n, double rootS) {
    return (1.485919 * A) / n * std::pow(R, kTwoThirds) * rootS;
}

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known.
void SolveRest(ChannelState& s, const CircInputs& in, double y, double A, double Q) {
    const double V = Q / A;
    s.Velocity = V;
    s.VelHead = V * V / 64.3481;
    const double T = CircTopWidth(y, in.D);
    s.TopW = T;
    s.Froude = CircFroude(V, T, A);
    s.CritD = CircCritDepth(in.D, Q);
    s.CritS = CircCritSlope(s.CritD, in.D, in.n, Q);
}

}  // namespace

double ArcCos(double x) {
    return std::atan(-x / std::pow(1.0 - x * x, 0.5)) + kCircPi / 2.0;
}

double CircArea(double y, double D) {
    return CircWet(y, D).A;
}

double CircWetPerim(double y, double D) {
    return CircWet(y, D).P;
}

double CircTopWidth(double y, double D) {
    if (y < D) {
        return 2.0 * std::pow(y * (D - y), 0.5);
    }
    return 0.0;
}

Value CircFroude(double V, double T, double A) {
    if (T == 0.0) {
        return Value::False();
    }
    return V / std::pow(32.17405 * A / T, 0.5);
}

Value CircCritDepth(double D, double Q) {
    const double target = Q / std::pow(32.17405, 0.5);
    double lo = 0.0;
    double hi = D;
    double mid = kNoTrial;
    while (std::fabs(hi - lo) > kSearchTolerance) {
        const double next = (lo + hi) / 2.0;
        // So wide a pipe that the doubles between lo and hi are sparser than
        // the tolerance: the interval cannot narrow any more.
        if (next <= lo || next >= hi) {
            break;
        }
        mid = next;
        const double A = CircArea(mid, D);
        const double T = CircTopWidth(mid, D);
        if (A * std::pow(A / T, 0.5) < target) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    if (mid > D - kCrownMargin) {
        return Value::Blank();
    }
    return mid;
}

Value CircCritSlope(const Value& yc, double D, double n, double Q) {
    if (!yc.isNumeric() || !(yc.number() < D)) {
        return Value::Blank();
    }
    const auto [A, P] = CircWet(yc.number(), D);
    const double R = A / P;
    return std::pow((1.485919 * A / n / Q) * std::pow(R, kTwoThirds), -2.0);
}

double CircCapacity(double D, double S, double n) {
    const auto [A, P] = CircWet(kCapacityRatio * D, D);
    return ManningFlow(A, A / P, n, std::pow(S, 0.5));
}

SolveStatus CircSolveFlow(ChannelState& s) {
    CircInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Depth, in); status != SolveStatus::Ok) {
        return Fault(s, s.Flow, status);
    }
    // The arc cosine of 1 at a depth of 0 divides by zero.
    if (in.given <= 0.0) {
        return Fault(s, s.Flow, SolveStatus::ZeroDepth);
    }
    const double y = in.given;
    if (y > in.D) {
        s.Flow = Value::Overflow();
        s.blankResults();
        return SolveStatus::Ok;
    }
    const auto [A, P] = CircWet(y, in.D);
    s.Area = A;
    s.WP = P;
    const double R = A / P;
    s.HRad = R;
    const double Q = ManningFlow(A, R, in.n, std::pow(in.S, 0.5));
    s.Flow = Q;
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Flow);
}

SolveStatus CircSolveDepth(ChannelState& s) {
    CircInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Flow, in); status != SolveStatus::Ok) {
        return Fault(s, s.Depth, status);
    }
    if (in.given < 0.0) {
        return Fault(s, s.Depth, SolveStatus::BadInput);
    }
    const double Q = in.given;
    if (!(Q < CircCapacity(in.D, in.S, in.n))) {
        s.Depth = Value::Overflow();
        s.blankResults();
        return SolveStatus::Ok;
    }
    const double rootS = std::pow(in.S, 0.5);
    double lo = 0.0;
    double hi = kCapacityRatio * in.D;
    double y = kNoTrial;
    double A = kNoTrial;
    while (std::fabs(hi - lo) > kSearchTolerance) {
        const double next = (lo + hi) / 2.0;
        if (next <= lo || next >= hi) {
            break;
        }
        y = next;
        s.Depth = y;
        const Wet wet = CircWet(y, in.D);
        A = wet.A;
        s.Area = A;
        const double P = wet.P;
        s.WP = P;
        const double R = A / P;
        s.HRad = R;
        if (ManningFlow(A, R, in.n, rootS) < Q) {
            lo = y;
        } else {
            hi = y;
        }
    }
    if (std::isnan(y)) {
        // Too small a pipe for the search tolerance: no trial depth at all.
        return Fault(s, s.Depth, SolveStatus::NotFinite);
    }
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
