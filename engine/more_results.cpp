#include "engine/more_results.h"

#include <algorithm>
#include <cmath>

#include "engine/manning_circular.h"
#include "engine/manning_trap.h"
#include "engine/solver_support.h"

namespace hydrolark {

namespace {

// The section at a trial depth: flow area, top width and A z-bar.
struct Slice {
    double A;
    double T;
    double moment;
};

// A trial of the other-side searches: a function that is below 0 under the
// answer and above 0 over it, and how fast it changes with depth.
struct Trial {
    double f;
    double slope;
};

constexpr double kPerTwoG = 1.0 / kTwoG;
constexpr double kPerG = 1.0 / kGravity;

// Specific energy y + V^2 / 2g, with the solvers' 2g.
double Energy(double y, const Slice& s, double Q) {
    const double V = Q / s.A;
    return y + V * V * kPerTwoG;
}

// Momentum function Q^2 / (g A) + A z-bar, and dM/dy = A - Q^2 T / (g A^2).
Trial Momentum(const Slice& s, double Q) {
    const double perA = 1.0 / s.A;
    const double QV = Q * Q * perA;
    return {QV * kPerG + s.moment, s.A - QV * perA * s.T * kPerG};
}

// A search for where a function g crosses zero inside [lo, hi], which
// brackets it, starting from `x`: Newton's steps, each kept inside the
// bracket (a step that would leave it halves the bracket instead), until a
// step is within the search tolerance or the bracket is no wider than it. The functions are smooth
// and nearly straight, so this takes a handful of trials where halving
// takes thirty. (Where the answer lies next to the critical depth, the
// steps only halve the distance: a rule that guessed the error from the
// ratio of two steps would stop too early there.)
struct Search {
    double lo;
    double hi;
    double x;  // the next trial
    // Whether the function has no kinks, so that the steps' shrinking can
    // tell how near the answer they are.
    bool smooth = false;
    bool done = false;
    double answer = kNoTrial;
    int trials = 0;
    double lastStep = kNoTrial;  // the last Newton step's length

    Search(double low, double high, double start) : lo(low), hi(high), x(start) {
        finishIfNarrow();
    }

    void finishIfNarrow() {
        if (!(hi - lo > kSearchTolerance) || trials >= 100) {
            done = true;
            answer = (lo + hi) / 2.0;
        }
    }

    // Whether the next step would be far below the tolerance, saving the
    // trial that confirms it: once Newton's steps shrink as their squares
    // (a step under a tenth of the last), the next is about step^3 /
    // lastStep^2. Next to the critical depth the steps only halve, and this
    // never holds there.
    bool ShrinksToNothing(double step) const {
        if (!smooth || !(lastStep > 0.0)) {
            return false;
        }
        const double ratio = step / lastStep;
        return ratio < 0.1 && ratio * ratio * step < kSearchTolerance / 10.0;
    }

    // Takes the trial at x and moves on to the next one.
    void take(const Trial& t) {
        ++trials;
        if (!std::isfinite(t.f) || !std::isfinite(t.slope)) {
            // Only where the area all but vanishes, near the bottom: the
            // answer lies above.
            lo = x;
            x = (lo + hi) / 2.0;
            finishIfNarrow();
            return;
        }
        if (t.f < 0.0) {
            lo = x;
        } else {
            hi = x;
        }
        double next = t.slope > 0.0 ? x - t.f / t.slope : kNoTrial;
        const bool stepped = next > lo && next < hi;
        if (!stepped) {
            next = (lo + hi) / 2.0;
        }
        const double step = std::fabs(next - x);
        if (step < kSearchTolerance || (stepped && ShrinksToNothing(step))) {
            done = true;
            answer = next;
            return;
        }
        lastStep = stepped ? step : kNoTrial;
        x = next;
        finishIfNarrow();
    }
};

// Two searches side by side, a trial of each in turn: their trials are
// independent, so the processor works on both at once while each waits on
// its divisions.
template <class G1, class G2>
void BracketedNewtonBoth(Search& a, G1 g1, Search& b, G2 g2) {
    while (!a.done && !b.done) {
        const Trial ta = g1(a.x);
        const Trial tb = g2(b.x);
        a.take(ta);
        b.take(tb);
    }
    while (!a.done) {
        a.take(g1(a.x));
    }
    while (!b.done) {
        b.take(g2(b.x));
    }
}

// The depths on the other side of critical with the same specific energy
// (alternate) and momentum function (sequent) as depth y: both functions
// are least at the critical depth yc and grow away from it. Below yc the
// answers lie between `bottom` (where both grow without bound as the area
// vanishes) and yc, above it between yc and `top`; an answer above
// `overflow`, or none below `top`, is blank.
//
// Each search works on a form of its equation that is nearly a straight
// line in the depth, so that Newton's steps follow it closely:
// - energy below critical, where the velocity head is most of it:
//   A sqrt(2g) / Q - (E0 - y)^(-1/2), the area against the area the energy
//   left over from the depth needs;
// - momentum below critical, where Q^2 / (g A) is most of it: 1/M - 1/M0;
// - energy above critical, where the depth is most of it: E - E0;
// - momentum above critical, where A z-bar (like y^2 in a rectangle) is
//   most of it: sqrt(M) - sqrt(M0).
// They start from the rectangle's answers with the Froude number at y: for
// a jump the depth y/2 (sqrt(1 + 8 Fr^2) - 1), for the alternate depth below
// critical y (Fr^2 + sqrt(Fr^4 + 8 Fr^2)) / 4, and above critical the
// energy itself (the depth of a specific energy lies below it).
// A section that knows its mean width A / y (the trapezoid) narrows the
// rectangle's answers below critical where the flow at y is well below it
// (Fr^2 under 1/2): that rectangle, of width W = sqrt(A^3 / (T y^3)) =
// Q / (y sqrt(g Fr^2 y)), has the same depth and Froude number at y; there
// the answers lie where the velocity head (or Q^2 / gA) is most of the
// balance, which wants about the same area, so the depth in the ratio of W
// to the section's mean width at the rectangle's answer. Nearer critical the
// answers approach y and the rectangle's answers stand.
struct OtherSides {
    Value alternate;
    Value sequent;
};

// The flow at the depth the other sides are found from: its specific
// energy, momentum function and Froude number squared.
struct AtDepth {
    double E0;
    double M0;
    double F2;
};

// The same from the section at depth y; false where the area vanishes.
bool FromSection(const Slice& at, double y, double Q, AtDepth& out) {
    if (!(at.A > 0.0)) {
        return false;
    }
    const double perA = 1.0 / at.A;
    const double V2 = (Q * perA) * (Q * perA);
    out.E0 = y + V2 * kPerTwoG;
    out.M0 = Q * Q * perA * kPerG + at.moment;
    out.F2 = V2 * at.T * perA * kPerG;
    return true;
}

// The rectangle's answers the searches start from (see above): the sequent
// depth of a jump, and the alternate depth from a subcritical one,
// y2 / y1 = (F^2 + sqrt(F^4 + 8 F^2)) / 4; below critical, each narrowed to
// the section's mean width where the section knows it.
struct Guesses {
    double jump;
    double drop;
    double narrowJump;
};

template <class Shape>
Guesses StartingGuesses(double y, double yc, double bottom, const Shape& shape, double Q,
                        double F2) {
    const double jumpRatio = (std::sqrt(1.0 + 8.0 * F2) - 1.0) / 2.0;
    const double dropRatio = (F2 + std::sqrt(F2 * F2 + 8.0 * F2)) / 4.0;
    Guesses g;
    g.jump = bottom + (y - bottom) * jumpRatio;
    g.drop = bottom + (y - bottom) * dropRatio;
    g.narrowJump = g.jump;
    if constexpr (requires { shape.meanWidth(y); }) {
        if (y > yc && F2 < 0.5) {
            // The rectangle's answer r y times W over the mean width
            // there: r Q / (sqrt(g Fr^2 y) mean width).
            const double h = y - bottom;
            const double rootG = std::sqrt(kGravity * F2 * h);
            g.drop = bottom + dropRatio * Q / (rootG * shape.meanWidth(h * dropRatio));
            g.narrowJump = bottom + jumpRatio * Q / (rootG * shape.meanWidth(h * jumpRatio));
        }
    }
    return g;
}

double Inside(double guess, double lo, double hi, double fallback) {
    return guess > lo && guess < hi ? guess : fallback;
}

// A search that is not wanted, or has no answer, starts done.
void Skipped(Search& search) {
    search.done = true;
    search.answer = kNoTrial;
}

// Which of the two depths are wanted, and the limits their answers keep to.
struct OtherSidesWanted {
    bool alternate;
    bool sequent;
    double bottom;
    double top;
    double overflow;

    Value answer(bool wanted, double found) const {
        return wanted && std::isfinite(found) && found <= overflow ? Value(found) : Value::Blank();
    }
};

// From a subcritical depth y the other sides lie between the bottom and
// critical.
template <class Shape>
OtherSides BelowCritical(double yc, const Shape& shape, bool smooth, double Q, const AtDepth& here,
                         const Guesses& g, const OtherSidesWanted& want) {
    const double bottom = want.bottom;
    const double middle = bottom + (yc - bottom) / 2.0;
    const double c = std::sqrt(kTwoG) / Q;
    const double QQg = Q * Q * kPerG;
    const double E0 = here.E0;
    const double M0 = here.M0;
    Search alt(bottom, yc, Inside(g.drop, bottom, yc, middle));
    Search seq(bottom, yc, Inside(g.narrowJump, bottom, yc, middle));
    alt.smooth = smooth;
    seq.smooth = smooth;
    if (!want.alternate) {
        Skipped(alt);
    }
    if (!want.sequent) {
        Skipped(seq);
    }
    BracketedNewtonBoth(
        alt,
        [&](double t) {
            // A c - (E0 - t)^(-1/2) and its slope, both times the
            // positive (E0 - t)^(3/2): the same steps without a division.
            const Slice s = shape(t);
            const double left = E0 - t;
            const double w = std::sqrt(left);
            return Trial{(s.A * c * w - 1.0) * left, s.T * c * w * left - 0.5};
        },
        seq,
        [&](double t) {
            // 1/M - 1/M0 and its slope, both times M0 (M A)^2, where
            // M A = Q^2 / g + A z-bar needs no division.
            const Slice s = shape(t);
            const double MA = QQg + s.moment * s.A;
            return Trial{(M0 * s.A - MA) * MA, M0 * (QQg * s.T - s.A * s.A * s.A)};
        });
    return {want.answer(want.alternate, alt.answer), want.answer(want.sequent, seq.answer)};
}

// From a supercritical depth y the other sides lie between critical and the
// top; a closed section (a pipe) that the value does not fit has none.
template <class Shape>
OtherSides AboveCritical(double y, double yc, const Shape& shape, bool smooth, double Q,
                         const AtDepth& here, const Guesses& g, const OtherSidesWanted& want) {
    const double top = want.top;
    const double E0 = here.E0;
    const double M0 = here.M0;
    const double QQ = Q * Q;
    const double QQg = QQ * kPerG;
    const double mirror = 2.0 * yc - y;
    const bool closed = top <= want.overflow;
    const Slice full = closed ? shape(top) : Slice{};
    const double rootM0 = std::sqrt(M0);
    Search alt(yc, top, std::min(E0, top));
    Search seq(yc, top, Inside(g.jump, yc, top, std::min(mirror, top)));
    alt.smooth = smooth;
    seq.smooth = smooth;
    const bool altFits = !(closed && Energy(top, full, Q) < E0);
    const bool seqFits = !(closed && Momentum(full, Q).f < M0);
    if (!want.alternate || !altFits) {
        Skipped(alt);
    }
    if (!want.sequent || !seqFits) {
        Skipped(seq);
    }
    BracketedNewtonBoth(
        alt,
        [&](double t) {
            // E - E0 and its slope, both times A^3.
            const Slice s = shape(t);
            const double A2 = s.A * s.A;
            return Trial{((t - E0) * A2 + QQ * kPerTwoG) * s.A, A2 * s.A - QQ * s.T * kPerG};
        },
        seq,
        [&](double t) {
            // sqrt(M) - sqrt(M0) and its slope, both times 2 sqrt(M) A^2:
            // 2 (M A^2 - sqrt(M0) A sqrt(M A^2)) and A^3 - Q^2 T / g.
            const Slice s = shape(t);
            const double MAA = (QQg + s.moment * s.A) * s.A;
            return Trial{2.0 * (MAA - rootM0 * s.A * std::sqrt(MAA)), s.A * s.A * s.A - QQg * s.T};
        });
    return {want.answer(want.alternate && altFits, alt.answer),
            want.answer(want.sequent && seqFits, seq.answer)};
}

template <class Shape>
OtherSides FindOtherSides(double y, double yc, double bottom, double top, double overflow,
                          Shape shape, bool smooth, double Q, const AtDepth& here, bool alternate,
                          bool sequent) {
    if (!std::isfinite(here.E0) || !std::isfinite(here.M0)) {
        return {};
    }
    const Guesses g = StartingGuesses(y, yc, bottom, shape, Q, here.F2);
    const OtherSidesWanted want{alternate, sequent, bottom, top, overflow};
    if (y > yc) {
        return BelowCritical(yc, shape, smooth, Q, here, g, want);
    }
    return AboveCritical(y, yc, shape, smooth, Q, here, g, want);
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

// Worked out here rather than by the solvers' functions, so that a trial
// is a few multiplications the compiler can interleave with the other
// search's.
struct TrapShape {
    double b;
    double m;
    double halfB;
    double sixthM;

    TrapShape(double base, double zL, double zR)
        : b(base), m(zL + zR), halfB(0.5 * base), sixthM((zL + zR) / 6.0) {}

    Slice operator()(double t) const {
        const double mt = m * t;
        return Slice{t * (b + 0.5 * mt), b + mt, t * t * (halfB + sixthM * t)};
    }

    // A / t, t above the bottom.
    double meanWidth(double t) const { return b + 0.5 * m * t; }
};

auto CircShape(double D) {
    return [=](double t) {
        const CircSlice s = CircAreaMoment(t, D);
        return Slice{s.A, s.T, s.moment};
    };
}

auto IrregShape(const IrregSection& section) {
    return [&section](double t) {
        const IrregSection::Moment m = section.areaMoment(t);
        return Slice{m.area, m.width, m.moment};
    };
}

// A rectangle's answers in closed form, with the Froude number F at y: the
// jump y/2 (sqrt(1 + 8 F^2) - 1), and the other positive root of the
// energy's cubic y^3 - E0 y^2 + q^2 / 2g, y (F^2 + sqrt(F^4 + 8 F^2)) / 4,
// on either side of critical. Each is kept on its side of the solver's
// critical depth and below the search's top, as the searches keep theirs.
OtherSides RectOtherSides(double y, double yc, double Q, double b, bool alt, bool seq) {
    OtherSides out;
    const double V = Q / (b * y);
    const double F2 = V * V / (kGravity * y);
    if (!(y > 0.0) || !std::isfinite(F2)) {
        return out;
    }
    auto onSide = [y, yc](double found) {
        return y > yc ? std::min(found, yc) : std::clamp(found, yc, kSearchHeight);
    };
    auto answer = [](double found) {
        return std::isfinite(found) && found <= kOverflowHeight ? Value(found) : Value::Blank();
    };
    if (alt) {
        out.alternate = answer(onSide(y * (F2 + std::sqrt(F2 * F2 + 8.0 * F2)) / 4.0));
    }
    if (seq) {
        out.sequent = answer(onSide(y * (std::sqrt(1.0 + 8.0 * F2) - 1.0) / 2.0));
    }
    return out;
}

// The trapezoid's searches from the flow at depth y, when known.
OtherSides TrapOtherSidesAt(double y, double yc, double Q, double b, double zL, double zR,
                            const AtDepth& here, bool alt, bool seq) {
    return FindOtherSides(y, yc, 0.0, kSearchHeight, kOverflowHeight, TrapShape(b, zL, zR), true, Q,
                          here, alt, seq);
}

OtherSides TrapOtherSides(double y, double yc, double Q, double b, double zL, double zR, bool alt,
                          bool seq) {
    if (zL == 0.0 && zR == 0.0 && b > 0.0) {
        return RectOtherSides(y, yc, Q, b, alt, seq);
    }
    AtDepth here;
    if (!FromSection(TrapShape(b, zL, zR)(y), y, Q, here)) {
        return {};
    }
    return TrapOtherSidesAt(y, yc, Q, b, zL, zR, here, alt, seq);
}

OtherSides CircOtherSides(double y, double yc, double Q, double D, bool alt, bool seq) {
    AtDepth here;
    if (!FromSection(CircShape(D)(y), y, Q, here)) {
        return {};
    }
    return FindOtherSides(y, yc, 0.0, D, D, CircShape(D), true, Q, here, alt, seq);
}

OtherSides IrregOtherSides(const IrregSection& section, double z, double zc, double Q, bool alt,
                           bool seq) {
    const double low = section.lowest();
    AtDepth here;
    if (!FromSection(IrregShape(section)(z), z, Q, here)) {
        return {};
    }
    return FindOtherSides(z, zc, low, low + kSearchHeight, low + kOverflowHeight,
                          IrregShape(section), false, Q, here, alt, seq);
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
    Common c;
    double b = 0.0;
    double zL = 0.0;
    double zR = 0.0;
    if (!ReadSolved(s, c) || !ReadNumber(s.BaseWidth, b) || !ReadNumber(s.SSL, zL) ||
        !ReadNumber(s.SSR, zR)) {
        return {};
    }
    OtherSides other;
    double yc = 0.0;
    if (HasOtherSide(s, c, yc)) {
        // The solve has worked out the velocity, its head and the Froude
        // number at the depth already.
        double V = 0.0;
        double froude = 0.0;
        const bool rectangle = zL == 0.0 && zR == 0.0 && b > 0.0;
        other = !rectangle && ReadNumber(s.Velocity, V) && ReadNumber(s.Froude, froude)
                    ? TrapOtherSidesAt(c.y, yc, c.Q, b, zL, zR,
                                       AtDepth{c.y + c.velHead,
                                               c.Q * V * kPerG + TrapShape(b, zL, zR)(c.y).moment,
                                               froude * froude},
                                       true, true)
                    : TrapOtherSides(c.y, yc, c.Q, b, zL, zR, true, true);
    }
    MoreResults r;
    FillCommon(c, c.y, r);
    r.AlternateDepth = other.alternate;
    r.SequentDepth = other.sequent;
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
    r.SecondDepth = CircOtherNormalDepth(D, S, n, c.y, c.Q);
    double yc = 0.0;
    if (HasOtherSide(s, c, yc)) {
        const OtherSides other = CircOtherSides(c.y, yc, c.Q, D, true, true);
        r.AlternateDepth = other.alternate;
        r.SequentDepth = other.sequent;
    }
    return r;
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

Value CircOtherNormalDepth(double D, double S, double n, double y, double Q) {
    const double top = kCapacityRatio * D;
    if (!(PipeDepth(y, D) < D)) {
        return Value::Blank();  // full, as the solve takes it
    }
    if (y <= top) {
        return CircSecondDepth(D, S, n, Q);
    }
    if (!(Q < CircCapacity(D, S, n))) {
        return Value::Blank();
    }
    // Below the depth of the greatest flow the flow rises with depth: the
    // depth search of a solve for depth, which finds this same depth.
    const double rootS = std::pow(S, 0.5);
    const double lower = Bisect(0.0, top, [&](double t) {
        return ManningFlowBelow(CircArea(t, D), CircWetPerim(t, D), n, rootS, Q);
    });
    if (!std::isfinite(lower)) {
        return Value::Blank();
    }
    return lower;
}

Value TrapAlternateDepth(double y, double yc, double Q, double b, double zL, double zR) {
    return TrapOtherSides(y, yc, Q, b, zL, zR, true, false).alternate;
}

Value TrapSequentDepth(double y, double yc, double Q, double b, double zL, double zR) {
    return TrapOtherSides(y, yc, Q, b, zL, zR, false, true).sequent;
}

Value CircAlternateDepth(double y, double yc, double Q, double D) {
    return CircOtherSides(y, yc, Q, D, true, false).alternate;
}

Value CircSequentDepth(double y, double yc, double Q, double D) {
    return CircOtherSides(y, yc, Q, D, false, true).sequent;
}

Value IrregAlternateWSE(const IrregSection& section, double z, double zc, double Q) {
    return IrregOtherSides(section, z, zc, Q, true, false).alternate;
}

Value IrregSequentWSE(const IrregSection& section, double z, double zc, double Q) {
    return IrregOtherSides(section, z, zc, Q, false, true).sequent;
}

MoreResults ComputeMoreResults(const ChannelState& s) {
    switch (s.ChanType) {
        case ChannelType::Circular:
            return CircMore(s);
        case ChannelType::Irregular:
            return ComputeMoreResults(
                s, IrregSection(s.IrregTableEng, s.IrregCount, IrregSection::Use::Geometry));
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
        const OtherSides other = IrregOtherSides(section, c.y, zc, c.Q, true, true);
        r.AlternateDepth = other.alternate;
        r.SequentDepth = other.sequent;
    }
    return r;
}

}  // namespace hydrolark
