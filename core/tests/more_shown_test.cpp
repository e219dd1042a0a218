/*
 * Checks the additional results shown beside a solved channel, the flow regime wording and the
 * stored switch that shows those results. Three sample channels can be typed in feet or in metres;
 * Solve runs the texts through validation, keeps the solved state and turns both into display
 * rows. The tests then compare the two unit systems row by row, pin individual texts and units,
 * and check which rows stay blank when a result does not exist.
 */
#include "core/more_shown.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/tests/qt_print.h"
#include "core/view_settings.h"

namespace hydrolark {
namespace {

// A fixed locale keeps the expected texts independent of the machine the tests run on.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

struct Channel {
    const char* name;
    ChannelType type;
    // Writes the inputs as the user would type them, already converted to the chosen unit system.
    std::function<void(FieldTexts&, bool metric)> fill;
};

// The same channel typed in either unit system: feet and inches, or the
// same lengths in metres and millimetres (1 ft = 0.3048 m exactly).
QString Length(double feet, bool metric) {
    // Twelve significant digits without grouping, so 10 ft becomes "3.048" and the conversion adds
    // no error that matters against the test's tolerance.
    return QString::number(metric ? feet * 0.3048 : feet, 'g', 12);
}

// The tests below pick the pipe as entry 1 and the irregular section as entry 2, so the order
// matters.
const std::vector<Channel> kChannels = {
    {"rectangle, steep", ChannelType::Rectangular,
     [](FieldTexts& t, bool m) {
         t.tbFlow = QString::number(m ? 200.0 / 35.31467 : 200.0, 'g', 12);
         t.tbSlope = QStringLiteral("0.02");
         t.tbMann = QStringLiteral("0.013");
         t.tbBaseWidth = Length(10.0, m);
         t.tbSSL = t.tbSSR = QStringLiteral("0");
     }},
    {"pipe above its full flow", ChannelType::Circular,
     [](FieldTexts& t, bool m) {
         // About 1.03 times the full flow of 42.2 cfs. A part-full circular pipe can carry
         // slightly more than when full, so this flow has two depths.
         t.tbFlow = QString::number(m ? 43.4469 / 35.31467 : 43.4469, 'g', 12);
         t.tbSlope = QStringLiteral("0.004");
         t.tbMann = QStringLiteral("0.013");
         // The diameter is in inches or millimetres, not feet or metres: 36 x 25.4 = 914.4.
         t.tbDiameter = m ? QStringLiteral("914.4") : QStringLiteral("36");
     }},
    {"irregular, two roughness zones", ChannelType::Irregular,
     [](FieldTexts& t, bool m) {
         t.tbFlow = QString::number(m ? 300.0 / 35.31467 : 300.0, 'g', 12);
         t.tbSlope = QStringLiteral("0.0005");
         t.IrregCount = 4;
         const double points[4][2] = {{0, 110}, {20, 100}, {30, 100}, {50, 110}};
         for (int i = 0; i < 4; ++i) {
             // Rows are filled from index 1, so the four points land in rows 1 to 4. Their last
             // column stays empty here, and the lines after the loop fill it for rows 1 and 2
             // only; doing that earlier would have it overwritten.
             t.IrregTable[i + 1] = {QString(), Length(points[i][0], m), Length(points[i][1], m),
                                    QString()};
         }
         t.IrregTable[1][3] = QStringLiteral("0.035");
         t.IrregTable[2][3] = QStringLiteral("0.015");
     }},
};

MoreShown Solve(const Channel& c, bool metric, ChannelState& state) {
    FieldTexts texts;
    // Type and units must be in the state before the solve, because the texts alone do not tell
    // feet from metres.
    state.ChanType = c.type;
    state.UnitsEorM = metric ? kMetric : kEnglish;
    c.fill(texts, metric);
    const ShownResults shown = ValidateAndSolve(texts, state, kNumbers);
    // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(shown.outcome, ShownResults::Outcome::Solved);
    return ShowMoreResults(state, shown, kNumbers);
}

TEST(MoreShown, MetricShowsTheEnglishResultsInMetricUnits) {
    for (const Channel& c : kChannels) {
        SCOPED_TRACE(c.name);
        ChannelState englishState;
        ChannelState metricState;
        const MoreShown english = Solve(c, false, englishState);
        const MoreShown metric = Solve(c, true, metricState);
        for (int i = 0; i < kMoreRows; ++i) {
            const MoreShownRow& e = english.rows[i];
            const MoreShownRow& m = metric.rows[i];
            SCOPED_TRACE(e.key);
            ASSERT_EQ(e.value.kind(), m.value.kind());
            ASSERT_EQ(e.text.isEmpty(), m.text.isEmpty());
            // Rows without a number have nothing to scale; the regime's wording is compared after
            // the loop.
            if (!e.value.isNumeric()) {
                continue;
            }
            double factor = 1.0;  // metric value = English value x factor
            switch (e.row) {
                case MoreRow::AverageShear:
                case MoreRow::MaxBedShear:
                    // gamma R S with 9,810 N/m^3 and R in metres.
                    factor = 9810.0 / 3.28084 / 62.4;
                    break;
                case MoreRow::FullFlow:
                    factor = 1.0 / 35.31467;
                    break;
                case MoreRow::FlowRatio:
                case MoreRow::DepthRatio:
                    // Ratios have no unit, so the factor stays 1.
                    break;
                default:
                    factor = 1.0 / 3.28084;  // lengths and velocities
            }
            // The relative part leaves room for the rounded factors 3.28084 and 35.31467, while
            // the inputs used 0.3048 exactly. The absolute part keeps the bound above zero for a
            // value of 0. An expected 2.0 may be off by 4.2e-5.
            EXPECT_NEAR(m.value.number(), e.value.number() * factor,
                        2e-5 * std::fabs(e.value.number() * factor) + 2e-6);
        }
        EXPECT_EQ(metric[MoreRow::AverageShear].unit, QStringLiteral("Pa"));
        EXPECT_EQ(english[MoreRow::AverageShear].unit, QStringLiteral("psf"));
        EXPECT_EQ(english[MoreRow::FlowRegime].text, metric[MoreRow::FlowRegime].text);
    }
}

TEST(MoreShown, TextsUnitsAndWhichRowsApply) {
    ChannelState state;
    const MoreShown pipe = Solve(kChannels[1], false, state);
    // 1.03 Qfull: Q / Qfull 103 %, the second depth 2.985 ft (36 in pipe).
    EXPECT_EQ(pipe[MoreRow::FlowRatio].text, QStringLiteral("103"));
    EXPECT_EQ(pipe[MoreRow::FlowRatio].unit, QStringLiteral("%"));
    EXPECT_EQ(pipe[MoreRow::SecondDepth].text, QStringLiteral("2.985"));
    EXPECT_EQ(pipe[MoreRow::SecondDepth].unit, QStringLiteral("ft"));
    EXPECT_EQ(pipe[MoreRow::FullFlow].text, QStringLiteral("42.2"));
    EXPECT_EQ(pipe[MoreRow::FullFlow].unit, QStringLiteral("cfs"));
    for (const MoreShownRow& r : pipe.rows) {
        EXPECT_TRUE(r.applies) << r.key;
    }
    // Reuses the state of the pipe's solve, so full-flow results left over from it must not show
    // up for the irregular section.
    const MoreShown irregular = Solve(kChannels[2], false, state);
    EXPECT_EQ(irregular[MoreRow::SpecificEnergy].caption, QStringLiteral("Energy Grade Elev."));
    EXPECT_EQ(irregular[MoreRow::SequentDepth].caption, QStringLiteral("Sequent WSElev"));
    for (MoreRow r : {MoreRow::FullFlow, MoreRow::FullVelocity, MoreRow::FlowRatio,
                      MoreRow::DepthRatio, MoreRow::SecondDepth}) {
        EXPECT_FALSE(irregular[r].applies);
        EXPECT_TRUE(irregular[r].text.isEmpty());
        EXPECT_TRUE(irregular[r].value.isBlank());
    }
    EXPECT_EQ(irregular[MoreRow::FlowRegime].text, QStringLiteral("Subcritical"));
    // The regime is words only: its text is filled while its value stays blank.
    EXPECT_TRUE(irregular[MoreRow::FlowRegime].value.isBlank());
}

TEST(MoreShown, BlankUnlessSolvedButAPipesFullFlow) {
    struct Case {
        const char* name;
        const char* flow;
        ShownResults::Outcome outcome;
        std::vector<MoreRow> shown;
    };
    // At 50 cfs the pipe is asked for about 1.19 times its full flow, more than any depth can
    // carry. The outcome is still Solved, and the two full-flow rows remain because they do not
    // depend on the entered flow.
    const std::vector<Case> cases = {
        {"no flow yet: the checks fail", "", ShownResults::Outcome::NotValid, {}},
        {"above the greatest flow: Overflow",
         "50",
         ShownResults::Outcome::Solved,
         {MoreRow::FullFlow, MoreRow::FullVelocity}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState state;
        state.ChanType = ChannelType::Circular;
        FieldTexts texts;
        kChannels[1].fill(texts, false);
        // Has to follow fill, which sets a flow of its own.
        texts.tbFlow = QString::fromLatin1(c.flow);
        const ShownResults shown = ValidateAndSolve(texts, state, kNumbers);
        ASSERT_EQ(shown.outcome, c.outcome);
        const MoreShown more = ShowMoreResults(state, shown, kNumbers);
        ASSERT_EQ(more.rows.size(), static_cast<std::size_t>(kMoreRows));
        for (const MoreShownRow& r : more.rows) {
            // Rows not listed must be blank in both text and value, so a row that wrongly appears
            // fails as well.
            const bool expected = std::find(c.shown.begin(), c.shown.end(), r.row) != c.shown.end();
            EXPECT_EQ(!r.text.isEmpty(), expected) << r.key;
            EXPECT_EQ(r.value.isNumeric(), expected) << r.key;
        }
    }
}

TEST(FlowRegime, ByTheFroudeNumberAtTheShownDigits) {
    struct Case {
        Value froude;
        int sig;
        const char* expected;
    };
    // Which side of 1 a number falls on is judged as shown: 0.9996 to three digits reads 1.000 and
    // is critical, 0.9994 reads 0.999 and is not. The unstable band, here from 0.87 to 1.12, is
    // judged on the unrounded number, or 1.2 shown as 1 would be unstable too.
    const std::vector<Case> cases = {
        {0.5, 3, "Subcritical"},
        {0.86, 3, "Subcritical"},
        {0.87, 3, "Subcritical (unstable)"},
        {0.9996, 3, "Critical (unstable)"},
        {0.9994, 3, "Subcritical (unstable)"},
        {1.004, 3, "Critical (unstable)"},
        {1.004, 4, "Supercritical (unstable)"},
        {0.996, 4, "Subcritical (unstable)"},
        {1.12, 3, "Supercritical (unstable)"},
        {1.13, 3, "Supercritical"},
        {2.5, 3, "Supercritical"},
        {1.2, 1, "Critical"},  // one digit: 1.2 shows as 1
        {Value::False(), 3, ""},
        {Value::Blank(), 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlowRegimeText(c.froude, kNumbers, c.sig), QString::fromLatin1(c.expected))
            << c.froude << " at " << c.sig;
    }
}

TEST(ViewSettings, MoreResultsAreOffUntilShownAndKeptAfterwards) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        // Each store lives in its own block because the QSettings destructor writes pending
        // changes to the file, which the next store then opens afresh.
        QSettings store(file, QSettings::IniFormat);
        // Nothing has been saved in the new directory yet, so this is the default.
        EXPECT_FALSE(LoadMoreResultsShown(store));
        SaveMoreResultsShown(store, true);
    }
    {
        QSettings store(file, QSettings::IniFormat);
        EXPECT_TRUE(LoadMoreResultsShown(store));
        // The start-up preferences keep their own keys.
        EXPECT_FALSE(store.contains(QStringLiteral("Startup/MoreResults")));
        SaveMoreResultsShown(store, false);
    }
    // The third opening shows that false is stored as well and does not leave the earlier true in
    // place.
    QSettings store(file, QSettings::IniFormat);
    EXPECT_FALSE(LoadMoreResultsShown(store));
}

}  // namespace
}  // namespace hydrolark
