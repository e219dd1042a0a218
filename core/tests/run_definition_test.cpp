/*
 * Checks how a Table or Graph run is set up before its sweep. StartRun fills a RunDefinition with
 * defaults taken from a ChannelState, the list functions translate between list positions and
 * codes, and RunSettingsModel edits the definition as a dialog would. A model works on the
 * caller's run: load comes first, then choices and typed texts, then accept or cancel. The varied
 * item and the Y choice reach the run at once, whereas the range and the second Y wait for accept.
 * Numbers in the run are in feet and cfs, while the model's texts are in display units.
 */
#include "core/run_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sweep_views.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// A solved channel in English units as the Table and Graph commands find it:
// depth 2.5 ft, flow 100 cfs, base width 10 ft, diameter 2 ft.
ChannelState Solved(ChannelType type, bool solveForFlow) {
    ChannelState s = EnglishChannel(type, solveForFlow);
    s.SigDigs = 3;
    s.EngDigs = 3;
    s.Depth = 2.5;
    s.Flow = 100.0;
    s.BaseWidth = 10.0;
    s.Diameter = 2.0;
    return s;
}

// A section whose lowest point lies at elevation 100 ft, water surface at 105.
ChannelState Irregular(bool solveForFlow) {
    ChannelState s = Solved(ChannelType::Irregular, solveForFlow);
    SetVSection(s);
    // For this type the Depth field holds an elevation, so 105 means 5 ft of water over the lowest
    // point.
    s.Depth = 105.0;
    return s;
}

QStringList List(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) {
        out << QString::fromUtf8(t);
    }
    return out;
}

struct StartCase {
    std::string name;
    ChannelState state;
    RunKind kind;
    int param;
    // Expected range in internal units, whatever the display units are.
    double min, max, increment;
    int graphY;  // 0: left as it was (7)
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartRunCase : public testing::TestWithParam<StartCase> {};

TEST_P(StartRunCase, ResetsTheDefinition) {
    // A copy, so the state handed on is a modifiable one of this test's own.
    StartCase c = GetParam();
    RunDefinition run;
    // A marker value: a table run must leave it alone, and a graph run must replace it.
    run.GraphY = 7;
    StartRun(c.state, run, c.kind);
    EXPECT_EQ(run.VaryParam, c.param);
    EXPECT_NEAR(run.VaryMin.number(), c.min, 1e-12);
    EXPECT_NEAR(run.VaryMax.number(), c.max, 1e-12);
    EXPECT_NEAR(run.VaryIncrement.number(), c.increment, 1e-12);
    EXPECT_EQ(run.GraphY, c.graphY == 0 ? 7 : c.graphY);
}

// The item varied is the known one of depth and flow, from zero to its current value. A table
// takes a twentieth of the range as its step and a graph a hundredth: depth 2.5 gives 0.125 and
// 0.025, flow 100 gives 5 and 1. The irregular section starts at its lowest point, so its step is
// (105 - 100) / 20 = 0.25. A graph plots what is solved for: 1 is the flow, 2 the depth.
INSTANTIATE_TEST_SUITE_P(
    RunDefinition, StartRunCase,
    testing::Values(StartCase{"TableDepth", Solved(ChannelType::Rectangular, true), RunKind::Table,
                              kCodeLength, 0.0, 2.5, 0.125, 0},
                    StartCase{"GraphDepthPlotsFlow", Solved(ChannelType::Rectangular, true),
                              RunKind::Graph, kCodeLength, 0.0, 2.5, 0.025, 1},
                    StartCase{"TableFlow", Solved(ChannelType::Circular, false), RunKind::Table,
                              kCodeFlow, 0.0, 100.0, 5.0, 0},
                    StartCase{"GraphFlowPlotsDepth", Solved(ChannelType::Circular, false),
                              RunKind::Graph, kCodeFlow, 0.0, 100.0, 1.0, 2},
                    StartCase{"IrregularFromLowestPoint", Irregular(true), RunKind::Table,
                              kCodeLength, 100.0, 105.0, 0.25, 0}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

struct ItemsCase {
    std::string name;
    ChannelType type;
    bool solveForFlow;
    QStringList items;
    std::vector<int> params;
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const ItemsCase& c, std::ostream* os) {
    *os << c.name;
}

class VaryList : public testing::TestWithParam<ItemsCase> {};

TEST_P(VaryList, ItemsAndTheirCodes) {
    // Checks both directions for each position. VaryItemOfParam is not told the channel type, so
    // base width (7) and diameter (4) both lead back to position 3; the lists below offer one or
    // the other, not both.
    const ItemsCase& c = GetParam();
    RunDefinition run;
    EXPECT_EQ(VaryItems(c.type, c.solveForFlow), c.items);
    ASSERT_EQ(static_cast<std::size_t>(c.items.size()), c.params.size());
    for (int i = 0; i < c.items.size(); ++i) {
        const int param = c.params[static_cast<std::size_t>(i)];
        EXPECT_EQ(VaryParamOfItem(i, c.type, c.solveForFlow), param) << "item " << i;
        EXPECT_EQ(VaryItemOfParam(param), i) << "item " << i;
    }
    // The first position past the end gives 0, which is no item's code.
    EXPECT_EQ(VaryParamOfItem(static_cast<int>(c.items.size()), c.type, c.solveForFlow), 0);
}

// The codes do not rise with the position, so one cannot be computed from the other. Position 0 is
// depth (1) when solving for flow and flow (2) when solving for depth. A triangle has no width to
// vary, and the irregular section stops after the slope.
INSTANTIATE_TEST_SUITE_P(
    RunDefinition, VaryList,
    testing::Values(
        ItemsCase{"Rectangle",
                  ChannelType::Rectangular,
                  true,
                  List({"Depth", "Slope", "Mannings n", "Base Width"}),
                  {1, 3, 8, 7}},
        ItemsCase{"TrapezoidForDepth",
                  ChannelType::Trapezoidal,
                  false,
                  List({"Flow", "Slope", "Mannings n", "Base Width"}),
                  {2, 3, 8, 7}},
        ItemsCase{"Triangle",
                  ChannelType::Triangular,
                  true,
                  List({"Depth", "Slope", "Mannings n"}),
                  {1, 3, 8}},
        ItemsCase{"Pipe",
                  ChannelType::Circular,
                  false,
                  List({"Flow", "Slope", "Mannings n", "Diameter"}),
                  {2, 3, 8, 4}},
        ItemsCase{"Irregular", ChannelType::Irregular, true, List({"Depth", "Slope"}), {1, 3}}),
    [](const testing::TestParamInfo<ItemsCase>& info) { return info.param.name; });

TEST(RunDefinition, NeverVariedCodesHaveNoItem) {
    // The answer for a code outside the list is -1, because 0 is a valid position.
    for (int code : {0, int{kCodeArea}, int{kCodeVelocity}, 9}) {
        EXPECT_EQ(VaryItemOfParam(code), -1) << "code " << code;
    }
}

TEST(RunDefinition, GraphYItemsAndColumns) {
    EXPECT_EQ(GraphYItems(true),
              List({"Flow", "Velocity", "Velocity Head", "Area", "Wetted Perimeter",
                    "Hydraulic Radius", "Top Width", "Froude No.", "Critical Depth"}));
    EXPECT_EQ(GraphYItems(false).front(), QStringLiteral("Depth"));
    EXPECT_EQ(GraphYOfItem(0, true), 1);
    EXPECT_EQ(GraphYOfItem(0, false), 2);
    // Past the solved-for item at position 0, the column is the position plus 5: position 7, the
    // Froude number, is column 12.
    for (int item = 1; item <= 8; ++item) {
        EXPECT_EQ(GraphYOfItem(item, true), item + 5) << "item " << item;
        EXPECT_EQ(GraphYItemOfColumn(item + 5), item) << "item " << item;
    }
    // Nine items end at position 8, so 9 is the first position outside and gives 0.
    EXPECT_EQ(GraphYOfItem(9, true), 0);
    // Flow and depth both return to position 0, as whichever is solved for stands first in the
    // list.
    EXPECT_EQ(GraphYItemOfColumn(1), 0);
    EXPECT_EQ(GraphYItemOfColumn(2), 0);
    // These columns border the valid ones: 3 to 5 lie in the gap between 2 and 6, and 14 follows
    // the last.
    for (int column : {0, 3, 4, 5, 14}) {
        EXPECT_EQ(GraphYItemOfColumn(column), -1) << "column " << column;
    }
}

struct DefaultsCase {
    std::string name;
    ChannelState state;
    int item;
    int param;
    QString min, max, increment, unit;
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const DefaultsCase& c, std::ostream* os) {
    *os << c.name;
}

class ChooseVary : public testing::TestWithParam<DefaultsCase> {};

TEST_P(ChooseVary, WritesDefaultsIncrementAndUnit) {
    DefaultsCase c = GetParam();
    // StartRun is left out on purpose of this test's path, so the texts after chooseVary come from
    // the state and not from a range already stored.
    RunDefinition run;
    RunSettingsModel model(RunKind::Table, c.state, run, UsNumbers());
    model.load();
    model.chooseVary(c.item);
    EXPECT_EQ(run.VaryParam, c.param);
    EXPECT_EQ(model.varyIndex(), c.item);
    EXPECT_EQ(model.minText(), c.min);
    EXPECT_EQ(model.maxText(), c.max);
    EXPECT_EQ(model.incrementText(), c.increment);
    EXPECT_EQ(model.unitLabel(), c.unit);
}

// Changes the display units alone. The lengths and flow in the state stay in feet and cfs, so a
// depth of 2.5 still means 2.5 ft.
ChannelState Metric(ChannelState s) {
    s.UnitsEorM = kMetric;
    return s;
}

// Each proposal is the range and a twentieth of it, converted for display. A depth of 2.5 ft is
// 0.762 m with a step of 0.0381, shown as "0.038"; a diameter of 2 ft is 24 in with a step of 1.2,
// or 609.6 mm, shown as "610", with a step of 30.48. Slope and Manning's n have fixed ranges, so n
// steps by (0.05 - 0.01) / 20 = 0.002. Position 2 is expected as kCodeNone here and as 8 in the
// list tests, so that name stands for a real choice.
INSTANTIATE_TEST_SUITE_P(
    RunSettings, ChooseVary,
    testing::Values(DefaultsCase{"Slope", Solved(ChannelType::Rectangular, true), 1, kCodeSlope,
                                 "0", "0.20", "0.0100", "ft/ft"},
                    DefaultsCase{"ManningsN", Solved(ChannelType::Circular, true), 2, kCodeNone,
                                 "0.01", "0.05", "0.00200", ""},
                    DefaultsCase{"DepthByDecimals", Solved(ChannelType::Rectangular, true), 0,
                                 kCodeLength, "0", "2.500", "0.125", "ft"},
                    DefaultsCase{"DepthMetric", Metric(Solved(ChannelType::Rectangular, true)), 0,
                                 kCodeLength, "0", "0.762", "0.038", "m"},
                    DefaultsCase{"Flow", Solved(ChannelType::Trapezoidal, false), 0, kCodeFlow, "0",
                                 "100", "5.00", "cfs"},
                    DefaultsCase{"BaseWidth", Solved(ChannelType::Trapezoidal, true), 3,
                                 kCodeLength2, "0", "10.0", "0.500", "ft"},
                    DefaultsCase{"DiameterInches", Solved(ChannelType::Circular, true), 3,
                                 kCodeDiameter, "0", "24.0", "1.20", "in"},
                    DefaultsCase{"DiameterMillimetres",
                                 Metric(Solved(ChannelType::Circular, false)), 3, kCodeDiameter,
                                 "0", "610", "30.5", "mm"},
                    DefaultsCase{"IrregularFromLowestPoint", Irregular(true), 0, kCodeLength,
                                 "100.000", "105.000", "0.250", "ft"}),
    [](const testing::TestParamInfo<DefaultsCase>& info) { return info.param.name; });

TEST(RunSettings, LoadAfterStartShowsTheDepthRange) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    EXPECT_EQ(model.caption(), QStringLiteral("Table Settings"));
    EXPECT_EQ(model.solveForCaption(), QStringLiteral("Solve for Flow"));
    EXPECT_EQ(model.varyIndex(), 0);
    // load formats the stored number with the item's digits, hence "0.000", where chooseVary
    // writes a bare "0".
    EXPECT_EQ(model.minText(), QStringLiteral("0.000"));
    EXPECT_EQ(model.maxText(), QStringLiteral("2.500"));
    EXPECT_EQ(model.incrementText(), QStringLiteral("0.125"));
    EXPECT_EQ(model.unitLabel(), QStringLiteral("ft"));
    EXPECT_TRUE(model.okEnabled());
}

TEST(RunSettings, LoadShowsTheStoredRangeOfTheStoredItem) {
    ChannelState s = Solved(ChannelType::Trapezoidal, false);
    RunDefinition run;
    // Filled in by hand, with a range unlike the slope's proposal of 0 to 0.20, so texts taken
    // from the defaults would show up.
    run.VaryParam = kCodeSlope;
    run.VaryMin = 0.001;
    run.VaryMax = 0.01;
    run.VaryIncrement = 0.0005;
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    EXPECT_EQ(model.solveForCaption(), QStringLiteral("Solve for Depth"));
    EXPECT_EQ(model.varyIndex(), 1);
    // A slope is shown to three significant digits, where a depth is shown to three decimals.
    EXPECT_EQ(model.minText(), QStringLiteral("0.00100"));
    EXPECT_EQ(model.maxText(), QStringLiteral("0.0100"));
    EXPECT_EQ(model.incrementText(), QStringLiteral("0.000500"));
}

TEST(RunSettings, GraphLoadSelectsTheStoredY) {
    ChannelState s = Solved(ChannelType::Circular, false);
    RunDefinition run;
    StartRun(s, run, RunKind::Graph);
    // Set after StartRun, which would put this graph back to 2, the solved-for depth.
    run.GraphY = 12;
    RunSettingsModel model(RunKind::Graph, s, run, UsNumbers());
    model.load();
    EXPECT_EQ(model.caption(), QStringLiteral("Graph Settings"));
    EXPECT_EQ(model.yItems().front(), QStringLiteral("Depth"));
    EXPECT_EQ(model.yIndex(), 7);
    EXPECT_EQ(model.yItems()[model.yIndex()], QStringLiteral("Froude No."));
    // chooseY writes to the run at once, without accept.
    model.chooseY(0);
    EXPECT_EQ(run.GraphY, 2);
    model.chooseY(8);
    EXPECT_EQ(run.GraphY, 13);
}

struct EnableCase {
    std::string name;
    RunKind kind;
    QString min, max, increment;
    bool enabled;
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableOK : public testing::TestWithParam<EnableCase> {};

TEST_P(EnableOK, FollowsTheEntries) {
    const EnableCase& c = GetParam();
    RunDefinition run;
    ChannelState s = Solved(ChannelType::Rectangular, true);
    StartRun(s, run, c.kind);
    RunSettingsModel model(c.kind, s, run, UsNumbers());
    // load fills the texts from the run, so it has to come before the entries under test.
    model.load();
    model.setMinText(c.min);
    model.setMaxText(c.max);
    model.setIncrementText(c.increment);
    EXPECT_EQ(model.okEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    RunSettings, EnableOK,
    testing::Values(
        EnableCase{"TenThousandSteps", RunKind::Table, "0", "10", "0.001", true},
        EnableCase{"MoreThanTenThousandSteps", RunKind::Table, "0", "10", "0.0009", false},
        EnableCase{"ZeroIncrement", RunKind::Table, "0", "10", "0", false},
        EnableCase{"NegativeIncrement", RunKind::Table, "10", "0", "-1", false},
        EnableCase{"MinimumEqualsMaximum", RunKind::Table, "5", "5", "1", false},
        EnableCase{"MaximumBelowMinimum", RunKind::Table, "6", "5", "0.1", false},
        EnableCase{"EmptyIncrement", RunKind::Table, "0", "10", "", false},
        EnableCase{"NotANumber", RunKind::Table, "0", "ten", "1", false},
        EnableCase{"GroupedNumber", RunKind::Table, "0", "1,000", "1", true},
        // 1E20 + 1000 rounds back to 1E20: the sweep would never
        // get past its first value.
        EnableCase{"IncrementLostInRounding", RunKind::Table, "1E20", "1.00000000000001E20", "1000",
                   false},
        EnableCase{"GraphNeedsNoIncrement", RunKind::Graph, "0", "10", "", true},
        EnableCase{"GraphMinimumEqualsMaximum", RunKind::Graph, "5", "5", "", false},
        EnableCase{"GraphEmptyMinimum", RunKind::Graph, "", "5", "", false},
        // Near 1e15 the doubles lie an eighth apart: a step of
        // 0.01 is lost and the run would give one row of eleven.
        EnableCase{"StepsLostInRounding", RunKind::Table, "1e15", "1.0000000000001e15", "0.01",
                   false},
        EnableCase{"StepsLostBelowZero", RunKind::Table, "-1.0000000000001e15", "-1e15", "0.01",
                   false},
        EnableCase{"LargeValuesWithStepsTheyHold", RunKind::Table, "1e15", "2e15", "1e12", true},
        EnableCase{"GraphStepsLostInRounding", RunKind::Graph, "1e15", "1.0000000000001e15", "",
                   false},
        // The span of these is beyond the doubles; their steps are not.
        EnableCase{"WidestRangeInTwentySteps", RunKind::Table, "-1e308", "1e308", "1e307", true},
        EnableCase{"WidestRangeInTwentyThousandSteps", RunKind::Table, "-1e308", "1e308", "1e304",
                   false},
        EnableCase{"WidestRangeAsAGraph", RunKind::Graph, "-1e308", "1e308", "", true}),
    [](const testing::TestParamInfo<EnableCase>& info) { return info.param.name; });

TEST(RunSettings, LostStepsAreTheirOwnProblem) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    model.setMinText(QStringLiteral("1e15"));
    model.setMaxText(QStringLiteral("1.0000000000001e15"));
    model.setIncrementText(QStringLiteral("0.01"));
    // okEnabled is false for several causes, so the cause itself is checked. A caller can then
    // tell lost steps from a range that is wrong in another way.
    EXPECT_EQ(model.problem(), RangeProblem::StepsLost);
    EXPECT_FALSE(model.accept());
}

TEST(RunSettings, GraphOkAlwaysStoresTwoHundredSteps) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Graph);
    // Must not survive accept: a graph stores its range divided by 200, here 10 / 200 = 0.05.
    run.VaryIncrement = 3.0;
    // Set beforehand, so the check below shows that accept clears it.
    run.SettingsCancelled = true;
    RunSettingsModel model(RunKind::Graph, s, run, UsNumbers());
    model.load();
    model.setMinText(QStringLiteral("0"));
    model.setMaxText(QStringLiteral("10"));
    EXPECT_TRUE(model.accept());
    EXPECT_FALSE(run.SettingsCancelled);
    EXPECT_NEAR(run.VaryMin.number(), 0.0, 1e-15);
    EXPECT_NEAR(run.VaryMax.number(), 10.0, 1e-15);
    EXPECT_NEAR(run.VaryIncrement.number(), 0.05, 1e-15);
}

TEST(RunSettings, TheWidestRangeCountsItsStepsWithoutOverflow) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel table(RunKind::Table, s, run, UsNumbers());
    table.load();
    table.setMinText(QStringLiteral("-1e308"));
    table.setMaxText(QStringLiteral("1e308"));
    table.setIncrementText(QStringLiteral("1e304"));
    // Reaching this answer means counting 20,000 steps although the maximum less the minimum is
    // infinite as a double.
    EXPECT_EQ(table.problem(), RangeProblem::TooManySteps);

    RunSettingsModel graph(RunKind::Graph, s, run, UsNumbers());
    graph.load();
    graph.setMinText(QStringLiteral("-1e308"));
    graph.setMaxText(QStringLiteral("1e308"));
    ASSERT_TRUE(graph.accept());
    // 2e308 / 200 is 1e306. The division must be applied before the difference is formed, or the
    // result would be infinite. The tolerance looks huge but is about 1e-14 of the value.
    EXPECT_NEAR(run.VaryIncrement.number(), 1e306, 1e292);
}

TEST(RunSettings, MetricEntriesAreStoredInInternalUnits) {
    ChannelState s = Metric(Solved(ChannelType::Rectangular, false));
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    model.setMinText(QStringLiteral("0"));
    model.setMaxText(QStringLiteral("1"));
    model.setIncrementText(QStringLiteral("0.1"));
    EXPECT_TRUE(model.accept());
    EXPECT_EQ(run.VaryParam, kCodeFlow);
    // One cubic metre per second is 35.31467 cfs. Range and increment are converted by the same
    // factor, so the number of steps stays at ten.
    EXPECT_NEAR(run.VaryMax.number(), 35.31467, 1e-12);
    EXPECT_NEAR(run.VaryIncrement.number(), 3.531467, 1e-12);
}

TEST(RunSettings, OkDisabledWritesNothing) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    // Starts out true, so a refused accept that still cleared the flag would be noticed.
    run.SettingsCancelled = true;
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    model.setIncrementText(QStringLiteral("0"));
    EXPECT_FALSE(model.accept());
    EXPECT_TRUE(run.SettingsCancelled);
    // Still the step StartRun gave, 2.5 / 20, and not the typed zero.
    EXPECT_NEAR(run.VaryIncrement.number(), 0.125, 1e-15);
}

TEST(RunSettings, CancelKeepsTheRangeButNotTheOldItem) {
    ChannelState s = Solved(ChannelType::Rectangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    {
        RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
        model.load();
        // Writes the slope code into the run straight away. The proposed slope range and the typed
        // maximum stay in the model, so cancel leaves the run with the new item and the old depth
        // range.
        model.chooseVary(1);  // Slope
        model.setMaxText(QStringLiteral("0.5"));
        model.cancel();
    }
    EXPECT_TRUE(run.SettingsCancelled);
    EXPECT_EQ(run.VaryParam, kCodeSlope);
    EXPECT_NEAR(run.VaryMin.number(), 0.0, 1e-15);
    EXPECT_NEAR(run.VaryMax.number(), 2.5, 1e-15);
    EXPECT_NEAR(run.VaryIncrement.number(), 0.125, 1e-15);

    // Reopened, the dialog shows the slope item with the old depth range.
    RunSettingsModel again(RunKind::Table, s, run, UsNumbers());
    again.load();
    EXPECT_EQ(again.varyIndex(), 1);
    // The numbers are those of the depth range, but they now take the slope's digits: 2.5 shows as
    // "2.50" and no longer as "2.500".
    EXPECT_EQ(again.minText(), QStringLiteral("0.00"));
    EXPECT_EQ(again.maxText(), QStringLiteral("2.50"));
    EXPECT_EQ(again.incrementText(), QStringLiteral("0.125"));
}

// A 24 in pipe at depth 1.23 ft: the proposed increment, 0.0615 ft, shows as
// "0.061" with three decimals; twenty of those stop at 1.220.
ChannelState PipeAtDepth(int units) {
    ChannelState s = Solved(ChannelType::Circular, true);
    s.UnitsEorM = units;
    s.Depth = 1.23;
    s.Diameter = 2.0;
    // A twentieth of this is 0.61728, shown as "0.617", so the shown flow step also differs from
    // the exact one.
    s.Flow = 12.3456;
    return s;
}

struct ProposalCase {
    std::string name;
    ChannelState state;
    int item;  // -1: the item the run started with
    // Texts the user typed over the proposal; empty ones are left as proposed.
    QString min, max, increment;
    QString shownIncrement;  // as the dialog proposes it
    double lastRow;          // the varied input of the last row, display units
    bool exact;              // the last row must be that number to the bit
};

// A failure names its case, not the bytes of the parameter.
void PrintTo(const ProposalCase& c, std::ostream* os) {
    *os << c.name;
}

class ProposedRun : public testing::TestWithParam<ProposalCase> {};

// OK on the dialog's own texts runs the exact proposed values, so a default
// table ends on the current value; typed texts are taken as typed.
TEST_P(ProposedRun, EndsWhereTheProposalSays) {
    // A copy, because the same state goes through StartRun, the model and the sweep.
    ProposalCase c = GetParam();
    RunDefinition run;
    StartRun(c.state, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, c.state, run, UsNumbers());
    model.load();
    if (c.item >= 0) {
        model.chooseVary(c.item);
    }
    EXPECT_EQ(model.incrementText(), c.shownIncrement);
    // Pairs each text with its setter. An empty text means that the setter is not called, so a
    // case here cannot stand for a field the user has cleared.
    for (auto [typed, set] : {std::pair{c.min, &RunSettingsModel::setMinText},
                              std::pair{c.max, &RunSettingsModel::setMaxText},
                              std::pair{c.increment, &RunSettingsModel::setIncrementText}}) {
        if (!typed.isEmpty()) {
            (model.*set)(typed);
        }
    }
    ASSERT_TRUE(model.accept());
    // Vary codes and result columns are numbered differently: depth is code 1 but column 2, and
    // flow is code 2 but column 1. The code must therefore be translated before it indexes a
    // point.
    const int column = VariedColumn(run.VaryParam);
    const SweepTable table = BuildSweepTable(c.state, run, UsNumbers());
    // back() below needs at least one row.
    ASSERT_GT(table.rowCount(), 0);
    const double last = table.points().back()[column].number();
    if (c.exact) {
        // Compared without tolerance: a last row built by adding rounded steps could miss the
        // current value by its final bits.
        EXPECT_EQ(last, c.lastRow);
    } else {
        EXPECT_NEAR(last, c.lastRow, 1e-12);
    }
}

// Solving for depth makes flow the item a new run varies.
ChannelState Flowing(ChannelState s) {
    s.SolveForFlow = false;
    return s;
}

// Wide enough to carry the flow of PipeAtDepth below its capacity.
ChannelState BigPipe(ChannelState s) {
    s.Diameter = 4.0;
    return s;
}

// As proposed, the step is the exact 0.0615 and the table ends on 1.23, though twenty of the shown
// 0.061 would stop at 1.220. A typed 0.06 counts as typed: twenty steps reach 1.2 and the next
// would pass 1.23. Under a typed maximum of 1.2 the exact step remains, so the last row is 19 *
// 0.0615 = 1.1685. Typing the proposed texts again counts as leaving them alone.
INSTANTIATE_TEST_SUITE_P(
    RunSettings, ProposedRun,
    testing::Values(ProposalCase{"DepthAsProposed", PipeAtDepth(kEnglish), -1, "", "", "", "0.061",
                                 1.23, true},
                    ProposalCase{"MetricDepthAsProposed", PipeAtDepth(kMetric), -1, "", "", "",
                                 "0.019", 1.23 / kFeetPerMetre, true},
                    ProposalCase{"FlowAsProposed", Flowing(BigPipe(PipeAtDepth(kEnglish))), -1, "",
                                 "", "", "0.617", 12.3456, true},
                    // 14.814 in shows as "14.8".
                    ProposalCase{"DiameterAsProposed",
                                 [] {
                                     ChannelState s = PipeAtDepth(kEnglish);
                                     s.Diameter = 1.2345;
                                     return s;
                                 }(),
                                 3, "", "", "", "0.741", 1.2345 / kFeetPerInch, true},
                    ProposalCase{"TypedIncrementIsTakenAsTyped", PipeAtDepth(kEnglish), -1, "", "",
                                 "0.06", "0.061", 1.2, false},
                    // The proposed increment stays exact under a typed maximum.
                    ProposalCase{"TypedMaximumIsTakenAsTyped", PipeAtDepth(kEnglish), -1, "", "1.2",
                                 "", "0.061", 19 * 0.0615, false},
                    ProposalCase{"RetypedProposalIsTheProposal", PipeAtDepth(kEnglish), -1, "0.000",
                                 "1.230", "0.061", "0.061", 1.23, true}),
    [](const testing::TestParamInfo<ProposalCase>& info) { return info.param.name; });

TEST(RunSettings, GraphOnTheProposalEndsOnTheCurrentValue) {
    ChannelState s = PipeAtDepth(kMetric);
    RunDefinition run;
    StartRun(s, run, RunKind::Graph);
    RunSettingsModel model(RunKind::Graph, s, run, UsNumbers());
    model.load();
    // Shown rounded: 1.23 ft is 0.374904 m. Reading the text back would give about 1.2303 ft, so
    // the exact comparisons below show that accept kept the proposed number.
    EXPECT_EQ(model.maxText(), QStringLiteral("0.375"));
    ASSERT_TRUE(model.accept());
    EXPECT_EQ(run.VaryMin.number(), 0.0);
    EXPECT_EQ(run.VaryMax.number(), 1.23);
    EXPECT_EQ(run.VaryIncrement.number(), 1.23 / 200.0);
    // Two hundred steps of 0.00615 ft overshoot 1.23 by a rounding; the line
    // still ends on the depth.
    const std::vector<SweepPoint> points = RunGraphSweep(s, run, UsNumbers());
    ASSERT_EQ(points.size(), 200u);
    // The sweep point is in display units, so the depth in feet is divided by the feet in a metre.
    EXPECT_EQ(points.back()[kColDepth].number(), 1.23 / kFeetPerMetre);
}

TEST(RunSettings, AProposalTooFineToShowStillEnablesOK) {
    // A twentieth of 0.004 ft rounds to "0.000" at three decimals; left as
    // proposed it is the exact 0.0002 ft, a range OK may take.
    ChannelState s = Solved(ChannelType::Rectangular, true);
    // Small enough that its step vanishes in the display, though not in the stored number.
    s.Depth = 0.004;
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    EXPECT_EQ(model.incrementText(), QStringLiteral("0.000"));
    EXPECT_TRUE(model.okEnabled());
    ASSERT_TRUE(model.accept());
    EXPECT_EQ(run.VaryIncrement.number(), 0.004 / 20.0);
    // A zero typed is the zero it says.
    model.setIncrementText(QStringLiteral("0"));
    EXPECT_EQ(model.problem(), RangeProblem::IncrementNotPositive);
}

TEST(RunSettings, ChoiceOutsideTheListIsIgnored) {
    ChannelState s = Solved(ChannelType::Triangular, true);
    RunDefinition run;
    StartRun(s, run, RunKind::Table);
    RunSettingsModel model(RunKind::Table, s, run, UsNumbers());
    model.load();
    // A triangle offers positions 0 to 2, while 3 is the base width or diameter of other types.
    // The choice must change neither the run nor the selection.
    model.chooseVary(3);
    EXPECT_EQ(run.VaryParam, kCodeLength);
    EXPECT_EQ(model.varyIndex(), 0);
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// The Second Y list is the Y list behind "(none)"; its choice maps to
// result columns as the Y list does, and reaches the run only by OK.
TEST(RunSettings, SecondYIsNoneUntilChosenAndReachesTheRunOnlyByOk) {
    ChannelState s = EnglishChannel(ChannelType::Rectangular, true);
    s.Depth = 2.0;
    RunDefinition run;
    // Left over from an earlier run, to show that StartRun clears it.
    run.SecondY = kColArea;
    StartRun(s, run, RunKind::Graph);
    EXPECT_EQ(run.SecondY, 0);  // a new run draws one line
    RunSettingsModel model(RunKind::Graph, s, run, UsNumbers());
    model.load();
    // The extra first entry moves each Y item down by one: flow is at 1 and velocity at 2.
    EXPECT_EQ(model.secondYItems(), QStringList{QStringLiteral("(none)")} + GraphYItems(true));
    EXPECT_EQ(model.secondYIndex(), 0);
    EXPECT_EQ(model.secondY(), 0);
    // A snapshot to show that choosing a second Y does not disturb the first.
    const RunDefinition before = run;
    model.chooseSecondY(2);  // Velocity
    EXPECT_EQ(model.secondY(), int(kColVelocity));
    EXPECT_EQ(model.secondYIndex(), 2);
    model.chooseSecondY(1);  // the solved-for flow
    EXPECT_EQ(model.secondY(), int(kColFlow));
    // "(none)" and nine Y items fill positions 0 to 9, so 10 is the first one outside. The earlier
    // choice stays.
    model.chooseSecondY(10);  // outside the list: ignored
    EXPECT_EQ(model.secondY(), int(kColFlow));
    EXPECT_EQ(run.GraphY, before.GraphY);
    // Unlike chooseY, this choice is held in the model until accept.
    EXPECT_EQ(run.SecondY, 0);
    ASSERT_TRUE(model.accept());
    EXPECT_EQ(model.secondY(), int(kColFlow));
    EXPECT_EQ(run.SecondY, int(kColFlow));

    // Cancel keeps the run's second line.
    RunSettingsModel cancelled(RunKind::Graph, s, run, UsNumbers());
    cancelled.load();
    // Chooses "(none)" in the model; cancel must then leave the flow line in the run.
    cancelled.chooseSecondY(0);
    cancelled.cancel();
    EXPECT_EQ(run.SecondY, int(kColFlow));

    // A stored choice opens selected; one the list does not offer, as none.
    run.SecondY = kColCritD;
    RunSettingsModel again(RunKind::Graph, s, run, UsNumbers());
    again.load();
    // Critical depth is the last Y item, moved from position 8 to 9 by "(none)".
    EXPECT_EQ(again.secondYIndex(), 9);
    // A result column, but one the Y list does not contain, so the model falls back to no second
    // line.
    run.SecondY = kColCritS;
    RunSettingsModel odd(RunKind::Graph, s, run, UsNumbers());
    odd.load();
    EXPECT_EQ(odd.secondY(), 0);
    // A table has no second result.
    run.SecondY = kColVelocity;
    // The run still holds a second Y that a graph would show. A model for a table must ignore it
    // and offer an empty list.
    RunSettingsModel table(RunKind::Table, s, run, UsNumbers());
    table.load();
    EXPECT_TRUE(table.secondYItems().isEmpty());
    EXPECT_EQ(table.secondY(), 0);
}

}  // namespace
}  // namespace hydrolark
