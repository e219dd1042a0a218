/*
 * Checks the two solvers for trapezoidal channels, one giving flow from depth and the other depth
 * from flow, along with the critical depth they report. A test builds a ChannelState from a
 * channel, sets the known Depth or Flow, and calls a solver, which writes its results into that
 * same state and returns a status. Flow solving is held to hand calculations and closed forms;
 * several depth tests then feed its flows back in, so they lean on it being right. The last tests
 * pin the upper depth limit and the faults.
 */
#include "engine/manning_trap.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

using Channel = TrapChannel;

// Runs the flow solver at a chosen depth to get an input for a depth test. A bad status is
// recorded as a failure but does not stop the calling test.
double FlowAt(const Channel& c, double y) {
    ChannelState s = Trap(c);
    s.Depth = y;
    EXPECT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
    return s.Flow.number();
}

// The values run bottom width, left and right side slope, roughness, bed slope. With both side
// slopes 0 the walls are vertical, which is what makes the closed forms below usable.
const Channel kRectangle{10.0, 0.0, 0.0, 0.013, 0.001};

struct FlowCase {
    const char* name;
    Channel channel;
    double y;
    // Area, wetted perimeter and top width follow from the geometry. For the trapezoid at 3 ft: A
    // = 5*3 + 2*9 = 33, P = 5 + 2*3*sqrt(5) = 18.416408, T = 5 + (2 + 2)*3 = 17.
    double A;
    double P;
    double T;
    double Q;  // hand calculation, to 1e-4 cfs
};

TEST(TrapSolveFlow, MatchesHandCalculations) {
    const std::vector<FlowCase> cases = {
        {"rectangle 10 ft wide, 2 ft deep", kRectangle, 2.0, 20.0, 14.0, 10.0, 91.695865},
        {"trapezoid b 5, sides 2:1",
         {5.0, 2.0, 2.0, 0.025, 0.0005},
         3.0,
         33.0,
         18.416408,
         17.0,
         64.703347},
        {"triangle, sides 1.5:1",
         {0.0, 1.5, 1.5, 0.015, 0.002},
         2.0,
         6.0,
         7.211103,
         6.0,
         23.514541},
        {"sides 1 and 3", {4.0, 1.0, 3.0, 0.013, 0.001}, 2.0, 16.0, 13.152982, 12.0, 65.902556},
        {"sides 3 and 1 (mirror image)",
         {4.0, 3.0, 1.0, 0.013, 0.001},
         2.0,
         16.0,
         13.152982,
         12.0,
         65.902556},
        // Same area and top width as 1 and 3, a shorter wetted perimeter.
        {"sides 2 and 2", {4.0, 2.0, 2.0, 0.013, 0.001}, 2.0, 16.0, 12.944272, 12.0, 66.609065},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Trap(c.channel);
        s.Depth = c.y;
        // A bad status ends the whole test here, remaining cases included, so the results below
        // are read only after a successful solve.
        ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
        EXPECT_NEAR(s.Area.number(), c.A, 1e-6);
        EXPECT_NEAR(s.WP.number(), c.P, 1e-6);
        EXPECT_NEAR(s.HRad.number(), c.A / c.P, 1e-6);
        EXPECT_NEAR(s.TopW.number(), c.T, 1e-9);
        EXPECT_NEAR(s.Flow.number(), c.Q, 1e-4);
        EXPECT_NEAR(s.Velocity.number(), c.Q / c.A, 1e-5);
        // Velocity head is V^2 / 2g, and 64.3481 is twice the 32.17405 used for g elsewhere. For
        // the rectangle V = 91.695865 / 20 = 4.5848, giving about 0.3267 ft.
        EXPECT_NEAR(s.VelHead.number(), (c.Q / c.A) * (c.Q / c.A) / 64.3481, 1e-6);
        // Exact comparison: the solver must leave the depth it was given untouched.
        EXPECT_EQ(s.Depth.number(), c.y);
    }
}

TEST(TrapSolveFlow, RectangleCriticalDepthMatchesTheClosedForm) {
    ChannelState s = Trap(kRectangle);
    s.Depth = 2.0;
    ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
    const double q = s.Flow.number() / 10.0;  // flow per foot of width
    // In a rectangle yc = (q^2 / g)^(1/3). Here q is about 9.1696, so yc is about 1.3774 ft, below
    // the 2 ft depth.
    EXPECT_NEAR(s.CritD.number(), std::cbrt(q * q / 32.17405), 2e-6);
    // With vertical walls A / T is the depth itself, so 2.0 can stand in the Froude number, about
    // 0.57 here.
    EXPECT_NEAR(s.Froude.number(), s.Velocity.number() / std::sqrt(32.17405 * 2.0), 1e-9);
}

// Shared by the critical depth and round-trip tests, so a channel added here runs through both.
// The set covers vertical walls, a zero bottom width and unequal sides.
const std::vector<std::pair<const char*, Channel>> kChannels = {
    {"rectangle", kRectangle},
    {"trapezoid", {5.0, 2.0, 2.0, 0.025, 0.0005}},
    {"triangle", {0.0, 1.5, 1.5, 0.015, 0.002}},
    {"unequal sides", {4.0, 0.5, 3.0, 0.013, 0.001}},
};

TEST(TrapSolveFlow, CriticalDepthHasFroudeNumberOneAndCriticalSlopeGivesIt) {
    for (const auto& [name, c] : kChannels) {
        SCOPED_TRACE(name);
        ChannelState s = Trap(c);
        s.Depth = 1.5;
        ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
        const double Q = s.Flow.number();
        const double yc = s.CritD.number();
        const double A = TrapArea(yc, c.b, c.zL, c.zR);
        const double T = TrapTopWidth(yc, c.b, c.zL, c.zR);
        // The Froude number is worked from the geometry at yc; s.Froude would not do, as it
        // belongs to the 1.5 ft depth.
        EXPECT_NEAR(Q / A / std::sqrt(32.17405 * A / T), 1.0, 1e-5);

        // On the critical slope the normal depth is the critical depth.
        ChannelState atSc = Trap(c);
        atSc.Slope = s.CritS;
        atSc.Flow = Q;
        ASSERT_EQ(TrapSolveDepth(atSc), SolveStatus::Ok);
        EXPECT_NEAR(atSc.Depth.number(), yc, 1e-5);
    }
}

TEST(TrapSolveDepth, ReturnsTheDepthTheFlowCameFrom) {
    for (const auto& [name, c] : kChannels) {
        for (double y : {0.01, 2.0, 37.5}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(y) + " ft");
            ChannelState byFlow = Trap(c);
            byFlow.Depth = y;
            ASSERT_EQ(TrapSolveFlow(byFlow), SolveStatus::Ok);
            // A fresh state, so nothing already computed in byFlow can make the depth solve look
            // right.
            ChannelState s = Trap(c);
            s.Flow = byFlow.Flow;
            ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok);
            EXPECT_NEAR(s.Depth.number(), y, 1e-6);
            // The flow must come back exactly as given, not as the flow of the last trial depth.
            // Critical depth and slope follow from the flow and the channel, so they too must
            // match exactly, whichever way the state was solved.
            EXPECT_EQ(s.Flow.number(), byFlow.Flow.number());
            EXPECT_EQ(s.CritD.number(), byFlow.CritD.number());
            EXPECT_EQ(s.CritS.number(), byFlow.CritS.number());
        }
    }
}

TEST(TrapSolveDepth, RectangleOfTheWorkedExample) {
    ChannelState s = Trap(kRectangle);
    // This is 91.695865 rounded up. Near 2 ft the flow rises about 68 cfs per foot, so the
    // rounding moves the depth by only about 2e-6 ft, inside the 1e-5 allowed.
    s.Flow = 91.696;
    ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok);
    EXPECT_NEAR(s.Depth.number(), 2.0, 1e-5);
    // The results belong to the last trial depth of the search.
    EXPECT_NEAR(s.Area.number(), 10.0 * s.Depth.number(), 1e-12);
    EXPECT_NEAR(s.WP.number(), 10.0 + 2.0 * s.Depth.number(), 1e-12);
    EXPECT_EQ(s.TopW.number(), 10.0);
}

struct RegimeCase {
    const char* name;
    Channel channel;
    double y;
    bool supercritical;
};

TEST(TrapSolveFlow, FroudeNumberCriticalDepthAndSlopeAgreeOnTheRegime) {
    const std::vector<RegimeCase> cases = {
        {"mild rectangle", kRectangle, 2.0, false},
        {"steep rectangle", {10.0, 0.0, 0.0, 0.013, 0.05}, 0.5, true},
        {"steep triangle", {0.0, 1.0, 2.0, 0.012, 0.08}, 0.4, true},
        {"mild trapezoid", {5.0, 2.0, 2.0, 0.025, 0.0005}, 3.0, false},
    };
    for (const RegimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Trap(c.channel);
        s.Depth = c.y;
        ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
        // Three separate signs of the regime must agree: Froude above 1, critical depth above the
        // actual depth, critical slope below the bed slope. For the steep rectangle Froude is
        // about 3.8 and critical depth about 1.21 ft against 0.5 ft.
        EXPECT_EQ(s.Froude.number() > 1.0, c.supercritical) << s.Froude.number();
        EXPECT_EQ(s.CritD.number() > c.y, c.supercritical) << s.CritD.number();
        EXPECT_EQ(s.CritS.number() < c.channel.S, c.supercritical) << s.CritS.number();
    }
}

TEST(TrapSolveDepth, AHugeFlowOverflowsAndLeavesTheFlowAsGiven) {
    ChannelState s = Trap({5.0, 2.0, 2.0, 0.025, 0.0005});
    s.Flow = 1e9;
    // A flow too large for the search is not a fault: the status stays Ok and the Depth value
    // carries the overflow mark, so callers must look at both.
    ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Depth), "Overflow");
    EXPECT_EQ(s.Flow.number(), 1e9);
    ExpectResultsBlank(s);
}

// Every trial depth is a fraction of 999 with a power of two below, so 998
// itself is never tried; the limit is pinned from both sides instead.
TEST(TrapSolveDepth, OverflowStartsAbove998Feet) {
    struct Case {
        const char* name;
        double y;
        const char* kind;
    };
    // The 5e-6 ft offset is wider than the 1e-6 allowed on the answer below, so a depth from the
    // wrong side of the limit could not pass.
    const std::vector<Case> cases = {
        {"just below 998 ft", 998.0 - 5e-6, "number"},
        {"just above 998 ft", 998.0 + 5e-6, "Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Trap(kRectangle);
        s.Flow = FlowAt(kRectangle, c.y);
        ASSERT_EQ(TrapSolveDepth(s), SolveStatus::Ok);
        EXPECT_EQ(KindOf(s.Depth), c.kind);
        if (s.Depth.isNumeric()) {
            EXPECT_NEAR(s.Depth.number(), c.y, 1e-6);
        }
    }
}

TEST(TrapCritDepth, IsBlankAbove998Feet) {
    struct Case {
        const char* name;
        double yc;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"just below 998 ft", 998.0 - 5e-6, "number"},
        {"just above 998 ft", 998.0 + 5e-6, "blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Critical flow in a rectangle: Q = g^0.5 b yc^1.5.
        const double Q = std::sqrt(32.17405) * 10.0 * std::pow(c.yc, 1.5);
        // Past the limit this function gives a blank, unlike the depth solver's overflow mark. The
        // flow at the limit is about 1.79 million cfs.
        const Value yc = TrapCritDepth(10.0, 0.0, 0.0, Q);
        EXPECT_EQ(KindOf(yc), c.kind);
        if (yc.isNumeric()) {
            EXPECT_NEAR(yc.number(), c.yc, 2e-6);
        }
    }
}

TEST(TrapSolveFlow, ABlankCriticalDepthBlanksOnlyTheCriticalResults) {
    // Narrow, smooth and steep, so the flow at 950 ft is about 843,000 cfs and its critical depth
    // would be near 2,800 ft, far past the 998 ft limit.
    ChannelState s = Trap({1.0, 0.0, 0.0, 0.001, 0.9});
    s.Depth = 950.0;
    ASSERT_EQ(TrapSolveFlow(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.CritD), "blank");
    EXPECT_EQ(KindOf(s.CritS), "blank");
    // Froude number and top width come from the actual depth, so they survive the loss of the
    // critical depth.
    EXPECT_EQ(KindOf(s.Froude), "number");
    EXPECT_EQ(KindOf(s.TopW), "number");
}

TEST(TrapSolvers, FaultsComeBackAsAStatusWithBlankResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The flag is true for cases aimed at the flow solve and false for the depth solve. Each
    // lambda spoils the valid state built in the loop.
    const std::vector<FaultCase> cases = {
        {"no width, for flow", true, [](ChannelState& s) { s.BaseWidth = 0.0; },
         SolveStatus::NoWidth},
        // No depth carries a flow in a channel of no width, not even none.
        {"no width, for depth", false, [](ChannelState& s) { s.BaseWidth = 0.0; },
         SolveStatus::NoWidth},
        {"no width, for no flow", false,
         [](ChannelState& s) {
             // Zero bottom width is a fault only because this rectangle has no side slopes either;
             // the triangles above have zero width and solve normally.
             s.BaseWidth = 0.0;
             s.Flow = 0.0;
         },
         SolveStatus::NoWidth},
        {"depth 0", true, [](ChannelState& s) { s.Depth = 0.0; }, SolveStatus::ZeroDepth},
        {"negative depth", true, [](ChannelState& s) { s.Depth = -1.0; }, SolveStatus::ZeroDepth},
        {"n 0, for flow", true, [](ChannelState& s) { s.Mann = 0.0; }, SolveStatus::BadRoughness},
        {"n missing, for depth", false, [](ChannelState& s) { s.Mann = Value(); },
         SolveStatus::BadRoughness},
        {"negative n, for depth", false, [](ChannelState& s) { s.Mann = -0.013; },
         SolveStatus::BadRoughness},
        {"slope missing", true, [](ChannelState& s) { s.Slope = Value(); }, SolveStatus::BadInput},
        {"negative slope, for depth", false, [](ChannelState& s) { s.Slope = -0.001; },
         SolveStatus::BadInput},
        {"depth not a number", true, [nan](ChannelState& s) { s.Depth = nan; },
         SolveStatus::BadInput},
        {"infinite flow", false, [inf](ChannelState& s) { s.Flow = inf; }, SolveStatus::BadInput},
        {"negative flow", false, [](ChannelState& s) { s.Flow = -5.0; }, SolveStatus::BadInput},
        {"base width marked Overflow", false,
         [](ChannelState& s) { s.BaseWidth = Value::Overflow(); }, SolveStatus::BadInput},
        {"left side slope missing", true, [](ChannelState& s) { s.SSL = Value(); },
         SolveStatus::BadInput},
        {"negative right side slope", false, [](ChannelState& s) { s.SSR = -1.0; },
         SolveStatus::BadInput},
        {"depth so large the area overflows", true, [](ChannelState& s) { s.Depth = 1e200; },
         SolveStatus::NotFinite},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh valid channel with both depth and flow set, so the
        // lambda's change is the sole cause of the fault.
        ChannelState s = Trap(kRectangle);
        s.Depth = 2.0;
        s.Flow = 90.0;
        ExpectFault(c, s, TrapSolveFlow, TrapSolveDepth);
    }
}

}  // namespace
}  // namespace hydrolark
