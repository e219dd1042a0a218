#include "engine/manning_circular.h"

#include <cfloat>
#include <cmath>

#include "engine/solver_support.h"

namespace hydrolark {

namespace {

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

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known.
void SolveRest(ChannelState& s, const CircInputs& in, double y, double A, double Q) {
    const double V = SetVelocity(s, Q, A);
    const double T = CircTopWidth(y, in.D);
    s.TopW = T;
    s.Froude = CircFroude(V, T, A);
    s.CritD = CircCritDepth(in.D, Q);
    s.CritS = CircCritSlope(s.CritD, in.D, in.n, Q);
}

}  // namespace

// The two conversions and the reading of the depth's decimals each round by
// at most half a unit in the last place; they stay within 2.5 units of each
// other, and the margin keeps clear of any depth a user can tell apart.
constexpr double kCrownRounding = 4.0 * DBL_EPSILON;

double PipeDepth(double y, double D) {
    return std::fabs(y - D) <= kCrownRounding * D ? D : y;
}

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
    return V / std::pow(kGravity * A / T, 0.5);
}

Value CircCritDepth(double D, double Q) {
    const double target = Q / std::pow(kGravity, 0.5);
    const double mid = Bisect(0.0, D, [&](double y) {
        const double A = CircArea(y, D);
        const double T = CircTopWidth(y, D);
        return CriticalFlowBelow(A, T, target);
    });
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
    return std::pow((kManning * A / n / Q) * std::pow(R, kTwoThirds), -2.0);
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
    const double y = PipeDepth(in.given, in.D);
    if (y > in.D) {
        return Overflowed(s, s.Flow);
    }
    const auto [A, P] = CircWet(y, in.D);
    const double R = SetWetted(s, A, P);
    const double Q = ManningFlow(A, R, in.n, std::pow(in.S, 0.5));
    s.Flow = Q;
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Flow);
}

SolveStatus CircSolveDesign(ChannelState& s, DesignFor what, double Q, double& answer) {
    Value& solved = DesignedInput(s, what);
    CircInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Depth, in); status != SolveStatus::Ok) {
        return Fault(s, solved, status);
    }
    if (in.given <= 0.0) {
        return Fault(s, solved, SolveStatus::ZeroDepth);
    }
    double y = PipeDepth(in.given, in.D);
    if (y > in.D) {
        return Overflowed(s, solved);
    }
    const double rootS = what == DesignFor::Slope ? 1.0 : std::pow(in.S, 0.5);
    // A pipe of 1 ft at y / D: the same for every case of a table or batch
    // at one ratio, so kept from the last (the same bits as worked out).
    struct UnitPipe {
        double y = -1.0;
        double D = -1.0;
        Wet wet{};
        double rootR = 0.0;  // R^(2/3)
    };
    thread_local UnitPipe last;
    if (!(SameBits(last.y, y) && SameBits(last.D, in.D))) {
        last.y = y;
        last.D = in.D;
        last.wet = CircWet(y, in.D);
        last.rootR = std::pow(last.wet.A / last.wet.P, kTwoThirds);
    }
    Wet wet = last.wet;
    // ManningFlow's own expression, its power of the radius kept.
    const double unitFlow = (kManning * wet.A) / in.n * last.rootR * rootS;
    answer = AnswerOfUnitFlow(what, unitFlow, Q);
    switch (what) {
        case DesignFor::Slope:
            in.S = answer;
            break;
        case DesignFor::Roughness:
            in.n = answer;
            break;
        case DesignFor::Diameter:
        case DesignFor::BaseWidth:
            // The pipe of 1 ft scaled to the answer: its depth, area and
            // perimeter go as D, D^2 and D.
            in.D = answer;
            y *= answer;
            wet = {wet.A * answer * answer, wet.P * answer};
            s.Depth = y;
            break;
    }
    solved = answer;
    SetWetted(s, wet.A, wet.P);
    s.Flow = Q;
    SolveRest(s, in, y, wet.A, Q);
    return Finish(s, solved);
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
        return Overflowed(s, s.Depth);
    }
    const double rootS = std::pow(in.S, 0.5);
    double A = kNoTrial;
    const double y = Bisect(0.0, kCapacityRatio * in.D, [&](double trial) {
        s.Depth = trial;
        const Wet wet = CircWet(trial, in.D);
        A = wet.A;
        SetWetted(s, A, wet.P);
        return ManningFlowBelow(A, wet.P, in.n, rootS, Q);
    });
    if (std::isnan(y)) {
        // Too small a pipe for the search tolerance: no trial depth at all.
        return Fault(s, s.Depth, SolveStatus::NotFinite);
    }
    SolveRest(s, in, y, A, Q);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
