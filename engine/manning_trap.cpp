#include "engine/manning_trap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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
void SolveRest(ChannelState& s, const TrapInputs& in, double y, double A, double Q,
               const Value& critD) {
    const double V = SetVelocity(s, Q, A);
    const double T = TrapTopWidth(y, in.b, in.zL, in.zR);
    s.TopW = T;
    s.Froude = TrapFroude(V, T, A);
    s.CritD = critD;
    if (s.CritD.isNumeric()) {
        s.CritS = TrapCritSlope(s.CritD.number(), in.b, in.zL, in.zR, in.n, Q);
    } else {
        s.CritS = Value::Blank();
    }
}

// Bit for bit the same double.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Eight cases side by side, in groups of two held in the compiler's
// 16-byte vector type (a register of the processor's vector unit): the
// lanes' arithmetic is the scalar arithmetic of each case (the same
// operations in the same order, so the same bits), done for two lanes by
// each instruction; comparisons give lane masks of all ones or zeros.
using Row = double __attribute__((vector_size(16)));
using Mask = std::int64_t __attribute__((vector_size(16)));
inline constexpr std::size_t kPerRow = 2;
inline constexpr std::size_t kRows = 4;
inline constexpr std::size_t kLanes = kPerRow * kRows;

// What the trials of two lanes' cases share, taken once per case as the
// one-case search takes them once per search (the same expressions).
struct LaneRow {
    Row b{}, zs{}, rootR{}, rootL{};
    Row flowFactorCubed{};  // (k/n)^3 S^1.5, as ManningFlowBelow forms it
    Row flowCubed{};        // Q^3
    Mask flowFits{};        // n, the root of S and Q fit the stand-in
    Row target{}, targetSquared{};
    Mask targetFits{};
    Row Q{}, n{}, rootS{};

    void set(std::size_t k, const TrapSearch& c, double rS, double rR, double rL) {
        b[k] = c.b;
        zs[k] = c.zL + c.zR;
        rootR[k] = rR;
        rootL[k] = rL;
        const double kn = kManning / c.n;
        flowFactorCubed[k] = (kn * kn * kn) * (rS * rS * rS);
        flowCubed[k] = c.Q * c.Q * c.Q;
        flowFits[k] = InStandInRange(c.n) && InStandInRange(rS) && InStandInRange(c.Q) ? -1 : 0;
        target[k] = c.Q / std::pow(kGravity, 0.5);
        targetSquared[k] = target[k] * target[k];
        targetFits[k] = InStandInRange(target[k]) ? -1 : 0;
        Q[k] = c.Q;
        n[k] = c.n;
        rootS[k] = rS;
    }
};
using Lanes = std::array<LaneRow, kRows>;

// `m ? from : to` lane by lane for masks of all ones or zeros, by bits alone.
inline void Blend(Row& to, const Mask& m, const Row& from) {
    to = reinterpret_cast<Row>((reinterpret_cast<Mask>(from) & m) |
                               (reinterpret_cast<Mask>(to) & ~m));
}

// One search's interval and last trial in each lane.
struct Interval {
    Row lo, hi, last;
};

// The state of the lanes' two searches.
struct LaneSearch {
    Interval normal, critical;
    Row A, P;  // at the normal search's last trial
};

// The normal-depth and critical-depth bisections of the lanes side by side:
// each lane halves its own two intervals exactly as Bisect does, the
// stand-in decisions taken as blends; only a lane the stand-in leaves open
// takes the plain expression, as ManningFlowBelow and CriticalFlowBelow do.
void SearchLanes(const Lanes& lanes, std::array<TrapSearch*, kLanes>& out) {
    constexpr double kBelow = 1.0 - kDecisionMargin;
    constexpr double kAbove = 1.0 + kDecisionMargin;
    const Row zero{};
    std::array<LaneSearch, kRows> s;
    for (LaneSearch& r : s) {
        r.normal = {zero, zero + kSearchHeight, zero + kNoTrial};
        r.critical = r.normal;
        r.A = zero;
        r.P = zero;
    }
    for (;;) {
        std::int64_t going = 0;
        std::int64_t open = 0;
        std::array<Row, kRows> mid, a, p, cmid, ca, ct;
        std::array<Mask, kRows> go, cgo, below, cbelow, undecided, cundecided;
        for (std::size_t g = 0; g < kRows; ++g) {
            const LaneRow& c = lanes[g];
            Interval& n = s[g].normal;
            Interval& k = s[g].critical;
            // The width is never negative: hi stays above lo.
            mid[g] = (n.lo + n.hi) / 2.0;
            go[g] = (n.hi - n.lo > kSearchTolerance) & (mid[g] > n.lo) & (mid[g] < n.hi);
            a[g] = c.b * mid[g] + 0.5 * (mid[g] * mid[g]) * c.zs;
            p[g] = c.b + mid[g] * c.rootR + mid[g] * c.rootL;
            const Row a2 = a[g] * a[g];
            const Row flow = c.flowFactorCubed * (a2 * a2 * a[g]);
            const Row wanted = c.flowCubed * (p[g] * p[g]);
            // InStandInRange, lane by lane.
            const Mask fits =
                c.flowFits & (a[g] > 1e-15) & (a[g] < 1e15) & (p[g] > 1e-15) & (p[g] < 1e15);
            below[g] = flow < wanted * kBelow;
            undecided[g] = go[g] & ~(fits & (below[g] | (flow > wanted * kAbove)));

            cmid[g] = (k.lo + k.hi) / 2.0;
            cgo[g] = (k.hi - k.lo > kSearchTolerance) & (cmid[g] > k.lo) & (cmid[g] < k.hi);
            ca[g] = c.b * cmid[g] + 0.5 * (cmid[g] * cmid[g]) * c.zs;
            ct[g] = c.b + cmid[g] * c.zs;
            const Row cube = ca[g] * ca[g] * ca[g];
            const Row cwanted = c.targetSquared * ct[g];
            const Mask cfits =
                c.targetFits & (ca[g] > 1e-15) & (ca[g] < 1e15) & (ct[g] > 1e-15) & (ct[g] < 1e15);
            cbelow[g] = cube < cwanted * kBelow;
            cundecided[g] = cgo[g] & ~(cfits & (cbelow[g] | (cube > cwanted * kAbove)));
            const Mask any = go[g] | cgo[g];
            const Mask unsure = undecided[g] | cundecided[g];
            going |= any[0] | any[1];
            open |= unsure[0] | unsure[1];
        }
        if (going == 0) {
            break;
        }
        if (open != 0) {
            for (std::size_t g = 0; g < kRows; ++g) {
                const LaneRow& c = lanes[g];
                for (std::size_t k = 0; k < kPerRow; ++k) {
                    if (undecided[g][k] != 0) {
                        below[g][k] =
                            ManningFlow(a[g][k], a[g][k] / p[g][k], c.n[k], c.rootS[k]) < c.Q[k]
                                ? -1
                                : 0;
                    }
                    if (cundecided[g][k] != 0) {
                        cbelow[g][k] =
                            ca[g][k] * std::pow(ca[g][k] / ct[g][k], 0.5) < c.target[k] ? -1 : 0;
                    }
                }
            }
        }
        for (std::size_t g = 0; g < kRows; ++g) {
            Interval& n = s[g].normal;
            Interval& k = s[g].critical;
            Blend(n.lo, go[g] & below[g], mid[g]);
            Blend(n.hi, go[g] & ~below[g], mid[g]);
            Blend(n.last, go[g], mid[g]);
            Blend(s[g].A, go[g], a[g]);
            Blend(s[g].P, go[g], p[g]);
            Blend(k.lo, cgo[g] & cbelow[g], cmid[g]);
            Blend(k.hi, cgo[g] & ~cbelow[g], cmid[g]);
            Blend(k.last, cgo[g], cmid[g]);
        }
    }
    for (std::size_t i = 0; i < kLanes; ++i) {
        if (out[i] != nullptr) {
            const LaneSearch& r = s[i / kPerRow];
            const std::size_t k = i % kPerRow;
            out[i]->y = r.normal.last[k];
            out[i]->A = r.A[k];
            out[i]->P = r.P[k];
            out[i]->yc = r.critical.last[k];
        }
    }
}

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

void SearchInLanes(TrapSearch* cases, std::size_t count) {
    Roots roots;
    for (std::size_t first = 0; first < count; first += kLanes) {
        Lanes lane;
        std::array<TrapSearch*, kLanes> out{};
        for (std::size_t k = 0; k < kLanes; ++k) {
            // Lanes past the last case repeat it; their answers are dropped.
            const std::size_t i = std::min(first + k, count - 1);
            roots.of(cases[i]);
            lane[k / kPerRow].set(k % kPerRow, cases[i], roots.rootS, roots.rootR, roots.rootL);
            out[k] = first + k < count ? &cases[i] : nullptr;
        }
        SearchLanes(lane, out);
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
    const double A = TrapArea(y, in.b, in.zR, in.zL);
    const double R = SetWetted(s, A, TrapWetPerim(y, in.b, in.zR, in.zL));
    const double Q = ManningFlow(A, R, in.n, std::pow(in.S, 0.5));
    s.Flow = Q;
    SolveRest(s, in, y, A, Q, TrapCritDepth(in.b, in.zL, in.zR, Q));
    return Finish(s, s.Flow);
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
    if (count == 1) {
        SearchOne(cases[0]);
    } else if (count > 1) {
        SearchInLanes(cases, count);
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
    SolveRest(s, in, y, c.A, Q, CritDepthOf(c.yc));
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
