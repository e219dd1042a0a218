/*
 * Runs RunSweep over small channels and checks which values of the varied input become points,
 * what the columns of a point hold, and that the channel handed in comes back unchanged. Builder
 * functions make the channel, Vary makes the run, and the Sweep helper gathers the accepted points
 * through the callback. Further tests turn points into headers and table cells and try column
 * numbers outside the row. The last test solves each value alone through Solve and compares the
 * result bit for bit with the swept rows, on one thread and on three.
 */
#include "core/sweep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"
#include "engine/manning_circular.h"
#include "engine/solve.h"

namespace hydrolark {
namespace {

// A channel with n 0.013 and slope 0.001, solving for flow, in English units.
ChannelState Channel(ChannelType type) {
    // The flag means solving for flow, which suits runs over depth, size, slope or roughness.
    // Cases that vary the flow turn it round with SolvingForDepth.
    return EnglishChannel(type, true);
}

ChannelState Rectangle(double width) {
    ChannelState s = Channel(ChannelType::Rectangular);
    s.BaseWidth = width;
    return s;
}

// One slope serves both sides, so these trapezoids are symmetric; with a width of 0 they become
// triangles.
ChannelState Trapezoid(double width, double sideSlope) {
    ChannelState s = Channel(ChannelType::Trapezoidal);
    s.BaseWidth = width;
    s.SSL = sideSlope;
    s.SSR = sideSlope;
    return s;
}

ChannelState Pipe(double diameterFt) {
    ChannelState s = Channel(ChannelType::Circular);
    s.Diameter = diameterFt;
    return s;
}

// A V-shaped section 20 ft wide and 10 ft deep whose lowest point lies at
// elevation 100, n 0.03 throughout.
ChannelState VSection() {
    ChannelState s = Channel(ChannelType::Irregular);
    SetVSection(s);
    return s;
}

// Works on the caller's own channel, not a copy, so a test can look at it afterwards. It also
// checks for each run that the returned count equals the number of callbacks.
std::vector<SweepPoint> Sweep(ChannelState& s, const RunDefinition& run, bool endSnap) {
    std::vector<SweepPoint> points;
    const int accepted = RunSweep(s, run, UsNumbers(), endSnap,
                                  [&points](const SweepPoint& p) { points.push_back(p); });
    EXPECT_EQ(accepted, static_cast<int>(points.size()));
    return points;
}

// The varied input of every accepted point, in display units.
std::vector<double> VariedValues(const std::vector<SweepPoint>& points, int varyParam) {
    std::vector<double> values;
    for (const SweepPoint& p : points) {
        values.push_back(p[VariedColumn(varyParam)].number());
    }
    return values;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only this
    // helper and the calling test goes on, so callers still have to guard their own access to the
    // last element.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "point " << i;
    }
}

struct SweepCase {
    std::string name;
    ChannelState state;
    int param;
    // The range is in the state's own units (feet, cfs), while the expected values are in display
    // units. A diameter run from 0 to 2 by 0.5 therefore expects 12, 18 and 24.
    double min, max, increment;
    std::vector<double> expected;  // the varied values accepted, display units
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class WhichPointsSolve : public testing::TestWithParam<SweepCase> {};

TEST_P(WhichPointsSolve, AcceptsExactlyTheValidSolvedValues) {
    // A copy, because gtest hands out the parameter as const and the helper needs a channel it may
    // pass on by non-const reference.
    SweepCase c = GetParam();
    RunDefinition run = Vary(c.param, c.min, c.max, c.increment);
    const std::vector<SweepPoint> points = Sweep(c.state, run, true);
    ExpectValues(VariedValues(points, c.param), c.expected);
    for (const SweepPoint& p : points) {
        // Columns 1 and 2 are flow and depth. A point is accepted only when both are numbers,
        // which is why an overflowed solution does not show up as a row.
        EXPECT_TRUE(p[1].isNumeric());
        EXPECT_TRUE(p[2].isNumeric());
    }
}

// This helper and the next take the channel by value and return it changed, so they can be wrapped
// around a builder in one expression.
ChannelState SolvingForDepth(ChannelState s, double flow) {
    s.SolveForFlow = false;
    s.Flow = flow;
    return s;
}

ChannelState WithDepth(ChannelState s, double depth) {
    s.Depth = depth;
    return s;
}

std::vector<SweepCase> SweepCases() {
    // Computed with the same diameter, slope and n as Pipe(1.0). In steps of 0.3 capacity, 0 is
    // invalid, 0.3, 0.6 and 0.9 solve, and 1.2, 1.5 and 1.8 overflow.
    const double capacity = CircCapacity(1.0, 0.001, 0.013);
    // A value is dropped on its own and the run goes on after it. Slope and n must lie above 0 and
    // at most at 1. A width of 0 is a fault for a rectangle but a valid triangle for a trapezoid
    // with side slopes. The irregular section brings its own roughness in its table, so even an n
    // of 0 or 1.5 is accepted there.
    return {
        {"RectangleDepthZeroIsDropped",
         Rectangle(10.0),
         kCodeLength,
         0.0,
         2.0,
         0.5,
         {0.5, 1.0, 1.5, 2.0}},
        {"PipeDepthAboveDiameterDroppedEqualSolved",
         Pipe(1.0),
         kCodeLength,
         0.0,
         1.5,
         0.25,
         {0.25, 0.5, 0.75, 1.0}},
        {"PipeFlowPastCapacityOverflowsAndIsDropped",
         SolvingForDepth(Pipe(1.0), 1.0),
         kCodeFlow,
         0.0,
         2.0 * capacity,
         0.3 * capacity,
         {0.3 * capacity, 0.6 * capacity, 0.9 * capacity}},
        // Diameters are shown in inches: 0 and 6 in (below the 1 ft depth)
        // are invalid, 12 in (equal to it) is valid.
        {"PipeDiameterBelowDepthDropped",
         WithDepth(Pipe(1.0), 1.0),
         kCodeDiameter,
         0.0,
         2.0,
         0.5,
         {12.0, 18.0, 24.0}},
        {"TrapezoidZeroBaseWidthIsATriangle",
         WithDepth(Trapezoid(10.0, 2.0), 1.0),
         kCodeLength2,
         0.0,
         10.0,
         5.0,
         {0.0, 5.0, 10.0}},
        {"RectangleZeroBaseWidthFaultDropsOnlyThatPoint",
         WithDepth(Rectangle(10.0), 1.0),
         kCodeLength2,
         0.0,
         10.0,
         5.0,
         {5.0, 10.0}},
        {"SlopeZeroDroppedOneValidAboveOneDropped",
         WithDepth(Rectangle(10.0), 1.0),
         kCodeSlope,
         0.0,
         1.5,
         0.5,
         {0.5, 1.0}},
        {"RoughnessZeroDroppedOneValidAboveOneDropped",
         WithDepth(Rectangle(10.0), 1.0),
         kCodeNone,
         0.0,
         1.5,
         0.5,
         {0.5, 1.0}},
        {"IrregularLowestPointDropped",
         VSection(),
         kCodeLength,
         100.0,
         110.0,
         2.5,
         {102.5, 105.0, 107.5, 110.0}},
        {"IrregularRoughnessIsNeverRuledOut",
         WithDepth(VSection(), 105.0),
         kCodeNone,
         0.0,
         1.5,
         0.5,
         {0.0, 0.5, 1.0, 1.5}},
        {"FlowZeroDropped",
         SolvingForDepth(Rectangle(10.0), 50.0),
         kCodeFlow,
         0.0,
         100.0,
         50.0,
         {50.0, 100.0}},
    };
}

INSTANTIATE_TEST_SUITE_P(Sweep, WhichPointsSolve, testing::ValuesIn(SweepCases()),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                             // gtest needs these names to be unique and made of letters, digits
                             // and underscores, so a new case must have a name without spaces.
                             return info.param.name;
                         });

struct SnapCase {
    std::string name;
    double max;
    bool endSnap;
    std::vector<double> expected;
    // ExpectValues allows 1e-9 and cannot tell 0.9999999999999999 from 1.0, so whether the snap
    // took place needs this exact check.
    bool lastExactlyMax;
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.name;
}

class EndSnap : public testing::TestWithParam<SnapCase> {};

// Repeated additions of 0.1 fall short of 1 (0.9999999999999999) and overshoot
// 0.3 (0.30000000000000004); only the table pulls the last value onto the maximum.
TEST_P(EndSnap, LastValueByRoundingAndSnap) {
    const SnapCase& c = GetParam();
    ChannelState s = Rectangle(10.0);
    // The depth starts at 0, which is invalid, so the expected lists begin at 0.1.
    RunDefinition run = Vary(kCodeLength, 0.0, c.max, 0.1);
    const std::vector<double> depths = VariedValues(Sweep(s, run, c.endSnap), kCodeLength);
    ExpectValues(depths, c.expected);
    // Needed because back() on an empty vector is undefined, and a mismatch reported by
    // ExpectValues does not end this test.
    ASSERT_FALSE(depths.empty());
    if (c.lastExactlyMax) {
        EXPECT_EQ(depths.back(), c.max);
    } else {
        EXPECT_NE(depths.back(), c.max);
    }
}

// Without the snap, a shortfall keeps its last value, since 0.9999999999999999 is not above 1,
// while an overshoot loses it, since 0.30000000000000004 is above 0.3 and the run ends at 0.2.
INSTANTIATE_TEST_SUITE_P(
    Sweep, EndSnap,
    testing::Values(SnapCase{"ShortfallSnapsToMax",
                             1.0,
                             true,
                             {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0},
                             true},
                    SnapCase{"ShortfallWithoutSnapStaysBelow",
                             1.0,
                             false,
                             {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0},
                             false},
                    SnapCase{"OvershootSnapsBack", 0.3, true, {0.1, 0.2, 0.3}, true},
                    SnapCase{"OvershootWithoutSnapLosesLastValue", 0.3, false, {0.1, 0.2}, false}),
    [](const testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST(Sweep, SnapHappensOnceSoATinyIncrementEnds) {
    ChannelState s = Rectangle(10.0);
    // Every step lands within 1E-10 of the maximum; without the once-only rule
    // the snap would hold the value there for ever.
    RunDefinition run = Vary(kCodeLength, 1.0 - 3e-11, 1.0, 2e-11);
    const std::vector<double> depths = VariedValues(Sweep(s, run, true), kCodeLength);
    // The start 1 - 3e-11 is the first point. The next value, 1 - 1e-11, is pulled to 1.0, and one
    // more step goes past the maximum, which leaves two points.
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(depths.back(), 1.0);
}

TEST(Sweep, RectangleColumnsReadFromTheSolvedState) {
    ChannelState s = Rectangle(10.0);
    // A minimum equal to the maximum gives a run of one value; the tests below use this to look at
    // a single point.
    RunDefinition run = Vary(kCodeLength, 2.0, 2.0, 1.0);
    const std::vector<SweepPoint> points = Sweep(s, run, true);
    ASSERT_EQ(points.size(), 1u);
    const SweepPoint& p = points[0];
    EXPECT_NEAR(p[1].number(), 91.6958652, 1e-6);
    EXPECT_NEAR(p[2].number(), 2.0, 1e-12);
    EXPECT_NEAR(p[3].number(), 0.001, 1e-15);
    EXPECT_NEAR(p[4].number(), 0.013, 1e-15);
    EXPECT_NEAR(p[5].number(), 10.0, 1e-12);
    // Worked by hand for 10 ft by 2 ft of water: the area is 20, the wetted perimeter 10 + 2 + 2 =
    // 14, the hydraulic radius 20 / 14, and the velocity the flow divided by the area, about 4.58.
    EXPECT_NEAR(p[6].number(), 91.6958652 / 20.0, 1e-6);
    EXPECT_NEAR(p[8].number(), 20.0, 1e-12);
    EXPECT_NEAR(p[9].number(), 14.0, 1e-12);
    EXPECT_NEAR(p[10].number(), 20.0 / 14.0, 1e-12);
    EXPECT_NEAR(p[11].number(), 10.0, 1e-12);
    // This also covers velocity head, Froude number, critical depth and critical slope, whose
    // values are not compared above.
    for (int c = 1; c <= kSweepColumns; ++c) {
        EXPECT_TRUE(p[c].isNumeric()) << "column " << c;
    }
}

TEST(Sweep, MetricColumnsAreInDisplayUnits) {
    ChannelState s = Rectangle(10.0);
    // Only the display changes: the width and the run are still in feet, and the solver's inputs
    // are those of the English test.
    s.UnitsEorM = kMetric;
    RunDefinition run = Vary(kCodeLength, 2.0, 2.0, 1.0);
    const std::vector<SweepPoint> points = Sweep(s, run, true);
    ASSERT_EQ(points.size(), 1u);
    const SweepPoint& p = points[0];
    EXPECT_NEAR(p[1].number(), 2.5965375, 1e-6);     // m^3/s
    EXPECT_NEAR(p[2].number(), 0.6095999805, 1e-9);  // m
    EXPECT_NEAR(p[3].number(), 0.001, 1e-15);        // m/m, unchanged
    EXPECT_NEAR(p[4].number(), 0.013, 1e-15);        // n, unchanged
    // The foot is converted at 0.30479999025 m, not 0.3048. At this tolerance the difference
    // shows: 10 ft must give 3.0479999025, and 3.048 would fail.
    EXPECT_NEAR(p[5].number(), 3.0479999025, 1e-9);  // base width, m
    EXPECT_NEAR(p[6].number(), 1.3974449, 1e-6);     // m/s
    EXPECT_NEAR(p[8].number(), 1.8580608719, 1e-9);  // m^2
    EXPECT_NEAR(p[9].number(), 4.2671998634, 1e-9);  // m
}

TEST(Sweep, PipeInMetricShowsDiameterInMillimetres) {
    ChannelState s = WithDepth(Pipe(1.0), 0.5);
    s.UnitsEorM = kMetric;
    // Slope is varied over a single value so that the diameter reaches its column as an untouched
    // input of the channel and not as the varied one.
    RunDefinition run = Vary(kCodeSlope, 0.001, 0.001, 0.001);
    const std::vector<SweepPoint> points = Sweep(s, run, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0][5].number(), 304.79999, 1e-4);
}

TEST(Sweep, FullPipeKeepsItsFalseFroudeNumber) {
    ChannelState s = Pipe(1.0);
    // A depth equal to the diameter fills the pipe. The water then has no free surface: the top
    // width is 0, and the Froude column holds the value False in place of a number.
    RunDefinition run = Vary(kCodeLength, 1.0, 1.0, 0.5);
    const std::vector<SweepPoint> points = Sweep(s, run, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0][12].isFalse());
    EXPECT_EQ(points[0][11].number(), 0.0);
}

struct TypedPipe {
    const char* name;
    int units;
    double depth;     // as typed, display units
    double diameter;  // as typed, inches or millimetres
};

// A depth and a diameter typed equal reach the sweep through two different
// unit factors; the row where they meet is the full pipe in either unit
// system, whether the depth rises to the diameter or the diameter comes
// down to the depth.
TEST(Sweep, RowWhereTheTypedDepthMeetsTheDiameterIsTheFullPipe) {
    const TypedPipe pipes[] = {
        {"2 ft in 24 in", kEnglish, 2.0, 24.0},
        {"0.6 m in 600 mm", kMetric, 0.6, 600.0},
        {"0.3 m in 300 mm", kMetric, 0.3, 300.0},
    };
    for (const TypedPipe& t : pipes) {
        for (const int varied : {kCodeLength, kCodeDiameter}) {
            SCOPED_TRACE(std::string(t.name) + (varied == kCodeLength ? ", depth" : ", diameter"));
            ChannelState s = Pipe(1.0);
            s.UnitsEorM = t.units;
            // Typed value times factor gives feet. 0.6 m and 600 mm go through different factors
            // and may differ in their last bits, yet the depth must not count as above the
            // diameter.
            s.Depth = t.depth * s.factor(kCodeLength);
            s.Diameter = t.diameter * s.factor(kCodeDiameter);
            const Value& end = varied == kCodeLength ? s.Depth : s.Diameter;
            // The run takes one half, three quarters and the whole of the meeting value: 1, 1.5
            // and 2 ft for the first pipe. As depths all three solve; as diameters the first two
            // lie below the depth and are dropped.
            const RunDefinition run =
                Vary(varied, end.number() / 2.0, end.number(), end.number() / 4.0);
            const std::vector<SweepPoint> points = Sweep(s, run, true);
            // Diameters below the depth are no pipe for it.
            ASSERT_EQ(points.size(), varied == kCodeLength ? 3u : 1u);
            // The last row must be treated as exactly full. A depth a hair below the diameter
            // would give a numeric Froude number and a top width above 0.
            EXPECT_TRUE(points.back()[kColFroude].isFalse());
            EXPECT_EQ(points.back()[kColTopW].number(), 0.0);
        }
    }
}

TEST(Sweep, IrregularSectionHasNoSizeNorCriticalSlope) {
    ChannelState s = VSection();
    // For a section the depth is a water surface elevation. 105 stands 5 ft above the lowest point
    // at 100, halfway up the V, where it is half of its 20 ft wide.
    RunDefinition run = Vary(kCodeLength, 105.0, 105.0, 1.0);
    const std::vector<SweepPoint> points = Sweep(s, run, true);
    ASSERT_EQ(points.size(), 1u);
    const SweepPoint& p = points[0];
    // Flow, area and width of a 10 ft wide, 5 ft deep V.
    EXPECT_NEAR(p[1].number(), 57.2485, 1e-4);
    EXPECT_NEAR(p[8].number(), 25.0, 1e-9);
    EXPECT_NEAR(p[11].number(), 10.0, 1e-9);
    // Size and critical slope are blank, not 0, so that the texts made from them can leave the
    // cell empty or show a dash.
    EXPECT_TRUE(p[5].isBlank());
    EXPECT_TRUE(p[14].isBlank());
}

// Every input and result of a channel, by name.
std::vector<std::pair<const char*, Value>> Fields(const ChannelState& s) {
    // The comparison before and after a run sees only what is listed here, so a new input or
    // result of the state has to be added for the test to guard it.
    return {{"Flow", s.Flow},         {"Depth", s.Depth},       {"Mann", s.Mann},
            {"Slope", s.Slope},       {"Diameter", s.Diameter}, {"BaseWidth", s.BaseWidth},
            {"SSR", s.SSR},           {"SSL", s.SSL},           {"Area", s.Area},
            {"Velocity", s.Velocity}, {"VelHead", s.VelHead},   {"WP", s.WP},
            {"HRad", s.HRad},         {"TopW", s.TopW},         {"Froude", s.Froude},
            {"CritD", s.CritD},       {"CritS", s.CritS}};
}

struct UntouchedCase {
    std::string name;
    ChannelState state;
    int param;
    double min, max, increment;
    int column;       // a column the run does not vary
    double expected;  // its value in every point: the channel's own
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const UntouchedCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the channel made-up results that solving it would not produce, such as an area of 1.5 for
// a trapezoid 10 ft wide and 2 ft deep. A run that wrote its own results into the channel, or
// cleared the old ones, then shows as a difference. False and Overflow check that kinds other than
// numbers survive too.
ChannelState Solved(ChannelState s) {
    s.Area = 1.5;
    s.Velocity = 2.5;
    s.Froude = Value::False();
    s.CritS = Value::Overflow();
    return s;
}

class LeavesTheChannel : public testing::TestWithParam<UntouchedCase> {};

// The window shows the channel's own results after a table or graph, so the
// run must solve on copies and hand every point the channel's other inputs.
TEST_P(LeavesTheChannel, AsItWasOnOneThreadAndOnSeveral) {
    const UntouchedCase& c = GetParam();
    const RunDefinition run = Vary(c.param, c.min, c.max, c.increment);
    // One thread and several are checked separately, since the channel must stay untouched
    // whichever way the points are solved.
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const ChannelState before = c.state;
        ChannelState s = c.state;
        SweepOptions options;
        options.threads = threads;
        std::vector<SweepPoint> points;
        RunSweep(s, run, UsNumbers(), options,
                 [&points](const SweepPoint& p, SweepRow&) { points.push_back(p); });
        // Guards against a run that drops nearly everything, for which the loop below would pass
        // without checking much.
        ASSERT_GT(points.size(), 100u);
        for (const SweepPoint& p : points) {
            // The column is one the run does not vary, so each point must still carry the
            // channel's own input, whichever thread solved it.
            ASSERT_NEAR(p[c.column].number(), c.expected, 1e-12);
        }
        const auto after = Fields(s);
        const auto expected = Fields(before);
        for (std::size_t f = 0; f < after.size(); ++f) {
            EXPECT_EQ(after[f].second, expected[f].second) << after[f].first;
        }
    }
}

// The ranges hold between 1,250 and 2,000 steps each. In the pipe case the diameters start at the
// 1 ft depth, so none is too small for it; the section case starts at its lowest point, and that
// one value is dropped.
INSTANTIATE_TEST_SUITE_P(
    Sweep, LeavesTheChannel,
    testing::Values(UntouchedCase{"TrapezoidVaryBaseWidth",
                                  Solved(WithDepth(Trapezoid(10.0, 2.0), 2.0)), kCodeLength2, 0.0,
                                  20.0, 0.01, kColDepth, 2.0},
                    UntouchedCase{"TrapezoidVaryFlow",
                                  Solved(SolvingForDepth(Trapezoid(10.0, 2.0), 50.0)), kCodeFlow,
                                  1.0, 500.0, 0.25, kColSize, 10.0},
                    UntouchedCase{"PipeVaryDiameter", Solved(WithDepth(Pipe(3.0), 1.0)),
                                  kCodeDiameter, 1.0, 6.0, 0.004, kColMann, 0.013},
                    UntouchedCase{"SectionVaryWaterSurface", Solved(WithDepth(VSection(), 105.0)),
                                  kCodeLength, 100.0, 110.0, 0.005, kColSlope, 0.001}),
    [](const testing::TestParamInfo<UntouchedCase>& info) { return info.param.name; });

struct UnusableRun {
    std::string name;
    int param;
    double min, max, increment;
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const UnusableRun& c, std::ostream* os) {
    *os << c.name;
}

class RefusesUnusableRuns : public testing::TestWithParam<UnusableRun> {};

TEST_P(RefusesUnusableRuns, WithoutPointsOrChanges) {
    const UnusableRun& c = GetParam();
    ChannelState s = WithDepth(Rectangle(10.0), 1.5);
    RunDefinition run = Vary(c.param, c.min, c.max, c.increment);
    int calls = 0;
    // A refused run is reported by a count of 0 and not by an exception. The callback must not be
    // called, and the depth must still be the one set above.
    EXPECT_EQ(RunSweep(s, run, UsNumbers(), true, [&calls](const SweepPoint&) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.Depth.number(), 1.5);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN needs a check of its own, because comparisons such as "at most 0" are false for it. The step
// limit refuses 2 / 1e-9, two thousand million steps, and also the 2e7 steps of the widest range,
// whose span overflows to infinity if it is simply subtracted. Area has no column to vary.
INSTANTIATE_TEST_SUITE_P(
    Sweep, RefusesUnusableRuns,
    testing::Values(UnusableRun{"ZeroIncrement", kCodeLength, 0.0, 2.0, 0.0},
                    UnusableRun{"NegativeIncrement", kCodeLength, 0.0, 2.0, -0.5},
                    UnusableRun{"NaNIncrement", kCodeLength, 0.0, 2.0, kNaN},
                    UnusableRun{"InfiniteMaximum", kCodeLength, 0.0, kInf, 0.5},
                    UnusableRun{"NaNMinimum", kCodeLength, kNaN, 2.0, 0.5},
                    UnusableRun{"TooManySteps", kCodeLength, 0.0, 2.0, 1e-9},
                    UnusableRun{"TooManyStepsOverTheWidestRange", kCodeLength, -1e308, 1e308,
                                1e301},
                    UnusableRun{"AreaIsNeverVaried", kCodeArea, 0.0, 2.0, 0.5}),
    [](const testing::TestParamInfo<UnusableRun>& info) { return info.param.name; });

// The span of -1e308..1e308 is beyond the doubles; its twenty steps are not.
TEST(Sweep, TheWidestRangeRunsItsSteps) {
    // The section takes its roughness from its table, so even these absurd values of n are
    // accepted and the whole range can be seen in the points.
    ChannelState s = WithDepth(VSection(), 105.0);
    const RunDefinition run = Vary(kCodeNone, -1e308, 1e308, 1e307);
    const std::vector<double> values = VariedValues(Sweep(s, run, true), kCodeNone);
    // Twenty steps make 21 values, from -1e308 through 0 at index 10 to 1e308.
    ASSERT_EQ(values.size(), 21u);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double expected = (static_cast<double>(i) - 10.0) * 1e307;
        // The tolerance is one part in 1e15 of the ends of the range, which leaves room for the
        // rounding of the repeated additions.
        EXPECT_NEAR(values[i], expected, 1e293) << "point " << i;
    }
}

TEST(Sweep, IncrementLostInRoundingEnds) {
    ChannelState s = WithDepth(Rectangle(10.0), 1.0);
    // 0.5 + 1e-17 is 0.5 again in doubles, so a loop that only waits for the value to pass the
    // maximum would not end. The snap is off, so it cannot be what ends the run.
    RunDefinition run = Vary(kCodeSlope, 0.5, 0.5, 1e-17);
    EXPECT_EQ(Sweep(s, run, false).size(), 1u);
}

TEST(Sweep, BlankRangeGivesNoPoints) {
    ChannelState s = Rectangle(10.0);
    RunDefinition run = Vary(kCodeLength, 0.0, 2.0, 0.5);
    // Vary fills in numbers, so the maximum is blanked afterwards. A run without an upper end must
    // give no points, not go on without a limit.
    run.VaryMax = Value::Blank();
    EXPECT_EQ(Sweep(s, run, true).size(), 0u);
}

struct HeaderCase {
    std::string name;
    ChannelType type;
    int units;
    HeaderStyle style;
    std::vector<QString> expected;  // columns 1..14
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class Headers : public testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, NameEachColumnWithItsUnit) {
    const HeaderCase& c = GetParam();
    ChannelState s = Channel(c.type);
    s.UnitsEorM = c.units;
    const ColumnTexts headers = SweepHeaders(s, c.style);
    for (int col = 1; col <= kSweepColumns; ++col) {
        // Columns count from 1 and the expected vector from 0, hence the shift.
        EXPECT_EQ(headers[col], c.expected[static_cast<std::size_t>(col - 1)]) << "column " << col;
    }
}

std::vector<QString> Texts(std::initializer_list<const char*> texts) {
    std::vector<QString> out;
    for (const char* t : texts) {
        out.push_back(QString::fromUtf8(t));
    }
    return out;
}

// The differences lie in few columns. The second reads Depth, or WSEL for a section; the fifth
// names base width, diameter or, for a section, "Irr.Geom." in a table and "-" in a graph; the
// last is empty for a section, which has no critical slope.
INSTANTIATE_TEST_SUITE_P(
    Sweep, Headers,
    testing::Values(
        HeaderCase{"RectangleEnglish", ChannelType::Rectangular, kEnglish, HeaderStyle::Table,
                   Texts({"Flow, cfs", "Depth, ft", "Slope, ft/ft", "n", "B.Width, ft", "Vel., fps",
                          "Vel.H., ft", "Area, sf", "WP, ft", "H.Rad., ft", "Top W., ft", "Froude#",
                          "Crit.D., ft", "Crit.S., ft/ft"})},
        HeaderCase{"PipeMetric", ChannelType::Circular, kMetric, HeaderStyle::Graph,
                   Texts({"Flow, m^3/s", "Depth, m", "Slope, m/m", "n", "Dia., mm", "Vel., m/s",
                          "Vel.H., m", "Area, m^2", "WP, m", "H.Rad., m", "Top W., m", "Froude#",
                          "Crit.D., m", "Crit.S., m/m"})},
        HeaderCase{"IrregularTable", ChannelType::Irregular, kEnglish, HeaderStyle::Table,
                   Texts({"Flow, cfs", "WSEL, ft", "Slope, ft/ft", "n", "Irr.Geom.", "Vel., fps",
                          "Vel.H., ft", "Area, sf", "WP, ft", "H.Rad., ft", "Top W., ft", "Froude#",
                          "Crit.D., ft", ""})},
        HeaderCase{
            "IrregularGraphMetric", ChannelType::Irregular, kMetric, HeaderStyle::Graph,
            Texts({"Flow, m^3/s", "WSEL, m", "Slope, m/m", "n", "-", "Vel., m/s", "Vel.H., m",
                   "Area, m^2", "WP, m", "H.Rad., m", "Top W., m", "Froude#", "Crit.D., m", ""})}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

SweepPoint SamplePoint() {
    SweepPoint p;
    const double values[] = {1234.5678, 2.5,  0.005,  0.013, 10.0,  4.58,   0.3266,
                             20.0,      14.0, 1.4286, 10.0,  0.571, 12.3456};
    // The array holds columns 1 to 13 in order, starting at index 0; column 14 is set after the
    // loop.
    for (int c = 1; c <= 13; ++c) {
        p[c] = values[c - 1];
    }
    p[14] = 0.005;
    return p;
}

TEST(TableRowTexts, SignificantDigitsAndDecimalsForDepths) {
    ChannelState s = Channel(ChannelType::Rectangular);
    s.SigDigs = 3;
    s.EngDigs = 2;
    const ColumnTexts cells = TableRowTexts(SamplePoint(), s, UsNumbers());
    // Column 13 shows which rule applies: critical depth 12.3456 becomes 12.35 with two decimals,
    // where three significant digits would give 12.3. Flow follows the significant digits, so
    // 1234.5678 becomes 1,230.
    const std::vector<QString> expected =
        Texts({"1,230", "2.50", "0.00500", "0.0130", "10.0", "4.58", "0.327", "20.0", "14.0",
               "1.43", "10.0", "0.571", "12.35", "0.00500"});
    for (int c = 1; c <= kSweepColumns; ++c) {
        EXPECT_EQ(cells[c], expected[static_cast<std::size_t>(c - 1)]) << "column " << c;
    }
}

TEST(TableRowTexts, IrregularShowsDashesAndNoCriticalSlope) {
    ChannelState s = Channel(ChannelType::Irregular);
    SweepPoint p = SamplePoint();
    p[5] = Value::Blank();
    const ColumnTexts cells = TableRowTexts(p, s, UsNumbers());
    // The point still holds 0.013 for n and 0.005 for the critical slope. The texts go by the
    // channel type and hide both, the first behind a dash and the second as an empty cell.
    EXPECT_EQ(cells[4], QStringLiteral("-"));
    EXPECT_EQ(cells[5], QStringLiteral("-"));
    EXPECT_EQ(cells[14], QString());
    EXPECT_EQ(cells[2], QStringLiteral("2.500"));
}

TEST(TableRowTexts, NonNumbersPassThrough) {
    ChannelState s = Channel(ChannelType::Circular);
    SweepPoint p = SamplePoint();
    p[12] = Value::False();
    p[13] = Value::Blank();
    p[14] = Value::Blank();
    const ColumnTexts cells = TableRowTexts(p, s, UsNumbers());
    // False is written as a zero with decimals, as the full pipe's Froude number needs, while a
    // blank stays an empty cell.
    EXPECT_EQ(cells[12], QStringLiteral("0.00"));
    EXPECT_EQ(cells[13], QString());
    EXPECT_EQ(cells[14], QString());
}

TEST(VariedColumn, OfEachVariedInput) {
    // Base width and diameter share column 5, the size of the channel. Area cannot be varied and
    // gives 0, which is no column of a row.
    const std::vector<std::pair<int, int>> cases = {
        {kCodeLength, 2},   {kCodeFlow, 1},    {kCodeSlope, 3}, {kCodeNone, 4},
        {kCodeDiameter, 5}, {kCodeLength2, 5}, {kCodeArea, 0}};
    for (const auto& [param, column] : cases) {
        EXPECT_EQ(VariedColumn(param), column) << "VaryParam " << param;
    }
}

TEST(SweepColumns, AColumnOutsideTheRowReadsEmptyAndTakesNoWrites) {
    SweepPoint p;
    p[kColFlow] = 7.0;
    // The list has both neighbours of the valid range, a negative number, and the results of
    // VariedColumn for inputs that have no column.
    for (const int column : {0, -1, kSweepColumns + 1, VariedColumn(kCodeArea), VariedColumn(99)}) {
        SCOPED_TRACE("column " + std::to_string(column));
        EXPECT_TRUE(p[column].isBlank());
        // The write has to vanish: the next read is still blank, and the checks after the loop
        // show that it did not land in a real column either.
        p[column] = 3.0;
        // The const reference selects the read-only access, which has to handle these columns as
        // well.
        const SweepPoint& constPoint = p;
        EXPECT_TRUE(constPoint[column].isBlank());
    }
    EXPECT_EQ(p[kColFlow], Value(7.0));
    for (int c = kColDepth; c <= kColCritS; ++c) {
        EXPECT_TRUE(p[c].isBlank()) << "column " << c;
    }
    ColumnTexts texts;
    EXPECT_EQ(texts[0], QString());
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// A table's rows, its cases solved several at a time, against each value
// solved alone by the channel's entry point: every column, bit for bit, for
// random channels of every type (seeded), solving for depth and for flow,
// on one thread and on three.
TEST(SweepBits, EveryRowIsTheOneCaseSolveBitForBit) {
    // A fixed seed draws the same channels on each run, so a failure can be repeated.
    std::mt19937_64 random(7031);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Spreads the draws evenly over ratios and not differences, so small values are tried as often
    // as large ones. With 0.01 to 0.08, a draw of 0.5 gives 0.01 times the square root of 8, about
    // 0.028.
    auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(random)); };
    const ChannelType types[] = {ChannelType::Rectangular, ChannelType::Trapezoidal,
                                 ChannelType::Triangular, ChannelType::Circular,
                                 ChannelType::Irregular};
    for (const ChannelType type : types) {
        for (const bool solveForFlow : {false, true}) {
            for (int channel = 0; channel < 6; ++channel) {
                ChannelState s = EnglishChannel(type, solveForFlow);
                s.Mann = logUniform(0.01, 0.08);
                s.Slope = logUniform(1e-5, 0.05);
                double top = 0.0;
                if (type == ChannelType::Circular) {
                    s.Diameter = logUniform(0.5, 12.0);
                    // Solving for flow, the depth runs up to the full pipe. Solving for depth, the
                    // flow runs to 1.2 times the capacity, so the last values overflow and must be
                    // missing from both lists.
                    top = solveForFlow ? s.Diameter.number()
                                       : CircCapacity(s.Diameter.number(), s.Slope.number(),
                                                      s.Mann.number()) *
                                             1.2;
                } else if (type == ChannelType::Irregular) {
                    SetVSection(s);
                    // Column 3 of the table is the roughness. It is drawn here because the section
                    // does not use the n set in Mann.
                    s.IrregTableEng[2][3] = logUniform(0.01, 0.08);
                    // An elevation of 120 lies above the V's top at 110, so the run also covers
                    // water higher than the banks.
                    top = solveForFlow ? 120.0 : 5000.0;
                } else {
                    // A triangle has no base width and a rectangle no side slopes; for the other
                    // types both sides are drawn separately and so differ.
                    s.BaseWidth = type == ChannelType::Triangular ? 0.0 : logUniform(0.5, 60.0);
                    const double side = type == ChannelType::Rectangular ? 0.0 : 4.0 * unit(random);
                    s.SSL = side;
                    s.SSR = type == ChannelType::Rectangular ? 0.0 : 4.0 * unit(random);
                    top = solveForFlow ? 30.0 : logUniform(10.0, 1e5);
                }
                const int param = solveForFlow ? kCodeLength : kCodeFlow;
                // The section starts at its lowest point, elevation 100, where the other runs
                // start at 0. In each case this first value holds no water or no flow and is
                // dropped.
                const double min = type == ChannelType::Irregular && solveForFlow ? 100.0 : 0.0;
                const RunDefinition run = Vary(param, min, top, (top - min) / 137.0);
                for (const int threads : {1, 3}) {
                    SweepOptions options;
                    options.threads = threads;
                    std::vector<SweepPoint> rows;
                    RunSweep(s, run, UsNumbers(), options,
                             [&](const SweepPoint& p, SweepRow&) { rows.push_back(p); });
                    // The same values, each solved alone.
                    std::vector<SweepPoint> alone;
                    // The values are added up step by step, as the sweep makes them. Computing min
                    // + i * step would round differently, and the bit comparison would fail on the
                    // inputs alone.
                    for (double x = min; x <= top; x += run.VaryIncrement.number()) {
                        // Each value starts from a fresh copy, so no result of the value before
                        // can influence it.
                        ChannelState one = s;
                        (solveForFlow ? one.Depth : one.Flow) = x;
                        // Repeats the sweep's check before solving: the first value is dropped,
                        // and so is a depth above the pipe's diameter.
                        const bool valid = x > min && !(type == ChannelType::Circular &&
                                                        solveForFlow && x > s.Diameter.number());
                        // Repeats the check after solving: a fault, or an overflow in place of a
                        // depth or flow, gives no row.
                        if (valid && Solve(one) == SolveStatus::Ok && one.Depth.isNumeric() &&
                            one.Flow.isNumeric()) {
                            alone.push_back(SweepPointOf(one));
                        }
                    }
                    const std::string where = std::string(ChannelTypeText(type)) +
                                              (solveForFlow ? ", flow" : ", depth") + ", channel " +
                                              std::to_string(channel) + ", threads " +
                                              std::to_string(threads);
                    // A differing count must end the test here, since the loop would pair the
                    // wrong rows or read past the end of the shorter list.
                    ASSERT_EQ(rows.size(), alone.size()) << where;
                    for (std::size_t i = 0; i < rows.size(); ++i) {
                        for (int c = 1; c <= kSweepColumns; ++c) {
                            const Value& a = rows[i][c];
                            const Value& b = alone[i][c];
                            // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 as
                            // equal. The kind is compared as well, so that a False or a blank
                            // cannot pass for a number.
                            ASSERT_TRUE(a.kind() == b.kind() &&
                                        std::bit_cast<std::uint64_t>(a.number()) ==
                                            std::bit_cast<std::uint64_t>(b.number()))
                                << where << ", row " << i << ", column " << c << ": " << a
                                << " against " << b;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace hydrolark
