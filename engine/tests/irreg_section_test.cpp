#include "engine/irreg_section.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/manning_irreg.h"
#include "engine/solver_support.h"
#include "engine/tests/irreg_plain_walk.h"
#include "engine/tests/solver_test_support.h"

// The prepared section against the plain walk over the points, which stays
// the reference: the same area, perimeter, width and flow at every water
// surface, and so the same solved water surfaces.
namespace hydrolark {
namespace {

struct Point {
    double station;
    Value elevation;  // blank only for a damaged table
    Value n;          // blank where the point has none
};

const Value kNone;

// A river section with a vertical wall at each end (two points on one
// station), a flat shelf on the left bank, a flat floor at the bottom, two
// pools apart, and seven roughness zones, one of them a single segment
// between two points that carry an n.
const std::vector<Point> kRiver = {
    {0, 20, 0.05},     {0, 14, kNone},  {6, 13, kNone},    {18, 13, 0.04}, {25, 11.5, kNone},
    {30, 9, 0.035},    {34, 6, kNone},  {40, 4, 0.03},     {52, 4, kNone}, {58, 7.5, 0.045},
    {61, 9, kNone},    {66, 8, 0.025},  {70, 5.25, kNone}, {78, 6, kNone}, {84, 12, 0.06},
    {90, 12.5, kNone}, {96, 16, kNone}, {96, 21, kNone},
};

// A river whose neighbouring points carry an n again and again: the first
// two points, a run of three in the channel and the last two. Each segment
// between two such points is a subsection with the n of its left point,
// which no other river here exercises.
const std::vector<Point> kZonedRiver = {
    {0, 18, 0.05},  {2, 12, 0.045}, {10, 10, kNone},  {16, 7, 0.035},
    {20, 5, 0.03},  {26, 3, 0.025}, {34, 3.5, kNone}, {40, 6, 0.04},
    {44, 9, kNone}, {50, 11, 0.06}, {55, 17, 0.07},
};

struct River {
    const char* name;
    const std::vector<Point>& points;
    double lowest;
};
const River kRivers[] = {
    {"river with walls, shelf and pools", kRiver, 4.0},
    {"river whose neighbouring points carry an n", kZonedRiver, 3.0},
};

struct Prepared {
    IrregEngTable table{};
    int count = 0;
};

Prepared Table(const std::vector<Point>& points) {
    Prepared p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        p.table[i + 1][1] = points[i].station;
        p.table[i + 1][2] = points[i].elevation;
        p.table[i + 1][3] = points[i].n;
    }
    p.count = static_cast<int>(points.size());
    return p;
}

// Every point elevation, a hair below and above it (the next doubles), a
// little below and above it, and surfaces above the whole section.
std::vector<double> Surfaces(const std::vector<Point>& points) {
    std::set<double> z;
    for (const Point& p : points) {
        const double e = p.elevation.number();
        for (double x : {e, std::nextafter(e, -HUGE_VAL), std::nextafter(e, HUGE_VAL), e - 1e-7,
                         e + 1e-7, e - 0.01, e + 0.01}) {
            z.insert(x);
        }
    }
    z.insert(25.0);
    z.insert(400.0);
    return {z.begin(), z.end()};
}

TEST(IrregSection, SameGeometryAndFlowAsThePlainWalkAtEveryBreakpoint) {
    for (const River& river : kRivers) {
        SCOPED_TRACE(river.name);
        const Prepared p = Table(river.points);
        const IrregSection section(p.table, p.count);
        ASSERT_EQ(section.status(), SolveStatus::Ok);
        EXPECT_EQ(section.lowest(), river.lowest);
        const double S = 0.0007;
        for (double z : Surfaces(river.points)) {
            SCOPED_TRACE(testing::Message() << "z = " << std::setprecision(17) << z);
            const IrregSection::Wetted w = section.wetted(z, std::pow(S, 0.5));
            const double flow = reference::IrregFlow(p.table, p.count, z, S);
            // Same to the last bit; the relative bound is what the searches need.
            EXPECT_EQ(w.area, reference::IrregArea(p.table, p.count, z));
            EXPECT_EQ(w.perimeter, reference::IrregWetPerim(p.table, p.count, z));
            EXPECT_EQ(w.flow, flow);
            EXPECT_LE(std::fabs(w.flow - flow), 1e-12 * std::fabs(flow));
            EXPECT_EQ(section.topWidth(z), reference::IrregTopWidth(p.table, p.count, z));
        }
    }
}

TEST(IrregSection, AFlatShelfAtTheSurfaceAddsNothing) {
    const Prepared p = Table(kRiver);
    const IrregSection section(p.table, p.count);
    // At 13 ft the shelf from station 6 to 18 lies exactly at the surface.
    const IrregSection::Wetted at = section.wetted(13.0, 1.0);
    const IrregSection::Wetted above = section.wetted(std::nextafter(13.0, HUGE_VAL), 1.0);
    EXPECT_LT(at.perimeter + 11.0, above.perimeter);
    EXPECT_LT(section.topWidth(13.0) + 11.0, section.topWidth(std::nextafter(13.0, HUGE_VAL)));
}

TEST(IrregSection, SameCriticalWaterSurfaceAsThePlainSearch) {
    for (const River& river : kRivers) {
        SCOPED_TRACE(river.name);
        const Prepared p = Table(river.points);
        const IrregSection section(p.table, p.count);
        for (double Q : {0.01, 1.0, 37.0, 420.0, 2500.0, 1e5, 1e12}) {
            SCOPED_TRACE(Q);
            const Value plain = reference::IrregCritWSE(p.table, p.count, Q);
            const Value prepared = section.criticalWSE(Q);
            EXPECT_EQ(KindOf(prepared), KindOf(plain));
            EXPECT_EQ(prepared, plain);
        }
    }
}

// The water-surface search of the plain walk, step by step as the solver
// takes it: the last trial of the bisection on IrregFlow.
double PlainWaterSurface(const Prepared& p, double Q, double S) {
    const double zmin = MinElevation(p.table, p.count);
    double lo = zmin;
    double hi = zmin + kSearchHeight;
    double z = lo;
    while (std::fabs(hi - lo) > 0.000001) {
        z = (lo + hi) / 2.0;
        if (reference::IrregFlow(p.table, p.count, z, S) < Q) {
            lo = z;
        } else {
            hi = z;
        }
    }
    return z;
}

TEST(IrregSection, SolvedWaterSurfacesMatchThePlainSearch) {
    for (const River& river : kRivers) {
        SCOPED_TRACE(river.name);
        const Prepared p = Table(river.points);
        const double S = 0.0007;
        for (double Q : {0.5, 3.0, 40.0, 150.0, 900.0, 2600.0, 7000.0}) {
            SCOPED_TRACE(Q);
            ChannelState s;
            s.IrregTableEng = p.table;
            s.IrregCount = p.count;
            s.Slope = S;
            s.Flow = Q;
            ASSERT_EQ(IrregSolveDepth(s), SolveStatus::Ok);
            const double plain = PlainWaterSurface(p, Q, S);
            EXPECT_NEAR(s.Depth.number(), plain, 1e-6);
            EXPECT_EQ(s.Depth.number(), plain);
            EXPECT_EQ(s.Area.number(), reference::IrregArea(p.table, p.count, plain));
            EXPECT_EQ(s.TopW.number(), reference::IrregTopWidth(p.table, p.count, plain));
            EXPECT_EQ(s.CritD, reference::IrregCritWSE(p.table, p.count, Q));
        }
    }
}

// A search trial's decision, mostly taken without the subsections' powers,
// is the plain flow's at every surface of the rivers and for targets at,
// next to and around the flow there (where the estimate cannot tell and the
// plain flow decides), on slopes from none to steep.
TEST(IrregSection, TrialDecisionsAreThePlainFlowsAtAndAroundEveryFlow) {
    for (const River& river : kRivers) {
        SCOPED_TRACE(river.name);
        const Prepared p = Table(river.points);
        const IrregSection section(p.table, p.count);
        for (const double S : {0.0, 1e-6, 0.0007, 0.3}) {
            const double rootS = std::pow(S, 0.5);
            for (const double z : Surfaces(river.points)) {
                const double flow = section.wetted(z, rootS).flow;
                std::vector<double> targets = {flow, std::nextafter(flow, HUGE_VAL),
                                               std::nextafter(flow, -HUGE_VAL), 0.0, 1e300};
                for (const double r : {1e-13, 1e-12, 1e-11, 1e-6, 0.5}) {
                    targets.push_back(flow * (1.0 + r));
                    targets.push_back(flow * (1.0 - r));
                }
                for (const double Q : targets) {
                    ASSERT_EQ(section.flowBelow(z, rootS, Q), flow < Q)
                        << "S " << S << ", z " << z << ", Q " << Q << ", flow " << flow;
                }
            }
        }
    }
}

// One memo carried from solve to solve, across flows near and far, both
// rivers (one of them prepared again, a new section with the same points)
// and several slopes, gives every solve the bits of the solve without it.
TEST(IrregSection, AMemoGivesEverySolveItsOwnBits) {
    std::vector<Prepared> tables;
    for (const River& river : kRivers) {
        tables.push_back(Table(river.points));
    }
    IrregSection::Memo memo;
    int solves = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t r = 0; r < tables.size(); ++r) {
            const IrregSection section(tables[r].table, tables[r].count);
            for (const double S : {0.0007, 0.0007, 0.002, 0.0}) {
                for (double Q = 0.5; Q < 9000.0; Q *= (round == 0 ? 1.01 : 1.7)) {
                    ChannelState s;
                    s.IrregTableEng = tables[r].table;
                    s.IrregCount = tables[r].count;
                    s.Slope = S;
                    s.Flow = Q;
                    ChannelState alone = s;
                    ASSERT_EQ(IrregSolveDepth(s, section, &memo), IrregSolveDepth(alone, section));
                    const std::string where = std::string(kRivers[r].name) + ", S " +
                                              std::to_string(S) + ", Q " + std::to_string(Q);
                    ExpectSameResults(s, alone, where);
                    ChannelState byFlow = s;
                    ChannelState byFlowAlone = s;
                    if (s.Depth.isNumeric()) {
                        ASSERT_EQ(IrregSolveFlow(byFlow, section, &memo),
                                  IrregSolveFlow(byFlowAlone, section));
                        ExpectSameResults(byFlow, byFlowAlone, where + ", by flow");
                    }
                    ++solves;
                }
            }
        }
    }
    EXPECT_GT(solves, 1000);
}

TEST(IrregSection, OneSectionServesManySolves) {
    const Prepared p = Table(kRiver);
    const IrregSection section(p.table, p.count);
    for (double z : {4.5, 9.0, 13.0, 19.0}) {
        SCOPED_TRACE(z);
        ChannelState once;
        once.IrregTableEng = p.table;
        once.IrregCount = p.count;
        once.Slope = 0.0007;
        once.Depth = z;
        ChannelState shared = once;
        ASSERT_EQ(IrregSolveFlow(once), SolveStatus::Ok);
        ASSERT_EQ(IrregSolveFlow(shared, section), SolveStatus::Ok);
        for (const auto& [a, b] : {std::pair{once.Flow, shared.Flow},
                                   {once.Area, shared.Area},
                                   {once.WP, shared.WP},
                                   {once.TopW, shared.TopW},
                                   {once.Froude, shared.Froude},
                                   {once.CritD, shared.CritD}}) {
            EXPECT_EQ(a, b);
        }
    }
}

struct RefusedCase {
    std::string name;
    std::vector<Point> points;
    SolveStatus status;
};

// GoogleTest names a failing case by this, not by its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSections : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSections, KeepTheirStatusAndSolveToBlanks) {
    const RefusedCase& c = GetParam();
    const Prepared p = Table(c.points);
    const IrregSection section(p.table, p.count);
    EXPECT_EQ(section.status(), c.status);
    ChannelState s;
    s.IrregTableEng = p.table;
    s.IrregCount = p.count;
    s.Slope = 0.001;
    s.Flow = 10.0;
    EXPECT_EQ(IrregSolveDepth(s, section), c.status);
    EXPECT_TRUE(s.Depth.isBlank());
    ExpectResultsBlank(s);
}

INSTANTIATE_TEST_SUITE_P(
    IrregSection, RefusedSections,
    testing::Values(
        RefusedCase{"OnePoint", {{0, 1, 0.03}}, SolveStatus::TooFewPoints},
        RefusedCase{"FirstPointWithoutN",
                    {{0, 1, kNone}, {5, 0, kNone}, {9, 2, kNone}},
                    SolveStatus::NoFirstRoughness},
        RefusedCase{"ZeroN", {{0, 1, 0.03}, {5, 0, 0.0}, {9, 2, kNone}}, SolveStatus::BadRoughness},
        RefusedCase{"ElevationMissing",
                    {{0, 1, 0.03}, {5, kNone, kNone}, {9, 2, kNone}},
                    SolveStatus::BadPoint}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace hydrolark
