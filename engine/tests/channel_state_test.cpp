/*
 * Checks the lookups around a channel state: unit factors and labels, the texts of the channel
 * types, and the lowest elevation of an irregular table. Tests with several cases loop over them
 * and name the current one with SCOPED_TRACE, so a failure tells which case broke. Expected
 * numbers are compared exactly. Unknown unit systems, codes outside the tables and counts beyond
 * the rows are tried too, since each must give a defined answer.
 */
#include "engine/channel_state.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hydrolark {
namespace {

struct UnitRow {
    int code;
    std::string englishLabel;
    double englishFactor;
    std::string metricLabel;
    double metricFactor;
};

TEST(UnitTables, HoldTheLabelsAndFactorsOfEveryQuantityCode) {
    // A factor is the internal amount in one displayed unit: 24 in times 0.08333333333333333 is 2
    // ft, and 10 m^3/s times 35.31467 is 353.1467 cfs.
    const std::vector<UnitRow> rows = {
        {kCodeLength, "ft", 1.0, "m", 3.28084},
        {kCodeFlow, "cfs", 1.0, "m^3/s", 35.31467},
        {kCodeSlope, "ft/ft", 1.0, "m/m", 1.0},
        {kCodeDiameter, "in", 0.08333333333333333, "mm", 0.00328084},
        {kCodeArea, "sf", 1.0, "m^2", 10.76391},
        {kCodeVelocity, "fps", 1.0, "m/s", 3.28084},
        {kCodeLength2, "ft", 1.0, "m", 3.28084},
        {kCodeNone, "", 1.0, "", 1.0},
    };
    for (const UnitRow& r : rows) {
        SCOPED_TRACE("quantity code " + std::to_string(r.code));
        EXPECT_EQ(UnitLabelOf(kEnglish, r.code), r.englishLabel);
        EXPECT_EQ(UnitFactorOf(kEnglish, r.code), r.englishFactor);
        EXPECT_EQ(UnitLabelOf(kMetric, r.code), r.metricLabel);
        EXPECT_EQ(UnitFactorOf(kMetric, r.code), r.metricFactor);
    }
}

TEST(UnitTables, FactorAndLabelFollowTheUnitSystemAndTreatAnUnknownOneAsMetric) {
    struct Case {
        const char* name;
        int system;
        double flowFactor;
        std::string flowLabel;
    };
    const std::vector<Case> cases = {
        {"English", kEnglish, 1.0, "cfs"},
        {"Metric", kMetric, 35.31467, "m^3/s"},
        {"damaged project file", 2, 35.31467, "m^3/s"},
    };
    ChannelState s;
    // One state serves every case, so the factor and label must be looked up from UnitsEorM at
    // each call; values kept from the English case would fail the metric one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.UnitsEorM = c.system;
        EXPECT_EQ(s.factor(kCodeFlow), c.flowFactor);
        EXPECT_EQ(s.label(kCodeFlow), c.flowLabel);
    }
}

TEST(UnitTables, AFreshStateConvertsWithoutAnySetUp) {
    // The tables are constants: no state can forget to fill them.
    ChannelState s;
    s.UnitsEorM = kMetric;
    EXPECT_EQ(s.factor(kCodeLength), 3.28084);
    EXPECT_EQ(s.label(kCodeArea), "m^2");
}

TEST(UnitTables, CodesOutsideTheTablesReadFactorOneAndNoLabel) {
    for (const int code : {-1, 0, 9, 20, 21, 1000}) {
        SCOPED_TRACE("quantity code " + std::to_string(code));
        for (const int system : {kEnglish, kMetric, 7}) {
            // A factor of 1 leaves a converted number unchanged, and the unknown system 7 must not
            // alter that.
            EXPECT_EQ(UnitFactorOf(system, code), 1.0);
            EXPECT_EQ(UnitLabelOf(system, code), "");
        }
    }
}

TEST(ChannelTypes, TextsReadBackAsTheirTypes) {
    const std::vector<std::pair<ChannelType, std::string>> cases = {
        {ChannelType::Circular, "Circular Channel"},
        {ChannelType::Irregular, "Irregular Section"},
        {ChannelType::Rectangular, "Rectangular Channel"},
        {ChannelType::Trapezoidal, "Trapezoidal Channel"},
        {ChannelType::Triangular, "Triangular Channel"},
    };
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::string(ChannelTypeText(type)), text);
        // Starts from a type other than the expected one, so a parser that returns true without
        // writing its output fails the comparison below.
        ChannelType parsed =
            type == ChannelType::Circular ? ChannelType::Irregular : ChannelType::Circular;
        EXPECT_TRUE(ParseChannelType(text, parsed));
        EXPECT_EQ(static_cast<int>(parsed), static_cast<int>(type));
    }
}

TEST(ChannelTypes, OnlyExactTextsParse) {
    const std::vector<std::string> rejected = {
        "", "circular channel", "Circular", " Circular Channel", "Circular Channel ", "Irregular"};
    for (const std::string& text : rejected) {
        SCOPED_TRACE("\"" + text + "\"");
        // Triangular resembles none of the rejected texts, so a parser that writes a near match
        // before refusing is caught.
        ChannelType type = ChannelType::Triangular;
        EXPECT_FALSE(ParseChannelType(text, type));
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(ChannelType::Triangular));
    }
}

struct MinElevationCase {
    const char* name;
    std::vector<Value> elevations;  // rows 1, 2, ...
    // Kept apart from the number of elevations so that a case can fill more rows than it counts:
    // 10, 2.5, -1 gives -1 with a count of 3 but 2.5 with a count of 2.
    int count;
    double expected;
};

TEST(MinElevation, TakesTheLowestOfTheCountedNumericRows) {
    const std::vector<MinElevationCase> cases = {
        {"lowest in the middle", {10.0, 2.5, 7.0}, 3, 2.5},
        {"lowest at the last row", {10.0, 2.5, -1.0}, 3, -1.0},
        {"rows beyond the count ignored", {10.0, 2.5, -1.0}, 2, 2.5},
        {"blank and overflow cells passed over", {Value(), 4.0, Value::Overflow(), 6.0}, 4, 4.0},
        {"Boolean false reads as 0", {3.0, Value::False()}, 2, 0.0},
        {"no numeric row gives 0", {Value(), Value()}, 2, 0.0},
        {"no rows gives 0", {5.0}, 0, 0.0},
    };
    for (const MinElevationCase& c : cases) {
        SCOPED_TRACE(c.name);
        IrregEngTable t{};
        for (std::size_t i = 0; i < c.elevations.size(); ++i) {
            // Points start at row 1 and column 2 holds the elevation. The table is new for each
            // case, so no row survives from the one before.
            t[i + 1][2] = c.elevations[i];
        }
        EXPECT_EQ(MinElevation(t, c.count), c.expected);
    }
}

TEST(MinElevation, ALaterRowWinsOnlyWhenStrictlyLower) {
    // 0 and -0 compare equal, so only a strictly-lower rule keeps the first.
    IrregEngTable t{};
    t[1][2] = 0.0;
    t[2][2] = -0.0;
    EXPECT_FALSE(std::signbit(MinElevation(t, 2)));
    // With the signs swapped, a minimum that preferred one sign of zero whatever the order would
    // fail one of the two halves.
    t[1][2] = -0.0;
    t[2][2] = 0.0;
    EXPECT_TRUE(std::signbit(MinElevation(t, 2)));
}

TEST(MinElevation, ACountBeyondTheTableStopsAtItsLastRow) {
    IrregEngTable t{};
    for (int i = 1; i < kIrregRows; ++i) {
        // Elevations fall by 1 a row from 199 in row 1, so the minimum tells which row was read
        // last; stopping a row early would give a result 1 higher.
        t[i][2] = 200.0 - i;
    }
    EXPECT_EQ(MinElevation(t, 500), 200.0 - kMaxFilePoints);
}

}  // namespace
}  // namespace hydrolark
