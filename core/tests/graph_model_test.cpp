/*
 * Checks what the graph draws and exports against the solver and the results table. Each test
 * solves one rectangular channel from input texts, fills in which input varies over which range,
 * then asks for the design point, the plotted series or the CSV. Expected values come from a
 * second route, such as the solved state or the table's own cells, so the two must agree. The
 * solve has to come first, because every later call reads the solved state.
 */
#include "core/graph_model.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <vector>

#include "core/calculation.h"
#include "core/run_definition.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// A rectangle 10 ft wide, depth 2.5, slope `slope`, n 0.013, solving for
// flow, as the main window solves the texts of those inputs, and its graph run.
struct Channel {
    ChannelState state;
    FieldTexts texts;
    // Left at its defaults by Rectangle; Vary must fill it before a sweep.
    RunDefinition run;
};

// The texts are set before ValidateAndSolve, which turns them into the solved state. A slope that
// does not solve, such as "0", still returns a channel, and one design point case depends on that.
Channel Rectangle(const char* slope = "0.001") {
    Channel r{EnglishChannel(ChannelType::Rectangular, true), {}, {}};
    r.state.SigDigs = 3;
    r.state.EngDigs = 3;
    r.texts.tbDepth = QStringLiteral("2.5");
    r.texts.tbSlope = QString::fromLatin1(slope);
    r.texts.tbMann = QStringLiteral("0.013");
    r.texts.tbBaseWidth = QStringLiteral("10");
    r.texts.tbSSL = QStringLiteral("0");
    r.texts.tbSSR = QStringLiteral("0");
    ValidateAndSolve(r.texts, r.state, UsNumbers());
    return r;
}

// The increment splits the range into 200 steps: 0 to 2.5 gives 0.0125, and 0 to 0.2 gives 0.001.
// Other fields of the run keep their defaults.
void Vary(RunDefinition& run, int param, double min, double max, int graphY) {
    run.VaryParam = param;
    run.VaryMin = min;
    run.VaryMax = max;
    run.VaryIncrement = (max - min) / 200.0;
    run.GraphY = graphY;
}

struct DesignCase {
    const char* name;
    int varyParam;
    double min;
    double max;
    int graphY;
    // A result column, or 0 for no second result.
    int secondY;
    const char* slopeText;  // the main window's slope
    bool marked;
    // Read only when marked is true; the unmarked cases carry 0.0 as filler.
    double x;  // display units
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const DesignCase& c, std::ostream* out) {
    *out << c.name;
}

class DesignPointCases : public ::testing::TestWithParam<DesignCase> {};

// The marker sits where the line passes through the current inputs: its Y is
// what the solve of those inputs gives, read as the graph reads its points.
TEST_P(DesignPointCases, MarkedWhereTheRangeCoversTheCurrentValue) {
    const DesignCase& c = GetParam();
    Channel r = Rectangle(c.slopeText);
    Vary(r.run, c.varyParam, c.min, c.max, c.graphY);
    const std::optional<DesignPoint> d = DesignPointOf(r.state, r.run, UsNumbers(), c.secondY);
    // Stops the test on a mismatch, so the optional is never dereferenced empty below.
    ASSERT_EQ(d.has_value(), c.marked);
    if (!c.marked) {
        return;
    }
    // Taken straight from the solved state, with no sweep involved, so it is an independent value
    // for the marker's Y.
    const SweepPoint at = SweepPointOf(r.state);
    EXPECT_DOUBLE_EQ(d->at.x(), c.x);
    EXPECT_DOUBLE_EQ(d->at.y(), at[c.graphY].number());
    const QStringList lines = d->label.split(u'\n');
    EXPECT_EQ(lines.front(), QStringLiteral("Design point"));
    // A heading, the varied input and the plotted result make three lines; a second result adds a
    // fourth.
    ASSERT_EQ(lines.size(), c.secondY == 0 ? 3 : 4) << d->label.toStdString();
    if (c.secondY != 0) {
        ASSERT_TRUE(d->second.has_value());
        EXPECT_DOUBLE_EQ(*d->second, at[c.secondY].number());
    } else {
        EXPECT_FALSE(d->second.has_value());
    }
}

// The current depth is 2.5, so a range ending exactly at 2.5 still counts as covering it, while 0
// to 2 and 3 to 4 do not. The current roughness, 0.013, lies below 0.02 to 0.05. In the last case
// the range does cover the depth, but a slope of 0 gives no solution to mark.
INSTANTIATE_TEST_SUITE_P(
    Graph, DesignPointCases,
    ::testing::Values(
        DesignCase{"DepthUpToTheCurrentDepth", kCodeLength, 0.0, 2.5, kColFlow, 0, "0.001", true,
                   2.5},
        DesignCase{"DepthInsideTheRange", kCodeLength, 1.0, 4.0, kColVelocity, kColFroude, "0.001",
                   true, 2.5},
        DesignCase{"DepthBelowTheRange", kCodeLength, 0.0, 2.0, kColFlow, 0, "0.001", false, 0.0},
        DesignCase{"DepthAboveTheRange", kCodeLength, 3.0, 4.0, kColFlow, 0, "0.001", false, 0.0},
        DesignCase{"SlopeFromTheDefaults", kCodeSlope, 0.0, 0.2, kColArea, kColFlow, "0.001", true,
                   0.001},
        DesignCase{"RoughnessOutsideTheRange", kCodeNone, 0.02, 0.05, kColFlow, 0, "0.001", false,
                   0.0},
        DesignCase{"InputsThatDoNotSolve", kCodeLength, 0.0, 2.5, kColFlow, 0, "0", false, 0.0}),
    [](const ::testing::TestParamInfo<DesignCase>& info) { return info.param.name; });

TEST(DesignPoint, IsTheLastPointOfARunUpToTheCurrentDepth) {
    Channel r = Rectangle();
    Vary(r.run, kCodeLength, 0.0, 2.5, kColFlow);
    const GraphSeries line =
        GraphSeriesOf(RunGraphSweep(r.state, r.run, UsNumbers()), r.state, r.run);
    const std::optional<DesignPoint> d = DesignPointOf(r.state, r.run, UsNumbers(), 0);
    ASSERT_TRUE(d.has_value());
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(line.points.isEmpty());
    EXPECT_EQ(d->at, line.points.back());
    EXPECT_EQ(d->label, QStringLiteral("Design point\nDepth, ft: 2.500\nFlow, cfs: ") +
                            UsNumbers().FormatSig(Value(line.points.back().y()), 1.0, 3));
}

TEST(SecondSeries, IsTheTablesColumnOfTheSameRun) {
    Channel r = Rectangle();
    Vary(r.run, kCodeLength, 0.0, 2.5, kColFlow);
    const std::vector<SweepPoint> points = RunGraphSweep(r.state, r.run, UsNumbers());
    const GraphSeries second = GraphSeriesOf(points, r.state, r.run, kColVelocity);
    EXPECT_EQ(second.yTitle, QStringLiteral("Vel., fps"));
    EXPECT_EQ(second.xTitle, QStringLiteral("Depth, ft"));
    // The table of the same run definition.
    const SweepTable table = BuildSweepTable(r.state, r.run, UsNumbers());
    // Equal sizes keep the indexing in the loop below within both lists.
    ASSERT_EQ(second.points.size(), table.rowCount());
    for (int i = 0; i < table.rowCount(); ++i) {
        const SweepPoint& row = table.points()[static_cast<std::size_t>(i)];
        // Compared exactly, without a tolerance: both sides must come from the same computation,
        // not merely a close one.
        EXPECT_EQ(second.points[i].x(), row[kColDepth].number()) << i;
        EXPECT_EQ(second.points[i].y(), row[kColVelocity].number()) << i;
    }
    EXPECT_TRUE(GraphSeriesOf(points, r.state, r.run, 0).points.isEmpty()) << "no second result";
}

struct CsvCase {
    const char* name;
    NumberTexts numbers;
    const char* lastLine;  // of depth 2.5, its flow and area
};

void PrintTo(const CsvCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case runs the same sweep and changes just the number form.
class GraphDataCsvs : public ::testing::TestWithParam<CsvCase> {};

// The graph's data as the table writes its own: the titles given, each
// point's cells as the table shows them (in the user's form or the plain
// one), quoted where they hold a comma; never a double's full noise.
TEST_P(GraphDataCsvs, AreTheTablesCellsOfThePlottedPoints) {
    const CsvCase& c = GetParam();
    Channel r = Rectangle();
    Vary(r.run, kCodeLength, 0.0, 2.5, kColFlow);
    const std::vector<SweepPoint> points = RunGraphSweep(r.state, r.run, c.numbers);
    const GraphSeries line = GraphSeriesOf(points, r.state, r.run);
    // Only the three columns this test exports get a title. Two of them hold a comma, so the
    // header line exercises quoting too.
    ColumnTexts headers;
    headers[kColDepth] = QStringLiteral("Tiefe, ft");
    headers[kColFlow] = QStringLiteral("Abfluss");
    headers[kColArea] = QStringLiteral("Fläche, sf");
    const auto csvCell = [](const QString& text) {
        return text.contains(u',') ? u'"' + text + u'"' : text;
    };
    // First without a second result, then with the area as a third column. The cast gives both
    // list elements the type int, which the braced list needs.
    for (const int secondY : {0, static_cast<int>(kColArea)}) {
        const QString csv =
            QString::fromUtf8(GraphDataCsv(points, r.state, r.run, secondY, c.numbers, headers));
        ASSERT_TRUE(csv.endsWith(QStringLiteral("\r\n")));
        QStringList lines = csv.split(QStringLiteral("\r\n"));
        // Splitting text that ends in a line break yields an empty last element; left in, it would
        // throw off the line count.
        lines.removeLast();
        EXPECT_EQ(lines.front(), secondY == 0
                                     ? QStringLiteral("\"Tiefe, ft\",Abfluss")
                                     : QStringLiteral("\"Tiefe, ft\",Abfluss,\"Fläche, sf\""));
        ASSERT_EQ(lines.size(), line.points.size() + 1);
        qsizetype row = 1;
        for (const SweepPoint& p : points) {
            // A point without a numeric depth and flow is not plotted and has no CSV row, so row
            // must not advance for it.
            if (!p[kColDepth].isNumeric() || !p[kColFlow].isNumeric()) {
                continue;
            }
            const ColumnTexts cells = TableRowTexts(p, r.state, c.numbers);
            QString expected = csvCell(cells[kColDepth]) + u',' + csvCell(cells[kColFlow]);
            if (secondY != 0) {
                expected += u',' + csvCell(cells[kColArea]);
            }
            ASSERT_LT(row, lines.size());
            EXPECT_EQ(lines[row++], expected);
        }
        // The expected last line includes the area, so it fits only the three-column pass.
        if (secondY != 0) {
            EXPECT_EQ(lines.back(), QString::fromUtf8(c.lastLine)) << c.name;
        }
    }
}

// At depth 2.5 the area is 10 x 2.5 = 25 in every form. The German decimal comma puts quotes
// around 2,500 and 25,0, while 127 has no comma and stays bare.
INSTANTIATE_TEST_SUITE_P(
    Forms, GraphDataCsvs,
    ::testing::Values(CsvCase{"us", UsNumbers(), "2.500,127,25.0"},
                      CsvCase{"german", NumberTexts(QLocale(QLocale::German, QLocale::Germany)),
                              "\"2,500\",127,\"25,0\""},
                      CsvCase{"plain", NumberTexts::Plain(), "2.500,127,25.0"}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

// Over a thousand, the user's form groups and the plain one does not.
TEST(GraphDataCsv, PlainNumbersAreNotGrouped) {
    // Flow in Manning's equation grows with the square root of the slope, so 100 times the slope
    // gives 10 times the flow: 127 becomes 1270, enough to need a group separator.
    Channel r = Rectangle("0.1");
    Vary(r.run, kCodeLength, 2.0, 2.5, kColFlow);
    const std::vector<SweepPoint> points = RunGraphSweep(r.state, r.run, UsNumbers());
    const QString us = QString::fromUtf8(GraphDataCsv(points, r.state, r.run, 0, UsNumbers()));
    const QString plain =
        QString::fromUtf8(GraphDataCsv(points, r.state, r.run, 0, NumberTexts::Plain()));
    EXPECT_TRUE(us.contains(QStringLiteral("2.500,\"1,270\"\r\n"))) << us.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("2.500,1270\r\n"))) << plain.toStdString();
    // With no headers passed, the default titles are written, quoted because of their commas.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("\"Depth, ft\",\"Flow, cfs\"\r\n")));
}

}  // namespace
}  // namespace hydrolark
