#include "output/section_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace hydrolark {
namespace {

const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};
constexpr double kTol = 1e-9;

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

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
    bool uniform;
    bool drawn;
};

// Hand-worked from the drawing rule: banks to H = 1.2 D, margin 0.01 B on the
// left and 0.01 H under the bottom; the pipe's margin 0.01 of its diameter.
TEST(SectionGeometry, TrapezoidFamilyAndPipeFromTheFieldTexts) {
    using CT = ChannelType;
    const FieldCase cases[] = {
        {"trapezoid b 10, sides 1 and 1, depth 2",
         CT::Trapezoidal,
         kEnglish,
         "2",
         "10",
         "1",
         "1",
         "",
         {{{0.1, 2.424}, {2.5, 0.024}, {12.5, 0.024}, {14.9, 2.424}}},
         {{{0.5, 2.024}, {14.5, 2.024}}},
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
         {{{0.1, 2.424}, {0.1, 0.024}, {10.1, 0.024}, {10.1, 2.424}}},
         {{{0.1, 2.024}, {10.1, 2.024}}},
         false,
         true},
        {"triangle has no margin and one bottom point",
         CT::Triangular,
         kMetric,
         "1",
         "0",
         "2",
         "3",
         "",
         {{{0, 1.212}, {2.4, 0.012}, {2.4, 0.012}, {6.0, 1.212}}},
         {{{0.4, 1.012}, {5.4, 1.012}}},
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
         {{{10, 1.212}, {10, 0.012}, {1010, 0.012}, {1010, 1.212}}},
         {{{10, 1.012}, {1010, 1.012}}},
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
         {{{0.1, 1.01}, {1.1, 0.01}, {11.1, 0.01}, {12.1, 1.01}}},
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
         {{{0.02, 1.02}, {2.02, 1.02}}},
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
         {{{0.3 - 0.2598076211353316 + 0.006, 0.456}, {0.3 + 0.2598076211353316 + 0.006, 0.456}}},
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
         {{{1.02, 2.02}, {1.02, 2.02}}},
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
        if (!c.outline.empty()) {
            ExpectLines(g.outline, c.outline, "outline");
        }
        ExpectLines(g.water, c.water, "water");
        if (c.drawn) {
            EXPECT_EQ(g.uniformAxes, c.uniform);
        }
    }
}

TEST(SectionGeometry, PipeWallIsAClosed50SidedPolygonFromTheCrownClockwise) {
    const SectionGeometry g = PipeSection(2.0, 1.0, 2.0);
    ASSERT_EQ(g.outline.size(), 1u);
    const SectionLine& wall = g.outline[0];
    ASSERT_EQ(wall.size(), 51u);
    const double off = 0.02;
    EXPECT_NEAR(wall[0].x, 1 + off, kTol);
    EXPECT_NEAR(wall[0].y, 2 + off, kTol);
    EXPECT_NEAR(wall[50].x, 1 + off, 1e-8);
    EXPECT_NEAR(wall[50].y, 2 + off, 1e-8);
    EXPECT_NEAR(wall[13 - 1].x, 1 + std::sin(12 * 2 * 3.141592654 / 50) + off, kTol);
    EXPECT_GT(wall[1].x, wall[0].x) << "clockwise: the crown goes right first";
    EXPECT_NEAR(wall[25].y, off, 1e-8) << "the invert";
    EXPECT_TRUE(g.uniformAxes);
}

struct RiverCase {
    const char* name;
    std::vector<SectionPoint> ground;
    double ws;
    std::vector<SectionLine> water;
};

TEST(SectionGeometry, RiverWaterBreaksWhereTheGroundRisesAboveIt) {
    const RiverCase cases[] = {
        {"wet, dry, wet, a point at the surface, wet",
         {{0, 10}, {10, 2}, {20, 8}, {30, 3}, {35, 5}, {40, 1}, {50, 12}},
         5,
         {{{6.25, 5}, {15, 5}}, {{26, 5}, {35, 5}}, {{35, 5}, {40 + 40.0 / 11.0, 5}}}},
        {"wholly under water", {{0, 1}, {10, 0}, {20, 1}}, 5, {{{0, 5}, {10, 5}, {20, 5}}}},
        {"all at or above the surface", {{0, 3}, {10, 0}, {20, 3}}, 0, {}},
        {"several wet points in one stretch",
         {{0, 9}, {10, 4}, {20, 1}, {30, 4}, {40, 9}},
         6,
         {{{6, 6}, {10, 6}, {20, 6}, {30 + 10 * 2.0 / 5.0, 6}}}},
        {"starts under water: the surface begins at the first station",
         {{0, 2}, {10, 8}, {20, 1}, {30, 9}},
         5,
         {{{0, 5}, {5, 5}}, {{10 + 30.0 / 7.0, 5}, {25, 5}}}},
        {"ends under water: the surface reaches the last station",
         {{0, 9}, {10, 1}, {20, 2}},
         5,
         {{{5, 5}, {10, 5}, {20, 5}}}},
        {"vertical bank", {{0, 9}, {0, 1}, {10, 1}, {10, 9}}, 5, {{{0, 5}, {0, 5}, {10, 5}}}},
    };
    for (const RiverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionGeometry g = RiverSection(c.ground, c.ws);
        ExpectLines(g.outline, {c.ground}, "outline");
        ExpectLines(g.water, c.water, "water");
        EXPECT_FALSE(g.uniformAxes);
    }
}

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
    FieldTexts texts = RiverTexts(101);
    texts.IrregTable[1][1] = Q("-1,000.5");
    texts.tbDepth = Q("1,005.5");
    const SectionGeometry g = DrawChannel(texts, state, kNumbers);
    ASSERT_EQ(g.outline.size(), 1u);
    ASSERT_EQ(g.outline[0].size(), 101u);
    EXPECT_EQ(g.outline[0][0], (SectionPoint{-1000.5, 1010}));
    EXPECT_EQ(g.outline[0][100], (SectionPoint{1000, 1010}));
    // Every low point is its own wet stretch at 1005.5, never at 1.
    ASSERT_EQ(g.water.size(), 50u);
    for (const SectionLine& line : g.water) {
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0].y, 1005.5);
    }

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
    texts.tbDepth = QString();
    const SectionGeometry dry = DrawChannel(texts, state, kNumbers);
    ASSERT_EQ(dry.outline.size(), 1u);
    EXPECT_EQ(dry.outline[0].size(), 5u);
    EXPECT_TRUE(dry.water.empty());

    texts.tbDepth = Q("1005");
    texts.IrregTable[3][2] = Q("high");
    EXPECT_TRUE(DrawChannel(texts, state, kNumbers).outline.empty());

    texts.IrregCount = 400;  // a damaged count never reads past the table
    texts.IrregTable[3][2] = Q("1");
    EXPECT_EQ(DrawChannel(texts, state, kNumbers).outline.size(), 0u)
        << "rows 6 to 101 are blank, so no number";
}

TEST(SectionGeometry, ExtentCoversOutlineAndWater) {
    const SectionExtent e = ExtentOf(TrapezoidSection(10, 1, 1, 2));
    EXPECT_FALSE(e.empty);
    EXPECT_NEAR(e.minX, 0.1, kTol);
    EXPECT_NEAR(e.maxX, 14.9, kTol);
    EXPECT_NEAR(e.minY, 0.024, kTol);
    EXPECT_NEAR(e.maxY, 2.424, kTol);
    EXPECT_TRUE(ExtentOf(SectionGeometry{}).empty);
}

}  // namespace
}  // namespace hydrolark
