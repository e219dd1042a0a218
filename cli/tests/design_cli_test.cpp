/*
 * Exercises the solve modes that look for an input, such as a slope or a diameter, instead of a
 * flow or depth. Commands run inside the test process through `Cli`, which hands back the status,
 * the error text and the parsed JSON. Successful designs are checked by a round trip: the answer
 * goes into a second run that solves for the flow, and the two runs must agree. The other tests
 * pin the exact error line and its status, 3 for inputs without an answer and 2 for options that
 * do not fit, and that a saved project keeps its mode.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>

#include "cli/tests/cli_run.h"

namespace hydrolark::cli {
namespace {

using in_process::Cli;
using in_process::CliRun;

QStringList Split(const char* line) {
    return in_process::Words(line);
}

// Seventeen significant digits bring a double back bit for bit, so the second run starts from the
// very answer the first one gave. With fewer, the tolerances below, down to 1e-9, would measure
// the rounding of the option's text.
QString Number(double x) {
    return QString::number(x, 'g', 17);
}

// Solve for the design, then for the flow with the answer in place: the
// flow comes back as given, and "solve_for" is the mode's word.
TEST(CliDesign, EachModeGivesTheFlowBack) {
    const struct {
        const char* channel;  // everything but the mode and the designed input
        const char* mode;
        const char* option;
        // Only whether this is empty is tested; the depth itself is read from the design's "depth"
        // result.
        const char* depthFromJson;  // "": the depth is given in `channel`
    } cases[] = {
        {"--channel trapezoidal --flow 120 --depth 2.1 --n 0.015 --base-width 8 --left-slope 1.5 "
         "--right-slope 2.5",
         "slope", "--slope", ""},
        {"--channel rectangular --flow 40 --depth 1.3 --slope 0.002 --base-width 8", "n", "--n",
         ""},
        {"--channel trapezoidal --flow 120 --depth 2.1 --n 0.015 --slope 0.002 --left-slope 1.5 "
         "--right-slope 2.5",
         "base-width", "--base-width", ""},
        {"--channel triangular --flow 15 --depth 1.4 --slope 0.002 --left-slope 1.5 "
         "--right-slope 2.5",
         "n", "--n", ""},
        {"--channel circular --flow 20 --n 0.013 --slope 0.002 --depth-ratio 80", "diameter",
         "--diameter", "depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QStringList channel = Split(c.channel);
        // The mode is also the key under "solved" and the word echoed in "solve_for", so one
        // string serves the command line and both lookups.
        const CliRun design =
            Cli(QStringList{"solve", "--format", "json", "--solve-for", c.mode} + channel);
        ASSERT_EQ(design.code, 0) << design.err.toStdString();
        EXPECT_EQ(design.json()["solve_for"].toString(), QString::fromLatin1(c.mode));
        const QJsonObject solved =
            design.json()["solved"].toObject()[QString::fromLatin1(c.mode)].toObject();
        ASSERT_TRUE(solved["value"].isDouble());
        const double answer = solved["value"].toDouble();
        const double Q = design.result("flow")["value"].toDouble();

        QStringList flowSolve = {"solve",       "--format", "json",
                                 "--solve-for", "flow",     QString::fromLatin1(c.option),
                                 Number(answer)};
        // The channel's words come in pairs, an option and then its value, hence the step of two.
        // An option without a value in a case above would shift the pairs that follow it.
        for (qsizetype i = 0; i < channel.size(); i += 2) {
            // The given flow goes; a pipe's depth comes from the design.
            if (channel[i] == QLatin1String("--flow") ||
                channel[i] == QLatin1String("--depth-ratio")) {
                continue;
            }
            flowSolve << channel[i] << channel[i + 1];
        }
        // The pipe is designed from a ratio, so its depth is known only once the diameter is. The
        // flow solve needs it as a length.
        if (*c.depthFromJson != '\0') {
            flowSolve << "--depth" << Number(design.result("depth")["value"].toDouble());
        }
        const CliRun back = Cli(flowSolve);
        ASSERT_EQ(back.code, 0) << back.err.toStdString();
        // The flow's tolerance scales with the flow: for 120 it is 0.00012. The area, which
        // depends on the depth and the channel's dimensions, shows that the same section was
        // solved both times.
        EXPECT_NEAR(back.result("flow")["value"].toDouble(), Q, 1e-6 * Q);
        EXPECT_NEAR(back.result("area")["value"].toDouble(),
                    design.result("area")["value"].toDouble(), 1e-6);
    }
}

// A table of designs: each row's answer carries that row's flow (the flow
// solve with the row's slope in place gives it back); the solved input is
// no choice of --vary.
TEST(CliDesign, TableRowsAreDesigns) {
    const QStringList channel = Split(
        "--channel trapezoidal --depth 2.1 --n 0.015 --base-width 8 --left-slope 1.5 "
        "--right-slope 2.5");
    // From 20 to 120 by 50 gives the flows 20, 70 and 120, so three rows.
    const CliRun table =
        Cli(QStringList{"table", "--solve-for", "slope", "--flow", "120", "--vary", "flow", "--min",
                        "20", "--max", "120", "--increment", "50", "--format", "json"} +
            channel);
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    EXPECT_EQ(table.json()["solve_for"].toString(), QStringLiteral("slope"));
    const QJsonArray rows = table.json()["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    // Cells are found by position: 0 is the flow stepped, 2 the slope solved for and 5 the
    // velocity. A column put in before one of these means changing the indexes here.
    for (const QJsonValue& r : rows) {
        const QJsonArray row = r.toArray();
        const CliRun back = Cli(QStringList{"solve", "--format", "json", "--solve-for", "flow",
                                            "--slope", Number(row[2].toDouble())} +
                                channel);
        ASSERT_EQ(back.code, 0) << back.err.toStdString();
        // At 20 this allows a difference of 2e-8, so the JSON cells must hold the computed numbers
        // and not the rounded ones of a printed table.
        EXPECT_NEAR(back.result("flow")["value"].toDouble(), row[0].toDouble(),
                    1e-9 * row[0].toDouble());
        EXPECT_NEAR(back.result("velocity")["value"].toDouble(), row[5].toDouble(), 1e-9);
    }
}

// No answer: status 3, one line that says why, the results blank.
TEST(CliDesign, NoAnswerSaysWhyAndExitsThree) {
    QTemporaryDir dir;
    // The points file is for the irregular case: its first two points carry different n, 0.035 and
    // 0.05. The path is known only at run time, so it joins that case's words separately.
    const QString points = dir.filePath(QStringLiteral("creek.csv"));
    QFile file(points);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0,10,0.035\n20,2,0.05\n50,10\n");
    // Closing flushes the buffered bytes; the commands below open the file by its path and must
    // find it complete.
    file.close();
    // In the first case a bed of no width already carries 37.3 cfs at a depth of 2.1, and a wider
    // one carries more, so no width gives 5. The two ratios lie just outside the range at either
    // end: 0 is excluded, 100 would still be allowed.
    const struct {
        QStringList words;
        const char* line;
    } cases[] = {
        {Split("solve --channel trapezoidal --solve-for base-width --flow 5 --depth 2.1 --n 0.015 "
               "--slope 0.002 --left-slope 1.5 --right-slope 2.5"),
         "No base width: the side slopes alone carry 37.3 cfs at this depth."},
        {Split("solve --channel circular --solve-for diameter --flow 20 --n 0.013 --slope 0.002 "
               "--depth-ratio 0"),
         "The depth ratio must be above 0 % and at most 100 %."},
        {Split("solve --channel circular --solve-for diameter --flow 20 --n 0.013 --slope 0.002 "
               "--depth-ratio 100.5"),
         "The depth ratio must be above 0 % and at most 100 %."},
        {Split("solve --channel irregular --solve-for n --flow 300 --depth 6 --slope 0.002") +
             QStringList{"--points", points},
         "The section's points carry more than one n: n cannot be solved for."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CliRun r = Cli(c.words);
        EXPECT_EQ(r.code, 3);
        // The error text is compared whole, so a second line or a usage hint after the reason
        // fails the test.
        EXPECT_EQ(r.err, QStringLiteral("hydrolark-cli: cannot solve: ") +
                             QString::fromLatin1(c.line) + u'\n');
        // The same command again as JSON: status 3 does not suppress the document, which still
        // holds the inputs with the results null.
        const CliRun json = Cli(c.words + QStringList{"--format", "json"});
        EXPECT_EQ(json.code, 3);
        EXPECT_TRUE(json.result("area")["value"].isNull());
        // The given flow stays given, and so does the depth but for a pipe
        // design, which computes it.
        EXPECT_TRUE(json.result("flow")["value"].isDouble());
        // `contains` compares whole words, so it matches "diameter" as the value of --solve-for
        // and would not match an option spelled "--diameter".
        EXPECT_EQ(json.result("depth")["value"].isDouble(), !c.words.contains("diameter"));
    }
}

// A mode the type has not, a ratio without the pipe design, or the
// designed input given: usage errors, status 2.
TEST(CliDesign, OptionsThatDoNotFitTheModeAreRefused) {
    // Two of the solve lines leave out n and the pipe's size as well. The messages expected
    // therefore also fix the order of the checks: a misfit is reported before a missing input.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"solve --channel circular --solve-for base-width --flow 5 --depth 1",
         "hydrolark-cli: --solve-for base-width is not for a circular channel\n"},
        {"solve --channel circular --solve-for slope --depth-ratio 80 --flow 5 --depth 1",
         "hydrolark-cli: --depth-ratio is for --solve-for diameter\n"},
        {"table --channel circular --solve-for slope --n 0.013 --diameter 36 --flow 5 --depth 1 "
         "--vary slope",
         "hydrolark-cli: --vary slope is not offered for a Circular Channel solving for slope; "
         "choose one of flow, depth, n, diameter\n"},
        {"solve --channel circular --solve-for slope --slope 0.01 --flow 5 --depth 1",
         "hydrolark-cli: --slope is what the calculation solves for; leave it out or give "
         "--solve-for flow\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(Split(c.line));
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.err, QString::fromLatin1(c.message));
    }
}

// Saved in a design mode, the project solves again in it; the flow and
// depth files are as they were (no design line).
TEST(CliDesign, SavedProjectKeepsItsMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.hyk"));
    // `save` writes the project, and the solves below get nothing but its path, so what they know
    // of the channel comes from the file.
    ASSERT_EQ(Cli(QStringList{"save", path} +
                  Split("--channel circular --solve-for diameter --flow 20 --n 0.013 "
                        "--slope 0.002 --depth-ratio 75"))
                  .code,
              0);
    const CliRun again = Cli(QStringList{"solve", path, "--format", "json"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.json()["solve_for"].toString(), QStringLiteral("diameter"));
    // The ratio is an input of the design, so its text shows that the file kept the 75 and not
    // just the mode.
    EXPECT_EQ(again.json()["more"].toObject()["depth_ratio"].toObject()["text"].toString(),
              QStringLiteral("75.0"));
    // An option after the path overrides the saved mode. The depth is now solved from the saved
    // flow and diameter and must meet the design's depth. At 75 % a pipe carries less than when
    // full, so only one depth fits the flow and the two can be compared.
    const CliRun depth =
        Cli(QStringList{"solve", path, "--solve-for", "depth", "--format", "json"});
    ASSERT_EQ(depth.code, 0);
    EXPECT_NEAR(depth.result("depth")["value"].toDouble(),
                again.result("depth")["value"].toDouble(), 0.001);
}

}  // namespace
}  // namespace hydrolark::cli
