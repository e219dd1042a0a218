#include "engine/more_results.h"

#include <algorithm>
#include <cmath>

#include "engine/manning_circular.h"
#include "engine/manning_trap.h"
#include "engine/solver_support.h"

namespace hydrolark {

namespace {

// The limits of the trapezoid's and the irregular section's searches, as
// their depth searches have them.
constexpr double kSearchTop = 999.0;
constexpr double kOverflowDepth = 998.0;

// A trial of the other-side searches: the function's value and how fast it
// changes with depth.
struct Trial {
    double f;
    double slope;
};

// Specific energy y + V^2 / 2g, with the solvers' 2g, and dE/dy = 1 - Q^2
// T / (g A^3); one division a trial.
constexpr double kPerTwoG = 1.0 / kTwoG;
constexpr double kPerG = 1.0 / kGravity;

Trial Energy(double y, double A, double T, double Q) {
    const double perA = 1.0 / A;
    const double V2 = (Q * perA) * (Q * perA);
    return {y + V2 * kPerTwoG, 1.0 - V2 * T * perA * kPerG};
}

// Momentum function Q^2 / (g A) + A z-bar, and dM/dy = A - Q^2 T / (g A^2).
Trial Momentum(double A, double T, double moment, double Q) {
    const double perA = 1.0 / A;
    const double QV = Q * Q * perA;
    return {QV * kPerG + moment, A - QV * perA * T * kPerG};
}

// Where g (a trial minus its target) crosses zero inside [lo, hi], which
// brackets it, starting from `x`: Newton's steps, each kept inside the
// bracket (a step that would leave it halves the bracket instead), until a
// step is within the search tolerance or the bracket is no wider than
// it. Specific energy and momentum are smooth and convex on either side of
// critical, so this takes a handful of trials where halving takes thirty.
template <class G>
double BracketedNewton(double lo, double hi, double x, G g) {
    for (int i = 0; i < 100 && hi - lo > kSearchTolerance; ++i) {
        const Trial t = g(x);
        if (!std::isfinite(t.f) || !std::isfinite(t.slope)) {
            // Only where the area all but vanishes, near the bottom: the
            // answer lies above.
            lo = x;
            x = (lo + hi) / 2.0;
            continue;
        }
        const bool rising = t.slope > 0.0;
        // The root lies above x where g is below 0 and rising, or above 0 and falling.
        if ((t.f < 0.0) == rising) {
            lo = x;
        } else {
            hi = x;
        }
        double next = t.slope != 0.0 ? x - t.f / t.slope : kNoTrial;
        if (!(next > lo && next < hi)) {
            next = (lo + hi) / 2.0;
        }
        // Newton's error after a step is of the order of the step squared.
        if (std::fabs(next - x) < kSearchTolerance) {
            return next;
        }
        x = next;
    }
    return (lo + hi) / 2.0;
}

// The depth on the other side of critical where f, which is least at the
// critical depth yc and grows away from it on both sides, takes the value
// it has at y: below yc between `bottom` (where f grows without bound as the
// area vanishes) and yc, above it between yc and `top`; an answer above
// `overflow`, or none below `top`, is blank. The searches start from a
// guess near the answer: the mirror image of y about yc, the specific
// energy itself for an alternate depth above critical (the depth of a
// specific energy lies below it).
template <class F>
Value OtherSide(double y, double yc, double bottom, double top, double overflow, F f, bool energy) {
    const double target = f(y).f;
    if (!std::isfinite(target)) {
        return Value::Blank();
    }
    auto g = [&](double t) {
        Trial trial = f(t);
        trial.f -= target;
        return trial;
    };
    double found = kNoTrial;
    const double mirror = 2.0 * yc - y;
    if (y > yc) {
        // Below critical both grow like a power of 1 / A; their reciprocals
        // are nearly straight lines, which Newton's steps follow closely.
        auto reciprocal = [&](double t) {
            const Trial trial = f(t);
            return Trial{1.0 / target - 1.0 / trial.f, trial.slope / (trial.f * trial.f)};
        };
        const double start = mirror > bottom ? mirror : bottom + (yc - bottom) / 2.0;
        found = BracketedNewton(bottom, yc, start, reciprocal);
    } else {
        if (top <= overflow && !(f(top).f >= target)) {
            return Value::Blank();  // a closed section that the value does not fit
        }
        const double start = std::min(energy ? target : mirror, top);
        found = BracketedNewton(yc, top, start, g);
    }
    if (!std::isfinite(found) || found > overflow) {
        return Value::Blank();
    }
    return found;
}

bool Positive(const Value& v, double& out) {
    return ReadNumber(v, out) && out > 0.0;
}

struct Common {
    double y = 0.0;  // depth, or water-surface elevation
    double Q = 0.0;
    double A = 0.0;
    double T = 0.0;
    double R = 0.0;
    double velHead = 0.0;
    double S = 0.0;
};

// The solved values every result starts from; false when the results are
// blank (a fault or an "Overflow").
bool ReadSolved(const ChannelState& s, Common& c) {
    return ReadNumber(s.Depth, c.y) && ReadNumber(s.Flow, c.Q) && Positive(s.Area, c.A) &&
           ReadNumber(s.TopW, c.T) && ReadNumber(s.HRad, c.R) && ReadNumber(s.VelHead, c.velHead) &&
           ReadNumber(s.Slope, c.S) && std::isfinite(c.y) && c.S >= 0.0;
}

// The results that need only the solved values; `depth` is the depth of
// the deepest point (an irregular section's water surface above its lowest
// point).
void FillCommon(const Common& c, double depth, MoreResults& r) {
    r.SpecificEnergy = c.y + c.velHead;
    if (c.T > 0.0) {
        r.HydraulicDepth = c.A / c.T;
    }
    r.AverageShear = kUnitWeightEnglish * c.R * c.S;
    r.MaxBedShear = kUnitWeightEnglish * depth * c.S;
}

// Whether the other side of critical can be looked for: a flow, a critical
// depth and a free surface.
bool HasOtherSide(const ChannelState& s, const Common& c, double& yc) {
    return c.Q > 0.0 && c.T > 0.0 && !s.Froude.isFalse() && ReadNumber(s.CritD, yc) &&
           std::isfinite(yc);
}

MoreResults TrapMore(const ChannelState& s) {
    MoreResults r;
    Common c;
    double b = 0.0;
    double zL = 0.0;
    double zR = 0.0;
    if (!ReadSolved(s, c) || !ReadNumber(s.BaseWidth, b) || !ReadNumber(s.SSL, zL) ||
        !ReadNumber(s.SSR, zR)) {
        return r;
    }
    FillCommon(c, c.y, r);
    double yc = 0.0;
    if (HasOtherSide(s, c, yc)) {
        r.AlternateDepth = TrapAlternateDepth(c.y, yc, c.Q, b, zL, zR);
        r.SequentDepth = TrapSequentDepth(c.y, yc, c.Q, b, zL, zR);
    }
    return r;
}

MoreResults CircMore(const ChannelState& s) {
    MoreResults r;
    double D = 0.0;
    double n = 0.0;
    double S = 0.0;
    if (!Positive(s.Diameter, D) || !Positive(s.Mann, n) || !ReadNumber(s.Slope, S) || S < 0.0) {
        return r;
    }
    r.FullFlow = CircFullFlow(D, S, n);
    const double Qfull = r.FullFlow.number();
    r.FullVelocity = Qfull / CircArea(D, D);
    Common c;
    if (!ReadSolved(s, c)) {
        return r;
    }
    FillCommon(c, c.y, r);
    if (Qfull > 0.0) {
        r.FlowRatio = c.Q / Qfull * 100.0;
    }
    r.DepthRatio = c.y / D * 100.0;
    if (!s.SolveForFlow) {
        r.SecondDepth = CircSecondDepth(D, S, n, c.Q);
    }
    double yc = 0.0;
    if (HasOtherSide(s, c, yc)) {
        r.AlternateDepth = CircAlternateDepth(c.y, yc, c.Q, D);
        r.SequentDepth = CircSequentDepth(c.y, yc, c.Q, D);
    }
    return r;
}

// A pipe's flow area, top width and A z-bar at y. For the circular segment
// of central angle theta, with c = cos(theta / 2) = 1 - 2y/D and r = D/2,
// the area is r^2 (theta - sin theta) / 2 with sin theta = 2 c sqrt(1 - c^2),
// the top width 2 r sqrt(1 - c^2); the centroid lies 4 r sin^3(theta/2) /
// (3 (theta - sin theta)) below the centre and the surface r c below it, so
// A z-bar = 2/3 r^3 (1 - c^2)^1.5 - r c A. One arc cosine and one root a
// trial.
struct CircSlice {
    double A;
    double T;
    double moment;
};

CircSlice CircAreaMoment(double y, double D) {
    const double r = D / 2.0;
    if (!(y < D)) {
        const double A = kCircPi * r * r;
        return {A, 0.0, r * A};
    }
    const double cosine = 1.0 - 2.0 * y / D;
    const double sine = std::sqrt(1.0 - cosine * cosine);
    const double theta = 2.0 * std::acos(cosine);
    const double A = r * r * (theta - 2.0 * cosine * sine) / 2.0;
    return {A, 2.0 * r * sine, 2.0 / 3.0 * r * r * r * sine * sine * sine - r * cosine * A};
}

}  // namespace

double ShearFactor(int system) {
    return system == kEnglish ? 1.0 : kShearFactorMetric;
}

double TrapMoment(double y, double b, double zL, double zR) {
    return b * (y * y) / 2.0 + (zL + zR) * (y * y * y) / 6.0;
}

double CircMoment(double y, double D) {
    return CircAreaMoment(y, D).moment;
}

Value CircFullFlow(double D, double S, double n) {
    const double A = CircArea(D, D);
    const double P = CircWetPerim(D, D);
    return ManningFlow(A, A / P, n, std::pow(S, 0.5));
}

Value CircSecondDepth(double D, double S, double n, double Q) {
    const Value full = CircFullFlow(D, S, n);
    const double Qmax = CircCapacity(D, S, n);
    if (!(Q > full.number() && Q <= Qmax)) {
        return Value::Blank();
    }
    const double rootS = std::pow(S, 0.5);
    // Above the depth of the greatest flow the flow falls with depth: the
    // answer lies above a trial that still carries more than Q.
    const double y = Bisect(kCapacityRatio * D, D, [&](double t) {
        const double A = CircArea(t, D);
        return !ManningFlowBelow(A, CircWetPerim(t, D), n, rootS, Q);
    });
    if (!std::isfinite(y)) {
        return Value::Blank();
    }
    return y;
}

Value TrapAlternateDepth(double y, double yc, double Q, double b, double zL, double zR) {
    return OtherSide(
        y, yc, 0.0, kSearchTop, kOverflowDepth,
        [&](double t) { return Energy(t, TrapArea(t, b, zR, zL), TrapTopWidth(t, b, zL, zR), Q); },
        true);
}

Value TrapSequentDepth(double y, double yc, double Q, double b, double zL, double zR) {
    return OtherSide(
        y, yc, 0.0, kSearchTop, kOverflowDepth,
        [&](double t) {
            return Momentum(TrapArea(t, b, zR, zL), TrapTopWidth(t, b, zL, zR),
                            TrapMoment(t, b, zL, zR), Q);
        },
        false);
}

Value CircAlternateDepth(double y, double yc, double Q, double D) {
    return OtherSide(
        y, yc, 0.0, D, D,
        [&](double t) {
            const CircSlice slice = CircAreaMoment(t, D);
            return Energy(t, slice.A, slice.T, Q);
        },
        true);
}

Value CircSequentDepth(double y, double yc, double Q, double D) {
    return OtherSide(
        y, yc, 0.0, D, D,
        [&](double t) {
            const CircSlice slice = CircAreaMoment(t, D);
            return Momentum(slice.A, slice.T, slice.moment, Q);
        },
        false);
}

Value IrregAlternateWSE(const IrregSection& section, double z, double zc, double Q) {
    const double low = section.lowest();
    return OtherSide(
        z, zc, low, low + kSearchTop, low + kOverflowDepth,
        [&](double t) {
            const IrregSection::Moment m = section.areaMoment(t);
            return Energy(t, m.area, m.width, Q);
        },
        true);
}

Value IrregSequentWSE(const IrregSection& section, double z, double zc, double Q) {
    const double low = section.lowest();
    return OtherSide(
        z, zc, low, low + kSearchTop, low + kOverflowDepth,
        [&](double t) {
            const IrregSection::Moment m = section.areaMoment(t);
            return Momentum(m.area, m.width, m.moment, Q);
        },
        false);
}

MoreResults ComputeMoreResults(const ChannelState& s) {
    switch (s.ChanType) {
        case ChannelType::Circular:
            return CircMore(s);
        case ChannelType::Irregular:
            return ComputeMoreResults(s, IrregSection(s.IrregTableEng, s.IrregCount));
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            break;
    }
    return TrapMore(s);
}

MoreResults ComputeMoreResults(const ChannelState& s, const IrregSection& section) {
    MoreResults r;
    Common c;
    if (section.status() != SolveStatus::Ok || !ReadSolved(s, c)) {
        return r;
    }
    FillCommon(c, c.y - section.lowest(), r);
    double zc = 0.0;
    if (HasOtherSide(s, c, zc)) {
        r.AlternateDepth = IrregAlternateWSE(section, c.y, zc, c.Q);
        r.SequentDepth = IrregSequentWSE(section, c.y, zc, c.Q);
    }
    return r;
}

}  // namespace hydrolark
