#include "engine/manning_trap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The searches in AVX lanes are GCC's, by its per-function target.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define HYDROLARK_TRAP_AVX
#include <immintrin.h>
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
inline double LaneMask(bool on) {
    return std::bit_cast<double>(on ? ~std::uint64_t{0} : std::uint64_t{0});
}

// Eight cases side by side, two to an SSE2 register: each instruction does
// the scalar arithmetic of two cases (the same operations in the same
// order, so the same bits); comparisons give lane masks of all ones or
// zeros, and the masks choose between values instead of jumps.
namespace sse2 {
using Row = __m128d;
inline constexpr std::size_t kPerRow = 2;
inline constexpr std::size_t kRows = 4;
inline Row Load(const double* p) {
    return _mm_load_pd(p);
}
inline void Store(double* p, Row a) {
    _mm_store_pd(p, a);
}
inline Row Set1(double x) {
    return _mm_set1_pd(x);
}
inline Row Zero() {
    return _mm_setzero_pd();
}
inline Row Add(Row a, Row b) {
    return _mm_add_pd(a, b);
}
inline Row Sub(Row a, Row b) {
    return _mm_sub_pd(a, b);
}
inline Row Mul(Row a, Row b) {
    return _mm_mul_pd(a, b);
}
inline Row And(Row a, Row b) {
    return _mm_and_pd(a, b);
}
inline Row Or(Row a, Row b) {
    return _mm_or_pd(a, b);
}
inline Row AndNot(Row a, Row b) {
    return _mm_andnot_pd(a, b);
}
inline Row Less(Row a, Row b) {
    return _mm_cmplt_pd(a, b);
}
inline Row Greater(Row a, Row b) {
    return _mm_cmpgt_pd(a, b);
}
inline int Signs(Row a) {
    return _mm_movemask_pd(a);
}
#include "engine/trap_lanes.inc"
}  // namespace sse2

#if defined(HYDROLARK_TRAP_AVX)
// Sixteen cases side by side, four to an AVX register, where the processor
// has AVX: the same operations as the SSE2 lanes' (AVX's own instructions
// only; a fused multiply-add would round once where the search rounds twice).
#pragma GCC push_options
#pragma GCC target("avx")
namespace avx {
using Row = __m256d;
inline constexpr std::size_t kPerRow = 4;
inline constexpr std::size_t kRows = 4;
inline Row Load(const double* p) {
    return _mm256_load_pd(p);
}
inline void Store(double* p, Row a) {
    _mm256_store_pd(p, a);
}
inline Row Set1(double x) {
    return _mm256_set1_pd(x);
}
inline Row Zero() {
    return _mm256_setzero_pd();
}
inline Row Add(Row a, Row b) {
    return _mm256_add_pd(a, b);
}
inline Row Sub(Row a, Row b) {
    return _mm256_sub_pd(a, b);
}
inline Row Mul(Row a, Row b) {
    return _mm256_mul_pd(a, b);
}
inline Row And(Row a, Row b) {
    return _mm256_and_pd(a, b);
}
inline Row Or(Row a, Row b) {
    return _mm256_or_pd(a, b);
}
inline Row AndNot(Row a, Row b) {
    return _mm256_andnot_pd(a, b);
}
inline Row Less(Row a, Row b) {
    return _mm256_cmp_pd(a, b, _CMP_LT_OS);
}
inline Row Greater(Row a, Row b) {
    return _mm256_cmp_pd(a, b, _CMP_GT_OS);
}
inline int Signs(Row a) {
    return _mm256_movemask_pd(a);
}
#include "engine/trap_lanes.inc"
}  // namespace avx
#pragma GCC pop_options

bool HasAvx() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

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
    if (count > 1) {
#if defined(HYDROLARK_TRAP_AVX)
        if (TrapSearchDepthsIn(TrapLaneWidth::Avx, cases, count)) {
            return;
        }
#endif
        if (TrapSearchDepthsIn(TrapLaneWidth::Sse2, cases, count)) {
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        SearchOne(cases[i]);
    }
}

bool TrapSearchDepthsIn(TrapLaneWidth width, TrapSearch* cases, std::size_t count) {
    switch (width) {
        case TrapLaneWidth::Sse2:
#if defined(__SSE2__)
            sse2::SearchInLanes(cases, count);
            return true;
#else
            break;
#endif
        case TrapLaneWidth::Avx:
#if defined(HYDROLARK_TRAP_AVX)
            if (HasAvx()) {
                avx::SearchInLanes(cases, count);
                return true;
            }
#endif
            break;
    }
    return false;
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
