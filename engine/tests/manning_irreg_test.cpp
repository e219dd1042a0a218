/*
 * Checks the Manning solvers for an irregular cross section given as station and elevation points,
 * with roughness at some of them. The solvers work on a prepared IrregSection, while the functions
 * in namespace reference walk the point table directly; the tests compare both with hand-worked
 * values and with each other. Depth in the ChannelState holds a water surface elevation here, not
 * a height above the invert. As with the pipe solvers, IrregSolveFlow and IrregSolveDepth write
 * into the state they receive, and one is used to undo the other.
 */
#include "engine/manning_irreg.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tests/irreg_plain_walk.h"
#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

struct Point {
    double station;
    double elevation;
    Value n;  // blank where the point has none
};
using Points = std::vector<Point>;

// Table rows and columns count from 1: station in column 1, elevation in 2, n in 3. There is no
// bounds check, so the list must fit the table's 101 rows.
void Fill(IrregEngTable& t, const Points& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        t[i + 1][1] = points[i].station;
        t[i + 1][2] = points[i].elevation;
        t[i + 1][3] = points[i].n;
    }
}

// Manning's n is left blank: irregular sections take it from the points.
ChannelState Section(const Points& points, double S) {
    ChannelState s;
    Fill(s.IrregTableEng, points);
    // The solvers read only this many rows, so it has to change together with the table.
    s.IrregCount = static_cast<int>(points.size());
    s.Slope = S;
    return s;
}

// Flow from the plain walk, without a solver, so that pieces of a section can be added up or
// compared.
double FlowOf(const Points& points, double z, double S) {
    IrregEngTable t{};
    Fill(t, points);
    return reference::IrregFlow(t, static_cast<int>(points.size()), z, S);
}

// Must stay above kVee and kW: they copy it while they are initialised, and globals in one source
// file are initialised from top to bottom.
const Value kNone;
// Both sides of kVee rise 1:1 from an invert at elevation 0, so at surface z its area is z*z and
// its width 2z. kW has two inverts at 0 with a hump of 8 between them, which makes two separate
// pools below 8 and one above.
const Points kVee = {{0, 10, 0.03}, {10, 0, kNone}, {20, 10, kNone}};
const Points kW = {{0, 10, 0.03}, {10, 0, kNone}, {20, 8, kNone}, {30, 0, kNone}, {40, 10, kNone}};

TEST(IrregSolveFlow, VShapedSection) {
    ChannelState s = Section(kVee, 0.001);
    s.Depth = 5.0;
    ASSERT_EQ(IrregSolveFlow(s), SolveStatus::Ok);
    EXPECT_NEAR(s.Area.number(), 25.0, 1e-12);
    EXPECT_NEAR(s.WP.number(), 14.1421, 5e-5);
    EXPECT_NEAR(s.TopW.number(), 10.0, 1e-12);
    EXPECT_NEAR(s.HRad.number(), 1.7678, 5e-5);
    // At z = 5 the area is 25, the perimeter 2 * sqrt(50) = 14.142 and the radius 1.768; the
    // velocity is then 1.4859/0.03 * 1.462 * 0.03162 = 2.29, and times 25 that is 57.25.
    EXPECT_NEAR(s.Flow.number(), 57.2485, 5e-5);
    EXPECT_NEAR(s.Velocity.number(), 2.2899, 5e-5);
    EXPECT_NEAR(s.VelHead.number(), 2.289939 * 2.289939 / 64.3481, 1e-6);
    EXPECT_NEAR(s.Froude.number(), s.Velocity.number() / std::sqrt(32.17405 * 25.0 / 10.0), 1e-9);
    EXPECT_EQ(KindOf(s.CritS), "blank");
    // Critical depth of a 1:1 V: yc = (2 Q^2 / g)^(1/5) above the invert.
    const double Q = s.Flow.number();
    // Critical flow has Q^2/g = A^3/T, and with A = y^2 and T = 2y this is y^5/2. For Q = 57.2485
    // the depth is about 2.896 ft.
    EXPECT_NEAR(s.CritD.number(), std::pow(2.0 * Q * Q / 32.17405, 0.2), 2e-6);
}

struct SubsectionCase {
    const char* name;
    Points points;
    double Q;
};

TEST(IrregFlow, RoughnessSubsectionsOfAThreePointSection) {
    // A point with its own n ends the running subsection one segment early: the segment that leads
    // to it stands alone under the previous n, and the new n starts after it. With n at points 1
    // and 3, both segments use 0.03 but have radii of their own, 12.5/7.071 = 1.768 and 25/11.180
    // = 2.236, which gives 95.58 instead of 94.93 for the joint radius 2.055. The cut between
    // subsections adds no wetted perimeter.
    const std::vector<SubsectionCase> cases = {
        {"n at point 1 only: one subsection",
         {{0, 10, 0.03}, {10, 0, kNone}, {30, 10, kNone}},
         94.9282},
        {"n at 1 and 3: two subsections of n 0.03, the last n applies to nothing",
         {{0, 10, 0.03}, {10, 0, kNone}, {30, 10, 0.05}},
         95.5825},
        {"n at 1 and 2: subsections of n 0.03 and 0.05",
         {{0, 10, 0.03}, {10, 0, 0.05}, {30, 10, kNone}},
         68.7992},
    };
    for (const SubsectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Section(c.points, 0.001);
        s.Depth = 5.0;
        ASSERT_EQ(IrregSolveFlow(s), SolveStatus::Ok);
        EXPECT_NEAR(s.Flow.number(), c.Q, 5e-5);
        // The reported radius is the whole section's, whatever the split.
        EXPECT_NEAR(s.HRad.number(), 37.5 / (std::sqrt(50.0) + std::sqrt(125.0)), 1e-12);
    }
}

TEST(IrregFlow, SixPointsWithRoughnessAtPointsOneAndFour) {
    const double z = 6.0;
    const double S = 0.002;
    const Value n1 = 0.03;
    const Value n4 = 0.05;
    const Points six = {{0, 10, n1}, {5, 4, kNone},  {12, 0, kNone},
                        {20, 2, n4}, {30, 1, kNone}, {40, 9, kNone}};
    // Each piece on its own is a single subsection.
    const double segments12 = FlowOf({{0, 10, n1}, {5, 4, kNone}, {12, 0, kNone}}, z, S);
    // The segment from point 3 to point 4 still takes n1, though point 4 has a value of its own,
    // and it is not joined to the two segments before it.
    const double segment3 = FlowOf({{12, 0, n1}, {20, 2, kNone}}, z, S);
    const double segments45 = FlowOf({{20, 2, n4}, {30, 1, kNone}, {40, 9, kNone}}, z, S);
    EXPECT_NEAR(FlowOf(six, z, S), segments12 + segment3 + segments45, 1e-9);

    // The split matters here: segments 1 to 3 as one subsection differ.
    const double segments123 =
        FlowOf({{0, 10, n1}, {5, 4, kNone}, {12, 0, kNone}, {20, 2, kNone}}, z, S);
    // Without this the sum above would also pass for a walk that merged the first three segments,
    // if the merging made no difference to these numbers.
    EXPECT_GT(std::fabs(segments123 + segments45 - FlowOf(six, z, S)), 0.1);
}

TEST(IrregFlow, AFullTableOf101PointsStaysWithinIt) {
    // On the heap, so that a read past row 101 is caught by the sanitizers.
    auto t = std::make_unique<IrregEngTable>();
    // Row 1 is (2, 10), row 51 is (102, 0) and row 101 is (202, 10): a plain V cut into 100
    // straight pieces. Points in line with their neighbours and without n must not change the
    // flow.
    for (int i = 1; i <= kMaxFilePoints; ++i) {
        (*t)[i][1] = 2.0 * i;
        (*t)[i][2] = std::fabs(i - 51.0) / 5.0;
    }
    (*t)[1][3] = 0.03;
    EXPECT_NEAR(reference::IrregFlow(*t, kMaxFilePoints, 6.0, 0.001),
                FlowOf({{2, 10, 0.03}, {102, 0, kNone}, {202, 10, kNone}}, 6.0, 0.001), 1e-9);
    // A count beyond the table (a damaged project file) stops at its last row.
    EXPECT_EQ(reference::IrregFlow(*t, 150, 6.0, 0.001),
              reference::IrregFlow(*t, kMaxFilePoints, 6.0, 0.001));
    EXPECT_EQ(reference::IrregArea(*t, 150, 6.0), reference::IrregArea(*t, kMaxFilePoints, 6.0));
    EXPECT_EQ(reference::IrregWetPerim(*t, 150, 6.0),
              reference::IrregWetPerim(*t, kMaxFilePoints, 6.0));
    EXPECT_EQ(reference::IrregTopWidth(*t, 150, 6.0),
              reference::IrregTopWidth(*t, kMaxFilePoints, 6.0));
    EXPECT_EQ(KindOf(reference::IrregCritWSE(*t, 150, 50.0)), "number");
}

struct GeometryCase {
    const char* name;
    Points points;
    double z;
    double A;
    double P;
    double T;
};

// Above the end points the water is held as if by vertical walls without friction. The V at 12 has
// its full 100 plus 20 * 2 = 140 of area, while the perimeter stays at the two sides, 2 *
// sqrt(200). A flat segment exactly at the surface has no depth, so the bench at 5 adds none of
// its 10 ft to the width or perimeter.
TEST(IrregGeometry, SumsTheWetPartsOfTheSegments) {
    const Points bench = {
        {0, 10, 0.03}, {10, 0, kNone}, {20, 5, kNone}, {30, 5, kNone}, {40, 10, kNone}};
    const std::vector<GeometryCase> cases = {
        {"V partly full", kVee, 5.0, 25.0, std::sqrt(200.0), 10.0},
        {"bench exactly at the surface adds nothing", bench, 5.0, 37.5,
         std::sqrt(50.0) + std::sqrt(125.0), 15.0},
        {"two pools apart both count", kW, 4.0, 36.0, 2.0 * (std::sqrt(32.0) + std::sqrt(41.0)),
         18.0},
        {"over the hump one pool", kW, 9.0, 181.0, 2.0 * (std::sqrt(162.0) + std::sqrt(164.0)),
         38.0},
        {"above both ends", kVee, 12.0, 140.0, 2.0 * std::sqrt(200.0), 20.0},
        {"one foot higher: width times rise more area", kVee, 13.0, 160.0, 2.0 * std::sqrt(200.0),
         20.0},
        {"dry", kVee, 0.0, 0.0, 0.0, 0.0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        IrregEngTable t{};
        Fill(t, c.points);
        const int count = static_cast<int>(c.points.size());
        EXPECT_NEAR(reference::IrregArea(t, count, c.z), c.A, 1e-9);
        EXPECT_NEAR(reference::IrregWetPerim(t, count, c.z), c.P, 1e-9);
        EXPECT_NEAR(reference::IrregTopWidth(t, count, c.z), c.T, 1e-9);
        // The prepared section the solvers use gives the same.
        const IrregSection section(t, count);
        const IrregSection::Wetted w = section.wetted(c.z, 1.0);
        EXPECT_NEAR(w.area, c.A, 1e-9);
        EXPECT_NEAR(w.perimeter, c.P, 1e-9);
        // Width comes from a call of its own, apart from the area and perimeter in Wetted, so it
        // needs its own check.
        EXPECT_NEAR(section.topWidth(c.z), c.T, 1e-9);
    }
}

// A point at exactly the surface height can be counted twice or missed when the wet parts are cut.
// Here the surface passes through (15, 5): the true width is 5 + 5 = 10, and a rise of 1e-9 adds
// only about 1e-8 of area, well inside the tolerance.
TEST(IrregGeometry, APointAtTheSurfaceIsDryYetMatchesASurfaceAHairAbove) {
    const Points notch = {{0, 10, 0.03}, {10, 0, kNone}, {15, 5, kNone}, {20, 10, kNone}};
    IrregEngTable t{};
    Fill(t, notch);
    const double hair = 5.0 + 1e-9;
    EXPECT_NEAR(reference::IrregArea(t, 4, 5.0), reference::IrregArea(t, 4, hair), 1e-7);
    EXPECT_NEAR(reference::IrregWetPerim(t, 4, 5.0), reference::IrregWetPerim(t, 4, hair), 1e-7);
    EXPECT_NEAR(reference::IrregTopWidth(t, 4, 5.0), reference::IrregTopWidth(t, 4, hair), 1e-7);
    EXPECT_NEAR(reference::IrregTopWidth(t, 4, 5.0), 10.0, 1e-12);
}

TEST(IrregSolveFlow, ReportsTheWholeSectionsAreaPerimeterAndWidth) {
    const Points points = {{0, 10, 0.03}, {5, 4, kNone},  {12, 0, 0.02}, {20, 2, kNone},
                           {30, 1, 0.05}, {40, 9, kNone}, {44, 12, 0.06}};
    // The surfaces step through the cases: one pool, two pools joined, just under the lower end,
    // above the left end only, above both ends.
    for (double z : {0.5, 3.0, 9.5, 11.0, 15.0}) {
        SCOPED_TRACE(z);
        ChannelState s = Section(points, 0.001);
        s.Depth = z;
        ASSERT_EQ(IrregSolveFlow(s), SolveStatus::Ok);
        const IrregEngTable& t = s.IrregTableEng;
        // Exact equality ties the prepared section to the plain walk: adding the same segments in
        // another order could change the last bits and fail here.
        EXPECT_EQ(s.Area.number(), reference::IrregArea(t, 7, z));
        EXPECT_EQ(s.WP.number(), reference::IrregWetPerim(t, 7, z));
        EXPECT_EQ(s.TopW.number(), reference::IrregTopWidth(t, 7, z));
        EXPECT_EQ(s.Flow.number(), reference::IrregFlow(t, 7, z, 0.001));
    }
}

TEST(IrregSolveDepth, VShapedSectionOfTheWorkedExample) {
    ChannelState s = Section(kVee, 0.001);
    s.Flow = 57.2485;
    ASSERT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
    // The tolerance is finer than the distance to 5.0, so a change in how the search settles on
    // its answer can show up here.
    EXPECT_NEAR(s.Depth.number(), 5.000002, 5e-7);
    EXPECT_EQ(s.Flow.number(), 57.2485);
    EXPECT_EQ(KindOf(s.CritS), "blank");
}

TEST(IrregSolveDepth, ReturnsTheWaterSurfaceTheFlowCameFrom) {
    struct Case {
        const char* name;
        Points points;
        double z;
    };
    // The surface on the high datum is 1505.5, only 3.5 ft above its invert at 1502, which catches
    // a search that treats the result as a depth.
    const std::vector<Case> cases = {
        {"V", kVee, 5.0},
        {"V above both ends", kVee, 14.0},
        {"two subsections", {{0, 10, 0.03}, {10, 0, 0.05}, {30, 10, kNone}}, 3.0},
        {"two pools", kW, 4.0},
        {"over the hump", kW, 9.0},
        {"section on a high datum", {{0, 1510, 0.04}, {3, 1502, 0.02}, {9, 1503, kNone}}, 1505.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState byFlow = Section(c.points, 0.003);
        byFlow.Depth = c.z;
        ASSERT_EQ(IrregSolveFlow(byFlow), SolveStatus::Ok);
        ChannelState s = Section(c.points, 0.003);
        s.Flow = byFlow.Flow;
        ASSERT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
        EXPECT_NEAR(s.Depth.number(), c.z, 1e-6);
        // Critical surface depends on the points and the flow, both identical in the two states,
        // hence no tolerance.
        EXPECT_EQ(s.CritD.number(), byFlow.CritD.number());
    }
}

TEST(IrregSolveDepth, AFlowBeyond998FeetAboveTheInvertOverflows) {
    ChannelState s = Section(kVee, 0.001);
    // At 998 ft above the invert this section, walled up at its ends, carries only about 2.5
    // million cfs, so 1e12 is far out of reach.
    s.Flow = 1e12;
    ASSERT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
    EXPECT_EQ(KindOf(s.Depth), "Overflow");
    EXPECT_EQ(s.Flow.number(), 1e12);
    ExpectResultsBlank(s);
}

TEST(IrregSolveDepth, ASectionOnAnEnormousDatumStillEndsItsSearch) {
    // Near 1e10 ft the doubles are coarser than the search tolerance.
    const double datum = 2e10;
    ChannelState s =
        Section({{0, datum + 10, 0.03}, {10, datum, kNone}, {20, datum + 10, kNone}}, 0.001);
    s.Flow = 57.2485;
    EXPECT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
    // Doubles near 2e10 are about 4e-6 apart, so this tolerance allows an error of only two steps.
    EXPECT_NEAR(s.Depth.number(), datum + 5.0, 1e-5);
}

// A critical surface out of range is blank, unlike a normal one, which is marked Overflow. The
// plain walk and the prepared section must agree on that.
TEST(IrregCritWSE, IsBlankWhenBeyond998FeetAboveTheInvert) {
    IrregEngTable t{};
    Fill(t, kVee);
    EXPECT_EQ(KindOf(reference::IrregCritWSE(t, 3, 1e12)), "blank");
    EXPECT_EQ(KindOf(reference::IrregCritWSE(t, 3, 100.0)), "number");
    const IrregSection section(t, 3);
    EXPECT_EQ(KindOf(section.criticalWSE(1e12)), "blank");
    EXPECT_EQ(KindOf(section.criticalWSE(100.0)), "number");
}

TEST(IrregSolvers, FaultsComeBackAsAStatusWithBlankResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every case edits the V of three points with its invert at 0, so a surface of 0 is dry. A
    // blank n is a fault only at the first point; further on it means the roughness carries over.
    // A zero or negative n is refused at later points too, even at the last one, where it would
    // apply to no segment.
    const std::vector<FaultCase> cases = {
        {"one point", true, [](ChannelState& s) { s.IrregCount = 1; }, SolveStatus::TooFewPoints},
        {"no points, for depth", false, [](ChannelState& s) { s.IrregCount = 0; },
         SolveStatus::TooFewPoints},
        {"more points than the table holds", false, [](ChannelState& s) { s.IrregCount = 102; },
         SolveStatus::BadPoint},
        {"a station missing", true, [](ChannelState& s) { s.IrregTableEng[2][1] = Value(); },
         SolveStatus::BadPoint},
        {"an elevation marked Overflow", false,
         [](ChannelState& s) { s.IrregTableEng[3][2] = Value::Overflow(); }, SolveStatus::BadPoint},
        {"a station not a number", true, [nan](ChannelState& s) { s.IrregTableEng[1][1] = nan; },
         SolveStatus::BadPoint},
        {"first point without n", true, [](ChannelState& s) { s.IrregTableEng[1][3] = Value(); },
         SolveStatus::NoFirstRoughness},
        {"first point with n 0, for depth", false,
         [](ChannelState& s) { s.IrregTableEng[1][3] = 0.0; }, SolveStatus::NoFirstRoughness},
        {"a later n of 0", true, [](ChannelState& s) { s.IrregTableEng[2][3] = 0.0; },
         SolveStatus::BadRoughness},
        {"a negative n at the last point", false,
         [](ChannelState& s) { s.IrregTableEng[3][3] = -0.02; }, SolveStatus::BadRoughness},
        {"surface at the lowest point", true, [](ChannelState& s) { s.Depth = 0.0; },
         SolveStatus::DryWaterSurface},
        {"surface below the lowest point", true, [](ChannelState& s) { s.Depth = -3.0; },
         SolveStatus::DryWaterSurface},
        {"slope missing", true, [](ChannelState& s) { s.Slope = Value(); }, SolveStatus::BadInput},
        {"negative slope, for depth", false, [](ChannelState& s) { s.Slope = -0.001; },
         SolveStatus::BadInput},
        {"negative flow", false, [](ChannelState& s) { s.Flow = -1.0; }, SolveStatus::BadInput},
        {"surface not a number", true, [nan](ChannelState& s) { s.Depth = nan; },
         SolveStatus::BadInput},
        // A wall with no floor holds no water: the velocity would be 0/0.
        {"vertical wall only", true,
         [](ChannelState& s) {
             // The second point moves under the first, leaving one segment straight down from (0,
             // 10) to (0, 0). Row 3 stays filled but lies beyond the count.
             s.IrregCount = 2;
             s.IrregTableEng[2][1] = 0.0;
         },
         SolveStatus::NotFinite},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = Section(kVee, 0.001);
        s.Depth = 5.0;
        s.Flow = 57.0;
        // The flag in the case chooses between the two solvers, true for IrregSolveFlow; Depth and
        // Flow are both set above so that either has its input.
        ExpectFault(c, s, IrregSolveFlow, IrregSolveDepth);
    }
}

}  // namespace
}  // namespace hydrolark
