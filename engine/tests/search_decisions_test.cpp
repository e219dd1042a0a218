// The depth searches decide each trial without its power where a cheaper
// bound already tells. These tests hold those decisions, and whole solves,
// to the plain expressions bit for bit.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/channel_state.h"
#include "engine/manning_circular.h"
#include "engine/manning_trap.h"
#include "engine/solver_support.h"
#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

// Compares the solver's shortcut decisions and finished depths with reference versions that
// evaluate the full power expressions. The two plain predicates here are the reference for single
// trials, and bisections over the same predicates are the reference for whole solves. One wrong
// decision sends a bisection into the other half of its interval, so the depths are compared by
// bit pattern and not by tolerance. Later tests hold cases searched in groups to the same cases
// solved alone, which are held to the plain bisection in turn.
bool PlainManningBelow(double A, double P, double n, double rootS, double Q) {
    return ManningFlow(A, A / P, n, rootS) < Q;
}

// The target is the flow already divided by the square root of gravity, so callers must scale it
// first. With A and T both zero the quotient is NaN, the comparison is false, and the shortcut has
// to answer false as well.
bool PlainCriticalBelow(double A, double T, double target) {
    return A * std::pow(A / T, 0.5) < target;
}

// Targets at and around a trial's own value: the value itself, its
// neighbouring doubles, and a few relative steps either side of the margin.
std::vector<double> TargetsAround(double v) {
    std::vector<double> targets = {v};
    double up = v;
    double down = v;
    // Each pass steps on from the last result, so the targets reach four representable doubles
    // above and four below v. A decision that is off by one rounding shows up here.
    for (int i = 0; i < 4; ++i) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        targets.push_back(up);
        targets.push_back(down);
    }
    for (const double r : {1e-14, 1e-13, 1e-12, 1e-11, 1e-6, 0.5}) {
        targets.push_back(v * (1.0 + r));
        targets.push_back(v * (1.0 - r));
    }
    return targets;
}

// `rootS` is the square root of the slope, not the slope: 0.03 stands for a slope of 0.0009.
struct Trial {
    const char* name;
    double A;
    double P;
    double n;
    double rootS;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const Trial kTrials[] = {
    {"ordinary channel", 37.7, 21.2, 0.013, std::sqrt(0.001)},
    {"shallow film", 1.2e-5, 12.0, 0.013, std::sqrt(0.001)},
    {"river in flood", 2.5e5, 6200.0, 0.035, std::sqrt(0.0005)},
    {"steep rough chute", 3.0, 7.5, 0.2, 1.0},
    {"below the cheap range", 1e-16, 1e-16, 0.013, 0.03},
    {"above the cheap range", 1e16, 1e15, 0.013, 0.03},
    {"area at the range's foot", 1.0000001e-15, 1.0, 0.013, 0.03},
    {"perimeter at the range's top", 1.0, 0.9999999e15, 0.013, 0.03},
    {"tiny roughness", 1.0, 4.0, 1.0000001e-15, 0.03},
    {"zero area", 0.0, 0.0, 0.013, 0.03},
    {"not a number", kNaN, kNaN, 0.013, 0.03},
    {"infinite area", kInf, 1.0, 0.013, 0.03},
};

TEST(ManningFlowBelow, DecidesAsThePlainFlowAtAndAroundEveryTrialValue) {
    for (const Trial& t : kTrials) {
        const double v = ManningFlow(t.A, t.A / t.P, t.n, t.rootS);
        // A NaN or infinite flow has no useful neighbours, so such a trial meets only the fixed
        // targets below.
        std::vector<double> targets = std::isfinite(v) ? TargetsAround(v) : std::vector<double>{};
        // A NaN target makes the plain comparison false whatever the flow, and an infinite one
        // makes it true for every finite flow. The shortcut must reproduce both.
        for (const double q : {0.0, 1e-300, 1.0, 1e300, kInf, kNaN}) {
            targets.push_back(q);
        }
        for (const double q : targets) {
            ASSERT_EQ(ManningFlowBelow(t.A, t.P, t.n, t.rootS, q),
                      PlainManningBelow(t.A, t.P, t.n, t.rootS, q))
                << t.name << ", target " << q << " against the flow " << v;
        }
    }
}

TEST(CriticalFlowBelow, DecidesAsThePlainConditionAtAndAroundEveryTrialValue) {
    for (const Trial& t : kTrials) {
        // The trial's area with its perimeter for a top width.
        const double T = t.P;
        // For the ordinary channel this is 37.7 * sqrt(37.7 / 21.2), about 50.27.
        const double v = t.A * std::pow(t.A / T, 0.5);
        std::vector<double> targets = std::isfinite(v) ? TargetsAround(v) : std::vector<double>{};
        for (const double q : {0.0, 1e-300, 1.0, 1e300, kInf, kNaN}) {
            targets.push_back(q);
        }
        for (const double q : targets) {
            ASSERT_EQ(CriticalFlowBelow(t.A, T, q), PlainCriticalBelow(t.A, T, q))
                << t.name << ", target " << q << " against " << v;
        }
    }
}

// Random trials over the whole range channels come in, each against its own
// value's neighbours: the places where a stand-in could decide wrongly.
TEST(SearchDecisions, RandomTrialsDecideAsThePlainExpressions) {
    // The fixed seed repeats the same trials on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261218);
    // Draws evenly in the logarithm, so each decade gets an equal share. An even draw from 1e-8 to
    // 1e8 would put about nine values in ten above 1e7.
    auto logUniform = [&](double lo, double hi) {
        std::uniform_real_distribution<double> e(std::log(lo), std::log(hi));
        return std::exp(e(random));
    };
    for (int i = 0; i < 20000; ++i) {
        // A and P are drawn independently, so A / P can lie anywhere from 1e-14 to 1e12, well past
        // the proportions of real channels.
        const double A = logUniform(1e-8, 1e8);
        const double P = logUniform(1e-4, 1e6);
        const double n = logUniform(1e-3, 1.0);
        const double rootS = std::sqrt(logUniform(1e-7, 1.0));
        const double q = ManningFlow(A, A / P, n, rootS);
        const double qc = A * std::pow(A / P, 0.5);
        // The comparison is strict: the plain answer is false at q itself and at the double below
        // it, and true at the double above. These three targets pin the exact place where the
        // decision flips.
        for (const double target : {q, std::nextafter(q, HUGE_VAL), std::nextafter(q, 0.0)}) {
            ASSERT_EQ(ManningFlowBelow(A, P, n, rootS, target),
                      PlainManningBelow(A, P, n, rootS, target))
                << "A " << A << " P " << P << " n " << n << " rootS " << rootS;
        }
        for (const double target : {qc, std::nextafter(qc, HUGE_VAL), std::nextafter(qc, 0.0)}) {
            ASSERT_EQ(CriticalFlowBelow(A, P, target), PlainCriticalBelow(A, P, target))
                << "A " << A << " T " << P;
        }
    }
}

// A non-number gives 0, the same pattern as +0.0, so a caller has to rule out non-numbers itself
// where that could hide a difference.
std::uint64_t Bits(const Value& v) {
    return v.isNumeric() ? std::bit_cast<std::uint64_t>(v.number()) : 0;
}

// The trapezoid's two searches as they were written before the stand-ins,
// the plain walk the solver must still agree with.
struct PlainTrap {
    double depth;
    double critical;
};

PlainTrap PlainTrapSearches(double b, double zL, double zR, double n, double S, double Q) {
    // `std::pow(x, 0.5)` need not round to the same last bit as `std::sqrt(x)`, so swapping one
    // for the other here could break the bit comparison.
    const double rootS = std::pow(S, 0.5);
    const double rootR = std::pow(1.0 + zR * zR, 0.5);
    const double rootL = std::pow(1.0 + zL * zL, 0.5);
    PlainTrap p{};
    p.depth = Bisect(0.0, kSearchHeight, [&](double y) {
        // The right side goes before the left here, while the critical search below passes left
        // before right. Reordered floating-point terms can round differently, so keep each order,
        // and that of the perimeter sum, as it stands.
        const double A = TrapArea(y, b, zR, zL);
        return PlainManningBelow(A, b + y * rootR + y * rootL, n, rootS, Q);
    });
    // Critical flow satisfies Q^2 * T = g * A^3, which rearranges to A * sqrt(A / T) = Q /
    // sqrt(g). The right side does not depend on depth, so it is worked out once before the
    // search.
    const double target = Q / std::pow(kGravity, 0.5);
    p.critical = Bisect(0.0, kSearchHeight, [&](double y) {
        return PlainCriticalBelow(TrapArea(y, b, zL, zR), TrapTopWidth(y, b, zL, zR), target);
    });
    return p;
}

TEST(TrapSolveDepth, EndsOnTheSameBitsAsThePlainSearches) {
    const struct {
        const char* name;
        TrapChannel channel;
    } shapes[] = {
        {"trapezoid b 12, sides 2 and 3", {12.0, 2.0, 3.0, 0.013, 0.001}},
        {"rectangle b 3", {3.0, 0.0, 0.0, 0.02, 0.01}},
        {"triangle sides 4", {0.0, 4.0, 4.0, 0.02, 0.01}},
        {"narrow steep ditch", {0.5, 0.25, 0.0, 0.05, 0.2}},
        {"wide flat channel", {400.0, 10.0, 10.0, 0.03, 0.00001}},
    };
    for (const auto& [name, c] : shapes) {
        // Steps of 1.37 from 0.001 give 66 flows per shape, spread evenly over nine decades.
        for (double Q = 0.001; Q < 1e6; Q *= 1.37) {
            ChannelState s = Trap(c);
            s.Flow = Q;
            ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok) << name << ", Q " << Q;
            if (!s.Depth.isNumeric()) {
                continue;  // overflowed: no depth to compare
            }
            const PlainTrap plain = PlainTrapSearches(c.b, c.zL, c.zR, c.n, c.S, Q);
            ASSERT_EQ(Bits(s.Depth), std::bit_cast<std::uint64_t>(plain.depth))
                << name << ", Q " << Q;
            // There is no check for a non-number here: it would read as 0 bits and fail against
            // any nonzero plain depth.
            ASSERT_EQ(Bits(s.CritD), std::bit_cast<std::uint64_t>(plain.critical))
                << name << ", Q " << Q;
        }
    }
}

// The estimate of x^(2/3) the irregular trials decide by stays fifty
// times inside the decision margin, and gives no number where that is not
// shown.
TEST(TwoThirdsPowerEstimate, StaysFarInsideTheDecisionMargin) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> exponent(-99.9, 99.9);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const double x = std::pow(10.0, exponent(random));
        const double plain = std::pow(x, kTwoThirds);
        worst = std::max(worst, std::fabs(TwoThirdsPowerEstimate(x) / plain - 1.0));
    }
    EXPECT_LT(worst, kDecisionMargin / 50.0);
    for (const double x : {0.0, -1.0, 1e-101, 1e101, kInf, kNaN}) {
        EXPECT_TRUE(std::isnan(TwoThirdsPowerEstimate(x))) << x;
    }
}

// A table's cases searched side by side, eight or sixteen at a time by the
// register's width, must end where each case searched alone ends, in every
// result; rectangles, triangles and trapezoids of random shapes and flows,
// some of them overflowing.
class TrapLanes : public testing::TestWithParam<TrapLaneWidth> {};

TEST_P(TrapLanes, CasesSearchedTogetherEndOnTheOneCaseBits) {
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Halfway through the unit draw gives the geometric mean: between 1e-4 and 1e6 that is 10.
    auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(random)); };
    const struct {
        const char* name;
        bool sides;
        bool base;
    } shapes[] = {{"rectangle", false, true}, {"triangle", true, false}, {"trapezoid", true, true}};
    for (const auto& shape : shapes) {
        // 203 cases: whole groups of eight and of sixteen and a part group.
        std::vector<ChannelState> states;
        std::vector<TrapSearch> cases;
        // 203 is 25 eights with 3 left over, or 12 sixteens with 11 left over, so both widths meet
        // an incomplete last group.
        for (int i = 0; i < 203; ++i) {
            ChannelState s;
            s.BaseWidth = shape.base ? logUniform(0.1, 400.0) : 0.0;
            s.SSL = shape.sides ? 6.0 * unit(random) : 0.0;
            // Every fifth case with sides gets two equal ones, which independent draws would
            // almost never produce.
            s.SSR = shape.sides ? (i % 5 == 0 ? s.SSL.number() : 6.0 * unit(random)) : 0.0;
            s.Mann = logUniform(0.008, 0.2);
            s.Slope = logUniform(1e-6, 0.5);
            // Every seventeenth case may draw a flow up to 1e12, to bring in depths beyond the
            // search range.
            s.Flow = logUniform(1e-4, i % 17 == 0 ? 1e12 : 1e6);
            TrapSearch c;
            ASSERT_TRUE(TrapSearchFor(s, c)) << shape.name << " " << i;
            states.push_back(s);
            cases.push_back(c);
        }
        // The whole array is searched in one call that leaves its answers in `cases`, still
        // matched to `states` by index. A false return skips the rest of the test, the other
        // shapes included.
        if (!TrapSearchDepthsIn(GetParam(), cases.data(), cases.size())) {
            GTEST_SKIP() << "no such lanes on this processor";
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Both solves start from their own copy of the unsolved state, so neither sees results
            // written by the other.
            ChannelState alone = states[i];
            ChannelState together = states[i];
            const SolveStatus a = TrapSolveDepth(alone);
            const SolveStatus t = TrapSolveDepth(together, cases[i]);
            const std::string where = std::string(shape.name) + " case " + std::to_string(i);
            ASSERT_EQ(a, t) << where;
            ExpectSameResults(alone, together, where);
            if (alone.Depth.isNumeric()) {
                const TrapChannel c{states[i].BaseWidth.number(), states[i].SSL.number(),
                                    states[i].SSR.number(), states[i].Mann.number(),
                                    states[i].Slope.number()};
                const PlainTrap plain =
                    PlainTrapSearches(c.b, c.zL, c.zR, c.n, c.S, states[i].Flow.number());
                // The grouped result has just been compared with the lone one, so checking the
                // lone depth against the plain search ties both to it.
                ASSERT_EQ(Bits(alone.Depth), std::bit_cast<std::uint64_t>(plain.depth)) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TrapSearchDepths, TrapLanes,
                         testing::Values(TrapLaneWidth::Sse2, TrapLaneWidth::Avx),
                         [](const testing::TestParamInfo<TrapLaneWidth>& info) {
                             // Names the instances by register width, so a failure report shows
                             // the width instead of an index.
                             return info.param == TrapLaneWidth::Sse2 ? "Sse2" : "Avx";
                         });

// A case searched ahead for other inputs is searched again, not taken.
TEST(TrapSearchDepths, AnAnswerForOtherInputsIsNotTaken) {
    ChannelState s = Trap({12.0, 2.0, 3.0, 0.013, 0.001});
    s.Flow = 850.0;
    TrapSearch c;
    ASSERT_TRUE(TrapSearchFor(s, c));
    TrapSearchDepths(&c, 1);
    // Copied before the flow changes, so `c` still holds the answer for 850 while both states ask
    // for 851. Taking the old answer would show up as a different depth.
    ChannelState alone = s;
    alone.Flow = 851.0;
    ChannelState ahead = alone;
    ASSERT_EQ(TrapSolveDepth(alone), SolveStatus::Ok);
    ASSERT_EQ(TrapSolveDepth(ahead, c), SolveStatus::Ok);
    ExpectSameResults(alone, ahead, "flow 851 with the search of 850");
}

TEST(CircSolveDepth, EndsOnTheSameBitsAsThePlainSearches) {
    for (const double D : {0.5, 3.0, 12.0}) {
        const double n = 0.013;
        const double S = 0.001;
        const double capacity = CircCapacity(D, S, n);
        // Growing by 5 % from a millionth of capacity gives about 284 flows per diameter, each
        // strictly below capacity.
        for (double Q = capacity * 1e-6; Q < capacity; Q *= 1.05) {
            ChannelState s;
            s.ChanType = ChannelType::Circular;
            s.Diameter = D;
            s.Mann = n;
            s.Slope = S;
            s.Flow = Q;
            ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok) << "D " << D << ", Q " << Q;
            const double rootS = std::pow(S, 0.5);
            // A round pipe carries its greatest Manning flow shortly before it is full. The search
            // therefore ends at `kCapacityRatio * D` and not at the crown, as a bisection needs a
            // flow that keeps rising with depth.
            const double y = Bisect(0.0, kCapacityRatio * D, [&](double trial) {
                const double A = CircArea(trial, D);
                return PlainManningBelow(A, CircWetPerim(trial, D), n, rootS, Q);
            });
            const double target = Q / std::pow(kGravity, 0.5);
            // This one can run to the full diameter: towards the crown the area still grows while
            // the top width shrinks to zero, so A * sqrt(A / T) keeps rising.
            const double yc = Bisect(0.0, D, [&](double trial) {
                return PlainCriticalBelow(CircArea(trial, D), CircTopWidth(trial, D), target);
            });
            ASSERT_EQ(Bits(s.Depth), std::bit_cast<std::uint64_t>(y)) << "D " << D << ", Q " << Q;
            // A critical depth that is no number would read as 0 bits, so it is left out of the
            // comparison.
            if (s.CritD.isNumeric()) {
                ASSERT_EQ(Bits(s.CritD), std::bit_cast<std::uint64_t>(yc))
                    << "D " << D << ", Q " << Q;
            }
        }
    }
}

}  // namespace
}  // namespace hydrolark
