/*
 * Checks the path from typed field texts to shown results, and the tables of rules and controls
 * that go with it. A test edits `texts` and `state`, solves, and reads the answer in two places:
 * the returned ShownResults, and the field solved for, which is written back into `texts`. Since a
 * solve changes both objects, a second solve in the same test starts from what the first one left.
 * FirstFailedCheck is asked separately when a test needs to know which check refused the input.
 */
#include "core/calculation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// A fixed locale keeps the expected texts independent of the machine: the point is the decimal
// sign and the comma groups digits, which the "1,219.200" cases below rely on.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

// The starting channel is a trapezoid with both side slopes 0, so it is a rectangle 10 wide with
// water 2 deep, solved for flow.
class CalculationTest : public ::testing::Test {
  protected:
    // Assigns just these fields. A test that calls it again in a loop gets them back, but tbFlow,
    // the digits and the unit system stay as the last pass left them.
    void SetUp() override {
        state.ChanType = ChannelType::Trapezoidal;
        state.SolveForFlow = true;
        texts.tbDepth = QStringLiteral("2");
        texts.tbSlope = QStringLiteral("0.001");
        texts.tbMann = QStringLiteral("0.013");
        texts.tbBaseWidth = QStringLiteral("10");
        texts.tbSSL = QStringLiteral("0");
        texts.tbSSR = QStringLiteral("0");
    }
    ShownResults solve() { return ValidateAndSolve(texts, state, kNumbers); }

    ChannelState state;
    FieldTexts texts;
};

// By hand: area 10 * 2 = 20, wetted perimeter 10 + 2 * 2 = 14, hydraulic radius 20 / 14 = 1.43,
// velocity 91.7 / 20 = 4.58. These show three significant digits, while the critical depth shows
// three decimals.
TEST_F(CalculationTest, RectangleSolvedForFlowShowsEveryResult) {
    const ShownResults r = solve();
    EXPECT_EQ(r.outcome, ShownResults::Outcome::Solved);
    EXPECT_EQ(texts.tbFlow, QStringLiteral("91.7"));
    EXPECT_EQ(r.tbArea, QStringLiteral("20.0"));
    EXPECT_EQ(r.tbWP, QStringLiteral("14.0"));
    EXPECT_EQ(r.tbHRad, QStringLiteral("1.43"));
    EXPECT_EQ(r.tbTopW, QStringLiteral("10.0"));
    EXPECT_EQ(r.tbVelocity, QStringLiteral("4.58"));
    // By hand: V^2/2g = 4.5848^2 / 64.3481; Fr = V / sqrt(g A / T);
    // yc = (q^2 / g)^(1/3) with q = Q / b; Sc from Manning at yc.
    EXPECT_EQ(r.tbVelHead, QStringLiteral("0.327"));
    EXPECT_EQ(r.tbFroude, QStringLiteral("0.572"));
    EXPECT_EQ(r.tbCritD, QStringLiteral("1.377"));
    EXPECT_EQ(r.tbCritS, QStringLiteral("0.00306"));
    EXPECT_TRUE(r.outputsEnabled());
    EXPECT_TRUE(r.printEnabled());

    // With sides of 1 to 1 the area is (10 + 1 * 2) * 2 = 24.
    texts.tbSSL = QStringLiteral("1");
    texts.tbSSR = QStringLiteral("1");
    EXPECT_EQ(solve().tbArea, QStringLiteral("24.0"));
}

// The reverse of the solve above: the flow of 91.696 must lead back to a depth of 2. EngDigs
// counts decimals, not significant digits, so 2 gives "2.00" and 4 gives "2.0000".
TEST_F(CalculationTest, DepthAndCriticalDepthUseTheDecimalDigits) {
    state.SolveForFlow = false;
    texts.tbFlow = QStringLiteral("91.696");
    state.EngDigs = 2;
    const ShownResults r = solve();
    EXPECT_EQ(texts.tbDepth, QStringLiteral("2.00"));
    EXPECT_EQ(r.tbCritD, QStringLiteral("1.38"));
    state.EngDigs = 4;
    // Overwrites the "2.00" left in tbDepth by the first solve; the field solved for is output in
    // this mode.
    solve();
    EXPECT_EQ(texts.tbDepth, QStringLiteral("2.0000"));
    EXPECT_EQ(solve().tbCritD, QStringLiteral("1.3774"));
}

struct BlankCase {
    const char* name;
    InputField field;
    const char* text;
};

// Each case breaks one input and leaves the rest good. Slope is refused at both ends of its range,
// 0 and 1, and an empty base width is refused although a width of 0 is within its range.
TEST_F(CalculationTest, OutOfRangeInputsBlankTheResultsSilently) {
    const BlankCase cases[] = {
        {"slope of exactly 1", InputField::Slope, "1"},
        {"slope of 0", InputField::Slope, "0"},
        {"n of 1", InputField::Mann, "1"},
        {"negative side slope", InputField::SSL, "-1"},
        {"partial entry", InputField::Depth, "0."},
        {"empty base width", InputField::BaseWidth, ""},
        {"text that is not a number", InputField::Mann, "abc"},
    };
    for (const BlankCase& c : cases) {
        // Repairs the field the previous case broke, so that one bad input is tested at a time.
        SetUp();
        // Planted so that a solve which merely left the field alone would fail the check for an
        // empty text.
        texts.tbFlow = QStringLiteral("old result");
        // FieldText gives access to the field itself, so assigning through it changes `texts`.
        FieldText(texts, c.field) = QString::fromUtf8(c.text);
        const ShownResults r = solve();
        EXPECT_EQ(r.outcome, ShownResults::Outcome::NotValid) << c.name;
        EXPECT_EQ(texts.tbFlow, QString()) << c.name << ": the computed field is cleared";
        EXPECT_EQ(r.tbArea, QString()) << c.name;
        EXPECT_FALSE(r.outputsEnabled()) << c.name;
        EXPECT_FALSE(r.printEnabled()) << c.name;
    }
}

// The lower bound of a side slope is inclusive, unlike those of slope and n: 0 is a vertical wall.
TEST_F(CalculationTest, ZeroSideSlopeIsAccepted) {
    texts.tbSSR = QStringLiteral("0");
    EXPECT_EQ(solve().outcome, ShownResults::Outcome::Solved);
}

// An overflow counts as solved, not as a fault: the computed field says so and the other results
// stay blank. It is the case here where outputsEnabled and printEnabled differ.
TEST_F(CalculationTest, OverflowShowsInTheComputedFieldAndKeepsPrintEnabled) {
    state.SolveForFlow = false;
    texts.tbFlow = QStringLiteral("1e12");
    const ShownResults r = solve();
    EXPECT_EQ(r.outcome, ShownResults::Outcome::Solved);
    EXPECT_EQ(texts.tbDepth, QStringLiteral("Overflow"));
    EXPECT_EQ(r.tbArea, QString());
    EXPECT_FALSE(r.outputsEnabled());
    EXPECT_TRUE(r.printEnabled());
}

// A width of 0 passes the range rules, and with both side slopes 0 the section has no width at any
// depth. The solver therefore finds it, and the outcome is Fault with a status rather than
// NotValid.
TEST_F(CalculationTest, ChannelOfNoWidthIsAFaultShownAsBlank) {
    struct Mode {
        const char* name;
        bool solveForFlow;
        QString flow;  // the flow given when solving for depth
    };
    const Mode modes[] = {
        {"for flow", true, QString()},
        {"for depth", false, QStringLiteral("50")},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // SetUp is not called between passes, so each pass sets the mode and both fields that swap
        // roles as input and result.
        state.SolveForFlow = m.solveForFlow;
        texts.tbDepth = m.solveForFlow ? QStringLiteral("2") : QString();
        texts.tbFlow = m.flow;
        texts.tbBaseWidth = QStringLiteral("0");
        const ShownResults r = solve();
        EXPECT_EQ(r.outcome, ShownResults::Outcome::Fault);
        EXPECT_EQ(r.status, SolveStatus::NoWidth);
        EXPECT_EQ(m.solveForFlow ? texts.tbFlow : texts.tbDepth, QString());
        EXPECT_EQ(r.tbVelocity, QString());
        EXPECT_FALSE(r.outputsEnabled());
        EXPECT_FALSE(r.printEnabled());
    }
}

// The depth equals the diameter in each pair, 2 ft against 24 in and 0.6 m against 600 mm, but in
// different units. The conversion must still find the pipe full, where the water has no free
// surface and the top width is 0.
TEST_F(CalculationTest, PipeFilledToItsDiameterIsFullInEitherUnitSystem) {
    struct Typed {
        const char* name;
        int units;
        QString depth, diameter;
    };
    const Typed pipes[] = {
        {"English", kEnglish, QStringLiteral("2"), QStringLiteral("24")},
        {"metric", kMetric, QStringLiteral("0.6"), QStringLiteral("600")},
    };
    for (const Typed& t : pipes) {
        SCOPED_TRACE(t.name);
        state.ChanType = ChannelType::Circular;
        state.UnitsEorM = t.units;
        texts.tbDepth = t.depth;
        texts.tbDiameter = t.diameter;
        texts.tbSlope = QStringLiteral("0.005");
        const ShownResults r = solve();
        ASSERT_EQ(r.outcome, ShownResults::Outcome::Solved);
        EXPECT_EQ(r.tbTopW, QStringLiteral("0.00"));
        EXPECT_EQ(r.tbFroude, QStringLiteral("0.00"));
        // The stored Froude number is a false value here, although its text above reads "0.00".
        EXPECT_TRUE(state.Froude.isFalse());
    }
}

// The same channel in metric: 2 ft is 0.6096 m and 10 ft is 3.048 m. The critical slope is a ratio
// and keeps its number, while the flow changes from 91.7 cfs to 91.7 * 0.02832 = 2.60 cubic metres
// a second.
TEST_F(CalculationTest, MetricCriticalSlopeShowsTheSameNumber) {
    const QString english = solve().tbCritS;
    state.UnitsEorM = kMetric;
    texts.tbDepth = QStringLiteral("0.6096");
    texts.tbBaseWidth = QStringLiteral("3.048");
    const ShownResults metric = solve();
    EXPECT_EQ(metric.tbCritS, english);
    EXPECT_EQ(state.label(kCodeSlope), "m/m");
    EXPECT_EQ(texts.tbFlow, QStringLiteral("2.60"));
}

// A V with its bottom at station 10, elevation 0, and both ends at elevation 10. Rows count from
// 1; in a row, column 1 is the station, 2 the elevation and 3 the n, with column 0 left empty. The
// first point alone carries an n, and the blanks after it are accepted. The water surface in
// tbDepth is left for the tests to fill in.
class IrregularCalculationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state.ChanType = ChannelType::Irregular;
        state.SolveForFlow = true;
        texts.tbSlope = QStringLiteral("0.001");
        texts.IrregCount = 3;
        texts.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("10"),
                               QStringLiteral("0.03")};
        texts.IrregTable[2] = {QString(), QStringLiteral("10"), QStringLiteral("0"), QString()};
        texts.IrregTable[3] = {QString(), QStringLiteral("20"), QStringLiteral("10"), QString()};
    }
    ChannelState state;
    FieldTexts texts;
};

// For an irregular section tbDepth holds the elevation of the water surface. At 5 the V is 10
// wide, so the area is 10 * 5 / 2 = 25.
TEST_F(IrregularCalculationTest, VShapeSolvedForFlow) {
    texts.tbDepth = QStringLiteral("5");
    const ShownResults r = ValidateAndSolve(texts, state, kNumbers);
    EXPECT_EQ(texts.tbFlow, QStringLiteral("57.2"));
    EXPECT_EQ(r.tbArea, QStringLiteral("25.0"));
    EXPECT_EQ(r.tbCritS, QString()) << "an irregular section has no critical slope";
    EXPECT_TRUE(r.outputsEnabled());
}

// The surface at -1 lies below the lowest point, at 0. The outcome says just that the input is not
// valid; the separate call names the check that refused it.
TEST_F(IrregularCalculationTest, WaterSurfaceBelowEveryPointBlanksTheResults) {
    texts.tbDepth = QStringLiteral("-1");
    const ShownResults r = ValidateAndSolve(texts, state, kNumbers);
    EXPECT_EQ(r.outcome, ShownResults::Outcome::NotValid);
    const std::optional<CheckFailure> f = FirstFailedCheck(texts, state, kNumbers);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->kind, CheckFailure::Kind::WaterSurfaceTooLow);
}

TEST_F(IrregularCalculationTest, WaterSurfaceMustBeANumberStrictlyAboveAPoint) {
    // Points at elevations 10, 0 and 10; the check reads both sides by the
    // regional reading.
    struct Case {
        const char* name;
        const char* wsElev;
        const char* lowestPoint;
        bool passes;
    };
    const Case cases[] = {
        {"between the points", "5", "0", true},
        {"level with the lowest point", "0", "0", false},
        {"just above the lowest point", "0.001", "0", true},
        {"grouped as a unit switch writes it", "1,219.200", "1,219.000", true},
        {"grouped, level with the lowest point", "1,219.200", "1,219.200", false},
        {"a unit after the number", "5 ft", "0", false},
        {"a number and garbage", "12x", "0", false},
        {"empty", "", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the end points back to elevation 10 after a grouped case has raised them.
        SetUp();
        texts.tbDepth = QString::fromUtf8(c.wsElev);
        texts.IrregTable[2][2] = QString::fromUtf8(c.lowestPoint);
        // Raises the ends above the middle point. Left at 10, they would lie far below a surface
        // of 1,219.200, and the case level with the middle point would pass because of them.
        if (QString::fromUtf8(c.lowestPoint).startsWith(QStringLiteral("1,"))) {
            texts.IrregTable[1][2] = QStringLiteral("1,230");
            texts.IrregTable[3][2] = QStringLiteral("1,230");
        }
        const std::optional<CheckFailure> f = FirstFailedCheck(texts, state, kNumbers);
        EXPECT_EQ(!f.has_value(), c.passes);
        if (f) {
            EXPECT_EQ(f->kind, CheckFailure::Kind::WaterSurfaceTooLow);
        }
        // The full solve must agree with the check: no failure means Solved, and a failure means
        // NotValid.
        const ShownResults r = ValidateAndSolve(texts, state, kNumbers);
        EXPECT_EQ(r.outcome,
                  c.passes ? ShownResults::Outcome::Solved : ShownResults::Outcome::NotValid);
    }
}

TEST_F(IrregularCalculationTest, WaterSurfaceThatIsNoNumberFailsTheCheck) {
    // The check reads the whole text as the calculation does, not its
    // leading number (5): a text that is no number is an input that fails.
    texts.tbDepth = QStringLiteral("5 ft");
    const std::optional<CheckFailure> f = FirstFailedCheck(texts, state, kNumbers);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->kind, CheckFailure::Kind::WaterSurfaceTooLow);
    const ShownResults r = ValidateAndSolve(texts, state, kNumbers);
    EXPECT_EQ(r.outcome, ShownResults::Outcome::NotValid);
    EXPECT_EQ(texts.tbFlow, QString());
    EXPECT_EQ(r.tbArea, QString());
}

// These texts get past the input checks and are refused by the solver, each with its own status.
// An n of "abc" on the second point is a fault although a blank there is accepted; on the first
// point a blank is a fault too.
TEST_F(IrregularCalculationTest, DamagedPointsAreRefusedNotGuessed) {
    texts.tbDepth = QStringLiteral("5");
    struct Damage {
        const char* name;
        int row;
        int col;
        const char* text;
        SolveStatus status;
    };
    const Damage cases[] = {
        {"an n that is no number", 2, 3, "abc", SolveStatus::BadRoughness},
        {"a first point without n", 1, 3, "", SolveStatus::NoFirstRoughness},
        {"an elevation that is no number", 3, 2, "high", SolveStatus::BadPoint},
    };
    for (const Damage& d : cases) {
        SetUp();
        texts.tbDepth = QStringLiteral("5");
        texts.IrregTable[d.row][d.col] = QString::fromUtf8(d.text);
        const ShownResults r = ValidateAndSolve(texts, state, kNumbers);
        EXPECT_EQ(r.outcome, ShownResults::Outcome::Fault) << d.name;
        EXPECT_EQ(r.status, d.status) << d.name;
        EXPECT_EQ(texts.tbFlow, QString()) << d.name;
    }
}

// A blank first station is enough to fail, although IrregCount still says 3 and the other rows are
// filled. Solving for depth makes the water surface the unknown, so its empty text is not what
// fails.
TEST_F(IrregularCalculationTest, NoPointsFailsTheFirstStationCheck) {
    state.SolveForFlow = false;
    texts.tbFlow = QStringLiteral("50");
    texts.IrregTable[1][1].clear();
    const std::optional<CheckFailure> f = FirstFailedCheck(texts, state, kNumbers);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->kind, CheckFailure::Kind::FirstStationBlank);
}

// Writes a rule as its field name and bounds, such as "tbSlope>0.000000<1.000000". The six
// decimals come from std::to_string, and a bound without a value adds nothing.
std::string RuleText(const RangeRule& r) {
    auto bound = [](const Bound& b, const char* inclusive, const char* exclusive) {
        return b.value ? std::string(b.inclusive ? inclusive : exclusive) + std::to_string(*b.value)
                       : std::string();
    };
    return std::string(InputFieldName(r.field)) + bound(r.min, ">=", ">") + bound(r.max, "<=", "<");
}

// Joining the rules into one text checks their order along with their fields and bounds. The
// quantity solved for has no rule. An irregular section solved for flow ends at the slope, because
// its water surface is tested against the points instead of a fixed range.
TEST(RangeRules, RunInTheWindowsOrderWithTheirBounds) {
    const std::string trapInput =
        "tbSSR>=0.000000 tbSSL>=0.000000 tbSlope>0.000000<1.000000 "
        "tbBaseWidth>=0.000000 tbMann>0.000000<1.000000 ";
    struct Case {
        const char* name;
        ChannelType type;
        bool solveForFlow;
        std::string expected;
    };
    const Case cases[] = {
        {"trapezoid for depth", ChannelType::Trapezoidal, false, trapInput + "tbFlow>0.000000"},
        {"rectangle for flow", ChannelType::Rectangular, true, trapInput + "tbDepth>0.000000"},
        {"triangle for flow", ChannelType::Triangular, true, trapInput + "tbDepth>0.000000"},
        {"pipe for flow", ChannelType::Circular, true,
         "tbSlope>0.000000<1.000000 tbDiameter>0.000000 tbMann>0.000000<1.000000 "
         "tbDepth>0.000000"},
        {"irregular for depth", ChannelType::Irregular, false,
         "tbSlope>0.000000<1.000000 tbFlow>0.000000"},
        {"irregular for flow", ChannelType::Irregular, true, "tbSlope>0.000000<1.000000"},
    };
    for (const Case& c : cases) {
        std::string actual;
        for (const RangeRule& r : RangeRules(c.type, c.solveForFlow)) {
            // A space goes between rules but not after the last, as in the expected texts.
            if (!actual.empty()) {
                actual += ' ';
            }
            actual += RuleText(r);
        }
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

// The expected values are filled in by position and are all booleans, so a change in the member
// order of GeometryControls would still compile but shift their meaning. A control that is shown
// but not enabled stays in sight with a fixed value, as the rectangle's side slopes do.
TEST(GeometryControls, FollowTheChannelType) {
    // shown/enabled: side slopes, base width; then diameter, n, editor.
    struct Case {
        const char* name;
        ChannelType type;
        GeometryControls expected;
    };
    const Case cases[] = {
        {"rectangle keeps its slopes in sight, fixed",
         ChannelType::Rectangular,
         {true, false, true, true, false, true, false}},
        {"trapezoid takes every geometry input",
         ChannelType::Trapezoidal,
         {true, true, true, true, false, true, false}},
        {"triangle keeps its base width in sight, fixed",
         ChannelType::Triangular,
         {true, true, true, false, false, true, false}},
        {"pipe has a diameter only",
         ChannelType::Circular,
         {false, false, false, false, true, true, false}},
        {"irregular section has its editor and no single n",
         ChannelType::Irregular,
         {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared member by member, so a failure names the control that differs.
        const GeometryControls g = GeometryControlsOf(c.type);
        EXPECT_EQ(g.sideSlopesShown, c.expected.sideSlopesShown);
        EXPECT_EQ(g.sideSlopesEnabled, c.expected.sideSlopesEnabled);
        EXPECT_EQ(g.baseWidthShown, c.expected.baseWidthShown);
        EXPECT_EQ(g.baseWidthEnabled, c.expected.baseWidthEnabled);
        EXPECT_EQ(g.diameterShown, c.expected.diameterShown);
        EXPECT_EQ(g.mannShown, c.expected.mannShown);
        EXPECT_EQ(g.sectionEditorShown, c.expected.sectionEditorShown);
    }
}

}  // namespace
}  // namespace hydrolark
