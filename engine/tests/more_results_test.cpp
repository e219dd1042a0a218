#include "engine/more_results.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"
#include "engine/tests/irreg_plain_walk.h"
#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

constexpr double kTight = 2e-6;  // a little above the search tolerance, in feet

// A rectangle's hydraulic jump by the closed form of the momentum balance,
// y2 = y1 / 2 (sqrt(1 + 8 Fr1^2) - 1); it holds from either side of it.
double RectangleJump(double y, double froude) {
    return y / 2.0 * (std::sqrt(1.0 + 8.0 * froude * froude) - 1.0);
}

struct JumpCase {
    const char* name;
    double b;
    double n;
    double S;
    double Q;
};

TEST(SequentDepth, RectangleMatchesTheClosedForm) {
    const std::vector<JumpCase> cases = {
        {"steep: supercritical before the jump", 10.0, 0.013, 0.02, 200.0},
        {"mild: subcritical after the jump", 10.0, 0.013, 0.0005, 200.0},
        {"narrow and very steep", 2.0, 0.011, 0.08, 15.0},
        {"wide and mild", 40.0, 0.03, 0.0002, 900.0},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Trap({c.b, 0.0, 0.0, c.n, c.S});
        s.ChanType = ChannelType::Rectangular;
        s.Flow = c.Q;
        ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok);
        const MoreResults r = ComputeMoreResults(s);
        ASSERT_TRUE(r.SequentDepth.isNumeric());
        const double expected = RectangleJump(s.Depth.number(), s.Froude.number());
        EXPECT_NEAR(r.SequentDepth.number(), expected, 1e-5 * std::max(1.0, expected));
        // The other side of critical, and back again the jump is the same.
        EXPECT_EQ(r.SequentDepth.number() > s.CritD.number(), s.Depth.number() < s.CritD.number());
    }
}

// A rectangle 10 ft wide at 2 ft over a table of Froude numbers from either
// side of critical: each other-side depth is checked against the balance it
// stands for, worked here from the area alone, its error in depth being the
// residual over the slope of that balance at the answer.
TEST(OtherSideDepths, RectangleBalancesEnergyAndMomentum) {
    const double b = 10.0;
    const double y = 2.0;
    const std::vector<double> froudes = {0.1, 0.3, 0.6, 0.9, 0.99, 1.01, 1.5, 3.0, 6.0, 10.0};
    for (const double froude : froudes) {
        SCOPED_TRACE(froude);
        const double Q = froude * std::sqrt(kGravity * y) * b * y;
        const double yc = std::cbrt(Q * Q / (kGravity * b * b));
        auto energy = [&](double t) { return t + Q * Q / (b * t * b * t * kTwoG); };
        auto momentum = [&](double t) { return Q * Q / (kGravity * b * t) + b * t * t / 2.0; };
        auto froude2 = [&](double t) { return Q * Q / (kGravity * b * b * t * t * t); };
        const Value alt = TrapAlternateDepth(y, yc, Q, b, 0.0, 0.0);
        const Value seq = TrapSequentDepth(y, yc, Q, b, 0.0, 0.0);
        ASSERT_TRUE(alt.isNumeric());
        ASSERT_TRUE(seq.isNumeric());
        for (const double other : {alt.number(), seq.number()}) {
            EXPECT_EQ(other > yc, y < yc);
        }
        const double a = alt.number();
        EXPECT_LT(std::fabs(energy(a) - energy(y)), kTight * std::fabs(1.0 - froude2(a)));
        const double j = seq.number();
        EXPECT_LT(std::fabs(momentum(j) - momentum(y)),
                  kTight * b * j * std::fabs(1.0 - froude2(j)));
    }
}

// Other-side depths of the trapezoid b 5 ft, sides 2:1, Q 64.703347 cfs at
// 3 ft (the flow of n 0.025, S 0.0005), worked by hand with
// E = y + (Q/A)^2 / 64.3481, A = 5y + 2y^2, and
// M = Q^2 / (32.17405 A) + 5 y^2 / 2 + 4 y^3 / 6; each equation solved for
// the depth below yc = 1.422859 ft by repeated halving.
TEST(OtherSideDepths, TrapezoidByHand) {
    ChannelState s = Trap({5.0, 2.0, 2.0, 0.025, 0.0005});
    s.ChanType = ChannelType::Trapezoidal;
    s.Depth = 3.0;
    ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
    EXPECT_NEAR(s.CritD.number(), 1.422859, kTight);
    const MoreResults r = ComputeMoreResults(s);
    EXPECT_NEAR(r.SpecificEnergy.number(), 3.059743, kTight);
    EXPECT_NEAR(r.HydraulicDepth.number(), 33.0 / 17.0, 1e-12);
    EXPECT_NEAR(r.AlternateDepth.number(), 0.812192, kTight);
    EXPECT_NEAR(r.SequentDepth.number(), 0.496353, kTight);
    // gamma R S and gamma y S, lb/ft^2.
    EXPECT_NEAR(r.AverageShear.number(), 62.4 * s.HRad.number() * 0.0005, 1e-12);
    EXPECT_NEAR(r.MaxBedShear.number(), 62.4 * 3.0 * 0.0005, 1e-12);
    // Back from the supercritical side: the same pair.
    EXPECT_NEAR(TrapAlternateDepth(0.812192, 1.422859, s.Flow.number(), 5.0, 2.0, 2.0).number(),
                3.0, 1e-5);
    EXPECT_NEAR(TrapSequentDepth(0.496353, 1.422859, s.Flow.number(), 5.0, 2.0, 2.0).number(), 3.0,
                1e-5);
}

TEST(Moments, MatchTheirClosedForms) {
    struct Case {
        const char* name;
        double got;
        double expected;
    };
    const std::vector<Case> cases = {
        // b y^2 / 2 + (zL + zR) y^3 / 6
        {"rectangle", TrapMoment(2.0, 10.0, 0.0, 0.0), 20.0},
        {"triangle", TrapMoment(3.0, 0.0, 1.0, 2.0), 13.5},
        {"trapezoid", TrapMoment(3.0, 5.0, 2.0, 2.0), 22.5 + 18.0},
        // A half-full pipe: a half disc, centroid 4r / (3 pi) below the
        // diameter, so A z-bar = 2 r^3 / 3.
        {"half pipe", CircMoment(1.5, 3.0), 2.25},
        // Full: the area times r.
        {"full pipe", CircMoment(3.0, 3.0), kCircPi * 1.5 * 1.5 * 1.5},
        // 0.8 D of a 3 ft pipe, by numerical integration of
        // (y - h) 2 sqrt(h (D - h)) over h from 0 to y.
        {"pipe at 2.4 ft", CircMoment(2.4, 3.0), 6.607953},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.got, c.expected, 1e-6) << c.name;
    }
}

// A 36-inch concrete pipe, n 0.013, S 0.004.
ChannelState ThreeFootPipe() {
    ChannelState s;
    s.ChanType = ChannelType::Circular;
    s.Diameter = 3.0;
    s.Mann = 0.013;
    s.Slope = 0.004;
    return s;
}

// Qfull = 1.485919 / 0.013 (pi 9 / 4) (3 / 4)^(2/3) 0.004^0.5 = 42.181467 cfs,
// Vfull = Qfull / 7.068583 = 5.967457 fps; the greatest flow is 1.075706
// Qfull, at 0.93818 D.
TEST(PipeCapacity, FullFlowAndGreatestFlow) {
    const double Qfull = CircFullFlow(3.0, 0.004, 0.013).number();
    EXPECT_NEAR(Qfull, 42.181467, 1e-5);
    const double Qmax = CircCapacity(3.0, 0.004, 0.013);
    EXPECT_NEAR(Qmax / Qfull, 1.0757, 1e-4);
    // 0.938 D is the top of the flow curve: a little lower or higher carries less.
    ChannelState s = ThreeFootPipe();
    for (const double y : {0.93 * 3.0, 0.946 * 3.0}) {
        s.Depth = y;
        ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
        EXPECT_LT(s.Flow.number(), Qmax) << y;
    }
    s.Depth = 1.0;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    const MoreResults r = ComputeMoreResults(s);
    EXPECT_NEAR(r.FullFlow.number(), 42.181467, 1e-5);
    EXPECT_NEAR(r.FullVelocity.number(), 5.967457, 1e-5);
}

// Q = 1.03 Qfull = 43.446911 cfs fits at 2.548541 ft and again at 2.985184
// ft (the flow curve solved above and below 0.938 D by repeated halving).
TEST(PipeCapacity, SecondDepthAboveFullFlow) {
    ChannelState s = ThreeFootPipe();
    s.Flow = 1.03 * CircFullFlow(3.0, 0.004, 0.013).number();
    ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
    EXPECT_NEAR(s.Depth.number(), 2.548541, kTight);
    const MoreResults r = ComputeMoreResults(s);
    EXPECT_NEAR(r.SecondDepth.number(), 2.985184, kTight);
    EXPECT_NEAR(r.FlowRatio.number(), 103.0, 1e-9);
    EXPECT_NEAR(r.DepthRatio.number(), 2.548541 / 3.0 * 100.0, 1e-4);
}

// Half full: half the area at the same R = D/4, so half of Qfull; A / T =
// (pi D^2 / 8) / D. Just subcritical (yc 1.475690 ft): the alternate and
// sequent depths 1.452008 and 1.451680 ft solve E and M by repeated halving
// with A z-bar = 2/3 r^3 (1 - c^2)^1.5 - r c A, c = 1 - 2y/D.
TEST(PipeCapacity, HalfFull) {
    ChannelState s = ThreeFootPipe();
    s.Depth = 1.5;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    const MoreResults r = ComputeMoreResults(s);
    EXPECT_NEAR(r.FlowRatio.number(), 50.0, 1e-6);
    EXPECT_NEAR(r.DepthRatio.number(), 50.0, 1e-12);
    EXPECT_NEAR(r.HydraulicDepth.number(), kCircPi * 3.0 / 8.0, 1e-8);
    EXPECT_NEAR(r.AverageShear.number(), 62.4 * 0.75 * 0.004, 1e-8);
    EXPECT_NEAR(r.MaxBedShear.number(), 62.4 * 1.5 * 0.004, 1e-12);
    EXPECT_NEAR(s.CritD.number(), 1.475690, kTight);
    EXPECT_NEAR(r.AlternateDepth.number(), 1.452008, kTight);
    EXPECT_NEAR(r.SequentDepth.number(), 1.451680, kTight);
    EXPECT_TRUE(r.SecondDepth.isBlank());  // half of Qfull fits once
}

// The other normal depth of a depth given, solving for flow: the flow
// rises with depth up to 0.938 D and falls above it, so between Qfull and
// the greatest flow it runs at two depths. Each row: a pipe and a depth
// ratio; the other depth (on the other side of 0.938 D) carries the same
// flow, and a flow that fits once has none. The 24 in pipe at 1.8 ft is
// the one a user saw blank: Q / Qfull 107 %.
TEST(PipeCapacity, OtherNormalDepthCarriesTheSameFlow) {
    struct Row {
        double D;
        double n;
        double S;
        double ratio;  // y / D
        bool other;
    };
    const Row rows[] = {
        {2.0, 0.013, 0.005, 0.90, true},    {2.0, 0.013, 0.005, 0.85, true},
        {2.0, 0.013, 0.005, 0.96, true},    {2.0, 0.013, 0.005, 0.995, true},
        {2.0, 0.013, 0.005, 0.80, false},   {2.0, 0.013, 0.005, 0.50, false},
        {2.0, 0.013, 0.005, 1.00, false},   {3.0, 0.024, 0.0004, 0.93, true},
        {3.0, 0.024, 0.0004, 0.9999, true}, {0.5, 0.011, 0.08, 0.83, true},
        {0.5, 0.011, 0.08, 0.945, true},    {8.0, 0.015, 0.001, 0.97, true},
    };
    const double top = kCapacityRatio;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "D " << row.D << ", y / D " << row.ratio);
        ChannelState s = ThreeFootPipe();
        s.Diameter = row.D;
        s.Mann = row.n;
        s.Slope = row.S;
        s.Depth = row.ratio * row.D;
        ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
        const double Q = s.Flow.number();
        const MoreResults r = ComputeMoreResults(s);
        ASSERT_EQ(r.SecondDepth.isNumeric(), row.other);
        if (!row.other) {
            continue;
        }
        const double other = r.SecondDepth.number();
        if (row.ratio > top) {
            EXPECT_LT(other, top * row.D);
        } else {
            EXPECT_GT(other, top * row.D);
        }
        EXPECT_GT(r.FlowRatio.number(), 100.0);
        // Q lies among the flows within the search tolerance of that depth.
        auto flowAt = [&](double y) {
            ChannelState at = s;
            at.Depth = y;
            EXPECT_EQ(CircSolveFlow(at), SolveStatus::Ok);
            return at.Flow.number();
        };
        const double below = flowAt(other - kTight);
        const double above = flowAt(other + kTight);
        EXPECT_LE(std::min(below, above), Q);
        EXPECT_GE(std::max(below, above), Q);
        EXPECT_NEAR(flowAt(other), Q, 1e-5 * Q);
        ChannelState at = s;
        at.Depth = other;
        ASSERT_EQ(CircSolveFlow(at), SolveStatus::Ok);
        // And back: the other depth's own other depth is the one given.
        EXPECT_NEAR(ComputeMoreResults(at).SecondDepth.number(), s.Depth.number(), 1e-4 * row.D);
    }
}

// The user's pipe: 24 in at 1.8 ft shows 107 % of Qfull at 90.0 % of D,
// and the other depth that carries it, above 0.938 D.
TEST(PipeCapacity, OtherNormalDepthOfTheUsersPipe) {
    ChannelState s = ThreeFootPipe();
    s.Diameter = 2.0;
    s.Depth = 1.8;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    const MoreResults r = ComputeMoreResults(s);
    EXPECT_NEAR(r.FlowRatio.number(), 107.0, 0.5);
    EXPECT_NEAR(r.DepthRatio.number(), 90.0, 1e-9);
    ASSERT_TRUE(r.SecondDepth.isNumeric());
    EXPECT_GT(r.SecondDepth.number(), kCapacityRatio * 2.0);
    EXPECT_LT(r.SecondDepth.number(), 2.0);
}

// The trapezoid b 10 ft, sides 2:1, bottom at elevation 100, as four
// surveyed points with a rougher left bank than the rest: the roughness
// sets the depth, but at that depth the other-side depths are the
// trapezoid's.
void SetTrapezoidPoints(ChannelState& s) {
    s.ChanType = ChannelType::Irregular;
    const double points[4][3] = {{0, 110, 0.035}, {20, 100, 0.015}, {30, 100, 0}, {50, 110, 0}};
    for (int i = 0; i < 4; ++i) {
        s.IrregTableEng[i + 1][1] = points[i][0];
        s.IrregTableEng[i + 1][2] = points[i][1];
        s.IrregTableEng[i + 1][3] = points[i][2] > 0 ? Value(points[i][2]) : Value::Blank();
    }
    s.IrregCount = 4;
}

TEST(OtherSideDepths, IrregularSectionMatchesTheTrapezoidItTraces) {
    struct Case {
        const char* name;
        double S;
        double Q;
    };
    const std::vector<Case> cases = {
        {"mild: subcritical", 0.0005, 300.0},
        {"steep: supercritical", 0.03, 300.0},
        {"steep, small flow", 0.05, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s;
        SetTrapezoidPoints(s);
        s.Slope = c.S;
        s.Flow = c.Q;
        ASSERT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
        const double y = s.Depth.number() - 100.0;
        const double yc = TrapCritDepth(10.0, 2.0, 2.0, c.Q).number();
        EXPECT_NEAR(s.CritD.number() - 100.0, yc, kTight);
        const MoreResults r = ComputeMoreResults(s);
        EXPECT_NEAR(r.AlternateDepth.number() - 100.0,
                    TrapAlternateDepth(y, yc, c.Q, 10.0, 2.0, 2.0).number(), 1e-5);
        EXPECT_NEAR(r.SequentDepth.number() - 100.0,
                    TrapSequentDepth(y, yc, c.Q, 10.0, 2.0, 2.0).number(), 1e-5);
        EXPECT_NEAR(r.SpecificEnergy.number(), s.Depth.number() + s.VelHead.number(), 1e-12);
        EXPECT_NEAR(r.MaxBedShear.number(), 62.4 * y * c.S, 1e-9);
        EXPECT_NEAR(r.HydraulicDepth.number(), TrapArea(y, 10.0, 2.0, 2.0) / (10.0 + 4.0 * y),
                    1e-9);
        EXPECT_TRUE(r.FullFlow.isBlank());
    }
}

TEST(IrregSectionMoment, ExactForStraightSegments) {
    ChannelState s;
    SetTrapezoidPoints(s);
    const IrregSection section(s.IrregTableEng, s.IrregCount);
    for (const double y : {0.5, 3.0, 9.99, 12.0}) {
        const IrregSection::Moment m = section.areaMoment(100.0 + y);
        // Above the bank tops (10 ft) the points end: the section is the
        // trapezoid cut off at the outer points' stations, 50 ft wide.
        const double expectedMoment = y <= 10.0 ? TrapMoment(y, 10.0, 2.0, 2.0)
                                                : TrapMoment(10.0, 10.0, 2.0, 2.0) +
                                                      TrapArea(10.0, 10.0, 2.0, 2.0) * (y - 10.0) +
                                                      50.0 * (y - 10.0) * (y - 10.0) / 2.0;
        EXPECT_NEAR(m.moment, expectedMoment, 1e-9) << y;
        EXPECT_NEAR(m.area, reference::IrregArea(s.IrregTableEng, s.IrregCount, 100.0 + y), 1e-12)
            << y;
    }
}

// Every "blank when" of the more results.
TEST(MoreResults, BlankWhereTheyCannotBeComputed) {
    using Field = Value MoreResults::*;
    struct Case {
        const char* name;
        std::function<ChannelState()> state;
        std::vector<std::pair<const char*, Field>> blank;
        std::vector<std::pair<const char*, Field>> numbers;
    };
    const std::vector<std::pair<const char*, Field>> all = {
        {"SpecificEnergy", &MoreResults::SpecificEnergy},
        {"HydraulicDepth", &MoreResults::HydraulicDepth},
        {"AverageShear", &MoreResults::AverageShear},
        {"MaxBedShear", &MoreResults::MaxBedShear},
        {"FullFlow", &MoreResults::FullFlow},
        {"FullVelocity", &MoreResults::FullVelocity},
        {"FlowRatio", &MoreResults::FlowRatio},
        {"DepthRatio", &MoreResults::DepthRatio},
        {"SecondDepth", &MoreResults::SecondDepth},
        {"AlternateDepth", &MoreResults::AlternateDepth},
        {"SequentDepth", &MoreResults::SequentDepth},
    };
    auto only = [&](std::initializer_list<const char*> names) {
        std::vector<std::pair<const char*, Field>> out;
        for (const auto& f : all) {
            for (const char* n : names) {
                if (std::string(n) == f.first) {
                    out.push_back(f);
                }
            }
        }
        return out;
    };
    auto allBut = [&](std::initializer_list<const char*> names) {
        std::vector<std::pair<const char*, Field>> out;
        for (const auto& f : all) {
            bool listed = false;
            for (const char* n : names) {
                listed = listed || std::string(n) == f.first;
            }
            if (!listed) {
                out.push_back(f);
            }
        }
        return out;
    };
    const std::vector<Case> cases = {
        {"results blank: a trapezoid's overflow",
         [] {
             // A flow no depth below the search's top carries.
             ChannelState s = Trap({1.0, 0.0, 0.0, 0.013, 0.001});
             s.ChanType = ChannelType::Rectangular;
             s.Flow = 1e9;
             EXPECT_EQ(TrapSolveDepth(s), SolveStatus::Ok);  // "Overflow"
             return s;
         },
         all,
         {}},
        {"results blank: a pipe's overflow keeps its full flow",
         [] {
             ChannelState s = ThreeFootPipe();
             s.Flow = 500.0;
             EXPECT_EQ(CircSolveDepth(s), SolveStatus::Ok);
             return s;
         },
         allBut({"FullFlow", "FullVelocity"}), only({"FullFlow", "FullVelocity"})},
        {"pipe inputs invalid: no diameter",
         [] {
             ChannelState s = ThreeFootPipe();
             s.Depth = 1.0;
             EXPECT_EQ(CircSolveFlow(s), SolveStatus::Ok);
             s.Diameter = 0.0;
             return s;
         },
         only({"FullFlow", "FullVelocity", "FlowRatio", "DepthRatio", "SecondDepth"}),
         {}},
        {"full pipe: no top width, no regime, no other side",
         [] {
             ChannelState s = ThreeFootPipe();
             s.Depth = 3.0;
             EXPECT_EQ(CircSolveFlow(s), SolveStatus::Ok);
             return s;
         },
         only({"HydraulicDepth", "SecondDepth", "AlternateDepth", "SequentDepth"}),
         only({"SpecificEnergy", "FullFlow", "FlowRatio", "DepthRatio", "AverageShear"})},
        {"second depth: Q at most Qfull",
         [] {
             ChannelState s = ThreeFootPipe();
             s.Flow = 42.0;
             EXPECT_EQ(CircSolveDepth(s), SolveStatus::Ok);
             return s;
         },
         only({"SecondDepth"}), only({"FlowRatio", "AlternateDepth", "SequentDepth"})},
        {"no critical depth",
         [] {
             ChannelState s = Trap({5.0, 2.0, 2.0, 0.025, 0.0005});
             s.ChanType = ChannelType::Trapezoidal;
             s.Depth = 3.0;
             EXPECT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
             s.CritD = Value::Blank();
             return s;
         },
         only({"AlternateDepth", "SequentDepth"}), only({"SpecificEnergy", "HydraulicDepth"})},
        {"none within the limits: a fast shallow flow in a small pipe",
         [] {
             ChannelState s = ThreeFootPipe();
             s.Diameter = 1.0;
             s.Slope = 0.2;
             s.Depth = 0.1;
             EXPECT_EQ(CircSolveFlow(s), SolveStatus::Ok);
             return s;
         },
         only({"AlternateDepth"}), only({"SpecificEnergy", "FullFlow", "SequentDepth"})},
        {"a trapezoid has no pipe results",
         [] {
             ChannelState s = Trap({5.0, 2.0, 2.0, 0.025, 0.0005});
             s.ChanType = ChannelType::Trapezoidal;
             s.Depth = 3.0;
             EXPECT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
             return s;
         },
         only({"FullFlow", "FullVelocity", "FlowRatio", "DepthRatio", "SecondDepth"}),
         {}},
        {"a damaged irregular section",
         [] {
             ChannelState s;
             SetTrapezoidPoints(s);
             s.Slope = 0.001;
             s.Flow = 100.0;
             EXPECT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
             s.IrregTableEng[1][3] = Value::Blank();
             return s;
         },
         all,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelState s = c.state();
        const MoreResults r = ComputeMoreResults(s);
        for (const auto& [name, field] : c.blank) {
            EXPECT_EQ(KindOf(r.*field), "blank") << name;
        }
        for (const auto& [name, field] : c.numbers) {
            EXPECT_EQ(KindOf(r.*field), "number") << name;
            EXPECT_TRUE(std::isfinite((r.*field).number())) << name;
        }
    }
}

TEST(ShearFactor, MetricShearIsWorkedInMetres) {
    // 1 psf of gamma R S, R 1 ft and S 1/62.4, is 9810 (1 / 3.28084) / 62.4 Pa.
    const double pa = 1.0 / ShearFactor(kMetric);
    EXPECT_NEAR(pa, 9810.0 / kFeetPerMetre / 62.4, 1e-9);
    EXPECT_EQ(ShearFactor(kEnglish), 1.0);
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// The other side found by plain halving of E(t) - E0 or M(t) - M0 on the
// bracket either side of critical, as a check on the Newton searches.
double ByHalving(const std::function<double(double)>& f, double target, double lo, double hi,
                 bool falling) {
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        if ((f(mid) > target) == falling) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2.0;
}

struct Shape {
    const char* name;
    std::function<double(double)> area;
    std::function<double(double)> moment;
    double top;
    std::function<Value(double, double, double)> alternate;  // (y, yc, Q)
    std::function<Value(double, double, double)> sequent;
    std::function<Value(double)> critical;  // Q
};

TEST(OtherSideDepths, AgreeWithHalvingOverManyFlowsAndDepths) {
    std::vector<Shape> shapes;
    for (const TrapChannel& t : std::vector<TrapChannel>{{10.0, 0.0, 0.0, 0, 0},
                                                         {5.0, 2.0, 2.0, 0, 0},
                                                         {0.0, 1.5, 1.5, 0, 0},
                                                         {4.0, 1.0, 3.0, 0, 0},
                                                         {0.5, 0.0, 4.0, 0, 0}}) {
        shapes.push_back({"trapezoid", [t](double y) { return TrapArea(y, t.b, t.zL, t.zR); },
                          [t](double y) { return TrapMoment(y, t.b, t.zL, t.zR); }, 999.0,
                          [t](double y, double yc, double Q) {
                              return TrapAlternateDepth(y, yc, Q, t.b, t.zL, t.zR);
                          },
                          [t](double y, double yc, double Q) {
                              return TrapSequentDepth(y, yc, Q, t.b, t.zL, t.zR);
                          },
                          [t](double Q) { return TrapCritDepth(t.b, t.zL, t.zR, Q); }});
    }
    shapes.push_back(
        {"pipe", [](double y) { return CircArea(y, 3.0); },
         [](double y) { return CircMoment(y, 3.0); }, 3.0,
         [](double y, double yc, double Q) { return CircAlternateDepth(y, yc, Q, 3.0); },
         [](double y, double yc, double Q) { return CircSequentDepth(y, yc, Q, 3.0); },
         [](double Q) { return CircCritDepth(3.0, Q); }});
    int checked = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (const double Q : {0.01, 1.0, 20.0, 300.0, 5000.0}) {
            const Value critical = shape.critical(Q);
            if (!critical.isNumeric()) {
                continue;
            }
            const double yc = critical.number();
            auto E = [&](double t) {
                const double V = Q / shape.area(t);
                return t + V * V / kTwoG;
            };
            auto M = [&](double t) { return Q * Q / (kGravity * shape.area(t)) + shape.moment(t); };
            for (const double ratio :
                 {0.05, 0.3, 0.7, 0.95, 0.9999999, 1.0000001, 1.05, 1.5, 3.0}) {
                const double y = yc * ratio;
                if (!(y < shape.top)) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "Q " << Q << " y " << y << " yc " << yc);
                const bool sub = y > yc;
                const Value alt = shape.alternate(y, yc, Q);
                const Value seq = shape.sequent(y, yc, Q);
                for (const auto& [name, got, f] :
                     {std::tuple{"alternate", alt, std::function<double(double)>(E)},
                      std::tuple{"sequent", seq, std::function<double(double)>(M)}}) {
                    SCOPED_TRACE(name);
                    const double target = f(y);
                    const double lo = sub ? 0.0 : yc;
                    const double hi = sub ? yc : shape.top;
                    // Beyond the top (a pipe's crown, 998 ft): none.
                    if (!sub && f(hi) < target) {
                        EXPECT_TRUE(got.isBlank());
                        continue;
                    }
                    const double expected = ByHalving(f, target, lo, hi, sub);
                    if (expected > 998.0) {
                        EXPECT_TRUE(got.isBlank());
                        continue;
                    }
                    ASSERT_TRUE(got.isNumeric());
                    EXPECT_NEAR(got.number(), expected, 2e-6 * std::max(1.0, expected));
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace hydrolark
