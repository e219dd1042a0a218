#include "engine/manning_trap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The critical depth from its search's last trial: blank beyond 998 ft.
Value CritDepthOf(double mid) {
    if (mid > kOverflowHeight) {
        return Value::Blank();
    }
    return mid;
}

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known,
// with the critical depth searched.
// The roots of the side slopes are those TrapWetPerim takes, taken once.
void SolveRest(ChannelState& s, const TrapInputs& in, double y, double A, double Q,
               const Value& critD, double rootL, double rootR) {
    const double V = SetVelocity(s, Q, A);
    const double T = TrapTopWidth(y, in.b, in.zL, in.zR);
    s.TopW = T;
    s.Froude = TrapFroude(V, T, A);
    s.CritD = critD;
    if (s.CritD.isNumeric()) {
        // TrapCritSlope with TrapWetPerim's roots taken once.
        const double yc = s.CritD.number();
        const double Ac = TrapArea(yc, in.b, in.zL, in.zR);
        const double R = Ac / (in.b + yc * rootL + yc * rootR);
        s.CritS = std::pow((kManning * Ac) / in.n / Q * std::pow(R, kTwoThirds), -2.0);
    } else {
        s.CritS = Value::Blank();
    }
}

// Bit for bit the same double.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

#if defined(__SSE2__)
// Eight cases side by side, two to a vector register: each instruction does
// the scalar arithmetic of two cases (the same operations in the same
// order, so the same bits); comparisons give lane masks of all ones or
// zeros, and the masks choose between values instead of jumps.
using Row = __m128d;
inline constexpr std::size_t kPerRow = 2;
inline constexpr std::size_t kRows = 4;
inline constexpr std::size_t kLanes = kPerRow * kRows;

inline double LaneMask(bool on) {
    return std::bit_cast<double>(on ? ~std::uint64_t{0} : std::uint64_t{0});
}

// What the trials of two lanes' cases share, taken once per case as the
// one-case search takes them once per search (the same expressions).
struct alignas(16) LaneRow {
    double b[kPerRow], zs[kPerRow], rootR[kPerRow], rootL[kPerRow];
    double flowFactorCubed[kPerRow];  // (k/n)^3 S^1.5, as ManningFlowBelow forms it
    double flowCubed[kPerRow];        // Q^3
    double flowFits[kPerRow];         // n, the root of S and Q fit the stand-in
    double target[kPerRow], targetSquared[kPerRow], targetFits[kPerRow];
    double Q[kPerRow], n[kPerRow], rootS[kPerRow];

    void set(std::size_t k, const TrapSearch& c, double rS, double rR, double rL) {
        b[k] = c.b;
        zs[k] = c.zL + c.zR;
        rootR[k] = rR;
        rootL[k] = rL;
        const double kn = kManning / c.n;
        flowFactorCubed[k] = (kn * kn * kn) * (rS * rS * rS);
        flowCubed[k] = c.Q * c.Q * c.Q;
        flowFits[k] = LaneMask(InStandInRange(c.n) && InStandInRange(rS) && InStandInRange(c.Q));
        target[k] = c.Q / std::pow(kGravity, 0.5);
        targetSquared[k] = target[k] * target[k];
        targetFits[k] = LaneMask(InStandInRange(target[k]));
        Q[k] = c.Q;
        n[k] = c.n;
        rootS[k] = rS;
    }
};
using Lanes = std::array<LaneRow, kRows>;

inline Row Load(const double* p) {
    return _mm_load_pd(p);
}
inline Row Add(Row a, Row b) {
    return _mm_add_pd(a, b);
}
inline Row Mul(Row a, Row b) {
    return _mm_mul_pd(a, b);
}
inline Row And(Row a, Row b) {
    return _mm_and_pd(a, b);
}
// `m ? from : to`, lane by lane.
inline Row Blend(Row to, Row m, Row from) {
    return _mm_or_pd(_mm_and_pd(m, from), _mm_andnot_pd(m, to));
}
// InStandInRange, lane by lane.
inline Row InRange(Row x) {
    return And(_mm_cmpgt_pd(x, _mm_set1_pd(1e-15)), _mm_cmplt_pd(x, _mm_set1_pd(1e15)));
}

// One search's interval and last trial in two lanes.
struct Interval {
    Row lo, hi, last;
};

// A bisection step's midpoint and whether the lanes take it, as Bisect
// decides: while wider than the tolerance and the midpoint lies inside.
inline Row Step(const Interval& i, Row& mid) {
    mid = _mm_mul_pd(Add(i.lo, i.hi), _mm_set1_pd(0.5));
    return And(And(_mm_cmpgt_pd(_mm_sub_pd(i.hi, i.lo), _mm_set1_pd(kSearchTolerance)),
                   _mm_cmpgt_pd(mid, i.lo)),
               _mm_cmplt_pd(mid, i.hi));
}

inline void Take(Interval& i, Row go, Row below, Row mid) {
    i.lo = Blend(i.lo, And(go, below), mid);
    i.hi = Blend(i.hi, _mm_andnot_pd(below, go), mid);
    i.last = Blend(i.last, go, mid);
}

// The lanes whose stand-in decision is open (`unsure`, `cunsure`) decided by
// the plain expressions, as ManningFlowBelow and CriticalFlowBelow decide
// them, into `lt` and `clt`.
void DecidePlainly(const Lanes& lanes, const Row* a, const Row* p, const Row* ca, const Row* ct,
                   const Row* unsure, const Row* cunsure, Row* lt, Row* clt) {
    for (std::size_t g = 0; g < kRows; ++g) {
        const LaneRow& c = lanes[g];
        alignas(16) double av[kPerRow], pv[kPerRow], cav[kPerRow], ctv[kPerRow];
        alignas(16) double ltv[kPerRow], cltv[kPerRow];
        _mm_store_pd(av, a[g]);
        _mm_store_pd(pv, p[g]);
        _mm_store_pd(cav, ca[g]);
        _mm_store_pd(ctv, ct[g]);
        _mm_store_pd(ltv, lt[g]);
        _mm_store_pd(cltv, clt[g]);
        const int plain = _mm_movemask_pd(unsure[g]);
        const int cplain = _mm_movemask_pd(cunsure[g]);
        for (std::size_t k = 0; k < kPerRow; ++k) {
            if ((plain >> k) & 1) {
                ltv[k] = LaneMask(ManningFlow(av[k], av[k] / pv[k], c.n[k], c.rootS[k]) < c.Q[k]);
            }
            if ((cplain >> k) & 1) {
                cltv[k] = LaneMask(cav[k] * std::pow(cav[k] / ctv[k], 0.5) < c.target[k]);
            }
        }
        lt[g] = _mm_load_pd(ltv);
        clt[g] = _mm_load_pd(cltv);
    }
}

// Each wanted lane's last trials, area and perimeter into its search.
void StoreAnswers(const Interval* normal, const Row* area, const Row* perimeter,
                  const Interval* critical, std::array<TrapSearch*, kLanes>& out) {
    for (std::size_t i = 0; i < kLanes; ++i) {
        if (out[i] == nullptr) {
            continue;
        }
        const std::size_t g = i / kPerRow;
        alignas(16) double v[4][kPerRow];
        _mm_store_pd(v[0], normal[g].last);
        _mm_store_pd(v[1], area[g]);
        _mm_store_pd(v[2], perimeter[g]);
        _mm_store_pd(v[3], critical[g].last);
        const std::size_t k = i % kPerRow;
        out[i]->y = v[0][k];
        out[i]->A = v[1][k];
        out[i]->P = v[2][k];
        out[i]->yc = v[3][k];
    }
}

// The normal-depth and critical-depth bisections of the lanes side by side:
// each lane halves its own two intervals exactly as Bisect does, the
// stand-in decisions taken as masks; only a lane the stand-in leaves open
// takes the plain expression, as ManningFlowBelow and CriticalFlowBelow do.
void SearchLanes(const Lanes& lanes, std::array<TrapSearch*, kLanes>& out) {
    const Row below = _mm_set1_pd(1.0 - kDecisionMargin);
    const Row above = _mm_set1_pd(1.0 + kDecisionMargin);
    const Row half = _mm_set1_pd(0.5);
    // Plain arrays: the vector type's alignment is an attribute a template
    // argument would drop.
    Interval normal[kRows];
    Interval critical[kRows];
    Row area[kRows];
    Row perimeter[kRows];
    for (std::size_t g = 0; g < kRows; ++g) {
        normal[g] = {_mm_setzero_pd(), _mm_set1_pd(kSearchHeight), _mm_set1_pd(kNoTrial)};
        critical[g] = normal[g];
        area[g] = _mm_setzero_pd();
        perimeter[g] = _mm_setzero_pd();
    }
    for (;;) {
        int going = 0;
        int open = 0;
        Row mid[kRows], a[kRows], p[kRows], cmid[kRows], ca[kRows], ct[kRows];
        Row go[kRows], cgo[kRows], lt[kRows], clt[kRows], unsure[kRows], cunsure[kRows];
        for (std::size_t g = 0; g < kRows; ++g) {
            const LaneRow& c = lanes[g];
            const Row b = Load(c.b);
            const Row zs = Load(c.zs);
            go[g] = Step(normal[g], mid[g]);
            const Row t = mid[g];
            a[g] = Add(Mul(b, t), Mul(Mul(half, Mul(t, t)), zs));
            p[g] = Add(Add(b, Mul(t, Load(c.rootR))), Mul(t, Load(c.rootL)));
            const Row a2 = Mul(a[g], a[g]);
            const Row flow = Mul(Load(c.flowFactorCubed), Mul(Mul(a2, a2), a[g]));
            const Row wanted = Mul(Load(c.flowCubed), Mul(p[g], p[g]));
            const Row fits = And(Load(c.flowFits), And(InRange(a[g]), InRange(p[g])));
            lt[g] = _mm_cmplt_pd(flow, Mul(wanted, below));
            const Row gt = _mm_cmpgt_pd(flow, Mul(wanted, above));
            unsure[g] = _mm_andnot_pd(And(fits, _mm_or_pd(lt[g], gt)), go[g]);

            cgo[g] = Step(critical[g], cmid[g]);
            const Row u = cmid[g];
            ca[g] = Add(Mul(b, u), Mul(Mul(half, Mul(u, u)), zs));
            ct[g] = Add(b, Mul(u, zs));
            const Row cube = Mul(Mul(ca[g], ca[g]), ca[g]);
            const Row cwanted = Mul(Load(c.targetSquared), ct[g]);
            const Row cfits = And(Load(c.targetFits), And(InRange(ca[g]), InRange(ct[g])));
            clt[g] = _mm_cmplt_pd(cube, Mul(cwanted, below));
            const Row cgt = _mm_cmpgt_pd(cube, Mul(cwanted, above));
            cunsure[g] = _mm_andnot_pd(And(cfits, _mm_or_pd(clt[g], cgt)), cgo[g]);

            going |= _mm_movemask_pd(_mm_or_pd(go[g], cgo[g]));
            open |= _mm_movemask_pd(_mm_or_pd(unsure[g], cunsure[g]));
        }
        if (going == 0) {
            break;
        }
        if (open != 0) {
            DecidePlainly(lanes, a, p, ca, ct, unsure, cunsure, lt, clt);
        }
        for (std::size_t g = 0; g < kRows; ++g) {
            Take(normal[g], go[g], lt[g], mid[g]);
            area[g] = Blend(area[g], go[g], a[g]);
            perimeter[g] = Blend(perimeter[g], go[g], p[g]);
            Take(critical[g], cgo[g], clt[g], cmid[g]);
        }
    }
    StoreAnswers(normal, area, perimeter, critical, out);
}
#endif

// The roots of the inputs alone, taken again only where a case's inputs
// differ from the case before (a table varies one input).
struct Roots {
    bool known = false;
    double S = 0.0, zL = 0.0, zR = 0.0;
    double rootS = 0.0, rootR = 0.0, rootL = 0.0;

    void of(const TrapSearch& c) {
        if (known && Same(c.S, S) && Same(c.zL, zL) && Same(c.zR, zR)) {
            return;
        }
        known = true;
        S = c.S;
        zL = c.zL;
        zR = c.zR;
        rootS = std::pow(c.S, 0.5);
        rootR = std::pow(1.0 + c.zR * c.zR, 0.5);
        rootL = std::pow(1.0 + c.zL * c.zL, 0.5);
    }
};

// The two searches of one case side by side, so that the processor
// overlaps their trials: each halves its interval exactly as Bisect does.
void SearchOne(TrapSearch& c) {
    Roots roots;
    roots.of(c);
    c.rootL = roots.rootL;
    c.rootR = roots.rootR;
    const double target = c.Q / std::pow(kGravity, 0.5);
    double lo = 0.0;
    double hi = kSearchHeight;
    double clo = 0.0;
    double chi = kSearchHeight;
    bool go = true;
    bool cgo = true;
    while (go || cgo) {
        if (go) {
            const double trial = (lo + hi) / 2.0;
            go = std::fabs(hi - lo) > kSearchTolerance && trial > lo && trial < hi;
            if (go) {
                c.y = trial;
                c.A = TrapArea(trial, c.b, c.zR, c.zL);
                c.P = c.b + trial * roots.rootR + trial * roots.rootL;
                (ManningFlowBelow(c.A, c.P, c.n, roots.rootS, c.Q) ? lo : hi) = trial;
            }
        }
        if (cgo) {
            const double trial = (clo + chi) / 2.0;
            cgo = std::fabs(chi - clo) > kSearchTolerance && trial > clo && trial < chi;
            if (cgo) {
                c.yc = trial;
                const double A = TrapArea(trial, c.b, c.zL, c.zR);
                const double T = TrapTopWidth(trial, c.b, c.zL, c.zR);
                (CriticalFlowBelow(A, T, target) ? clo : chi) = trial;
            }
        }
    }
}

#if defined(__SSE2__)
void SearchInLanes(TrapSearch* cases, std::size_t count) {
    Roots roots;
    for (std::size_t first = 0; first < count; first += kLanes) {
        Lanes lane;
        std::array<TrapSearch*, kLanes> out{};
        for (std::size_t k = 0; k < kLanes; ++k) {
            // Lanes past the last case repeat it; their answers are dropped.
            const std::size_t i = std::min(first + k, count - 1);
            roots.of(cases[i]);
            cases[i].rootL = roots.rootL;
            cases[i].rootR = roots.rootR;
            lane[k / kPerRow].set(k % kPerRow, cases[i], roots.rootS, roots.rootR, roots.rootL);
            out[k] = first + k < count ? &cases[i] : nullptr;
        }
        SearchLanes(lane, out);
    }
}
#endif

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
    return CritDepthOf(mid);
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
    // TrapWetPerim's roots, taken once for the perimeter and the critical slope.
    const double rootR = std::pow(1.0 + in.zR * in.zR, 0.5);
    const double rootL = std::pow(1.0 + in.zL * in.zL, 0.5);
    const double A = TrapArea(y, in.b, in.zR, in.zL);
    const double R = SetWetted(s, A, in.b + y * rootR + y * rootL);
    const double Q = ManningFlow(A, R, in.n, std::pow(in.S, 0.5));
    s.Flow = Q;
    SolveRest(s, in, y, A, Q, TrapCritDepth(in.b, in.zL, in.zR, Q), rootL, rootR);
    return Finish(s, s.Flow);
}

SolveStatus TrapSolveDesign(ChannelState& s, DesignFor what, double Q, double& answer) {
    Value& solved = DesignedInput(s, what);
    TrapInputs in;
    if (const SolveStatus status = ReadInputs(s, s.Depth, in); status != SolveStatus::Ok) {
        return Fault(s, solved, status);
    }
    if (HasNoWidth(in)) {
        return Fault(s, solved, SolveStatus::NoWidth);
    }
    if (in.given <= 0.0) {
        return Fault(s, solved, SolveStatus::ZeroDepth);
    }
    // The flow solve's own steps up to its flow, the conveyance at the
    // depth, with no root of a slope still to be found.
    const double y = in.given;
    const double rootR = std::pow(1.0 + in.zR * in.zR, 0.5);
    const double rootL = std::pow(1.0 + in.zL * in.zL, 0.5);
    const double A = TrapArea(y, in.b, in.zR, in.zL);
    const double R = SetWetted(s, A, in.b + y * rootR + y * rootL);
    const double rootS = what == DesignFor::Slope ? 1.0 : std::pow(in.S, 0.5);
    answer = AnswerOfUnitFlow(what, ManningFlow(A, R, in.n, rootS), Q);
    solved = answer;
    (what == DesignFor::Slope ? in.S : in.n) = answer;
    s.Flow = Q;
    SolveRest(s, in, y, A, Q, TrapCritDepth(in.b, in.zL, in.zR, Q), rootL, rootR);
    return Finish(s, solved);
}

bool TrapSearchFor(const ChannelState& s, TrapSearch& c) {
    TrapInputs in;
    if (ReadInputs(s, s.Flow, in) != SolveStatus::Ok || in.given < 0.0 || HasNoWidth(in)) {
        return false;
    }
    c.Q = in.given;
    c.n = in.n;
    c.S = in.S;
    c.b = in.b;
    c.zL = in.zL;
    c.zR = in.zR;
    return true;
}

void TrapSearchDepths(TrapSearch* cases, std::size_t count) {
#if defined(__SSE2__)
    if (count > 1) {
        SearchInLanes(cases, count);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) {
        SearchOne(cases[i]);
    }
}

SolveStatus TrapSolveDepth(ChannelState& s) {
    return TrapSolveDepth(s, TrapSearch{});
}

SolveStatus TrapSolveDepth(ChannelState& s, const TrapSearch& ahead) {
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
    TrapSearch c = ahead;
    if (!(Same(c.Q, Q) && Same(c.n, in.n) && Same(c.S, in.S) && Same(c.b, in.b) &&
          Same(c.zL, in.zL) && Same(c.zR, in.zR) && !std::isnan(c.y) && !std::isnan(c.yc))) {
        c = TrapSearch{};
        c.Q = Q;
        c.n = in.n;
        c.S = in.S;
        c.b = in.b;
        c.zL = in.zL;
        c.zR = in.zR;
        // The normal and the critical search side by side.
        TrapSearchDepths(&c, 1);
    }
    // A search always takes trials in [0, 999]; the answer is its last
    // trial, with that trial's area and perimeter, as each trial leaves them.
    const double y = c.y;
    s.Depth = y;
    SetWetted(s, c.A, c.P);
    if (y > kOverflowHeight) {
        return Overflowed(s, s.Depth);
    }
    SolveRest(s, in, y, c.A, Q, CritDepthOf(c.yc), c.rootL, c.rootR);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
