/*
 * Checks the path from typed field texts to a laid-out cross-section drawing. DrawChannel reads
 * the texts in a given locale and yields outline, water and wet bed in the channel's own
 * coordinates; DrawSection adds titles, label and scale rule; LayOutSection fits the result into a
 * box with ticks, marker and label. The earlier tests compare against hand-worked coordinates or
 * call the section builders directly. The last one solves whole channels first, since the drawing
 * needs the depth and top width that solving provides, and then reads points back off the axes.
 */
#include "output/section_geometry.h"

#include <gtest/gtest.h>

#include "core/calculation.h"

#include <QPolygonF>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace hydrolark {
namespace {

// The two locales swap the roles of comma and point: "1,005.5" here and "1.005,5" in kGerman are
// the same number, which the river test relies on.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};
// An absolute tolerance: the hand-worked coordinates reach about 1000, where a double still
// resolves far finer steps than this.
constexpr double kTol = 1e-9;

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// to_string prints six decimals, so a mismatch smaller than that fails the comparison although
// both lists look the same in the message.
std::string Show(const std::vector<SectionLine>& lines) {
    std::string out;
    for (const SectionLine& line : lines) {
        out += "[";
        for (const SectionPoint& p : line) {
            out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        }
        out += " ]";
    }
    return out;
}

// The sizes are asserted before the points are indexed, so a short result ends the comparison
// instead of reading past its end. The assertion leaves only this helper; the calling test goes
// on. An empty `expected` demands that nothing was drawn.
void ExpectLines(const std::vector<SectionLine>& actual, const std::vector<SectionLine>& expected,
                 const char* what) {
    SCOPED_TRACE(std::string(what) + ": got " + Show(actual) + ", want " + Show(expected));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << "line " << i;
        for (std::size_t k = 0; k < expected[i].size(); ++k) {
            EXPECT_NEAR(actual[i][k].x, expected[i][k].x, kTol) << "line " << i << " point " << k;
            EXPECT_NEAR(actual[i][k].y, expected[i][k].y, kTol) << "line " << i << " point " << k;
        }
    }
}

// One row of field texts exactly as a user would type them, with the geometry they must give. The
// diameter is in inches or millimetres by `units`, while the coordinates are in feet or metres.
struct FieldCase {
    const char* name;
    ChannelType type;
    int units;
    const char* depth;
    const char* baseWidth;
    const char* ssl;
    const char* ssr;
    const char* diameter;
    std::vector<SectionLine> outline;  // empty: not compared (the pipe's wall)
    std::vector<SectionLine> water;
    // Compared only when `drawn` is true, so its value in a row that draws nothing has no effect.
    bool uniform;
    bool drawn;
};

// Hand-worked from the drawing rule: banks to H = 1.2 D, every point in its
// true coordinates (the bed and the invert at 0, the left bank's top and the
// pipe's side at station 0), so that the axes read what was given.
TEST(SectionGeometry, TrapezoidFamilyAndPipeFromTheFieldTexts) {
    using CT = ChannelType;
    // Trapezoid, worked: H = 1.2 * 2 = 2.4, so the left bank runs from (0, 2.4) to (2.4, 0), the
    // bed to 12.4 and the right bank to 14.8; water at 2 starts at 2.4 - 2 = 0.4 and ends at 12.4
    // + 2 = 14.4. A zero depth gives no H, and the banks rise to 1 instead. The triangle keeps its
    // bed point twice, so its outline has four points too. The 600 mm pipe has r = 0.3, and at
    // 0.45 its half chord is sqrt(0.09 - 0.0225) = 0.2598.
    const FieldCase cases[] = {
        {"trapezoid b 10, sides 1 and 1, depth 2",
         CT::Trapezoidal,
         kEnglish,
         "2",
         "10",
         "1",
         "1",
         "",
         {{{0, 2.4}, {2.4, 0}, {12.4, 0}, {14.8, 2.4}}},
         {{{0.4, 2}, {14.4, 2}}},
         false,
         true},
        {"rectangle has vertical walls",
         CT::Rectangular,
         kEnglish,
         "2",
         "10",
         "0",
         "0",
         "",
         {{{0, 2.4}, {0, 0}, {10, 0}, {10, 2.4}}},
         {{{0, 2}, {10, 2}}},
         false,
         true},
        {"triangle has one bottom point",
         CT::Triangular,
         kMetric,
         "1",
         "0",
         "2",
         "3",
         "",
         {{{0, 1.2}, {2.4, 0}, {2.4, 0}, {6.0, 1.2}}},
         {{{0.4, 1}, {5.4, 1}}},
         false,
         true},
        {"grouped base width is read as one number",
         CT::Rectangular,
         kEnglish,
         "1",
         "1,000",
         "0",
         "0",
         "",
         {{{0, 1.2}, {0, 0}, {1000, 0}, {1000, 1.2}}},
         {{{0, 1}, {1000, 1}}},
         false,
         true},
        {"depth shown as 0.000 draws banks and no water",
         CT::Trapezoidal,
         kEnglish,
         "0.000",
         "10",
         "1",
         "1",
         "",
         {{{0, 1}, {1, 0}, {11, 0}, {12, 1}}},
         {},
         false,
         true},
        {"a base width that is no number draws nothing",
         CT::Trapezoidal,
         kEnglish,
         "2",
         "ten",
         "1",
         "1",
         "",
         {},
         {},
         false,
         false},
        {"pipe 24 in half full",
         CT::Circular,
         kEnglish,
         "1",
         "",
         "",
         "",
         "24",
         {},
         {{{0, 1}, {2, 1}}},
         true,
         true},
        {"pipe 600 mm at 0.45 m",
         CT::Circular,
         kMetric,
         "0.45",
         "",
         "",
         "",
         "600",
         {},
         {{{0.3 - 0.2598076211353316, 0.45}, {0.3 + 0.2598076211353316, 0.45}}},
         true,
         true},
        {"full pipe puts the water at the crown",
         CT::Circular,
         kEnglish,
         "2",
         "",
         "",
         "",
         "24",
         {},
         {{{1, 2}, {1, 2}}},
         true,
         true},
        {"pipe depth of 0.000 draws no water",
         CT::Circular,
         kEnglish,
         "0.000",
         "",
         "",
         "",
         "24",
         {},
         {},
         true,
         true},
        {"a depth too large to draw draws nothing",
         CT::Trapezoidal,
         kEnglish,
         "1e308",
         "10",
         "1",
         "1",
         "",
         {},
         {},
         false,
         false},
        {"pipe without a diameter draws nothing",
         CT::Circular,
         kEnglish,
         "1",
         "",
         "",
         "",
         "",
         {},
         {},
         true,
         false},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState state;
        state.ChanType = c.type;
        state.UnitsEorM = c.units;
        FieldTexts texts;
        texts.tbDepth = Q(c.depth);
        texts.tbBaseWidth = Q(c.baseWidth);
        texts.tbSSL = Q(c.ssl);
        texts.tbSSR = Q(c.ssr);
        texts.tbDiameter = Q(c.diameter);
        const SectionGeometry g = DrawChannel(texts, state, kNumbers);
        EXPECT_EQ(!g.outline.empty(), c.drawn);
        // Pipe rows leave the outline empty because the wall has 51 points and a test of its own.
        // Rows that draw nothing are covered by the check on `drawn`.
        if (!c.outline.empty()) {
            ExpectLines(g.outline, c.outline, "outline");
        }
        // Water is compared in every row, so an empty list there means that no water line may be
        // drawn.
        ExpectLines(g.water, c.water, "water");
        if (c.drawn) {
            EXPECT_EQ(g.uniformAxes, c.uniform);
        }
    }
}

TEST(SectionGeometry, WetBedClosesTheWaterOfTrapezoidAndPipe) {
    // The arguments are base width, left side, right side and depth. The wet bed follows the
    // ground from the left end of the water to its right end: down the bank at 0.4, along the bed,
    // and up to 14.4.
    const SectionGeometry trap = TrapezoidSection(10, 1, 1, 2);
    ExpectLines(trap.wetBed, {{{0.4, 2}, {2.4, 0}, {12.4, 0}, {14.4, 2}}}, "trapezoid");

    // Diameter, depth and water width: half full, the width equals the diameter.
    const SectionGeometry pipe = PipeSection(2.0, 1.0, 2.0);
    ASSERT_EQ(pipe.wetBed.size(), 1u);
    const SectionLine& bed = pipe.wetBed[0];
    ASSERT_GE(bed.size(), 3u);
    // Exact equality is meant: bed and water line share their end points, so the two close into
    // one area without a gap.
    EXPECT_EQ(bed.front(), pipe.water[0].front());
    EXPECT_EQ(bed.back(), pipe.water[0].back());
    // Half full: the 25 wall points strictly below the centre, left to right.
    EXPECT_EQ(bed.size(), 2u + 25u);
    // The first and last points are the water's ends, at exactly 1.0, so they are left out of the
    // strict height check.
    for (std::size_t i = 1; i + 1 < bed.size(); ++i) {
        EXPECT_LT(bed[i].y, 1.0) << i;
        EXPECT_GE(bed[i].x, bed[i - 1].x) << i;
    }
    EXPECT_TRUE(PipeSection(2.0, 0.0, 0.0).wetBed.empty());
}

TEST(SectionGeometry, PipeWallIsAClosed50SidedPolygonFromTheCrownClockwise) {
    // With radius 1 and centre (1, 1), wall point k lies at x = 1 + sin(7.2k degrees) and y = 1 +
    // cos(7.2k degrees). Point 50 repeats the crown to close the polygon, which makes 51 points
    // for 50 sides.
    const SectionGeometry g = PipeSection(2.0, 1.0, 2.0);
    ASSERT_EQ(g.outline.size(), 1u);
    const SectionLine& wall = g.outline[0];
    ASSERT_EQ(wall.size(), 51u);
    EXPECT_NEAR(wall[0].x, 1, kTol);
    EXPECT_NEAR(wall[0].y, 2, kTol);
    // The tolerance is wider for a full turn: twice 3.141592654 exceeds the true angle by about
    // 8e-10, which nearly uses up kTol.
    EXPECT_NEAR(wall[50].x, 1, 1e-8);
    EXPECT_NEAR(wall[50].y, 2, 1e-8);
    // The thirteenth point, index 12, at 86.4 degrees is just short of the widest place, so it
    // shows both the step angle and the direction.
    EXPECT_NEAR(wall[13 - 1].x, 1 + std::sin(12 * 2 * 3.141592654 / 50), kTol);
    EXPECT_GT(wall[1].x, wall[0].x) << "clockwise: the crown goes right first";
    EXPECT_NEAR(wall[25].y, 0, 1e-8) << "the invert";
    EXPECT_TRUE(g.uniformAxes);
}

// A surveyed ground line with its water surface elevation `ws`. `water` and `bed` hold one line
// for each wet stretch, in the same order.
struct RiverCase {
    const char* name;
    std::vector<SectionPoint> ground;
    double ws;
    std::vector<SectionLine> water;
    std::vector<SectionLine> bed;
};

TEST(SectionGeometry, RiverWaterBreaksWhereTheGroundRisesAboveIt) {
    // First row, worked: the bank from (0, 10) to (10, 2) meets 5 at 10 * 5 / 8 = 6.25, the next
    // rise at 10 + 10 * 3 / 6 = 15, and the fall after the dry ridge at 20 + 10 * 3 / 5 = 26. A
    // point exactly at the surface, (35, 5), ends one stretch and starts another. Within a stretch
    // the surface has a point above a wet ground point when the next one is wet too, which is why
    // the vertical bank lists (0, 5) twice. Ground that is wet at the first or last station is
    // closed by a vertical side there.
    const RiverCase cases[] = {
        {"wet, dry, wet, a point at the surface, wet",
         {{0, 10}, {10, 2}, {20, 8}, {30, 3}, {35, 5}, {40, 1}, {50, 12}},
         5,
         {{{6.25, 5}, {15, 5}}, {{26, 5}, {35, 5}}, {{35, 5}, {40 + 40.0 / 11.0, 5}}},
         {{{6.25, 5}, {10, 2}, {15, 5}},
          {{26, 5}, {30, 3}, {35, 5}},
          {{35, 5}, {40, 1}, {40 + 40.0 / 11.0, 5}}}},
        {"wholly under water",
         {{0, 1}, {10, 0}, {20, 1}},
         5,
         {{{0, 5}, {10, 5}, {20, 5}}},
         {{{0, 5}, {0, 1}, {10, 0}, {20, 1}, {20, 5}}}},
        {"all at or above the surface", {{0, 3}, {10, 0}, {20, 3}}, 0, {}, {}},
        {"several wet points in one stretch",
         {{0, 9}, {10, 4}, {20, 1}, {30, 4}, {40, 9}},
         6,
         {{{6, 6}, {10, 6}, {20, 6}, {34, 6}}},
         {{{6, 6}, {10, 4}, {20, 1}, {30, 4}, {34, 6}}}},
        {"starts under water: the surface begins at the first station",
         {{0, 2}, {10, 8}, {20, 1}, {30, 9}},
         5,
         {{{0, 5}, {5, 5}}, {{10 + 30.0 / 7.0, 5}, {25, 5}}},
         {{{0, 5}, {0, 2}, {5, 5}}, {{10 + 30.0 / 7.0, 5}, {20, 1}, {25, 5}}}},
        {"ends under water: the surface reaches the last station",
         {{0, 9}, {10, 1}, {20, 2}},
         5,
         {{{5, 5}, {10, 5}, {20, 5}}},
         {{{5, 5}, {10, 1}, {20, 2}, {20, 5}}}},
        {"vertical bank",
         {{0, 9}, {0, 1}, {10, 1}, {10, 9}},
         5,
         {{{0, 5}, {0, 5}, {10, 5}}},
         {{{0, 5}, {0, 1}, {10, 1}, {10, 5}}}},
    };
    for (const RiverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionGeometry g = RiverSection(c.ground, c.ws);
        // The outline is the ground itself as a single line; the breaks at dry ground affect water
        // and bed only.
        ExpectLines(g.outline, {c.ground}, "outline");
        ExpectLines(g.water, c.water, "water");
        ExpectLines(g.wetBed, c.bed, "wet bed");
        EXPECT_FALSE(g.uniformAxes);
    }
}

// A saw-tooth river: stations 0, 10, 20 and so on, odd rows at 1010 and even rows at 1000. Rows
// count from 1, with the station in column 1 and the elevation in column 2. A level between the
// two leaves each low point in a stretch of its own.
FieldTexts RiverTexts(int count) {
    FieldTexts texts;
    for (int k = 1; k <= count; ++k) {
        texts.IrregTable[k][1] = QString::number(10 * (k - 1));
        texts.IrregTable[k][2] = QString::number(k % 2 == 0 ? 1000 : 1010);
    }
    texts.IrregCount = count;
    return texts;
}

TEST(SectionGeometry, RiverFromTheFieldsReadsTheRegionalNumbersAndDrawsEveryPoint) {
    ChannelState state;
    state.ChanType = ChannelType::Irregular;
    // 101 rows fill the table to its last row and hold 50 even ones, hence the 50 wet stretches
    // expected below.
    FieldTexts texts = RiverTexts(101);
    // Grouping commas and a decimal in both a station and the depth: reading that stopped at the
    // comma would put the station at -1 and the water at 1.
    texts.IrregTable[1][1] = Q("-1,000.5");
    texts.tbDepth = Q("1,005.5");
    const SectionGeometry g = DrawChannel(texts, state, kNumbers);
    ASSERT_EQ(g.outline.size(), 1u);
    ASSERT_EQ(g.outline[0].size(), 101u);
    EXPECT_EQ(g.outline[0][0], (SectionPoint{-1000.5, 1010}));
    EXPECT_EQ(g.outline[0][100], (SectionPoint{1000, 1010}));
    // Every low point is its own wet stretch at 1005.5, never at 1.
    ASSERT_EQ(g.water.size(), 50u);
    // Both neighbours of a low point are dry, so a stretch consists of just its two crossings with
    // the banks.
    for (const SectionLine& line : g.water) {
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0].y, 1005.5);
    }

    // The same two numbers in German notation. The remaining rows hold plain digits, which read
    // alike in both locales, so the picture must not change.
    texts.tbDepth = Q("1.005,5");
    texts.IrregTable[1][1] = Q("-1.000,5");
    const SectionGeometry german = DrawChannel(texts, state, kGerman);
    ASSERT_EQ(german.water.size(), 50u);
    EXPECT_EQ(german.water[0][0].y, 1005.5);
    EXPECT_EQ(german.outline[0][0].x, -1000.5);
}

TEST(SectionGeometry, RiverWithoutNumbersDrawsNoWaterOrNothing) {
    ChannelState state;
    state.ChanType = ChannelType::Irregular;
    FieldTexts texts = RiverTexts(5);
    // Without a depth the ground can still be drawn, so only the water is left out.
    texts.tbDepth = QString();
    const SectionGeometry dry = DrawChannel(texts, state, kNumbers);
    ASSERT_EQ(dry.outline.size(), 1u);
    EXPECT_EQ(dry.outline[0].size(), 5u);
    EXPECT_TRUE(dry.water.empty());

    texts.tbDepth = Q("1005");
    // One unreadable elevation drops the whole ground line; the point is not skipped, as that
    // would join its neighbours by a bank nobody surveyed.
    texts.IrregTable[3][2] = Q("high");
    EXPECT_TRUE(DrawChannel(texts, state, kNumbers).outline.empty());

    texts.IrregCount = 400;  // a damaged count never reads past the table
    // Row 3 is readable again, so the empty outline below can only come from the blank rows that
    // the larger count takes in.
    texts.IrregTable[3][2] = Q("1");
    EXPECT_EQ(DrawChannel(texts, state, kNumbers).outline.size(), 0u)
        << "rows 6 to 101 are blank, so no number";
}

TEST(SectionGeometry, ExtentCoversOutlineAndWater) {
    // The width is 2.4 + 10 + 2.4 = 14.8. The water lies within the banks, so here the outline
    // alone sets all four limits.
    const SectionExtent e = ExtentOf(TrapezoidSection(10, 1, 1, 2));
    EXPECT_FALSE(e.empty);
    EXPECT_NEAR(e.minX, 0, kTol);
    EXPECT_NEAR(e.maxX, 14.8, kTol);
    EXPECT_NEAR(e.minY, 0, kTol);
    EXPECT_NEAR(e.maxY, 2.4, kTol);
    // The limits of an empty extent mean nothing, so callers need the `empty` flag to tell it from
    // a section that shrinks to a point.
    EXPECT_TRUE(ExtentOf(SectionGeometry{}).empty);
}

// The drawing's texts: axis titles in the display unit, the water's label
// from the texts as shown, and the scale rule with and without True Shape.
TEST(SectionDrawing, TitlesLabelAndScaleFollowTheChannel) {
    struct Case {
        const char* name;
        ChannelType type;
        int units;
        bool trueShape;
        const char* topWidth;
        const char* xTitle;
        const char* yTitle;
        QStringList label;
        bool equalScale;
    };
    using CT = ChannelType;
    // The label repeats the texts it is given and does not work the width out again: base 10,
    // sides 2 and 3 and depth 2 would make 10 + 5 * 2 = 20, yet the trapezoid passes 22 and must
    // show 22. The pipe row has True Shape off and still wants equal scale.
    const Case cases[] = {
        {"trapezoid, feet",
         CT::Trapezoidal,
         kEnglish,
         false,
         "22",
         "ft",
         "ft",
         {Q("Depth 2 ft"), Q("Top Width 22 ft")},
         false},
        {"trapezoid in true shape",
         CT::Trapezoidal,
         kEnglish,
         true,
         "22",
         "ft",
         "ft",
         {Q("Depth 2 ft"), Q("Top Width 22 ft")},
         true},
        {"rectangle, metres",
         CT::Rectangular,
         kMetric,
         false,
         "10",
         "m",
         "m",
         {Q("Depth 2 m"), Q("Top Width 10 m")},
         false},
        {"pipe is always at equal scale",
         CT::Circular,
         kMetric,
         false,
         "0.575",
         "m",
         "m",
         {Q("Depth 0.3 m"), Q("Top Width 0.575 m")},
         true},
        {"no top width shown: depth alone",
         CT::Trapezoidal,
         kEnglish,
         false,
         "",
         "ft",
         "ft",
         {Q("Depth 2 ft")},
         false},
        {"river: stations and elevations",
         CT::Irregular,
         kEnglish,
         false,
         "30",
         "Station, ft",
         "Elevation, ft",
         {Q("WSElev 5 ft"), Q("Top Width 30 ft")},
         false},
        {"river in metres, true shape",
         CT::Irregular,
         kMetric,
         true,
         "30",
         "Station, m",
         "Elevation, m",
         {Q("WSElev 5 m"), Q("Top Width 30 m")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts t;
        // The same field means a depth for most types and an elevation for the river, so each type
        // gets a value that puts water in its own section: 0.3 in a 0.6 m pipe, 5 between river
        // banks of 10 and 12.
        t.tbDepth = c.type == CT::Circular ? Q("0.3") : c.type == CT::Irregular ? Q("5") : Q("2");
        t.tbBaseWidth = Q("10");
        t.tbSSL = c.type == CT::Rectangular ? Q("0") : Q("2");
        t.tbSSR = c.type == CT::Rectangular ? Q("0") : Q("3");
        t.tbDiameter = Q("600");
        // The river rows are filled in for every type, as are the base width and diameter, so a
        // drawing that picked its fields by anything but the channel type would show up.
        const double ground[][2] = {{0, 10}, {10, 2}, {20, 8}, {30, 3}, {40, 12}};
        for (int i = 0; i < 5; ++i) {
            t.IrregTable[i + 1][1] = QString::number(ground[i][0]);
            t.IrregTable[i + 1][2] = QString::number(ground[i][1]);
        }
        t.IrregCount = 5;
        ChannelState state;
        state.ChanType = c.type;
        state.UnitsEorM = c.units;
        const SectionDrawing d = DrawSection(t, state, kNumbers, Q(c.topWidth), c.trueShape);
        EXPECT_EQ(d.xTitle, Q(c.xTitle));
        EXPECT_EQ(d.yTitle, Q(c.yTitle));
        EXPECT_EQ(d.waterLabel, c.label) << d.waterLabel.join(u'|').toStdString();
        EXPECT_EQ(d.equalScale, c.equalScale);
        EXPECT_FALSE(d.geometry.outline.empty());
    }
}

TEST(SectionDrawing, DryOrUndrawableSectionHasNoLabel) {
    FieldTexts t;
    t.tbDepth = Q("1");  // below every point
    t.IrregTable[1][1] = Q("0");
    t.IrregTable[1][2] = Q("5");
    t.IrregTable[2][1] = Q("10");
    t.IrregTable[2][2] = Q("3");
    t.IrregCount = 2;
    ChannelState state;
    state.ChanType = ChannelType::Irregular;
    // A top width is passed although the section is dry; the label depends on there being water,
    // not on there being a text.
    EXPECT_TRUE(DrawSection(t, state, kNumbers, Q("0"), false).waterLabel.isEmpty());
    state.ChanType = ChannelType::Trapezoidal;
    // The channel type has changed but the river rows remain. An unreadable base width must give
    // no section at all and may not fall back on those rows.
    t.tbBaseWidth = Q("wide");
    const SectionDrawing none = DrawSection(t, state, kNumbers, Q("3"), false);
    EXPECT_TRUE(none.geometry.outline.empty());
    EXPECT_TRUE(none.waterLabel.isEmpty());
}

// Text of 12 units a line, 6 units a character: the layout needs no font.
SectionTextMetrics FakeMetrics() {
    // Fixed sizes make the label arithmetic exact: "Top Width 22 ft" has 15 characters and so
    // measures 90 by 12.
    return {12.0, [](const QString& s) { return 6.0 * static_cast<double>(s.size()); }};
}

// Makes a drawing straight from a geometry, without field texts. True Shape can only add equal
// scale: a pipe brings it along from DrawingOf and keeps it when `trueShape` is false. Dry
// sections get no label, as in DrawSection.
SectionDrawing Labelled(SectionGeometry g, bool trueShape) {
    SectionDrawing d = DrawingOf(g);
    d.equalScale = d.equalScale || trueShape;
    if (!g.water.empty()) {
        d.waterLabel = {Q("Depth 2 ft"), Q("Top Width 22 ft")};
    }
    return d;
}

// Device coordinates, with y growing downwards, so top is the smaller value. The slack of 1e-9
// absorbs rounding when an edge coincides with the outer one.
void ExpectInside(const QRectF& inner, const QRectF& outer, const char* what) {
    EXPECT_GE(inner.left(), outer.left() - 1e-9) << what;
    EXPECT_GE(inner.top(), outer.top() - 1e-9) << what;
    EXPECT_LE(inner.right(), outer.right() + 1e-9) << what;
    EXPECT_LE(inner.bottom(), outer.bottom() + 1e-9) << what;
}

// Whatever the box's shape: the plot stays inside it and covers every
// point; equal scale means one length per unit across and up; the marker's
// tip lies on the middle of the water line, its label inside the plot and
// clear of the marker.
TEST(SectionLayout, EveryBoxShowsTheWholeDrawingByItsScaleRule) {
    struct Case {
        const char* name;
        SectionGeometry geometry;
        bool trueShape;
        bool equal;
    };
    // `equal` is the scale rule expected and `trueShape` the one asked for; they differ for the
    // two pipes, which have equal scale in any case.
    const Case cases[] = {
        {"trapezoid", TrapezoidSection(10, 2, 3, 2), false, false},
        {"trapezoid in true shape", TrapezoidSection(10, 2, 3, 2), true, true},
        {"part-full pipe", PipeSection(2.0, 0.6, 1.833), false, true},
        {"pipe flowing full", PipeSection(2.0, 2.0, 0.0), false, true},
        {"river", RiverSection({{0, 10}, {10, 2}, {20, 8}, {30, 3}, {40, 12}}, 5), false, false},
        {"river in true shape", RiverSection({{0, 10}, {10, 2}, {20, 8}, {30, 3}, {40, 12}}, 5),
         true, true},
    };
    // A view of ordinary size, a wide strip away from the origin, a tall strip, and a large box
    // with negative corners, so that both the shape and the offset of the box are put to the test.
    const QRectF boxes[] = {QRectF(0, 0, 390, 263), QRectF(10, 20, 1200, 200),
                            QRectF(0, 0, 200, 900), QRectF(-50, -50, 4000, 3000)};
    for (const Case& c : cases) {
        for (const QRectF& box : boxes) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(box.width()) + " x " +
                         std::to_string(box.height()));
            const SectionDrawing d = Labelled(c.geometry, c.trueShape);
            const SectionFrame f = LayOutSection(d, box, FakeMetrics());
            ASSERT_TRUE(f.drawn);
            ExpectInside(f.plot, box, "plot");
            const SectionExtent e = ExtentOf(c.geometry);
            EXPECT_LE(f.xMin, e.minX);
            EXPECT_GE(f.xMax, e.maxX);
            EXPECT_LE(f.yMin, e.minY);
            EXPECT_GE(f.yMax, e.maxY);
            if (c.equal) {
                EXPECT_NEAR(f.unitsPerX(), f.unitsPerY(), 1e-9 * f.unitsPerY());
            }
            EXPECT_GE(f.xTicks.size(), 2u);
            EXPECT_GE(f.yTicks.size(), 2u);
            for (const SectionTick& t : f.xTicks) {
                EXPECT_TRUE(t.value >= f.xMin && t.value <= f.xMax) << t.value;
            }
            ASSERT_TRUE(f.hasMarker);
            // The marker belongs to the widest stretch of water. In the river these run from 6.25
            // to 15, which is 8.75 wide, and from 26 to about 32.2, which is 6.2 wide, so its tip
            // stands at 10.625. On equal widths the strict comparison keeps the first.
            const SectionLine* widest = &c.geometry.water.front();
            for (const SectionLine& w : c.geometry.water) {
                if (w.back().x - w.front().x > widest->back().x - widest->front().x) {
                    widest = &w;
                }
            }
            const QPointF tip =
                f.map({(widest->front().x + widest->back().x) / 2.0, widest->front().y});
            EXPECT_NEAR(f.marker[0].x(), tip.x(), 1e-9);
            EXPECT_NEAR(f.marker[0].y(), tip.y(), 1e-9);
            EXPECT_LT(f.marker[1].y(), tip.y()) << "the triangle points down at the water";
            EXPECT_NEAR(f.marker[1].y(), f.marker[2].y(), 1e-9);
            ExpectInside(f.labelBox, f.plot, "label");
            const QRectF markerBox =
                QPolygonF({f.marker[0], f.marker[1], f.marker[2]}).boundingRect();
            // Being inside the plot is not enough: a label may not cover the triangle either.
            EXPECT_FALSE(f.labelBox.intersects(markerBox));
            EXPECT_GE(f.labelBox.width(), 6.0 * 15);  // "Top Width 22 ft"
        }
    }
}

// Ticks at round numbers, written in the drawing's locale.
TEST(SectionLayout, TicksAreRoundNumbersInTheLocale) {
    // The elevations span only 998 to 1001, so the steps have to be fractions and the labels need
    // a decimal sign, while values near 1000 would also show up any digit grouping.
    SectionDrawing d = DrawingOf(RiverSection({{0, 1000.5}, {50, 998}, {100, 1001}}, 999));
    d.locale = QLocale(QLocale::German, QLocale::Germany);
    const SectionFrame f = LayOutSection(d, QRectF(0, 0, 600, 400), FakeMetrics());
    ASSERT_TRUE(f.drawn);
    ASSERT_GE(f.yTicks.size(), 2u);
    // 1, 2 or 5 times a power of ten.
    const double step = f.yTicks[1].value - f.yTicks[0].value;
    // Dividing by the power of ten at or below the step leaves its leading figure: 0.5 has the
    // logarithm -0.3, rounded down to -1, and 0.5 / 0.1 = 5.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                std::abs(mantissa - 5) < 1e-6)
        << step;
    // At least one label must carry the German decimal comma; labels at whole numbers need not.
    bool comma = false;
    for (const SectionTick& t : f.yTicks) {
        comma = comma || t.text.contains(u',');
        // No digit grouping: "1000", not "1.000".
        EXPECT_FALSE(t.text.contains(u'.')) << t.text.toStdString();
    }
    EXPECT_TRUE(comma);
}

// A box of no size, not finite or too small, and numbers too large to lay
// out, give no drawing and never fail; a very large box still draws.
TEST(SectionLayout, NoRoomOrNoNumbersDrawsNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        SectionGeometry geometry;
        QRectF box;
        bool drawn;
    };
    // The stations -1.7e308 and 1.7e308 are finite, but their distance of 3.4e308 exceeds the
    // largest double and becomes infinite. The trapezoid of 1e300 is about 3.4e300 wide and still
    // has a finite scale. An empty geometry counts as drawn, since its frame can be laid out
    // without a section in it.
    const Case cases[] = {
        {"zero size", TrapezoidSection(10, 1, 1, 2), QRectF(0, 0, 0, 0), false},
        {"a few pixels", TrapezoidSection(10, 1, 1, 2), QRectF(0, 0, 30, 20), false},
        {"negative size", TrapezoidSection(10, 1, 1, 2), QRectF(0, 0, -300, 200), false},
        {"infinite width", TrapezoidSection(10, 1, 1, 2), QRectF(0, 0, inf, 200), false},
        {"no number", TrapezoidSection(10, 1, 1, 2), QRectF(0, 0, nan, 200), false},
        {"spans beyond the numbers", RiverSection({{-1.7e308, 0}, {1.7e308, 1}}, 0.5),
         QRectF(0, 0, 400, 300), false},
        {"huge numbers that still fit", TrapezoidSection(1e300, 1, 1, 1e300),
         QRectF(0, 0, 400, 300), true},
        {"a very large box", PipeSection(2.0, 0.6, 1.833), QRectF(0, 0, 1e7, 1e7), true},
        {"empty drawing", SectionGeometry{}, QRectF(0, 0, 390, 263), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionFrame f = LayOutSection(Labelled(c.geometry, false), c.box, FakeMetrics());
        EXPECT_EQ(f.drawn, c.drawn);
        // The limit holds for undrawn frames and for a box of ten million units too, so the number
        // of ticks does not grow with the room available.
        EXPECT_LE(f.xTicks.size(), 12u);
        EXPECT_LE(f.yTicks.size(), 12u);
        if (f.drawn) {
            EXPECT_TRUE(std::isfinite(f.unitsPerX()) && f.unitsPerX() > 0.0);
            EXPECT_TRUE(std::isfinite(f.unitsPerY()) && f.unitsPerY() > 0.0);
        }
    }
}

// A channel as the user enters it; the main window's Calculate solves it
// and the drawing is made from the texts it then shows.
struct ChannelCase {
    const char* name;
    ChannelType type;
    int units;
    // Given: the flow when solving for depth, else the depth (or the water
    // surface's elevation).
    bool solveForDepth;
    const char* given;
    const char* slope;
    const char* mann;
    const char* baseWidth;
    const char* ssl;
    const char* ssr;
    const char* diameter;
    // Surveyed points for the river rows; left empty for the other types, which makes their point
    // count 0.
    std::vector<SectionPoint> ground;
};

// `texts` serves as both input and output: where the flow is given, the depth that Landmarks reads
// from it has to be written there by the solving step. `shown` carries the outcome and the top
// width for the label.
struct Solved {
    FieldTexts texts;
    ChannelState state;
    ShownResults shown;
};

// Types the case into the fields the way a user would and solves it. Only one of flow and depth is
// filled in, the other being the unknown, and `SolveForFlow` has to agree with that choice.
Solved Solve(const ChannelCase& c) {
    Solved s;
    s.state.ChanType = c.type;
    s.state.UnitsEorM = c.units;
    s.state.SolveForFlow = !c.solveForDepth;
    (c.solveForDepth ? s.texts.tbFlow : s.texts.tbDepth) = Q(c.given);
    s.texts.tbSlope = Q(c.slope);
    s.texts.tbMann = Q(c.mann);
    s.texts.tbBaseWidth = Q(c.baseWidth);
    s.texts.tbSSL = Q(c.ssl);
    s.texts.tbSSR = Q(c.ssr);
    s.texts.tbDiameter = Q(c.diameter);
    for (std::size_t k = 0; k < c.ground.size(); ++k) {
        // toString writes six significant digits by default, which is just enough for values such
        // as 1199.85. A point with more digits would be rounded here and then differ from the
        // ground that Landmarks compares with.
        s.texts.IrregTable[k + 1][1] = kNumbers.locale().toString(c.ground[k].x);
        s.texts.IrregTable[k + 1][2] = kNumbers.locale().toString(c.ground[k].y);
    }
    // The river takes its roughness from column 3 of the first row, where the other types use the
    // single field.
    s.texts.IrregTable[1][3] = Q(c.mann);
    s.texts.IrregCount = static_cast<int>(c.ground.size());
    s.shown = ValidateAndSolve(s.texts, s.state, kNumbers);
    return s;
}

const std::vector<ChannelCase>& Channels() {
    using CT = ChannelType;
    // The river in feet has its water at 100.4, just above the point at 100.2 and below the one at
    // 100.9, so it splits into two stretches. The river in metres starts at station 5120, which
    // shows that axes need not begin at 0. `given` is a flow in the two rows solved for depth.
    static const std::vector<ChannelCase> cases = {
        {"trapezoid carrying 150 cfs",
         CT::Trapezoidal,
         kEnglish,
         true,
         "150",
         "0.002",
         "0.025",
         "10",
         "2",
         "2",
         "",
         {}},
        {"small rectangle",
         CT::Rectangular,
         kEnglish,
         false,
         "0.05",
         "0.01",
         "0.013",
         "0.3",
         "0",
         "0",
         "",
         {}},
        {"wide trapezoid in metres",
         CT::Trapezoidal,
         kMetric,
         false,
         "12",
         "0.0005",
         "0.03",
         "500",
         "3",
         "4",
         "",
         {}},
        {"triangle in metres",
         CT::Triangular,
         kMetric,
         false,
         "0.35",
         "0.01",
         "0.015",
         "0",
         "1",
         "1.5",
         "",
         {}},
        {"24 in pipe at 90 %",
         CT::Circular,
         kEnglish,
         false,
         "1.8",
         "0.005",
         "0.013",
         "",
         "",
         "",
         "24",
         {}},
        {"4 in pipe solved for depth",
         CT::Circular,
         kEnglish,
         true,
         "0.1",
         "0.01",
         "0.012",
         "",
         "",
         "",
         "4",
         {}},
        {"3000 mm pipe",
         CT::Circular,
         kMetric,
         false,
         "2.2",
         "0.002",
         "0.013",
         "",
         "",
         "",
         "3000",
         {}},
        {"river in feet",
         CT::Irregular,
         kEnglish,
         false,
         "100.4",
         "0.001",
         "0.035",
         "",
         "",
         "",
         "",
         {{0, 108.2},
          {30, 103.6},
          {63, 98.6},
          {80, 100.2},
          {100, 91.6},
          {125, 100.9},
          {139, 93.9},
          {200, 108}}},
        {"river in metres far along its stations",
         CT::Irregular,
         kMetric,
         false,
         "1203.75",
         "0.0004",
         "0.04",
         "",
         "",
         "",
         "",
         {{5120, 1207.5}, {5180, 1201.2}, {5260, 1199.85}, {5410, 1202.1}, {5600, 1208.3}}},
    };
    return cases;
}

// Steps of 1, 2 or 5 times a power of ten.
bool IsNice(double step) {
    // The small addition guards against a logarithm that falls just short of a whole number:
    // 2.9999999999 for a step of 1000 would round down to 2 and give a leading figure of 10
    // instead of 1.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
           std::abs(mantissa - 5) < 1e-6;
}

// One axis of a laid-out drawing: even nice steps whose labels say their
// values, from a first tick at or before everything drawn to a last at or
// after it, all on the axis.
void ExpectAxis(const std::vector<SectionTick>& ticks, double axisMin, double axisMax,
                double drawnMin, double drawnMax, const char* axis) {
    SCOPED_TRACE(axis);
    ASSERT_GE(ticks.size(), 2u);
    const double step = ticks[1].value - ticks[0].value;
    EXPECT_TRUE(IsNice(step)) << step;
    // The tolerance grows with the coordinates as well as with the step, since ticks near station
    // 5600 carry larger rounding errors than ticks near 0.
    const double tol = 1e-9 * std::max({step, std::abs(drawnMin), std::abs(drawnMax)});
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (i > 0) {
            EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, tol);
        }
        EXPECT_GE(ticks[i].value, axisMin - tol);
        EXPECT_LE(ticks[i].value, axisMax + tol);
        bool ok = false;
        // The label is read back as a number, so it must state its tick's value and not a rounded
        // one: a tick at 0.05 written as "0.1" would be off by a whole step of 0.05.
        const double read = kNumbers.locale().toDouble(ticks[i].text, &ok);
        EXPECT_TRUE(ok) << ticks[i].text.toStdString();
        EXPECT_NEAR(read, ticks[i].value, 1e-6 * step) << ticks[i].text.toStdString();
    }
    // The labelled ticks themselves have to enclose the drawing. It is not enough that the axis
    // does, because a point beyond the last label could not be read between two numbers.
    EXPECT_LE(ticks.front().value, drawnMin + tol)
        << "first label " << ticks.front().text.toStdString() << ", drawn from " << drawnMin;
    EXPECT_GE(ticks.back().value, drawnMax - tol)
        << "last label " << ticks.back().text.toStdString() << ", drawn to " << drawnMax;
}

// A point read off the picture as a user reads it: from where it is drawn,
// by the pixels of the first and last tick of each axis.
SectionPoint ReadOff(const SectionFrame& f, const SectionPoint& drawn) {
    // Goes from the channel to the device with the frame's own mapping and back by the ticks
    // alone, so a tick drawn in the wrong place or an axis with a shifted origin shows up as a
    // wrong reading.
    const QPointF at = f.map(drawn);
    // Linear interpolation between the outer ticks: with ticks 0 and 15 at pixels 100 and 400,
    // pixel 340 reads 240 / 300 * 15 = 12. It works for the Y axis too, where pixels fall as
    // values rise, because both differences change sign. The two ticks must be distinct, which
    // ExpectAxis checks first.
    const auto read = [](const std::vector<SectionTick>& ticks, double px, double px0, double px1) {
        return ticks.front().value +
               (px - px0) / (px1 - px0) * (ticks.back().value - ticks.front().value);
    };
    return {read(f.xTicks, at.x(), f.map({f.xTicks.front().value, 0}).x(),
                 f.map({f.xTicks.back().value, 0}).x()),
            read(f.yTicks, at.y(), f.map({0, f.yTicks.front().value}).y(),
                 f.map({0, f.yTicks.back().value}).y())};
}

// Where the drawing's landmarks are in the channel's own coordinates: the
// bed or invert at 0 and the water at the depth shown (a trapezoid's left
// bank top at station 0, a pipe's crown at its diameter), a surveyed point
// at its station and elevation as typed.
std::vector<std::pair<SectionPoint, SectionPoint>> Landmarks(const ChannelCase& c, const Solved& s,
                                                             const SectionGeometry& g) {
    // For a river this is the water surface's elevation, for the other types the depth above the
    // bed or invert.
    const double depth = kNumbers.read(s.texts.tbDepth).value();
    // In each pair the first point is taken from the geometry as drawn, the second is worked out
    // from the entered values without it.
    std::vector<std::pair<SectionPoint, SectionPoint>> marks;
    const SectionLine& outline = g.outline.at(0);
    const SectionLine& water = g.water.at(0);
    if (c.type == ChannelType::Circular) {
        // Inches become feet and millimetres become metres, so a 24 in pipe has its crown at (1,
        // 2) and its invert at (1, 0).
        const double dm =
            kNumbers.read(s.texts.tbDiameter).value() / (c.units == kEnglish ? 12.0 : 1000.0);
        marks.push_back({outline.front(), {dm / 2, dm}});  // the crown
        marks.push_back({outline.at(25), {dm / 2, 0}});    // the invert
    } else if (c.type == ChannelType::Irregular) {
        for (std::size_t k = 0; k < c.ground.size(); ++k) {
            marks.push_back({outline.at(k), c.ground[k]});
        }
    } else {
        // The left bank's two ends are enough to show the origin and both scales: side 1 at depth
        // 0.35 puts the top at (0, 0.42) and its foot at (0.42, 0).
        const double zl = kNumbers.read(s.texts.tbSSL).value();
        marks.push_back({outline.at(0), {0, 1.2 * depth}});
        marks.push_back({outline.at(1), {zl * 1.2 * depth, 0}});
    }
    // The middle of the first water line. Its station is copied from the drawing, so for the water
    // only the height is checked against an independent value.
    marks.push_back({{(water.front().x + water.back().x) / 2, water.front().y},
                     {(water.front().x + water.back().x) / 2, depth}});
    return marks;
}

// Every channel type, both unit systems, small and large channels, in
// boxes from the smallest view to a large export, with and without True
// Shape: the labelled range of each axis covers every point drawn, the
// ticks are nice, even and say their values, and a point read off the axes
// is where it is in the channel.
TEST(SectionLayout, AxesCoverEveryDrawingAndReadItsTrueCoordinates) {
    const QRectF boxes[] = {QRectF(0, 0, 390, 263), QRectF(0, 0, 160, 120), QRectF(5, 5, 1200, 260),
                            QRectF(0, 0, 260, 900), QRectF(0, 0, 4000, 3000)};
    const SectionTextMetrics metrics = FakeMetrics();
    for (const ChannelCase& c : Channels()) {
        const Solved s = Solve(c);
        // Without a solution there is neither a depth nor a top width to draw from, so the test
        // stops here.
        ASSERT_EQ(s.shown.outcome, ShownResults::Outcome::Solved) << c.name;
        for (const bool trueShape : {false, true}) {
            const SectionDrawing d =
                DrawSection(s.texts, s.state, kNumbers, s.shown.tbTopW, trueShape);
            // Landmarks takes the first water line and would throw if there were none.
            ASSERT_FALSE(d.geometry.water.empty()) << c.name;
            const SectionExtent e = ExtentOf(d.geometry);
            for (const QRectF& box : boxes) {
                SCOPED_TRACE(std::string(c.name) + (trueShape ? ", true shape" : "") + " in " +
                             std::to_string(box.width()) + " x " + std::to_string(box.height()));
                const SectionFrame f = LayOutSection(d, box, metrics);
                ASSERT_TRUE(f.drawn);
                ExpectAxis(f.xTicks, f.xMin, f.xMax, e.minX, e.maxX, "X");
                ExpectAxis(f.yTicks, f.yMin, f.yMax, e.minY, e.maxY, "Y");
                if (d.equalScale) {
                    EXPECT_NEAR(f.unitsPerX(), f.unitsPerY(), 1e-9 * f.unitsPerY());
                }
                // The labels stay clear of each other and inside the box.
                double widest = 0;
                for (const SectionTick& t : f.xTicks) {
                    widest = std::max(widest, metrics.width(t.text));
                }
                // The ticks are evenly spaced, as ExpectAxis has checked, so the gap between the
                // first two stands for the whole axis.
                const double xGap =
                    f.map({f.xTicks[1].value, 0}).x() - f.map({f.xTicks[0].value, 0}).x();
                // The higher value lies at the smaller y on the device, so the difference is taken
                // the other way round than for X.
                const double yGap =
                    f.map({0, f.yTicks[0].value}).y() - f.map({0, f.yTicks[1].value}).y();
                // Labels centred on their ticks keep apart when the gap exceeds the widest one;
                // stacked labels need more than a line's height.
                EXPECT_GT(xGap, widest);
                EXPECT_GT(yGap, metrics.lineHeight);
                // An axis with room for more shows more than its two ends;
                // at equal scale, where the axes share one step, so does a
                // pipe (as high as it is wide) in the short side of a long
                // box.
                if (!d.equalScale || c.type == ChannelType::Circular) {
                    // Written as an implication: a plot narrower than 150 units may make do with
                    // two ticks, a wider one needs at least three.
                    EXPECT_TRUE(f.plot.width() < 150 || f.xTicks.size() >= 3);
                    EXPECT_TRUE(f.plot.height() < 150 || f.yTicks.size() >= 3);
                }
                // Half of a label extends past its tick, so the last one needs that much room
                // before the box ends.
                EXPECT_LE(f.map({f.xTicks.back().value, 0}).x() + widest / 2, box.right());
                ExpectInside(f.plot, f.axes, "plot within the axes");
                ExpectInside(f.axes, box, "axes");
                for (const auto& [drawn, truth] : Landmarks(c, s, d.geometry)) {
                    const SectionPoint read = ReadOff(f, drawn);
                    // The tolerance follows the larger side of the section, so a pipe of a third
                    // of a foot is judged as strictly, in proportion, as a channel 500 m wide.
                    const double tol = 1e-6 * std::max(e.maxX - e.minX, e.maxY - e.minY);
                    EXPECT_NEAR(read.x, truth.x, tol) << "at " << truth.x << ", " << truth.y;
                    EXPECT_NEAR(read.y, truth.y, tol) << "at " << truth.x << ", " << truth.y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace hydrolark
