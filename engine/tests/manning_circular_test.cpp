/*
 * Checks the Manning solvers for a circular pipe, from the geometry of the wet segment up to full
 * solutions. CircSolveFlow goes from Depth to Flow and CircSolveDepth from Flow to Depth; both
 * write their results into the ChannelState they are given, so a test sets the inputs, calls a
 * solver and reads the same object. Some tests feed the result of one solver to the other and
 * compare. An Ok status also covers a result marked Overflow, while unusable input gives another
 * status and blank results.
 */
#include "engine/manning_circular.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Depth and Flow are left to the caller, since which of them is the input depends on the solver
// about to be called.
ChannelState Pipe(double D, double n, double S) {
    ChannelState s;
    s.Diameter = D;
    s.Mann = n;
    s.Slope = S;
    return s;
}

// A, P and T are the expected area, wetted perimeter and top width at depth y in a pipe of
// diameter D.
struct GeometryCase {
    const char* name;
    double y;
    double D;
    double A;
    double P;
    double T;
};

// The expected values follow from the central angle t of the wet segment: area D*D/8 * (t - sin
// t), perimeter D*t/2. At 1.5 in a pipe of 2, t is 240 degrees, so the area is 0.5 * (4.189 +
// 0.866) = 2.527. A depth above the diameter must give the full-pipe values.
TEST(CircGeometry, MatchesTheCircularSegment) {
    const std::vector<GeometryCase> cases = {
        {"half full", 0.5, 1.0, kPi / 8.0, kPi / 2.0, 1.0},
        // The central angle is 120 degrees at a quarter of the diameter.
        {"quarter full", 0.25, 1.0, (2.0 * kPi / 3.0 - std::sqrt(3.0) / 2.0) / 8.0, kPi / 3.0,
         std::sqrt(3.0) / 2.0},
        {"three quarters full", 1.5, 2.0, 0.5 * (4.0 * kPi / 3.0 + std::sqrt(3.0) / 2.0),
         4.0 * kPi / 3.0, std::sqrt(3.0)},
        {"full", 2.0, 2.0, kPi, 2.0 * kPi, 0.0},
        {"over-full", 3.0, 2.0, kPi, 2.0 * kPi, 0.0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CircArea(c.y, c.D), c.A, 1e-8);
        EXPECT_NEAR(CircWetPerim(c.y, c.D), c.P, 1e-8);
        // The width needs no angle, only the square root of y * (D - y), so it is held to a much
        // tighter tolerance than the area and perimeter.
        EXPECT_NEAR(CircTopWidth(c.y, c.D), c.T, 1e-12);
    }
}

TEST(CircGeometry, ArcCosFollowsTheLibraryWithinThePiLiteral) {
    // The outermost values lie where the arc cosine is steepest, as in a nearly empty or nearly
    // full pipe.
    for (double x : {-0.999, -0.5, 0.0, 0.3, 0.999}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(ArcCos(x), std::acos(x), 1e-9);
    }
}

TEST(CircSolveFlow, HalfFullPipe) {
    ChannelState s = Pipe(1.0, 0.013, 0.001);
    s.Depth = 0.5;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    EXPECT_NEAR(s.Area.number(), 0.3927, 5e-5);
    EXPECT_NEAR(s.WP.number(), 1.5708, 5e-5);
    EXPECT_NEAR(s.TopW.number(), 1.0, 1e-12);
    EXPECT_NEAR(s.HRad.number(), 0.25, 1e-9);
    // About 1.4859/n * A * R^(2/3) * S^(1/2) = 114.3 * 0.3927 * 0.3969 * 0.03162 = 0.5633.
    EXPECT_NEAR(s.Flow.number(), 0.56329817, 1e-7);  // by hand from the exact segment
    EXPECT_NEAR(s.Velocity.number(), 0.56329817 / (kPi / 8.0), 1e-6);
    // The Froude number divides by the root of g * A/T; T is 1 here, so only the area stands
    // beside g.
    EXPECT_NEAR(s.Froude.number(), s.Velocity.number() / std::sqrt(32.17405 * kPi / 8.0), 1e-7);
}

TEST(CircSolveFlow, FullPipeHasNoFroudeNumberButAFlow) {
    ChannelState s = Pipe(1.0, 0.013, 0.001);
    s.Depth = 1.0;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Flow), "number");
    // Twice the half-full flow: the area doubles while the hydraulic radius stays D/4, so the
    // velocity is the same.
    EXPECT_NEAR(s.Flow.number(), 1.12659634, 1e-7);
    EXPECT_NEAR(s.Area.number(), kPi / 4.0, 1e-9);
    EXPECT_NEAR(s.WP.number(), kPi, 1e-9);
    EXPECT_EQ(s.TopW.number(), 0.0);
    // Without a free surface T is 0 and A/T has no value, so the result holds false, which still
    // reads as 0 through number().
    EXPECT_EQ(KindOf(s.Froude), "false");
    EXPECT_EQ(s.Froude.number(), 0.0);
    EXPECT_EQ(KindOf(s.CritD), "number");
}

TEST(CircSolveFlow, ADepthAboveTheCrownOverflows) {
    ChannelState s = Pipe(1.0, 0.013, 0.001);
    // Just beyond the rounding that converting units leaves.
    s.Depth = 1.0 + 1e-14;
    ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Flow), "Overflow");
    ExpectResultsBlank(s);
}

struct CrownCase {
    const char* name;
    double depth;     // feet, as the unit conversion left it
    double diameter;  // feet
    // Whether the solver must take the depth as equal to the diameter.
    bool full;
};

// A depth typed equal to the diameter is converted with the length factor,
// the diameter with the inch or millimetre one: the two land a rounding
// apart, on either side, and the pipe must still read as full.
TEST(CircSolveFlow, ADepthTypedAsTheDiameterIsAFullPipe) {
    // The last row guards against too loose a tolerance: a millionth below the crown the surface
    // is still about 0.002 ft wide, and that width must not be lost.
    const CrownCase cases[] = {
        {"0.6 m in a 600 mm pipe", 0.6 * kFeetPerMetre, 600.0 * kFeetPerMillimetre, true},
        {"0.3 m in a 300 mm pipe", 0.3 * kFeetPerMetre, 300.0 * kFeetPerMillimetre, true},
        {"1.35 m in a 1350 mm pipe", 1.35 * kFeetPerMetre, 1350.0 * kFeetPerMillimetre, true},
        {"2 ft in a 24 in pipe", 2.0, 24.0 * kFeetPerInch, true},
        {"7/12 ft in a 7 in pipe", 7.0 / 12.0, 7.0 * kFeetPerInch, true},
        {"a unit in the last place above", std::nextafter(1.0, 2.0), 1.0, true},
        {"a unit in the last place below", std::nextafter(1.0, 0.0), 1.0, true},
        {"a millionth below", 1.0 - 1e-6, 1.0, false},
    };
    for (const CrownCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Pipe(c.diameter, 0.013, 0.005);
        s.Depth = c.depth;
        ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
        ASSERT_EQ(KindOf(s.Flow), "number");
        EXPECT_EQ(KindOf(s.Froude), c.full ? "false" : "number");
        EXPECT_EQ(s.TopW.number() == 0.0, c.full) << s.TopW.number();
        if (c.full) {
            // Compared exactly, because a depth within the rounding has to give the very numbers
            // of a depth equal to the diameter.
            EXPECT_EQ(s.Area.number(), CircArea(c.diameter, c.diameter));
            EXPECT_EQ(s.WP.number(), CircWetPerim(c.diameter, c.diameter));
        }
    }
}

// Flow in a circular pipe peaks near 0.938 D and falls again towards the crown (1.2119 cfs against
// 1.1266 when full), so only depths below the peak give one answer per flow. The capacity itself
// already overflows; the next double below it must still give a depth.
TEST(CircSolveDepth, CapacityFlowOverflowsAndJustBelowItDoesNot) {
    ChannelState s = Pipe(1.0, 0.013, 0.001);
    const double capacity = CircCapacity(1.0, 0.001, 0.013);
    EXPECT_NEAR(capacity, 1.2118863, 1e-6);  // Manning's flow at 0.938 D, by hand

    s.Flow = capacity;
    ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Depth), "Overflow");
    EXPECT_EQ(s.Flow.number(), capacity);
    ExpectResultsBlank(s);

    s.Flow = std::nextafter(capacity, 0.0);
    ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
    EXPECT_NEAR(s.Depth.number(), 0.938, 1e-6);
    EXPECT_LT(s.Depth.number(), 0.938);
}

TEST(CircSolveDepth, ReturnsTheDepthTheFlowCameFrom) {
    for (double D : {0.5, 1.0, 4.0}) {
        // The ratios stay below 0.938, since a flow from a greater depth also fits a shallower one
        // and would not lead back to where it came from.
        for (double ratio : {0.02, 0.3, 0.5, 0.8, 0.93}) {
            SCOPED_TRACE("D " + std::to_string(D) + ", y/D " + std::to_string(ratio));
            ChannelState byFlow = Pipe(D, 0.013, 0.002);
            byFlow.Depth = ratio * D;
            ASSERT_EQ(CircSolveFlow(byFlow), SolveStatus::Ok);
            ChannelState s = Pipe(D, 0.013, 0.002);
            s.Flow = byFlow.Flow;
            ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
            EXPECT_NEAR(s.Depth.number(), ratio * D, 1e-6);
            // Critical depth and slope do not depend on whether depth or flow was the input, so
            // the same Flow must give them bit for bit.
            EXPECT_EQ(s.CritD.number(), byFlow.CritD.number());
            EXPECT_EQ(s.CritS.number(), byFlow.CritS.number());
        }
    }
}

TEST(CircSolveDepth, CriticalDepthHasFroudeNumberOneAndCriticalSlopeGivesIt) {
    for (double Q : {0.2, 1.0, 3.0}) {
        SCOPED_TRACE("flow " + std::to_string(Q));
        ChannelState s = Pipe(1.5, 0.013, 0.01);
        s.Flow = Q;
        ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
        const double yc = s.CritD.number();
        const double A = CircArea(yc, 1.5);
        const double T = CircTopWidth(yc, 1.5);
        // Rebuilt from the geometry at yc, because s.Froude belongs to the normal depth at slope
        // 0.01.
        EXPECT_NEAR(Q / A / std::sqrt(32.17405 * A / T), 1.0, 1e-4);

        // At the critical slope normal depth equals critical depth, so solving again with that
        // slope must land on yc.
        ChannelState atSc = Pipe(1.5, 0.013, s.CritS.number());
        atSc.Flow = Q;
        ASSERT_EQ(CircSolveDepth(atSc), SolveStatus::Ok);
        EXPECT_NEAR(atSc.Depth.number(), yc, 1e-5);
    }
}

TEST(CircSolveFlow, FroudeNumberCriticalDepthAndSlopeAgreeOnTheRegime) {
    struct Case {
        const char* name;
        double S;
        double y;
        bool supercritical;
    };
    const std::vector<Case> cases = {
        {"mild sewer, half full", 0.001, 0.6, false},
        {"steep culvert, shallow", 0.05, 0.25, true},
        {"steep culvert, nearly full", 0.05, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Pipe(1.2, 0.012, c.S);
        s.Depth = c.y;
        ASSERT_EQ(CircSolveFlow(s), SolveStatus::Ok);
        // Supercritical flow shows in three ways: Froude number above 1, critical depth above the
        // actual depth, critical slope below the bed slope. One flag drives all three, so they
        // cannot disagree unnoticed.
        EXPECT_EQ(s.Froude.number() > 1.0, c.supercritical) << s.Froude.number();
        EXPECT_EQ(s.CritD.number() > c.y, c.supercritical) << s.CritD.number();
        EXPECT_EQ(s.CritS.number() < c.S, c.supercritical) << s.CritS.number();
    }
}

TEST(CircSolveDepth, ACriticalDepthAtTheCrownIsBlankAndTheRestStands) {
    // A steep, smooth pipe carries more than the flow whose critical depth
    // reaches within 0.00001 ft of the crown (about 50 cfs in a 1 ft pipe).
    ChannelState s = Pipe(1.0, 0.013, 4.0);
    // Capacity grows with the root of the slope: 1.2119 * sqrt(4 / 0.001) is about 76.6 cfs, so 60
    // still has a normal depth.
    s.Flow = 60.0;
    ASSERT_EQ(CircSolveDepth(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.CritD), "blank");
    EXPECT_EQ(KindOf(s.CritS), "blank");
    for (const Value* v :
         {&s.Depth, &s.Area, &s.WP, &s.HRad, &s.Velocity, &s.VelHead, &s.TopW, &s.Froude}) {
        EXPECT_EQ(KindOf(*v), "number");
    }
}

TEST(CircCritSlope, IsBlankWithoutANumericCriticalDepthBelowTheCrown) {
    EXPECT_EQ(KindOf(CircCritSlope(Value(), 1.0, 0.013, 1.0)), "blank");
    EXPECT_EQ(KindOf(CircCritSlope(1.0, 1.0, 0.013, 1.0)), "blank");
    EXPECT_EQ(KindOf(CircCritSlope(0.5, 1.0, 0.013, 1.0)), "number");
}

TEST(CircSolveDepth, AnEnormousPipeStillEndsItsSearch) {
    // Near 1e10 ft the doubles are coarser than the search tolerance.
    ChannelState s = Pipe(2e10, 0.013, 0.001);
    // Nine tenths of capacity keeps clear of Overflow. Doubles near 1e10 are about 2e-6 apart, so
    // a loop waiting for a narrower bracket than that would never end.
    s.Flow = 0.9 * CircCapacity(2e10, 0.001, 0.013);
    EXPECT_EQ(CircSolveDepth(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Depth), "number");
}

TEST(CircSolvers, FaultsComeBackAsAStatusWithBlankResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The flag picks the solver: true runs CircSolveFlow, false CircSolveDepth.
    const std::vector<FaultCase> cases = {
        {"depth 0", true, [](ChannelState& s) { s.Depth = 0.0; }, SolveStatus::ZeroDepth},
        {"negative depth", true, [](ChannelState& s) { s.Depth = -0.1; }, SolveStatus::ZeroDepth},
        {"n 0, for flow", true, [](ChannelState& s) { s.Mann = 0.0; }, SolveStatus::BadRoughness},
        {"n missing, for depth", false, [](ChannelState& s) { s.Mann = Value(); },
         SolveStatus::BadRoughness},
        {"diameter 0, for depth", false, [](ChannelState& s) { s.Diameter = 0.0; },
         SolveStatus::BadDiameter},
        {"diameter missing, for flow", true, [](ChannelState& s) { s.Diameter = Value(); },
         SolveStatus::BadDiameter},
        {"negative diameter", true, [](ChannelState& s) { s.Diameter = -1.0; },
         SolveStatus::BadDiameter},
        {"slope missing", false, [](ChannelState& s) { s.Slope = Value(); }, SolveStatus::BadInput},
        {"negative slope", true, [](ChannelState& s) { s.Slope = -0.01; }, SolveStatus::BadInput},
        {"flow not a number", false, [nan](ChannelState& s) { s.Flow = nan; },
         SolveStatus::BadInput},
        {"negative flow", false, [](ChannelState& s) { s.Flow = -1.0; }, SolveStatus::BadInput},
        {"depth marked Overflow", true, [](ChannelState& s) { s.Depth = Value::Overflow(); },
         SolveStatus::BadInput},
        {"pipe too small to search, for depth", false,
         [](ChannelState& s) {
             // The flow is tiny as well, to stay under the capacity of such a pipe (around 1e-16
             // cfs); otherwise the answer would be Overflow with an Ok status.
             s.Diameter = 1e-6;
             s.Flow = 1e-20;
         },
         SolveStatus::NotFinite},
        {"pipe so large the area overflows", true,
         [](ChannelState& s) {
             // Area goes with the square of the size, and 1e300 squared is beyond the largest
             // double, about 1.8e308.
             s.Diameter = 1e300;
             s.Depth = 1e299;
         },
         SolveStatus::NotFinite},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a pipe that either solver accepts, so the one edit is what causes
        // the status.
        ChannelState s = Pipe(1.0, 0.013, 0.001);
        s.Depth = 0.5;
        s.Flow = 0.5;
        ExpectFault(c, s, CircSolveFlow, CircSolveDepth);
    }
}

}  // namespace
}  // namespace hydrolark
