/*
 * Checks how a sweep of channel calculations turns into table cells, copied text, graph points and
 * axis ticks, and how a cancelled settings dialog gives its choices back. A ChannelState and a
 * RunDefinition go through BuildSweepTable or RunGraphSweep, and the texts that come out are held
 * against TableRowTexts for the same points, with a few literals as fixed anchors. Rows count from
 * 0 but columns from 1, so cell (0, 2) is the first row's depth. A sweep gives no row for a point
 * that cannot be solved, so row r usually holds the minimum plus r + 1 steps when the minimum is
 * 0. The tests share no state and can run in any order.
 */
#include "core/sweep_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/run_definition.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// A rectangle 10 ft wide solving for flow, and its short run: depth varied
// 0..2 by 0.5. The depth 0 is dropped, so the rows are 0.5, 1, 1.5 and 2.
ChannelState ShortRectangle() {
    // EngDigs is the number of decimals a depth is shown with, so tests built on this state expect
    // 0.5 to read "0.500".
    ChannelState s = EnglishChannel(ChannelType::Rectangular, true);
    s.SigDigs = 3;
    s.EngDigs = 3;
    s.BaseWidth = 10.0;
    return s;
}

RunDefinition ShortRun() {
    return Vary(kCodeLength, 0.0, 2.0, 0.5);
}

TEST(SweepTable, CellsAreTheTableRowTextsOfEachPoint) {
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    std::vector<SweepPoint> swept;
    RunSweep(s, run, UsNumbers(), true, [&swept](const SweepPoint& p) { swept.push_back(p); });

    // The table gets a fresh state and not the one the sweep above has already worked on, so both
    // start from the same input.
    ChannelState again = ShortRectangle();
    const SweepTable table = BuildSweepTable(again, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 4);
    ASSERT_EQ(swept.size(), 4u);
    const ColumnTexts headers = SweepHeaders(again, HeaderStyle::Table);
    for (int c = 1; c <= kSweepColumns; ++c) {
        EXPECT_EQ(table.header(c), headers[c]) << "column " << c;
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        // The step 0.5 has one decimal, fewer than the three that EngDigs asks for, so here even
        // the varied column equals the plain row text.
        const ColumnTexts expected =
            TableRowTexts(swept[static_cast<std::size_t>(r)], s, UsNumbers());
        for (int c = 1; c <= kSweepColumns; ++c) {
            EXPECT_EQ(table.cellText(r, c), expected[c]) << "row " << r << " column " << c;
        }
    }
    // Literals, because the loop above compares two computed texts and would pass if both were
    // wrong in the same way.
    EXPECT_EQ(table.cellText(0, 2), QStringLiteral("0.500"));
    EXPECT_EQ(table.cellText(3, 2), QStringLiteral("2.000"));
    // Outside the table: nothing, and no fault.
    EXPECT_EQ(table.cellText(4, 1), QString());
    EXPECT_EQ(table.cellText(0, 15), QString());
    EXPECT_EQ(table.cellText(-1, 1), QString());
}

TEST(SweepTable, LastRowIsSnappedOntoTheMaximum) {
    // Ten additions of 0.1 fall short of 1 by a rounding error.
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    run = Vary(kCodeLength, 0.0, 1.0, 0.1);
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 10);
    // An exact comparison on purpose: the unsnapped sum 0.9999999999999999 would also print as
    // "1.000", so the cell text alone could not show that the snap took place.
    EXPECT_EQ(table.points().back()[2], Value(1.0));
    EXPECT_EQ(table.cellText(9, 2), QStringLiteral("1.000"));
}

// One run entered through the settings model, with the cell texts its varied column must show.
// Typed texts are written in the case's own locale, so the German case has a decimal comma.
struct StepCase {
    const char* name;
    bool solveForFlow;  // depth varied; otherwise flow
    int engDigs;
    const char* min;        // typed, or nullptr for the proposed text
    const char* increment;  // the same
    bool german;
    // Rows count from 0. The minimum 0 gives no row, so with a step of 7.5 row 14 is 15 * 7.5 =
    // 112.5.
    std::vector<std::pair<int, const char*>> cells;  // row and the varied column's text
};

// The varied column shows at least the decimals its minimum and increment
// are written with, so its steps read as taken; every other cell is as
// ever. A trapezoid 10 ft wide with 2:1 sides at 150 cfs, or 2 ft deep.
TEST(SweepTable, VariedColumnShowsTheDecimalsOfItsSteps) {
    // The larger of two decimal counts wins. With three significant digits 7.5 reads "7.50", while
    // 112.5 would lose its half and so takes the one decimal of the step. The zero in the proposed
    // "7.50" does not count, or row 14 would read "112.50". With the minimum 0.25 and step 1, row
    // 10 is 10.25 and keeps the two decimals of the minimum. For depths EngDigs sets the usual
    // count: 1 gives way to the two decimals of 0.25, but 3 outweighs the one of 0.5.
    const StepCase cases[] = {
        // The proposed increment, a twentieth of 150, shows as "7.50".
        {"default flow run by 7.5",
         false,
         3,
         nullptr,
         nullptr,
         false,
         {{0, "7.50"},
          {1, "15.0"},
          {12, "97.5"},
          {13, "105.0"},
          {14, "112.5"},
          {16, "127.5"},
          {18, "142.5"},
          {19, "150.0"}}},
        {"German texts", false, 3, nullptr, "7,5", true, {{14, "112,5"}, {19, "150,0"}}},
        {"whole steps keep the significant digits",
         false,
         3,
         nullptr,
         "10",
         false,
         {{0, "10.0"}, {9, "100"}, {14, "150"}}},
        {"a minimum with decimals", false, 3, "0.25", "1", false, {{0, "0.250"}, {10, "10.25"}}},
        {"depths to fewer decimals than the steps",
         true,
         1,
         nullptr,
         "0.25",
         false,
         {{0, "0.25"}, {1, "0.50"}, {7, "2.00"}}},
        {"depths to more decimals than the steps", true, 3, nullptr, "0.5", false, {{0, "0.500"}}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same NumberTexts reads the typed texts and writes the cells, so "7,5" goes in and
        // "112,5" comes out.
        const NumberTexts numbers =
            c.german ? NumberTexts(QLocale(QLocale::German, QLocale::Germany)) : UsNumbers();
        ChannelState s = EnglishChannel(ChannelType::Trapezoidal, c.solveForFlow);
        s.EngDigs = c.engDigs;
        s.BaseWidth = 10.0;
        s.SSL = 2.0;
        s.SSR = 2.0;
        s.Flow = 150.0;
        s.Depth = 2.0;
        RunDefinition run;
        // The channel has to be filled in before this point, because the proposed increment is
        // derived from its flow: 150 / 20 = 7.5.
        StartRun(s, run, RunKind::Table);
        RunSettingsModel settings(RunKind::Table, s, run, numbers);
        // Loading puts in the proposed texts, so typed ones are set after it. A case with nullptr
        // keeps the proposal.
        settings.load();
        if (c.min != nullptr) {
            settings.setMinText(QString::fromUtf8(c.min));
        }
        if (c.increment != nullptr) {
            settings.setIncrementText(QString::fromUtf8(c.increment));
        }
        // The entered texts reach the table by way of run, which the model was built on. If they
        // are refused there is no run worth checking, hence the assertion that ends the test.
        ASSERT_TRUE(settings.accept());
        const SweepTable table = BuildSweepTable(s, run, numbers);
        const int varied = c.solveForFlow ? kColDepth : kColFlow;
        for (const auto& [row, text] : c.cells) {
            EXPECT_EQ(table.cellText(row, varied), QString::fromUtf8(text)) << "row " << row;
        }
        // The extra decimals belong to the varied column alone. Its neighbours must match the
        // plain row text, which knows nothing of the step.
        for (int r = 0; r < table.rowCount(); ++r) {
            const ColumnTexts plain =
                TableRowTexts(table.points()[static_cast<std::size_t>(r)], s, numbers);
            for (int col = 1; col <= kSweepColumns; ++col) {
                if (col != varied) {
                    ASSERT_EQ(table.cellText(r, col), plain[col])
                        << "row " << r << " column " << col;
                }
            }
        }
        // The table's CSV writes the same cells.
        const QByteArray csv = table.fileBytes(TableFileFormat::Csv);
        const QByteArray last = csv.split('\n').at(static_cast<qsizetype>(table.rowCount()));
        EXPECT_TRUE(
            last.startsWith(QByteArray("\"") + table.cellText(table.rowCount() - 1, 1).toUtf8()) ||
            last.startsWith(table.cellText(table.rowCount() - 1, 1).toUtf8()))
            << last.toStdString();
    }
}

// Cells are formatted when they are asked for, after the state has changed here, so the table has
// to hold the digits and units it was built with. Reading the live state would give "0.5" and a
// metric header.
TEST(SweepTable, KeepsItsTextsWhenTheStateChangesAfterwards) {
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    s.EngDigs = 1;
    s.UnitsEorM = kMetric;
    EXPECT_EQ(table.cellText(0, 2), QStringLiteral("0.500"));
    EXPECT_EQ(table.header(2), QStringLiteral("Depth, ft"));
}

TEST(SweepTable, TenThousandRowsFormatOnlyTheRowAskedFor) {
    ChannelState s = EnglishChannel(ChannelType::Trapezoidal, true);
    RunDefinition run;
    s.SigDigs = 3;
    s.EngDigs = 3;
    s.BaseWidth = 10.0;
    s.SSL = 2.0;
    s.SSR = 2.0;
    run = Vary(kCodeLength, 0.0, 10.0, 0.001);
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    // There are 10001 depths from 0 to 10, and the depth 0 gives no row.
    ASSERT_EQ(table.rowCount(), 10000);
    EXPECT_EQ(table.formattedRows(), 0);

    const ColumnTexts middle = TableRowTexts(table.points()[5000], s, UsNumbers());
    EXPECT_EQ(table.cellText(5000, 8), middle[8]);
    // Row 5000 is the 5001st step because the depth 0 is missing: 5001 * 0.001 = 5.001.
    EXPECT_EQ(table.cellText(5000, 2), QStringLiteral("5.001"));
    // The count is of rows, not of cells: two cells of row 5000 were read, and the second read
    // adds nothing.
    EXPECT_EQ(table.formattedRows(), 1);
}

// Headers and cells of the short rectangle run, by row (0..3) and column.
QString Cell(const SweepTable& t, int row, int column) {
    return t.cellText(row, column);
}

struct CopyCase {
    std::string name;
    // The order is row and column of one corner, then row and column of the opposite one. {0, 14,
    // 3, 12} therefore covers rows 0 to 3 and columns 12 to 14.
    CellBlock block;
    // Rows and columns the text must hold, top to bottom, left to right.
    int firstRow, lastRow, firstColumn, lastColumn;
};

// GoogleTest names a failing case by this, not by its bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyBlock : public testing::TestWithParam<CopyCase> {};

// The expected text is put together from the table's own headers and cells. Tabs stand between
// columns, and each line ends in a newline, the last one included.
TEST_P(CopyBlock, HeadersThenRowsLeftToRightTopToBottom) {
    const CopyCase& c = GetParam();
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 4);

    QString expected;
    for (int col = c.firstColumn; col <= c.lastColumn; ++col) {
        expected += table.header(col) + QChar(col < c.lastColumn ? u'\t' : u'\n');
    }
    for (int r = c.firstRow; r <= c.lastRow; ++r) {
        for (int col = c.firstColumn; col <= c.lastColumn; ++col) {
            expected += Cell(table, r, col);
            if (col < c.lastColumn) {
                expected += u'\t';
            }
        }
        expected += u'\n';
    }
    EXPECT_EQ(CopyText(table, c.block), expected);
}

// The corners may come in any order, and a row past the end is cut off: 2 to 40 gives rows 2 and 3
// of the four. The case names become part of the test names, so GoogleTest needs them unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SweepTable, CopyBlock,
    testing::Values(CopyCase{"Block", {1, 1, 2, 2}, 1, 2, 1, 2},
                    CopyCase{"BottomRightToTopLeft", {2, 2, 1, 1}, 1, 2, 1, 2},
                    CopyCase{"RightToLeftDownwards", {0, 14, 3, 12}, 0, 3, 12, 14},
                    CopyCase{"SingleCell", {3, 5, 3, 5}, 3, 3, 5, 5},
                    CopyCase{"WholeTable", {0, 1, 3, 14}, 0, 3, 1, 14},
                    CopyCase{"RowsBeyondTheEndLeftOut", {2, 1, 40, 1}, 2, 3, 1, 1}),
    [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(SweepTable, CopyOfTheBlockInWords) {
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    // Rows 2..3 of the grid (the depths 1 and 1.5), Flow and Depth, dragged
    // from the bottom right corner up to the top left.
    const QString text = CopyText(table, CellBlock{2, 2, 1, 1});
    // The flows are taken from the table because they are computed, while the depths are known:
    // row 1 is 1 and row 2 is 1.5.
    EXPECT_EQ(text, QStringLiteral("Flow, cfs\tDepth, ft\n") + table.cellText(1, 1) +
                        QStringLiteral("\t1.000\n") + table.cellText(2, 1) +
                        QStringLiteral("\t1.500\n"));
}

TEST(SweepTable, CopyWithoutRowsGivesTheHeaderLine) {
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    run = Vary(kCodeLength, -2.0, 0.0, 0.5);  // every depth <= 0 fails
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 0);
    EXPECT_EQ(CopyText(table, CellBlock{0, 2, 0, 1}), QStringLiteral("Flow, cfs\tDepth, ft\n"));
    // An empty table with a default block still gives the header line, here with no text and just
    // its newline.
    EXPECT_EQ(CopyText(SweepTable(), CellBlock{}), QStringLiteral("\n"));
}

TEST(GraphSeries, PipeFlowAgainstDepth) {
    // A 2 ft pipe solving for flow, depth 0..2 in 200 steps, flow on Y.
    ChannelState s = EnglishChannel(ChannelType::Circular, true);
    RunDefinition run;
    s.Diameter = 2.0;
    run = Vary(kCodeLength, 0.0, 2.0, 0.01);
    // GraphY is a column number, and 1 is the flow. X follows from the varied parameter, here
    // column 2.
    run.GraphY = 1;
    const std::vector<SweepPoint> points = RunGraphSweep(s, run, UsNumbers());
    const GraphSeries g = GraphSeriesOf(points, s, run);
    EXPECT_EQ(g.xTitle, QStringLiteral("Depth, ft"));
    EXPECT_EQ(g.yTitle, QStringLiteral("Flow, cfs"));
    // The depth 0 is dropped; the depth 2 is kept, snapped onto the end.
    ASSERT_EQ(g.points.size(), 200);
    // Exact, as the end point is snapped onto the maximum and not left at the sum of 200
    // additions.
    EXPECT_EQ(g.points.back().x(), 2.0);
    ASSERT_EQ(static_cast<std::size_t>(g.points.size()), points.size());
    EXPECT_NEAR(g.points.front().x(), 0.01, 1e-12);
    for (qsizetype i = 0; i < g.points.size(); ++i) {
        const SweepPoint& p = points[static_cast<std::size_t>(i)];
        EXPECT_EQ(g.points[i].x(), p[2].number()) << "point " << i;
        EXPECT_EQ(g.points[i].y(), p[1].number()) << "point " << i;
        // X must rise strictly, so that snapping the end does not put two points on the same
        // depth.
        if (i > 0) {
            EXPECT_GT(g.points[i].x(), g.points[i - 1].x()) << "point " << i;
        }
    }
}

TEST(GraphSeries, IrregularCriticalDepthAgainstWaterSurface) {
    ChannelState s = EnglishChannel(ChannelType::Irregular, true);
    RunDefinition run;
    SetVSection(s);
    // The same code that varies the depth of the other shapes varies the water surface elevation
    // for an irregular channel, so the range starts at the section's bottom, 100 ft, and not at 0.
    run = Vary(kCodeLength, 100.0, 110.0, 0.05);
    run.GraphY = 13;
    const std::vector<SweepPoint> points = RunGraphSweep(s, run, UsNumbers());
    const GraphSeries g = GraphSeriesOf(points, s, run);
    EXPECT_EQ(g.xTitle, QStringLiteral("WSEL, ft"));
    EXPECT_EQ(g.yTitle, QStringLiteral("Crit.D., ft"));
    ASSERT_FALSE(g.points.isEmpty());
    // The lowest elevation itself is dropped.
    EXPECT_NEAR(g.points.front().x(), 100.05, 1e-9);
    for (const QPointF& p : g.points) {
        // The critical depth is an elevation here as well: above the section's lowest point, and
        // no higher than the water surface it is plotted against.
        EXPECT_GT(p.y(), 100.0);
        EXPECT_LE(p.y(), p.x());
    }
}

// Each point's text writes X and Y as the table writes the same cells:
// decimals for the depth and critical depth, significant digits otherwise.
TEST(GraphSeries, PointTextsWriteEachValueAsTheTableDoes) {
    const NumberTexts numbers = UsNumbers();
    for (const int y : {1, 6, 13}) {
        ChannelState s = ShortRectangle();
        RunDefinition run = ShortRun();
        // The two settings differ so that a mix-up shows: the depth 0.5 reads "0.50" with two
        // decimals but "0.5000" with four significant digits.
        s.EngDigs = 2;
        s.SigDigs = 4;
        run.GraphY = y;
        const std::vector<SweepPoint> points = RunGraphSweep(s, run, numbers);
        const GraphSeries g = GraphSeriesOf(points, s, run);
        const std::vector<QString> texts = GraphPointTexts(g, s, numbers);
        ASSERT_EQ(texts.size(), points.size()) << "Y column " << y;
        ASSERT_EQ(static_cast<std::size_t>(g.points.size()), points.size()) << "Y column " << y;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const ColumnTexts row = TableRowTexts(points[i], s, numbers);
            EXPECT_EQ(texts[i], g.xTitle + QStringLiteral(": ") + row[2] + u'\n' + g.yTitle +
                                    QStringLiteral(": ") + row[y])
                << "Y column " << y << ", point " << i;
        }
    }
    ChannelState s = ShortRectangle();
    RunDefinition run = ShortRun();
    s.EngDigs = 2;
    run.GraphY = 13;
    const GraphSeries g = GraphSeriesOf(RunGraphSweep(s, run, numbers), s, run);
    ASSERT_FALSE(g.points.isEmpty());
    // A literal start of the first text pins the layout, X on the first line and Y on the second,
    // apart from the comparison with the table above.
    EXPECT_TRUE(GraphPointTexts(g, s, numbers)
                    .front()
                    .startsWith(QStringLiteral("Depth, ft: 0.50\nCrit.D., ft: ")));
}

TEST(GraphSeries, PointsThatAreNotNumbersAreLeftOut) {
    ChannelState s = EnglishChannel(ChannelType::Circular, true);
    RunDefinition run;
    run.VaryParam = kCodeLength;
    run.GraphY = 12;  // Froude#
    // The points are filled by hand, without a sweep: X is 1, 2, 3, 4 and Y is 0.5, 1.5, 2.5, 3.5
    // before three of them are spoiled.
    std::vector<SweepPoint> points(4);
    for (int i = 0; i < 4; ++i) {
        points[static_cast<std::size_t>(i)][2] = Value(1.0 + i);
        points[static_cast<std::size_t>(i)][12] = Value(0.5 + i);
    }
    // A blank or an overflow on either axis drops the whole point, so points 1 and 2 go. False
    // counts as the number 0, so the last point stays as (4, 0).
    points[1][12] = Value::Blank();
    points[2][2] = Value::Overflow();
    points[3][12] = Value::False();  // a full pipe: reads as 0
    const GraphSeries g = GraphSeriesOf(points, s, run);
    EXPECT_EQ(g.yTitle, QStringLiteral("Froude#"));
    ASSERT_EQ(g.points.size(), 2);
    EXPECT_EQ(g.points[0], QPointF(1.0, 0.5));
    EXPECT_EQ(g.points[1], QPointF(4.0, 0.0));
}

TEST(GraphSeries, NoPointsForAnUnknownColumn) {
    ChannelState s = EnglishChannel(ChannelType::Circular, true);
    RunDefinition run;
    run.VaryParam = kCodeLength;
    // Columns start at 1, so 0 names none. The valid X value must not be enough to make a point.
    run.GraphY = 0;
    std::vector<SweepPoint> points(1);
    points[0][2] = Value(1.0);
    EXPECT_TRUE(GraphSeriesOf(points, s, run).points.isEmpty());
}

// The data range and tick limit given to NiceAxis, then the axis expected back. The decimals are
// those the interval needs: none for 2, three for 0.005.
struct AxisCase {
    std::string name;
    double min, max;
    int maxTicks;
    double lo, hi, interval;
    int decimals;
};

// GoogleTest names a failing case by this, not by its bytes.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class NiceAxisCase : public testing::TestWithParam<AxisCase> {};

TEST_P(NiceAxisCase, RoundTicksCoverTheData) {
    const AxisCase& c = GetParam();
    const AxisTicks a = NiceAxis(c.min, c.max, c.maxTicks);
    EXPECT_NEAR(a.lo, c.lo, 1e-12);
    EXPECT_NEAR(a.hi, c.hi, 1e-12);
    EXPECT_NEAR(a.interval, c.interval, 1e-15);
    EXPECT_EQ(a.decimals, c.decimals);
    // An axis needs a tick at both ends, so the limit is never taken as less than 2.
    EXPECT_LE(a.ticks, std::max(2, c.maxTicks));
    // Comparisons with NaN are false, so the check that the axis covers the data would fail for
    // that case whatever the axis.
    if (!std::isnan(c.min)) {
        EXPECT_LE(a.lo, c.min);
        EXPECT_GE(a.hi, c.max);
    }
}

// Flows up to 4.37 take steps of 1, giving 0 to 5 with exactly six ticks; steps of 0.5 would need
// ten. A single value is widened by 0.5 on each side so that the axis has a length, and a range
// that is not a number falls back to 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    GraphSeries, NiceAxisCase,
    testing::Values(AxisCase{"Flows", 0.0, 4.37, 6, 0.0, 5.0, 1.0, 0},
                    AxisCase{"SmallSlopes", 0.001, 0.0196, 6, 0.0, 0.02, 0.005, 3},
                    AxisCase{"Elevations", 100.05, 110.0, 6, 100.0, 110.0, 2.0, 0},
                    AxisCase{"Negative", -3.0, 7.0, 11, -3.0, 7.0, 1.0, 0},
                    AxisCase{"OneValue", 5.0, 5.0, 6, 4.5, 5.5, 0.5, 1},
                    AxisCase{"AllZero", 0.0, 0.0, 6, -0.5, 0.5, 0.5, 1},
                    AxisCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, 6, 0.0,
                             1.0, 0.2, 1}),
    [](const testing::TestParamInfo<AxisCase>& info) { return info.param.name; });

TEST(RunChoiceUndo, PutsBackTheChoicesACancelledDialogMade) {
    ChannelState s = EnglishChannel(ChannelType::Circular, true);
    RunDefinition run;
    s.Depth = 1.0;
    s.Diameter = 2.0;
    StartRun(s, run, RunKind::Graph);
    // The undo remembers the choices as they stand when it is made, so it has to come after
    // StartRun and before the model changes anything.
    const RunChoiceUndo undo(run);
    RunSettingsModel model(RunKind::Graph, s, run, UsNumbers());
    model.load();
    // The arguments are positions in the lists offered, not codes or columns: Y choice 4 is column
    // 9 here. Both calls write to the run at once, without waiting for accept(), which is why
    // cancelling needs an undo.
    model.chooseVary(3);
    model.chooseY(4);
    ASSERT_EQ(run.VaryParam, kCodeDiameter);
    ASSERT_EQ(run.GraphY, 9);
    undo.restore(run);
    model.cancel();
    // These are the choices StartRun made. cancel() comes after the restore, so it must leave them
    // alone and still mark the run as cancelled.
    EXPECT_EQ(run.VaryParam, kCodeLength);
    EXPECT_EQ(run.GraphY, 1);
    EXPECT_TRUE(run.SettingsCancelled);
}

}  // namespace
}  // namespace hydrolark
