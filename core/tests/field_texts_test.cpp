/*
 * Checks, with real calls and no mocks, how the typed texts of a channel's form are turned into
 * numbers and rewritten. A FieldTexts holds what the fields show and a ChannelState holds the
 * numbers in feet-based units, so most tests fill one or both, make a call and compare the result
 * text by text or value by value. Unit switches work on the texts alone, from the rounded text of
 * the switch before, which is why there-and-back results are checked as well. The rest covers
 * reading texts into the state, changing the channel type, resetting the form and tidying a
 * leading decimal point.
 */
#include "core/field_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/range_check.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// The locale is fixed so that the expected texts, with their decimal point and grouping comma, do
// not depend on the machine's settings.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

// Worked through: 100 cfs / 35.31467 = 2.8317, shown as 2.832 m^3/s; 1.25 ft / 3.28084 = 0.381 m;
// 12 in = 304.8 mm, shown as 305 because millimetres have no decimals.
TEST(ConvertInput, EnglishToMetricAndBackRoundsToTheDisplayDecimals) {
    FieldTexts t;
    t.tbFlow = QStringLiteral("100");
    t.tbDepth = QStringLiteral("1.25");
    t.tbDiameter = QStringLiteral("12");
    t.tbSlope = QStringLiteral("0.001");
    t.tbMann = QStringLiteral(".013");

    // The argument is the system to convert to; the texts are taken to be in the other one.
    // Nothing in FieldTexts records the system, so a second call with the same target would scale
    // the values again.
    ConvertInput(t, kMetric, kNumbers);
    EXPECT_EQ(t.tbFlow, QStringLiteral("2.832"));
    EXPECT_EQ(t.tbDepth, QStringLiteral("0.381"));
    EXPECT_EQ(t.tbDiameter, QStringLiteral("305"));
    EXPECT_EQ(t.tbBaseWidth, QString()) << "an empty field stays empty";
    EXPECT_EQ(t.tbSlope, QStringLiteral("0.001")) << "slope is never converted";
    EXPECT_EQ(t.tbMann, QStringLiteral(".013")) << "n is never converted";

    // The way back starts from the rounded texts: 305 mm is 12.008 in, which one decimal brings
    // back to 12.0.
    ConvertInput(t, kEnglish, kNumbers);
    EXPECT_EQ(t.tbFlow, QStringLiteral("100.0"));
    EXPECT_EQ(t.tbDepth, QStringLiteral("1.25"));
    EXPECT_EQ(t.tbDiameter, QStringLiteral("12.0"));
}

// One text switched to the other system and back again. `back` need not equal `typed`: 0.0004 cfs
// becomes 0.0000113 m^3/s, and that text gives 0.000399 cfs.
struct SwitchCase {
    const char* name;
    // A pointer to member, so that one loop can run cases on different fields of FieldTexts.
    QString FieldTexts::*field;
    int from;  // the system the text is typed in
    const char* typed;
    const char* converted;
    const char* back;  // after switching back
};

// The unit's decimals wherever their text is within half a percent of the
// converted value, three significant digits where it would be further off;
// each switch moves a value by half a percent at most.
TEST(ConvertInput, DecimalsOfTheUnitUnlessTheyMoveTheValue) {
    // A case near the limit is the 0.3 ft base width: 0.09144 m written as 0.091 is 0.48 % off, so
    // the three decimals stay. A 1 mm diameter is 0.03937 in, which one decimal would show as 0.0,
    // so it gets three digits, 0.0394. Zero has no relative error and keeps the unit's decimals.
    const SwitchCase cases[] = {
        {"ordinary flow", &FieldTexts::tbFlow, kEnglish, "100", "2.832", "100.0"},
        {"ordinary depth", &FieldTexts::tbDepth, kEnglish, "1.25", "0.381", "1.25"},
        {"ordinary diameter", &FieldTexts::tbDiameter, kEnglish, "12", "305", "12.0"},
        {"large flow", &FieldTexts::tbFlow, kEnglish, "1000000", "28,316.844", "1,000,000.0"},
        {"ordinary metric flow", &FieldTexts::tbFlow, kMetric, "2.832", "100.0", "2.832"},
        // A half a cfs is 0.014 m^3/s to 1 %, so three digits; back in cfs
        // the decimal of the unit is within 0.3 % of it.
        {"half a cfs", &FieldTexts::tbFlow, kEnglish, "0.5", "0.0142", "0.5"},
        {"six inches", &FieldTexts::tbDiameter, kEnglish, "6", "152", "6.0"},
        {"half a foot", &FieldTexts::tbDepth, kEnglish, "0.5", "0.152", "0.50"},
        {"three inches", &FieldTexts::tbDiameter, kEnglish, "3", "76", "3.0"},
        {"small metric flow", &FieldTexts::tbFlow, kMetric, "0.0012", "0.0424", "0.00120"},
        {"small flow", &FieldTexts::tbFlow, kEnglish, "0.0004", "0.0000113", "0.000399"},
        {"flow of one digit", &FieldTexts::tbFlow, kEnglish, "0.04", "0.00113", "0.0399"},
        {"tiny flow", &FieldTexts::tbFlow, kEnglish, "1e-9", "0.0000000000283", "0.000000000999"},
        {"small metric depth", &FieldTexts::tbDepth, kMetric, "0.004", "0.0131", "0.004"},
        {"small depth", &FieldTexts::tbDepth, kEnglish, "0.01", "0.00305", "0.01"},
        {"small metric diameter", &FieldTexts::tbDiameter, kMetric, "1", "0.0394", "1"},
        {"small base width", &FieldTexts::tbBaseWidth, kEnglish, "0.3", "0.091", "0.30"},
        {"small metric base width", &FieldTexts::tbBaseWidth, kMetric, "0.02", "0.0656", "0.020"},
        {"zero stays zero", &FieldTexts::tbBaseWidth, kEnglish, "0", "0.000", "0.00"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts t;
        t.*c.field = QString::fromUtf8(c.typed);
        const int to = c.from == kEnglish ? kMetric : kEnglish;
        ConvertInput(t, to, kNumbers);
        EXPECT_EQ(t.*c.field, QString::fromUtf8(c.converted));
        ConvertInput(t, c.from, kNumbers);
        EXPECT_EQ(t.*c.field, QString::fromUtf8(c.back));
    }
}

// Under every locale the fields take the texts the program writes for any
// size of number, and a unit switch there and back keeps them.
TEST(ConvertInput, EveryLocaleReadsItsOwnTextsOfEverySize) {
    // Three "any" arguments match every locale Qt has data for, including those with other digits,
    // signs and separators.
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& l : locales) {
        const NumberTexts numbers(l);
        int faults = 0;
        // Powers of ten from 1.25e-9 to 1.25e12 reach both the long runs of leading zeros and the
        // grouped thousands.
        for (int e = -9; e <= 12; ++e) {
            // QByteArray parses by the C locale, so the number itself does not depend on the
            // locale under test.
            const double typed = (QByteArray("1.25e") + QByteArray::number(e)).toDouble();
            FieldTexts t;
            t.tbDepth = numbers.exactText(typed);
            t.tbFlow = numbers.exactText(typed);
            // Kept for the failure message, since the unit switches below overwrite tbDepth.
            const QString written = t.tbDepth;
            ChannelState state;
            // Makes the depth an input: InputToGlobal does not read the computed field, so the
            // depth would not reach the state in a depth solve.
            state.SolveForFlow = true;
            InputToGlobal(t, state, numbers);
            // The equality is exact on purpose. The state is left in its default units and holds
            // depths in feet, so no conversion factor enters and the text must give back the very
            // same double.
            const bool taken = RangeCheck(numbers, t.tbDepth, Above(0), NoBound()) &&
                               state.Depth.isNumeric() && state.Depth.number() == typed;
            ConvertInput(t, kMetric, numbers);
            const std::optional<double> metric = numbers.read(t.tbFlow);
            ConvertInput(t, kEnglish, numbers);
            const std::optional<double> back = numbers.read(t.tbDepth);
            // Both reads are tested before they are dereferenced. The flow is compared after one
            // switch, by 35.31467 cfs to the m^3/s, and the depth after two, each to half a
            // percent.
            const bool kept = metric && back && std::fabs(*back - typed) <= 0.005 * typed &&
                              std::fabs(*metric * 35.31467 - typed) <= 0.005 * typed;
            // `faults` rises only on a failing size, because && stops before it otherwise. It
            // limits the report to three sizes a locale; ADD_FAILURE does not end the test, so the
            // other locales still run.
            if ((!taken || !kept) && ++faults <= 3) {
                ADD_FAILURE() << l.name().toStdString() << ": \"" << written.toStdString()
                              << "\" taken " << taken << ", back as \"" << t.tbDepth.toStdString()
                              << "\"";
            }
        }
    }
}

// Metres to feet: -0.002 m is -0.00656 ft, which two decimals would turn into -0.01, so the rule
// of three digits holds for negative values too. 0.5 m is 1.6404 ft, and 1.64 is close enough with
// the unit's decimals.
TEST(ConvertInput, SmallPointsKeepThreeSignificantDigits) {
    FieldTexts t;
    t.IrregCount = 2;
    // Rows and columns count from 1, hence the empty first cell: 1 and 2 are lengths and 3 is n.
    t.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("-0.002"), QString()};
    t.IrregTable[2] = {QString(), QStringLiteral("0.001"), QStringLiteral("0.5"), QString()};
    ConvertInput(t, kEnglish, kNumbers);
    EXPECT_EQ(t.IrregTable[1][2], QStringLiteral("-0.00656"));
    EXPECT_EQ(t.IrregTable[2][1], QStringLiteral("0.00328"));
    EXPECT_EQ(t.IrregTable[2][2], QStringLiteral("1.64"));
}

TEST(ConvertInput, PointsConvertOnlyWhenTheFirstStationIsGiven) {
    FieldTexts t;
    t.IrregCount = 2;
    t.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("10"),
                       QStringLiteral("0.03")};
    t.IrregTable[2] = {QString(), QStringLiteral("3.28084"), QStringLiteral("0"), QString()};
    ConvertInput(t, kMetric, kNumbers);
    EXPECT_EQ(t.IrregTable[1][2], QStringLiteral("3.048"));
    EXPECT_EQ(t.IrregTable[2][1], QStringLiteral("1.000"));
    EXPECT_EQ(t.IrregTable[1][3], QStringLiteral("0.03")) << "n is not converted";

    // Only this cell changes and IrregCount is still 2, yet 3.048 m is not turned into 10.00 ft:
    // the first station's text decides whether the points are converted.
    t.IrregTable[1][1].clear();
    ConvertInput(t, kEnglish, kNumbers);
    EXPECT_EQ(t.IrregTable[1][2], QStringLiteral("3.048"));
}

// GoogleTest builds a new fixture for each test, so each starts with a default state and empty
// texts.
class InputToGlobalTest : public ::testing::Test {
  protected:
    ChannelState state;
    FieldTexts texts;
};

// Metric lengths are typed in metres but the diameter in millimetres, hence its factor a thousand
// times smaller: 300 mm is 0.984 ft. The grouping comma of "1,000" is read as such.
TEST_F(InputToGlobalTest, ConvertsToInternalUnitsAndSkipsTheComputedField) {
    state.UnitsEorM = kMetric;
    state.SolveForFlow = true;
    texts.tbDepth = QStringLiteral("0.5");
    texts.tbFlow = QStringLiteral("999");
    texts.tbDiameter = QStringLiteral("300");
    texts.tbBaseWidth = QStringLiteral("1,000");
    // A value unlike the 999 in the text, so that reading the computed field would show.
    state.Flow = 7.0;
    InputToGlobal(texts, state, kNumbers);
    EXPECT_DOUBLE_EQ(state.Depth.number(), 0.5 * 3.28084);
    EXPECT_DOUBLE_EQ(state.Diameter.number(), 300 * 0.00328084);
    EXPECT_DOUBLE_EQ(state.BaseWidth.number(), 1000 * 3.28084);
    EXPECT_EQ(state.Flow, Value(7.0)) << "the computed field is not read";
}

// An emptied field does not clear its number: n stays 0.013 with no text, while the slope's text
// replaces 0.002. Code that needs to know whether a field is filled must look at the text.
TEST_F(InputToGlobalTest, EmptyTextsKeepThePreviousValue) {
    state.Mann = 0.013;
    state.Slope = 0.002;
    texts.tbSlope = QStringLiteral("0.001");
    InputToGlobal(texts, state, kNumbers);
    EXPECT_EQ(state.Mann, Value(0.013));
    EXPECT_EQ(state.Slope, Value(0.001));
}

// Lengths are stored in feet and n unscaled. An empty n stays blank in the state and is not filled
// in from the point before.
TEST_F(InputToGlobalTest, PointsCopiedInFeetWithBlankRoughness) {
    state.UnitsEorM = kMetric;
    texts.IrregCount = 2;
    texts.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("1"),
                           QStringLiteral("0.03")};
    texts.IrregTable[2] = {QString(), QStringLiteral("2"), QStringLiteral("0"), QString()};
    InputToGlobal(texts, state, kNumbers);
    EXPECT_EQ(state.IrregCount, 2);
    EXPECT_DOUBLE_EQ(state.IrregTableEng[1][2].number(), 3.28084);
    EXPECT_DOUBLE_EQ(state.IrregTableEng[2][1].number(), 2 * 3.28084);
    EXPECT_EQ(state.IrregTableEng[1][3], Value(0.03));
    EXPECT_TRUE(state.IrregTableEng[2][3].isBlank());

    // Without a first station nothing is copied.
    texts.IrregTable[1][1].clear();
    // Copied, 5 m would be 16.4 ft; the 6.56 ft of the first call stands, so earlier points
    // outlive an emptied first station.
    texts.IrregTable[2][1] = QStringLiteral("5");
    InputToGlobal(texts, state, kNumbers);
    EXPECT_DOUBLE_EQ(state.IrregTableEng[2][1].number(), 2 * 3.28084);
}

// The geometry texts before and after a switch to `to`. Each case starts from a default
// ChannelState, so the expected texts follow from the new type and the texts alone.
struct TypeSwitchCase {
    const char* name;
    ChannelType to;
    const char* baseWidth;
    const char* ssl;
    const char* ssr;
    const char* expectBaseWidth;
    const char* expectSsl;
    const char* expectSsr;
};

TEST(ChangeChannelType, FixesAndFreesTheGeometryTexts) {
    // A rectangle fixes both side slopes at "0" and a triangle the base width; a "0" in a field
    // that the new type leaves to the user is emptied, to be typed anew. The match is on the text,
    // not the number, so "0.0" and "00" stay. A circle changes none of the three.
    const TypeSwitchCase cases[] = {
        {"trapezoid with zero base to rectangle", ChannelType::Rectangular, "0", "1", "2", "", "0",
         "0"},
        {"rectangle back to trapezoid empties the zero slopes", ChannelType::Trapezoidal, "5", "0",
         "0", "5", "", ""},
        {"to triangle fixes the base width", ChannelType::Triangular, "10", "0", "2", "0", "", "2"},
        {"triangle to circle keeps the zero base width", ChannelType::Circular, "0", "1", "1", "0",
         "1", "1"},
        {"triangle back to trapezoid empties the zero base width", ChannelType::Trapezoidal, "0",
         "2", "1.5", "", "2", "1.5"},
        {"only the exact text 0 is emptied", ChannelType::Trapezoidal, "0.0", "00", "0", "0.0",
         "00", ""},
    };
    for (const TypeSwitchCase& c : cases) {
        ChannelState state;
        FieldTexts t;
        t.tbBaseWidth = QString::fromUtf8(c.baseWidth);
        t.tbSSL = QString::fromUtf8(c.ssl);
        t.tbSSR = QString::fromUtf8(c.ssr);
        ChangeChannelType(t, state, c.to);
        EXPECT_EQ(state.ChanType, c.to) << c.name;
        EXPECT_EQ(t.tbBaseWidth, QString::fromUtf8(c.expectBaseWidth)) << c.name;
        EXPECT_EQ(t.tbSSL, QString::fromUtf8(c.expectSsl)) << c.name;
        EXPECT_EQ(t.tbSSR, QString::fromUtf8(c.expectSsr)) << c.name;
    }
}

// The side slopes come back as "0" and not empty because the rectangle kept in the state fixes
// them. Old cells remain in the table, so readers must go by IrregCount, which is 0.
TEST(ResetFormTexts, StartsAnUntitledProjectOfTheSameType) {
    ChannelState state;
    state.ChanType = ChannelType::Rectangular;
    FieldTexts t;
    t.tbFlow = QStringLiteral("5");
    t.tbProjName = QStringLiteral("Culvert");
    t.IrregCount = 4;
    t.IrregTable[1][1] = QStringLiteral("7");
    ResetFormTexts(t, state);
    EXPECT_EQ(t.tbFlow, QString());
    EXPECT_EQ(t.tbProjName, QString());
    EXPECT_EQ(t.tbSSL, QStringLiteral("0"));
    EXPECT_EQ(t.tbSSR, QStringLiteral("0"));
    EXPECT_EQ(t.IrregCount, 0);
    EXPECT_EQ(t.IrregTable[1][1], QStringLiteral("7")) << "cells stay until overwritten";
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// Diameter, base width and side slopes are all tidied under one channel type, so the type does not
// narrow the fields; the solve mode does, by leaving out the computed one.
TEST(TidyInputs, LeadingZeroOnEveryInputOfTheModeAndNothingElse) {
    // Each input gets a text that LeadingZero changes, so a field the tidy
    // passes over shows.
    for (const bool solveForFlow : {true, false}) {
        SCOPED_TRACE(solveForFlow ? "solving for flow" : "solving for depth");
        ChannelState state;
        state.SolveForFlow = solveForFlow;
        FieldTexts t;
        t.tbDepth = QStringLiteral(".5");
        t.tbFlow = QStringLiteral(".7");
        t.tbMann = QStringLiteral(".013");
        t.tbSlope = QStringLiteral(".001");
        t.tbDiameter = QStringLiteral(".9");
        t.tbBaseWidth = QStringLiteral(".25");
        t.tbSSR = QStringLiteral(".75");
        t.tbSSL = QStringLiteral(".5");
        // Looks like a number but is a name, so it must come through unchanged.
        t.tbProjName = QStringLiteral(".1");
        TidyInputs(t, state, kNumbers);
        // The computed field is the program's and stays as it is.
        EXPECT_EQ(t.tbDepth, solveForFlow ? QStringLiteral("0.5") : QStringLiteral(".5"));
        EXPECT_EQ(t.tbFlow, solveForFlow ? QStringLiteral(".7") : QStringLiteral("0.7"));
        EXPECT_EQ(t.tbMann, QStringLiteral("0.013"));
        EXPECT_EQ(t.tbSlope, QStringLiteral("0.001"));
        EXPECT_EQ(t.tbDiameter, QStringLiteral("0.9"));
        EXPECT_EQ(t.tbBaseWidth, QStringLiteral("0.25"));
        EXPECT_EQ(t.tbSSR, QStringLiteral("0.75"));
        EXPECT_EQ(t.tbSSL, QStringLiteral("0.5"));
        EXPECT_EQ(t.tbProjName, QStringLiteral(".1"));
    }
}

// A text with a minus sign is not rewritten to "-0.5", and one that already has a digit before the
// point, or no point, has nothing to gain. The three fields are inputs in both the flow and the
// depth solve, so the mode is not set.
TEST(TidyInputs, LeavesNegativeAndWholeTextsAlone) {
    ChannelState state;
    FieldTexts t;
    t.tbSSL = QStringLiteral("-.5");
    t.tbSSR = QStringLiteral("5");
    t.tbMann = QStringLiteral("0.5");
    TidyInputs(t, state, kNumbers);
    EXPECT_EQ(t.tbSSL, QStringLiteral("-.5"));
    EXPECT_EQ(t.tbSSR, QStringLiteral("5"));
    EXPECT_EQ(t.tbMann, QStringLiteral("0.5"));
}

}  // namespace
}  // namespace hydrolark
