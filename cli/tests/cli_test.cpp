/*
 * Exercises the command line from outside: a test splits or lists its words, runs them, then
 * checks the exit code and what reached each stream. Cli runs a command in process under a chosen
 * number locale, while Process and Wired start the real program when the locale, standard streams,
 * permissions or another user matter. JSON output gives full-precision values beside the shown
 * texts, so many tests compare the two. Exit codes in the tests are 0 for an answer (Overflow
 * included), 1 for a file or stream failure, 2 for refused input and 3 for a channel that has no
 * solution. Files live in a QTemporaryDir of their own test, so tests share no files. The
 * hardening tests near the end feed endless inputs, altered project files, pipes, foreign locales
 * and control characters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "core/tests/qt_print.h"

#include "cli/cli_app.h"
#include "cli/tests/as_nobody.h"
#include "cli/tests/cli_run.h"
#include "core/project_document.h"
#include "core/project_file.h"
#include "core/sweep_views.h"
#include "core/table_file.h"
#include "script/project_options.h"
#include "script/terminal_text.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;
namespace {

// The same locale as Cli's default numbers, so a text formatted here with kNumbers can be compared
// directly with what a command run by Cli prints.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

using in_process::Cli;
using in_process::CliRun;
using in_process::Process;
using in_process::Words;

TEST(CliSolve, RectangleForFlowAsJson) {
    const CliRun r = Cli(Words(
        "solve --channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 "
        "--n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject root = r.json();
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("hydrolark-solve/1"));
    EXPECT_EQ(root[QStringLiteral("channel")].toString(), QStringLiteral("rectangular"));
    EXPECT_EQ(root[QStringLiteral("channel_caption")].toString(),
              QStringLiteral("Rectangular Channel"));
    EXPECT_EQ(root[QStringLiteral("solve_for")].toString(), QStringLiteral("flow"));
    EXPECT_EQ(root[QStringLiteral("units")].toString(), QStringLiteral("english"));
    EXPECT_EQ(root[QStringLiteral("results")].toObject().size(), 11);
    // Keys come in the documented order, not QJsonObject's sorted one.
    QStringList order;
    // The keys are searched with their quotes and colon, so that the value "flow" of solve_for is
    // not taken for the flow result, nor "channel_caption" for "channel".
    for (const char* key :
         {"\"format\":", "\"channel\":", "\"channel_caption\":", "\"solve_for\":", "\"units\":",
          "\"results\":", "\"flow\":", "\"depth\":", "\"area\":", "\"critical_slope\":"}) {
        order.append(QString::fromLatin1(key));
    }
    // Compares the places of neighbouring keys in the raw text, since a parsed object has lost the
    // order. A key missing after the first gives index -1, which is not greater than the place
    // before it, so absence fails here too.
    for (qsizetype i = 1; i < order.size(); ++i) {
        EXPECT_LT(r.out.indexOf(order[i - 1]), r.out.indexOf(order[i])) << order[i].toStdString();
    }

    // The value keeps full precision while the text is rounded to three significant digits: 91.696
    // becomes "91.7".
    const QJsonObject flow = r.result("flow");
    EXPECT_NEAR(flow[QStringLiteral("value")].toDouble(), 91.696, 0.001);
    EXPECT_EQ(flow[QStringLiteral("text")].toString(), QStringLiteral("91.7"));
    EXPECT_EQ(flow[QStringLiteral("unit")].toString(), QStringLiteral("cfs"));
    const QJsonObject depth = r.result("depth");
    EXPECT_EQ(depth[QStringLiteral("value")].toDouble(), 2.0);
    EXPECT_EQ(depth[QStringLiteral("text")].toString(), QStringLiteral("2")) << "as typed";
    EXPECT_EQ(r.result("area")[QStringLiteral("value")].toDouble(), 20.0);
    // The Froude number has no dimension. An empty unit and a missing one both compare equal to
    // QString(), so either is accepted.
    EXPECT_EQ(r.result("froude")[QStringLiteral("unit")].toString(), QString());
}

// A solve calculates once, however many options build its project; only
// a switch of the mode that makes the computed field an input needs the
// answer before it, as the window's commands one by one would.
TEST(CliSolve, EachSolveCalculatesOnce) {
    // The saved project solves for flow. It is written before the observer is set, so its own
    // calculations are not counted below.
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("flow.hyk"));
    ASSERT_EQ(
        Cli({QStringLiteral("save"), project, QStringLiteral("--channel"),
             QStringLiteral("trapezoidal"), QStringLiteral("--solve-for"), QStringLiteral("flow"),
             QStringLiteral("--depth"), QStringLiteral("2.5"), QStringLiteral("--slope"),
             QStringLiteral("0.001"), QStringLiteral("--n"), QStringLiteral("0.013"),
             QStringLiteral("--base-width"), QStringLiteral("10"), QStringLiteral("--left-slope"),
             QStringLiteral("2"), QStringLiteral("--right-slope"), QStringLiteral("2")})
            .code,
        0);
    // Each case pairs a command with the number of calculations it may cost. In the last one the
    // project solves for flow and the command for depth: flow must first be calculated to become
    // an input, then depth is solved from it, which makes 2.
    const struct {
        QStringList words;
        int calculations;
    } cases[] = {
        {Words("solve --channel trapezoidal --flow 150 --slope 0.001 --n 0.013 "
               "--base-width 10 --left-slope 2 --right-slope 2 --units metric --sig-digits 4 "
               "--format json --more"),
         1},
        {Words("solve --channel circular --solve-for diameter --flow 20 --slope 0.005 "
               "--n 0.013 --depth-ratio 80"),
         1},
        {QStringList{QStringLiteral("solve"), project, QStringLiteral("--depth"),
                     QStringLiteral("3")},
         1},
        {QStringList{QStringLiteral("solve"), project, QStringLiteral("--solve-for"),
                     QStringLiteral("flow"), QStringLiteral("--units"), QStringLiteral("metric")},
         1},
        // The file's computed flow becomes the given one.
        {QStringList{QStringLiteral("solve"), project, QStringLiteral("--solve-for"),
                     QStringLiteral("depth")},
         2},
    };
    // Static, so the lambda below can change it without a capture.
    static int calculations = 0;
    for (const auto& c : cases) {
        // The count is zeroed before each run, and the observer is set just for the run itself.
        // Clearing it before the checks keeps it from outliving the test, where it would go on
        // counting for later ones.
        calculations = 0;
        g_calculateObserver = [] { ++calculations; };
        const CliRun r = Cli(c.words);
        g_calculateObserver = nullptr;
        EXPECT_EQ(r.code, 0) << qPrintable(c.words.join(u' ')) << qPrintable(r.err);
        EXPECT_EQ(calculations, c.calculations) << qPrintable(c.words.join(u' '));
    }
}

// A diameter of 18 inches is 1.5 ft, so the upper bound on the depth is 1.5 x 0.938 = 1.407 ft.
// The exact depth is not fixed here; what matters is that the JSON value, formatted again with
// three decimals, gives the very text printed beside it.
TEST(CliSolve, FullPrecisionValueReadsBackTheSameDouble) {
    const CliRun r =
        Cli(Words("solve --channel circular --flow 2 --diameter 18 --slope 0.005 "
                  "--n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject depth = r.result("depth");
    const double v = depth[QStringLiteral("value")].toDouble();
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.5 * 0.938);
    EXPECT_EQ(depth[QStringLiteral("text")].toString(), kNumbers.FormatDec(v, 1, 3));
}

// Metric pipes take the diameter in millimetres but report depth in metres, so the 600 here is a
// pipe 0.6 m across.
TEST(CliSolve, MetricPipeUsesMetricLabels) {
    const CliRun r =
        Cli(Words("solve --channel circular --units metric --flow 0.2 --diameter 600 "
                  "--slope 0.005 --n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("unit")].toString(), QStringLiteral("m"));
    EXPECT_EQ(r.result("area")[QStringLiteral("unit")].toString(), QStringLiteral("m^2"));
    EXPECT_EQ(r.result("velocity")[QStringLiteral("unit")].toString(), QStringLiteral("m/s"));
}

// A flow of 1000 cfs is far beyond a 12-inch pipe at this slope. That counts as an answer: the
// exit code is 0, the depth's value becomes the string "Overflow" in place of a number, and
// quantities that depend on a depth, such as area, are null.
TEST(CliSolve, OverflowIsASolvedAnswer) {
    const CliRun r =
        Cli(Words("solve --channel circular --flow 1000 --diameter 12 --slope 0.001 "
                  "--n 0.013 --format json"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // toString gives an empty string for a JSON number, so this also checks that the value is held
    // as a string.
    EXPECT_EQ(r.result("depth")[QStringLiteral("value")].toString(), QStringLiteral("Overflow"));
    EXPECT_EQ(r.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("Overflow"));
    EXPECT_TRUE(r.result("area")[QStringLiteral("value")].isNull());
}

// With base width and both side slopes 0 the section has no area at any depth. The refusal has its
// own exit code, 3, apart from 2 for a bad option: each number here is allowed by itself and just
// their combination cannot be solved.
TEST(CliSolve, ChannelOfNoWidthCannotBeSolved) {
    struct Mode {
        const char* given;
        const char* solvedFor;
    };
    // Solving for depth finds no depth either: the same refusal, not Overflow.
    const Mode modes[] = {{"--solve-for flow --depth 2", "flow"},
                          {"--solve-for depth --flow 50", "depth"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.given);
        // The two modes share the whole geometry and differ just in which quantity is given and
        // which is solved for, so the same channel is refused both ways round.
        const std::string line = std::string("solve --channel trapezoidal ") + m.given +
                                 " --base-width 0 --left-slope 0 --right-slope 0 --slope 0.001 "
                                 "--n 0.013 --format json";
        const CliRun r = Cli(Words(line.c_str()));
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.contains(QStringLiteral("no width"))) << r.err.toStdString();
        // One newline means one message: the refusal is not repeated for each result that could
        // not be found.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.result(m.solvedFor)[QStringLiteral("value")].isNull());
        EXPECT_TRUE(r.result("velocity")[QStringLiteral("value")].isNull());
        EXPECT_EQ(r.result(m.solvedFor)[QStringLiteral("text")].toString(), QString());
    }
}

// One refused command. In BadInputGetsOneClearLine `line` is the whole command line; in
// RefusedRunsSayWhy it holds extra options that are put after kRectangle's. The error stream must
// contain each text in `mentions`, in no particular order.
struct BadCase {
    const char* name;
    const char* line;
    int code;
    std::vector<const char*> mentions;
};

// Covers wrong values, missing or surplus arguments and unknown names, which exit 2, and a project
// file that cannot be opened, which exits 1. A message about a value names the option and quotes
// the text as typed. Where a mention contains a line break, the hint to --help must follow
// directly on the next line. The lines go through Words, so a value in this table cannot contain a
// space.
TEST(CliSolve, BadInputGetsOneClearLine) {
    const BadCase cases[] = {
        {"slope out of range",
         "solve --channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 1.5 "
         "--n 0.013",
         2,
         {"--slope", "greater than 0", "less than 1", "\"1.5\""}},
        {"missing input",
         "solve --channel circular --diameter 12 --slope 0.01 --n 0.013",
         2,
         {"--flow", "required"}},
        {"text that is no number",
         "solve --channel circular --flow abc --diameter 12 --slope 0.01 --n 0.013",
         2,
         {"--flow", "\"abc\""}},
        {"NaN is no number",
         "solve --channel circular --flow nan --diameter 12 --slope 0.01 --n 0.013",
         2,
         {"--flow", "\"nan\""}},
        {"comma as decimal point",
         "solve --channel circular --flow 1,5 --diameter 12 --slope 0.01 --n 0.013",
         2,
         {"--flow", "\"1,5\""}},
        {"negative side slope",
         "solve --channel trapezoidal --flow 10 --base-width 2 --left-slope -1 --right-slope 1 "
         "--slope 0.01 --n 0.013",
         2,
         {"--left-slope", "at least 0", "\"-1\""}},
        {"unknown channel", "solve --channel oval", 2, {"--channel", "oval"}},
        {"digits out of range", "solve --sig-digits 7", 2, {"--sig-digits", "\"7\""}},
        {"unknown option",
         "solve --colour red",
         2,
         {"unknown option --colour\nTry 'hydrolark-cli solve --help'.\n"}},
        {"option without value", "solve --slope", 2, {"--slope needs a value"}},
        {"computed field given",
         "solve --channel circular --depth 1 --flow 2",
         2,
         {"--depth", "solves for"}},
        {"unknown command", "sovle", 2, {"unknown command \"sovle\"\nTry 'hydrolark-cli --help'."}},
        {"version given more", "--version extra", 2, {"--version takes nothing after it"}},
        {"table option to batch",
         "batch cases.csv --vary flow",
         2,
         {"unknown option --vary\nTry 'hydrolark-cli batch --help'."}},
        {"bad format", "solve --format xml", 2, {"--format"}},
        {"project file that does not exist",
         "solve /nonexistent/x.hyk",
         1,
         {"Cannot open entire file.", "/nonexistent/x.hyk"}},
        {"solve given two project files",
         "solve a.hyk b.hyk",
         2,
         {"solve takes at most one project file\nTry 'hydrolark-cli solve --help'."}},
        {"table given two project files",
         "table a.hyk b.hyk",
         2,
         {"table takes at most one project file"}},
        {"report given two project files",
         "report a.hyk b.hyk --pdf out.pdf",
         2,
         {"report takes at most one project file"}},
    };
    // Uses EXPECT, so one failing case does not hide the others; the case's name goes into each
    // failure.
    for (const BadCase& c : cases) {
        const CliRun r = Cli(Words(c.line));
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        for (const char* m : c.mentions) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(m)))
                << c.name << ": expected \"" << m << "\" in: " << r.err.toStdString();
        }
        // Nothing may reach standard output when a command is refused, or a script that pipes it
        // onward would take the message or half a result for data.
        EXPECT_TRUE(r.out.isEmpty()) << c.name << ": " << r.out.toStdString();
        // The line that says what was wrong stays on the screen.
        EXPECT_FALSE(r.err.contains(QStringLiteral("usage:"))) << c.name;
    }
}

// Gives each test its own folder, made before the test and removed after it, and one points file
// in it.
class CliPointsTest : public ::testing::Test {
  protected:
    // Writes the content to points.csv and returns its path. The QFile closes when it leaves
    // scope, so the bytes are on disk before a command reads them. The name is fixed: a second
    // call in the same test replaces the first file.
    QString write(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("points.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Must live as long as the test, since the folder is deleted when this object is destroyed.
    QTemporaryDir dir;
};

TEST_F(CliPointsTest, IrregularSectionFromAPointsFile) {
    const QString path = write("station,elevation,n\n0,10,0.03\n10,0,\n20,10,\n");
    const CliRun r = Cli(QStringList{
        QStringLiteral("solve"), QStringLiteral("--channel"), QStringLiteral("irregular"),
        QStringLiteral("--solve-for"), QStringLiteral("flow"), QStringLiteral("--depth"),
        QStringLiteral("5"), QStringLiteral("--slope"), QStringLiteral("0.001"),
        QStringLiteral("--points"), path, QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NEAR(r.result("flow")[QStringLiteral("value")].toDouble(), 57.2485, 1e-4);
    // No critical slope is given for an irregular section, so its value is null, not 0.
    EXPECT_TRUE(r.result("critical_slope")[QStringLiteral("value")].isNull());
}

// The first line is a good point, so the refusal must come from the bytes after it. The length 20
// is passed because the data has zero bytes inside, at which a plain C string would end, and the
// literal is split so that the E is not read as part of the hex escape.
TEST_F(CliPointsTest, ABinaryFileGetsOneShortPrintableLine) {
    const QString path = write(QByteArray("0,10,0.03\n") +
                               QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0\r\x1b[2J,,,,",
                                          20) +
                               QByteArray(200, 'x'));
    const CliRun r = Cli(QStringList{QStringLiteral("solve"), QStringLiteral("--channel"),
                                     QStringLiteral("irregular"), QStringLiteral("--flow"),
                                     QStringLiteral("5"), QStringLiteral("--slope"),
                                     QStringLiteral("0.001"), QStringLiteral("--points"), path});
    EXPECT_EQ(r.code, 2);
    // The bad line ends in 200 letters x, so a message that quoted it whole could not stay under
    // 200 characters. It must be cut short, and its control characters replaced.
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QChar(0x1b))) << "no terminal escapes reach the terminal";
    EXPECT_LT(r.err.size(), 200);
}

TEST_F(CliPointsTest, PointsThatFailTheirCheckNameTheLine) {
    const QString path = write("station,elevation,n\n0,10,0.03\n10,0,\n10,10,\n");
    const CliRun r = Cli(QStringList{QStringLiteral("solve"), QStringLiteral("--channel"),
                                     QStringLiteral("irregular"), QStringLiteral("--flow"),
                                     QStringLiteral("5"), QStringLiteral("--slope"),
                                     QStringLiteral("0.001"), QStringLiteral("--points"), path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Stations need to be in ascending order.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 4"))) << r.err.toStdString();
}

// The real program, as a script runs it.

TEST(CliProcess, ExitCodesAndStreams) {
    // A solved command leaves the error stream empty, so a script may treat output there as a sign
    // of trouble.
    const CliRun ok =
        Process(Words("solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 "
                      "--base-width 10 --left-slope 2 --right-slope 2"));
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Trapezoidal Channel")));
    EXPECT_TRUE(ok.err.isEmpty());

    // A slope of exactly 0 lies outside the allowed range, whose lower end is excluded.
    const CliRun bad =
        Process(Words("solve --channel circular --flow 2 --diameter 12 --slope 0 "
                      "--n 0.013"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.count(u'\n'), 1) << bad.err.toStdString();
}

// The locale changes the shown text but not the JSON number: the text is "91,7" while the value
// still parses as 91.696. Options are typed with periods, so one script works under either locale.
TEST(CliProcess, GermanLocaleShowsDecimalCommasButReadsOptionsWithPeriods) {
    const CliRun r = Process(Words("solve --channel rectangular --solve-for flow --depth 2 "
                                   "--base-width 10 --slope 0.001 --n 0.013 --format json"),
                             QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("flow")[QStringLiteral("text")].toString(), QStringLiteral("91,7"));
    EXPECT_NEAR(r.result("flow")[QStringLiteral("value")].toDouble(), 91.696, 0.001);
}

}  // namespace
}  // namespace hydrolark::cli

namespace hydrolark::cli {
namespace {

// The options of the rectangle that carries 91.7 cfs, without a command word, so that solve, table
// or save with a path can go in front.
const char kRectangle[] =
    "--channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 --n 0.013";

// A table of that rectangle with more options after it. With no --vary among them the table varies
// depth.
QStringList TableWords(const char* extra) {
    return Words("table") + Words(kRectangle) + Words(extra);
}

// The range 0 to 2 by 0.5 has five depths, of which 0 is dropped, so four rows and the header
// remain. Rows end in CRLF, and headers that contain a comma are quoted while n and Froude# are
// not. The first row is depth 0.5 with 10.7 cfs and the last is depth 2 with the known 91.7.
TEST(CliTable, CsvHasTheHeaderTextsAndTheTableCells) {
    const CliRun r = Cli(TableWords("--min 0 --max 2 --increment 0.5 --format csv"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << "header and depths 0.5, 1, 1.5, 2 (0 is dropped)";
    EXPECT_EQ(lines[0],
              QStringLiteral("\"Flow, cfs\",\"Depth, ft\",\"Slope, ft/ft\",n,\"B.Width, ft\","
                             "\"Vel., fps\",\"Vel.H., ft\",\"Area, sf\",\"WP, ft\",\"H.Rad., ft\","
                             "\"Top W., ft\",Froude#,\"Crit.D., ft\",\"Crit.S., ft/ft\""));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("10.7,0.500,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("91.7,2.000,"))) << lines[4].toStdString();
}

// The table view's File > Export writes the same bytes for the same run:
// a short table, and one of 10,000 rows that the command line formats on
// all its threads.
TEST(CliTable, CsvAndJsonAreTheTableViewsExportBytes) {
    // `options` is the range as the command line gets it and `increment` the same step as a
    // number, for the settings model. The two must agree, or the comparison is between different
    // runs.
    struct Case {
        const char* options;
        double increment;
    };
    // The range of 2 gives 2 / 0.25 = 8 steps in the first case and 2 / 0.0002 = 10,000 in the
    // second.
    for (const Case& c : {Case{"--min 0 --max 2 --increment 0.25", 0.25},
                          Case{"--min 0 --max 2 --increment 0.0002", 0.0002}}) {
        // Builds by hand the project that kRectangle describes, so a change to that string's
        // values must be made here too.
        ProjectDocument doc(kNumbers);
        doc.setChannelType(ChannelType::Rectangular);
        doc.setSolveForFlow(true);
        doc.setInputText(InputField::Depth, QStringLiteral("2"));
        doc.setInputText(InputField::BaseWidth, QStringLiteral("10"));
        doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
        doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
        // The run as the table settings give it for the same texts.
        RunDefinition& run = doc.run();
        // `run` refers to the document's own run, so what the settings model stores into it is
        // what BuildSweepTable reads below. The quantity chosen is the one the command varies when
        // no --vary is given.
        run.VaryParam = kCodeLength;
        RunSettingsModel settings(RunKind::Table, doc.state(), run, kNumbers);
        // load comes before the setters, so that the three typed texts replace the loaded ones and
        // not the other way round. accept must then succeed before the run is used for the table.
        settings.load();
        settings.setMinText(QStringLiteral("0"));
        settings.setMaxText(QStringLiteral("2"));
        // exactText keeps the step unrounded: at three decimals 0.0002 would turn into 0 and the
        // run would be a different one.
        settings.setIncrementText(kNumbers.exactText(c.increment));
        ASSERT_TRUE(settings.accept());
        const SweepTable table = BuildSweepTable(doc.state(), run, kNumbers);
        for (const auto& [word, format] :
             {std::pair{"csv", TableFileFormat::Csv}, std::pair{"json", TableFileFormat::Json}}) {
            const CliRun r = Cli(TableWords(c.options) + QStringList{"--format", word});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            // Compares bytes, so line ends, quoting and the writing of numbers must agree as well
            // as the values.
            EXPECT_EQ(r.out.toUtf8(), table.fileBytes(format)) << word << " " << c.options;
        }
    }
}

// At depth 20 and width 100 the flow is about 42,560 cfs, shown to three significant digits as
// 42,600. The grouping comma would split the cell in two, so the cell is quoted; the depth beside
// it has no comma and stays bare.
TEST(CliTable, CsvQuotesCellsWithGroupingCommas) {
    const CliRun r =
        Cli(Words("table --channel rectangular --solve-for flow --depth 20 "
                  "--base-width 100 --slope 0.001 --n 0.013 --min 10 --max 20 "
                  "--increment 10 --format csv"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"42,600\",20.000,")))
        << lines[2].toStdString();
}

// Without a range, varying n runs from 0.01 to 0.05 by 0.002: 0.04 / 0.002 = 20 steps, so 21 rows
// with both ends. Column 3 is n and column 0 the flow.
TEST(CliTable, JsonHoldsFullPrecisionValuesAndDashes) {
    const CliRun r = Cli(TableWords("--vary n --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject root = r.json();
    EXPECT_EQ(root[QStringLiteral("headers")].toArray().size(), 14);
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 21) << "0.01 to 0.05 by 0.002, the end snapped";
    EXPECT_DOUBLE_EQ(rows[20].toArray()[3].toDouble(), 0.05);
    // Flow goes as 1 / n, so the first row is the known flow scaled from n 0.013 to 0.01: 91.696 x
    // 1.3 = 119.2 cfs.
    EXPECT_NEAR(rows[0].toArray()[0].toDouble(), 91.696 * 0.013 / 0.01, 0.01);
}

// A pipe whose table runs with no range given. `pipe` holds the options for units, depth and
// diameter, and `lastDepth` is the typed depth that the last row must reach.
// DefaultRangeEndsOnTheCurrentValue uses it.
struct DefaultRunCase {
    const char* name;
    const char* pipe;
    double lastDepth;
};

// Without --min, --max and --increment the table runs the proposed range at
// its exact values: the last row is the current depth, not twenty steps of
// the increment rounded to the depth's decimals (1.220 of 1.23).
// A default run of a flow of 150 cfs steps by 7.5: its flow column reads
// 112.5, 120.0, 127.5, not "112", "120", "128", in the text and the CSV.
TEST(CliTable, VariedColumnShowsTheDecimalsOfItsSteps) {
    // The flow is 150 and the proposed run has twenty steps, so the step is 150 / 20 = 7.5 and one
    // decimal is needed to tell the rows apart.
    const char* run =
        "table --channel trapezoidal --flow 150 --base-width 10 --left-slope 2 --right-slope 2 "
        "--slope 0.001 --n 0.013 --vary flow";
    // Small flows keep the two decimals that three significant digits give them, as in "7.50".
    // From 105.0 on, three digits would leave no decimal, so the step's one decimal is added.
    const QStringList flows{"7.50",  "15.0",  "22.5",  "30.0",  "37.5",  "45.0", "52.5",
                            "60.0",  "67.5",  "75.0",  "82.5",  "90.0",  "97.5", "105.0",
                            "112.5", "120.0", "127.5", "135.0", "142.5", "150.0"};
    const CliRun text = Cli(Words(run));
    const CliRun csv = Cli(Words(run) + Words("--format csv"));
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    QStringList textFlows;
    // mid(1) leaves out the header; the varied flow is the first word of each row after it.
    for (const QString& line : text.out.split(u'\n', Qt::SkipEmptyParts).mid(1)) {
        textFlows.append(line.split(u' ', Qt::SkipEmptyParts).value(0));
    }
    QStringList csvFlows;
    for (const QString& line : csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1)) {
        // Cutting at the first comma is enough here: the flows stay below 1,000, so none is
        // grouped or quoted. CsvCells is the way to read lines where that does not hold.
        csvFlows.append(line.section(u',', 0, 0));
    }
    EXPECT_EQ(textFlows, flows);
    EXPECT_EQ(csvFlows, flows);
    // The depths, which are not varied, keep their decimals.
    EXPECT_TRUE(text.out.contains(QStringLiteral("  1.837  "))) << text.out.toStdString();
}

TEST(CliTable, DefaultRangeEndsOnTheCurrentValue) {
    const DefaultRunCase cases[] = {
        {"English", "--depth 1.23 --diameter 24", 1.23},
        {"metric", "--units metric --depth 0.375 --diameter 610", 0.375},
    };
    for (const DefaultRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = std::string("table --channel circular --solve-for flow ") +
                                 c.pipe + " --slope 0.005 --n 0.013 --format json";
        const CliRun r = Cli(Words(line.c_str()));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonArray rows = r.json()[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), 20) << "depth 0 is dropped";
        // The tolerance leaves room for binary rounding alone, so a step cut to a few decimals
        // cannot pass. Column 1 is the depth.
        EXPECT_NEAR(rows.last().toArray()[1].toDouble(), c.lastDepth, 1e-12);
    }
}

// A circular pipe whose typed depth equals its diameter, written in the two different units the
// options use. `depth` is the last row's expected depth, in feet or metres.
struct FullPipeCase {
    const char* name;
    const char* pipe;
    double depth;
};

// A depth typed equal to the diameter is a full pipe in both unit systems,
// solved alone and as the last row of the default table: no top width, and
// the Froude number of a full pipe.
TEST(CliFullPipe, ReadsFullInEitherUnitSystem) {
    // In each case the diameter converts to the typed depth: 24 in is 2 ft, 600 mm is 0.6 m and
    // 300 mm is 0.3 m. Such conversions may differ in the last bit, and the depth must still count
    // as full and not as just above or below it.
    const FullPipeCase cases[] = {
        {"English", "--depth 2 --diameter 24", 2.0},
        {"metric", "--units metric --depth 0.6 --diameter 600", 0.6},
        {"metric 300 mm", "--units metric --depth 0.3 --diameter 300", 0.3},
    };
    for (const FullPipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One set of options serves both commands, so the solved answer and the table's last row
        // describe the same pipe.
        const std::string pipe = std::string(" --channel circular --solve-for flow ") + c.pipe +
                                 " --slope 0.005 --n 0.013 --format json";
        const CliRun solved = Cli(Words(("solve" + pipe).c_str()));
        ASSERT_EQ(solved.code, 0) << solved.err.toStdString();
        // The value must be exactly 0, since a pipe taken as almost full would still have a small
        // top width.
        EXPECT_EQ(solved.result("top_width")[QStringLiteral("value")].toDouble(), 0.0);
        EXPECT_EQ(solved.result("top_width")[QStringLiteral("text")].toString(),
                  QStringLiteral("0.00"));
        EXPECT_EQ(solved.result("froude")[QStringLiteral("text")].toString(),
                  QStringLiteral("0.00"));

        const CliRun table = Cli(Words(("table" + pipe).c_str()));
        ASSERT_EQ(table.code, 0) << table.err.toStdString();
        const QJsonArray rows = table.json()[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), 20) << "depth 0 is dropped, the full pipe kept";
        const QJsonArray last = rows.last().toArray();
        // Columns are fixed by the header order: 1 is depth, 10 top width and 11 the Froude
        // number.
        EXPECT_NEAR(last[1].toDouble(), c.depth, 1e-12);
        EXPECT_EQ(last[10].toDouble(), 0.0) << "top width";
        EXPECT_EQ(last[11].toDouble(), 0.0) << "Froude number";
    }
}

// The cells of a CSV line, quotes undone.
QStringList CsvCells(const QString& line) {
    // Starts with one empty cell, to which characters are added until a comma opens the next, so n
    // commas outside quotes give n + 1 cells and an empty line gives one. For example
    // "42,600",20.000 with quotes round the first part gives the two cells 42,600 and 20.000.
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Within quotes, a doubled quote stands for one. This must be tested before the plain
        // quote below, which would otherwise end the quoted part; the extra step of i passes over
        // the second of the pair.
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            cells.back() += c;
            ++i;
        } else if (c == u'"') {
            // The quote that opens or closes a cell switches the state and is not stored.
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            cells.append(QString());
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// The reverse of CsvCells: a cell is quoted just where it contains a comma or a quote, and quotes
// inside are doubled. Splitting a line and joining it again therefore gives the same line only if
// the command quoted the cells that need it and no others.
QString CsvLine(const QStringList& cells) {
    QStringList out;
    for (QString c : cells) {
        if (c.contains(u',') || c.contains(u'"')) {
            c = u'"' + c.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        }
        out.append(c);
    }
    return out.join(u',');
}

// Runs of 10,000 steps are written by several threads at once; every format
// must hold the same rows, in order, written as the JSON document and the
// CSV rules write them.
// The varied flow as a table shows it: three significant digits, or the
// decimals of the run's steps where those are more.
QString VariedFlowText(double flow, int stepDecimals) {
    // Formats to three significant digits first and counts the decimals that leaves. With one step
    // decimal, 7.5 gives "7.50", which has two and is kept, while 127.5 gives "128", which has
    // none, so it is formatted again as "127.5".
    const QString sig = kNumbers.FormatSig(flow, 1.0, 3);
    const qsizetype point = sig.indexOf(u'.');
    // A text without a point has no decimals; the length of its grouped digits must not be counted
    // as such.
    const qsizetype shown = point < 0 ? 0 : sig.size() - point - 1;
    return shown >= stepDecimals ? sig : kNumbers.FormatDec(flow, 1.0, stepDecimals);
}

TEST(CliTable, LargeRunsWriteTheSameRowsInEveryFormat) {
    // `stepDecimals` is the number of decimals in the increment, 3 for 0.006 and 1 for 0.3. Both
    // ranges come to 10,000 steps: 60 / 0.006 and 3000 / 0.3.
    const struct {
        const char* words;
        int stepDecimals;
    } runs[] = {
        // Flows past the pipe's capacity overflow and are dropped.
        {"table --channel circular --solve-for depth --flow 10 --diameter 36 --slope 0.001 "
         "--n 0.013 --vary flow --min 0 --max 60 --increment 0.006",
         3},
        // Flows above 1,000 cfs are grouped, so quoted in CSV.
        {"table --channel trapezoidal --solve-for depth --flow 100 --base-width 12 --left-slope 2 "
         "--right-slope 3 --slope 0.001 --n 0.013 --vary flow --min 0 --max 3000 --increment 0.3",
         1},
    };
    // Each run is made three times, once in each format, and the rows are then compared across the
    // formats.
    for (const auto& [run, stepDecimals] : runs) {
        SCOPED_TRACE(run);
        const CliRun text = Cli(Words(run) + Words("--format text"));
        const CliRun csv = Cli(Words(run) + Words("--format csv"));
        const CliRun json = Cli(Words(run) + Words("--format json"));
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
        ASSERT_EQ(json.code, 0) << json.err.toStdString();

        // The rows are parsed, written again by Qt's own compact writer in an object of their own,
        // and compared with the end of the output starting at "rows":. They match only if rows is
        // the last member and its numbers and nulls are written as Qt writes them.
        const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8());
        const QJsonArray rows = doc.object()[QStringLiteral("rows")].toArray();
        // The rows, the last member, exactly as a JSON writer writes them.
        const QJsonObject rowsAlone{{QStringLiteral("rows"), rows}};
        EXPECT_EQ(
            QString::fromUtf8(QJsonDocument(rowsAlone).toJson(QJsonDocument::Compact)) + u'\n',
            u'{' + json.out.mid(json.out.indexOf(QStringLiteral("\"rows\":"))));

        // The sizes are asserted before the loop, which indexes the text lines and the JSON rows
        // by the CSV's line number.
        const QStringList csvLines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList textLines = text.out.split(u'\n', Qt::SkipEmptyParts);
        // The pipe in the first run carries about 21 cfs when full, so of its 10,000 flows more
        // than 3,500 still have a depth. The bound makes sure the run is large enough to be shared
        // among threads.
        ASSERT_GT(rows.size(), 3000);
        ASSERT_EQ(csvLines.size(), rows.size() + 1);
        ASSERT_EQ(textLines.size(), rows.size() + 1);
        for (qsizetype i = 1; i < csvLines.size(); ++i) {
            // Checks a row three ways: it has 14 cells, its quoting is exactly what CsvLine would
            // write, and its cells equal the words of the text row. The last works because cells
            // contain no spaces and none is empty.
            const QStringList cells = CsvCells(csvLines[i]);
            ASSERT_EQ(cells.size(), 14) << "row " << i;
            ASSERT_EQ(CsvLine(cells), csvLines[i]) << "row " << i;
            ASSERT_EQ(cells, textLines[i].split(u' ', Qt::SkipEmptyParts)) << "row " << i;
            // The row's flow, at full precision in JSON, shown to three
            // digits or the steps' decimals.
            const double flow = rows[i - 1].toArray()[0].toDouble();
            ASSERT_EQ(cells[0], VariedFlowText(flow, stepDecimals)) << "row " << i;
        }
    }
}

// On a real standard output, CSV and JSON rows go out a block at a time
// while the run goes on; together they must be the whole table, byte for
// byte as it is written into a string at once.
TEST(CliTable, RowsWrittenBlockByBlockMakeTheWholeTable) {
    // Ten thousand steps with flows beyond 1,000, so both grouped cells and a large output are
    // covered.
    const char* run =
        "table --channel trapezoidal --solve-for depth --flow 100 --base-width 12 --left-slope 2 "
        "--right-slope 3 --slope 0.001 --n 0.013 --vary flow --min 0 --max 3000 --increment 0.3";
    for (const char* format : {"--format csv", "--format json"}) {
        SCOPED_TRACE(format);
        // The program runs under en_US so that its texts are grouped as Cli's default numbers
        // group them. Under Process's default C.UTF-8 the two outputs could differ for that reason
        // alone.
        const CliRun written = Process(Words(run) + Words(format), QStringLiteral("en_US.UTF-8"));
        const CliRun whole = Cli(Words(run) + Words(format));
        ASSERT_EQ(written.code, 0) << written.err.toStdString();
        ASSERT_EQ(whole.code, 0) << whole.err.toStdString();
        // A guard on the test itself: an output small enough for one block would match without
        // showing that blocks join correctly.
        EXPECT_GT(written.out.size(), 500000) << "many blocks";
        EXPECT_EQ(written.out, whole.out);
    }
}

TEST(CliTable, IrregularSectionShowsDashesForRoughnessAndSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0,10,0.03\n10,0,\n20,10,\n");
    // Closed by hand because the QFile is still in scope when the command below reads the file,
    // and buffered bytes might not be on disk yet.
    f.close();
    const CliRun r = Cli(Words("table --channel irregular --solve-for flow --depth 5 --slope "
                               "0.001 --format json --points") +
                         QStringList{path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = r.json()[QStringLiteral("rows")].toArray();
    // Depths run from 0 to 5 in twenty steps, and without the 0 twenty rows remain.
    ASSERT_EQ(rows.size(), 20) << "the lowest point itself is dropped";
    // The roughness and the size, columns 3 and 4, have no single number for a section made of
    // points, so they hold a dash as text. The critical slope, column 13, is null instead.
    EXPECT_EQ(rows[0].toArray()[3].toString(), QStringLiteral("-"));
    EXPECT_EQ(rows[0].toArray()[4].toString(), QStringLiteral("-"));
    EXPECT_TRUE(rows[0].toArray()[13].isNull());
    EXPECT_EQ(r.json()[QStringLiteral("headers")].toArray()[4].toString(),
              QStringLiteral("Irr.Geom."));
}

// The cases' options follow kRectangle's. In the first, 10 / 0.0009 is about 11,111 steps, over
// the limit of 10,000. A quantity the channel does not have is answered with the list of those it
// offers.
TEST(CliTable, RefusedRunsSayWhy) {
    const BadCase cases[] = {
        {"too many steps", "--min 0 --max 10 --increment 0.0009", 2, {"more than 10000 steps"}},
        {"falling range", "--min 2 --max 1", 2, {"--max", "greater than --min"}},
        {"zero increment", "--increment 0", 2, {"--increment", "greater than 0"}},
        {"quantity not offered",
         "--vary diameter",
         2,
         {"--vary diameter is not offered", "Rectangular Channel", "depth, slope, n, base-width"}},
        {"bad format", "--format xml", 2, {"--format"}},
    };
    for (const BadCase& c : cases) {
        const CliRun r = Cli(TableWords(c.line));
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        for (const char* m : c.mentions) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(m)))
                << c.name << ": expected \"" << m << "\" in: " << r.err.toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    // The other side of the limit: 10 / 0.001 is exactly 10,000 steps. In binary 0.001 is not
    // exact, so the count must not come out one too high.
    const CliRun exact = Cli(TableWords("--min 0 --max 10 --increment 0.001 --format csv"));
    EXPECT_EQ(exact.code, 0) << "exactly 10000 steps is allowed: " << exact.err.toStdString();
    // Twenty steps over a span beyond the doubles.
    const CliRun wide =
        Cli(TableWords("--vary slope --min -1e308 --max 1e308 --increment 1e307 --format json"));
    EXPECT_EQ(wide.code, 0) << "the widest range: " << wide.err.toStdString();
    // The span of 2e308 is more than the largest double, about 1.8e308, so maximum minus minimum
    // is infinite if taken directly. The step count must still be right: 2e308 / 1e307 is 20 and
    // allowed, and 2e308 / 1e304 is 20,000 and refused.
    const CliRun wideTooMany = Cli(TableWords("--min -1e308 --max 1e308 --increment 1e304"));
    EXPECT_EQ(wideTooMany.code, 2);
    EXPECT_TRUE(wideTooMany.err.contains(QStringLiteral("more than 10000 steps")))
        << wideTooMany.err.toStdString();
}

// Takes a project through a full circle: save writes the rectangle, and solve opens it with no
// channel options and finds the same 91.7 cfs. The name "Culvert 4" has a space, so it is passed
// as a list item and not through Words.
TEST(CliSave, WritesAProjectThatSolveOpens) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("culvert.hyk"));
    const CliRun saved = Cli(QStringList{QStringLiteral("save"), path} + Words(kRectangle) +
                             QStringList{QStringLiteral("--name"), QStringLiteral("Culvert 4")});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();

    const CliRun opened = Cli(QStringList{QStringLiteral("solve"), path, QStringLiteral("--format"),
                                          QStringLiteral("json")});
    ASSERT_EQ(opened.code, 0) << opened.err.toStdString();
    EXPECT_EQ(opened.result("flow")[QStringLiteral("text")].toString(), QStringLiteral("91.7"));

    // Options beside a project override it; --units converts its texts first.
    const CliRun metric = Cli(QStringList{QStringLiteral("solve"), path} +
                              Words("--units metric --slope 0.002 --format json"));
    ASSERT_EQ(metric.code, 0) << metric.err.toStdString();
    // The stored depth of 2 ft becomes 0.6096 m, shown as "0.610". The slope has no unit, so the
    // 0.002 given beside --units is taken as it is.
    EXPECT_EQ(metric.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("0.610"));
    EXPECT_EQ(metric.json()[QStringLiteral("units")].toString(), QStringLiteral("metric"));
}

TEST(CliSave, ANewMetricTriangleKeepsItsFixedBaseWidthText) {
    // As a first start in metric units gives it: the "0" is not converted.
    QTemporaryDir dir;
    // A triangle has no base width to type, yet the project file still has a line for it.
    // Converting its "0" as a length could rewrite it with decimals, such as "0.000".
    const QString path = dir.filePath(QStringLiteral("ditch.hyk"));
    const CliRun saved =
        Cli(QStringList{QStringLiteral("save"), path} +
            Words("--channel triangular --units metric --solve-for flow --depth 1 --slope 0.001 "
                  "--n 0.013 --left-slope 2 --right-slope 2"));
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the newline leaves a carriage return at the end of each line, which trimmed
    // removes. The index is one less than the line number.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GT(lines.size(), 9);
    EXPECT_EQ(lines[8].trimmed().toStdString(), "\"0\"") << "line 9, the base width";
    EXPECT_EQ(lines[13].trimmed().toStdString(), "1") << "line 14, the units";
}

// Saving a project in the other unit system keeps small inputs: the
// saved project solves to the same answer within half a percent.
TEST(CliSave, OtherUnitsKeepSmallInputs) {
    // Rounding a converted input to a fixed number of decimals would ruin the small ones: 0.0004
    // cfs is about 0.0000113 cubic metres per second, which at three decimals is 0, and 0.004 m is
    // 0.01312 ft, where 0.013 is already almost 1% off.
    const struct {
        const char* name;
        const char* project;
        const char* units;
    } cases[] = {
        {"small flow to metric",
         "--channel rectangular --solve-for depth --flow 0.0004 --base-width 1 --slope 0.001 "
         "--n 0.013",
         "metric"},
        {"small metric depth to English",
         "--units metric --channel rectangular --solve-for flow --depth 0.004 --base-width 1 "
         "--slope 0.001 --n 0.013",
         "english"},
        {"ordinary flow to metric",
         "--channel rectangular --solve-for depth --flow 100 --base-width 10 --slope 0.001 "
         "--n 0.013",
         "metric"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString typed = dir.filePath(QStringLiteral("typed.hyk"));
        const QString switched = dir.filePath(QStringLiteral("switched.hyk"));
        // save takes the target first and the project to start from second, so the next command
        // reads `typed` and writes `switched`.
        ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), typed} + Words(c.project)).code, 0);
        const CliRun saved = Cli({QStringLiteral("save"), switched, typed,
                                  QStringLiteral("--units"), QString::fromUtf8(c.units)});
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();

        const QStringList json = {QStringLiteral("--format"), QStringLiteral("json")};
        // Both projects are solved in their own units, without --units, so that the numbers stored
        // in the files are what is compared.
        const CliRun before = Cli(QStringList{QStringLiteral("solve"), typed} + json);
        const CliRun after = Cli(QStringList{QStringLiteral("solve"), switched} + json);
        ASSERT_EQ(before.code, 0) << before.err.toStdString();
        ASSERT_EQ(after.code, 0) << after.err.toStdString();
        ASSERT_EQ(after.json()[QStringLiteral("units")].toString(), QString::fromUtf8(c.units));
        // Each result of the saved project in the units it was typed in.
        const bool toMetric = QByteArray(c.units) == "metric";
        const struct {
            const char* key;
            // How many English units make one metric one: cubic feet in a cubic metre for flow,
            // feet in a metre for depth.
            double metricFactor;
        } results[] = {{"flow", 35.31467}, {"depth", 3.28084}};
        for (const auto& r : results) {
            const double b = before.result(r.key)[QStringLiteral("value")].toDouble();
            const double a = after.result(r.key)[QStringLiteral("value")].toDouble();
            // Brings the second answer back to the units of the first. A metric result is
            // multiplied: a depth of 0.6096 m x 3.28084 is 2 ft. An English one is divided.
            const double back = toMetric ? a * r.metricFactor : a / r.metricFactor;
            // The tolerance below is relative, 0.005 x b, so it has meaning only for an answer
            // above zero.
            EXPECT_GT(b, 0.0) << r.key;
            EXPECT_NEAR(back, b, 0.005 * b) << r.key;
        }
    }
}

// The project breaks off after a few lines, so it cannot be opened whole. save must then exit 1
// without creating its target, and table must print no header before it fails.
TEST(CliSave, ProjectThatFailsToOpenChangesNothing) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.hyk"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"x\"\r\n\"Hydrolark\"\r\n\"2.02\"\r\n\"5\"\r\n99\r\n");
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.hyk"));
    const CliRun r = Cli(QStringList{QStringLiteral("save"), out, broken});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot open entire file."))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << "nothing else is written";

    const CliRun table = Cli(QStringList{QStringLiteral("table"), broken});
    EXPECT_EQ(table.code, 1);
    EXPECT_TRUE(table.out.isEmpty());
}

// The folder of the target does not exist, so the file cannot be created. The input is good, hence
// exit code 1 for the file and not 2 for the options.
TEST(CliSave, UnwritableTargetFails) {
    const CliRun r =
        Cli(QStringList{QStringLiteral("save"), QStringLiteral("/nonexistent/dir/x.hyk")} +
            Words(kRectangle));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("File not saved; data corrupted.")))
        << r.err.toStdString();
}

}  // namespace
}  // namespace hydrolark::cli

// ---------------------------------------------------------------------------
// What a file, a pipe, a locale or a terminal sends

namespace hydrolark::cli {
namespace {

// Writes a decimal comma and groups with a period, the reverse of the English numbers.
const NumberTexts kGermanNumbers{QLocale(QLocale::German, QLocale::Germany)};
// Groups with the right single quotation mark U+2019, as in the Swiss case below.
const NumberTexts kSwissNumbers{QLocale(QLocale::German, QLocale::Switzerland)};

// The same V-shaped section as the points-file test, so depth 5 again gives 57.2485 cfs.
const char kSection[] = "station,elevation,n\n0,10,0.03\n10,0,\n20,10,\n";

// How a process run is wired: its locale, standard input and output, and a
// command that runs it (as another user).
struct Wiring {
    // The defaults describe a plain run, so a test passes {} or sets just the member it needs.
    QString lang = QStringLiteral("C.UTF-8");
    QString input;   // a file for standard input; none: closed
    QString output;  // a file for standard output; none: captured
    // The command to put in front and its arguments, the program's name first. Empty means the
    // program is started directly.
    QStringList runAs;
    QString program = QStringLiteral(HYDROLARK_CLI_PATH);
};

// Starts the program wired as `w` says and waits for it. Unlike Process it can feed standard input
// from a file, run the program through another command, and tell a crash from an exit. With
// `output` set, CliRun's out stays empty because the text went to the file.
CliRun Wired(const QStringList& words, const Wiring& w) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), w.lang);
    env.insert(QStringLiteral("LC_ALL"), w.lang);
    p.setProcessEnvironment(env);
    if (!w.input.isEmpty()) {
        p.setStandardInputFile(w.input);
    }
    if (!w.output.isEmpty()) {
        p.setStandardOutputFile(w.output);
    }
    if (w.runAs.isEmpty()) {
        p.start(w.program, words);
    } else {
        // The first word of runAs is the program to start; its other words come next, then the
        // real program and its arguments.
        p.start(w.runAs.front(), w.runAs.mid(1) + QStringList{w.program} + words);
    }
    // Closing the input gives the program an end of file at once, so a command that reads it
    // cannot wait for ever.
    if (w.input.isEmpty()) {
        p.closeWriteChannel();
    }
    EXPECT_TRUE(p.waitForFinished(30000));
    CliRun r;
    // The exit code means something just after a normal exit, so a crash or kill reads as -1,
    // which no test expects.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Writes a file in the test's folder and returns its path. The file is closed on return, so a
// program started next sees the whole content.
QString WriteText(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// Reads a file as raw bytes, so that line ends and quoting are compared as stored.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Solves an irregular section for flow with JSON output. The path and depth are added as items of
// their own and not through Words, so a path with spaces stays in one piece.
QStringList IrregularFlow(const QString& points, const char* depth = "5") {
    return Words("solve --channel irregular --solve-for flow --slope 0.001 --format json") +
           QStringList{QStringLiteral("--depth"), QString::fromLatin1(depth),
                       QStringLiteral("--points"), points};
}

// Fault: --points /dev/zero read until memory ran out; a pipe's size is 0.
TEST(CliHardening, PointsFromAnySourceAreReadBounded) {
    // The limit has to count bytes as they arrive, since a device or pipe does not tell its size
    // beforehand.
    QTemporaryDir dir;
    const QString section = WriteText(dir, "v.csv", kSection);
    struct Case {
        const char* name;
        const char* points;
        QString input;
        int code;
        const char* mentions;
    };
    // 1048576 bytes is 1024 x 1024. "-" names standard input, and the message then says so. The
    // good section shows that reading from there works, and the folder that something unreadable
    // is refused with a message. An empty `mentions` is found in any text, so it demands nothing.
    const Case cases[] = {
        {"an endless device", "/dev/zero", QString(), 2, "more than 1048576 bytes"},
        {"an endless standard input", "-", QStringLiteral("/dev/zero"), 2,
         "standard input holds more than"},
        {"an endless pipe by its name", "/dev/stdin", QStringLiteral("/dev/zero"), 2,
         "more than 1048576 bytes"},
        {"a section on standard input", "-", section, 0, ""},
        {"a folder", "/", QString(), 2, "cannot read"},
    };
    // Should the bound ever go, the endless sources must not take the
    // machine's memory with them: the run gets 4 GB of address space (not
    // under AddressSanitizer, which reserves far more).
    QStringList limited;
#if !defined(__SANITIZE_ADDRESS__)
    if (const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        !prlimit.isEmpty()) {
        // The "--" ends prlimit's own options, so what follows is the program and its words. Where
        // prlimit is not installed the list stays empty and the run has no memory limit.
        limited = {prlimit, QStringLiteral("--as=4000000000"), QStringLiteral("--")};
    }
#endif
    for (const Case& c : cases) {
        Wiring w;
        w.input = c.input;
        w.runAs = limited;
        const CliRun r = Wired(IrregularFlow(QString::fromLatin1(c.points)), w);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.mentions)))
            << c.name << ": " << r.err.toStdString();
        // At most one line: none for the section that is solved, one for a refusal.
        EXPECT_LE(r.err.count(u'\n'), 1) << c.name;
        if (c.code == 0) {
            EXPECT_NEAR(r.result("flow")[QStringLiteral("value")].toDouble(), 57.2485, 1e-4)
                << c.name;
        }
    }
}

// Fault: a comma read as grouping made --depth 1,500 a depth of 1500 ft.
TEST(CliHardening, CommaOrGroupingInACommandLineNumberIsRefused) {
    // `numbers` is the locale the command runs under and `option` the one the message must name.
    // The reference is to the constants above, which outlive the table.
    struct Case {
        const char* name;
        const char* line;
        const NumberTexts& numbers;
        const char* option;
    };
    // A comma is refused under each locale, even where it is the local decimal sign. Taking "1,5"
    // as 1.5 under German and "1,500" as 1500 under English would make one command line mean
    // different things on different machines.
    const Case cases[] = {
        {"English grouping", "solve --channel rectangular --solve-for flow --depth 1,500", kNumbers,
         "--depth"},
        {"German decimal comma", "solve --channel rectangular --solve-for flow --depth 1,5",
         kGermanNumbers, "--depth"},
        {"Swiss grouping", "solve --channel rectangular --solve-for flow --depth 1\u2019500",
         kSwissNumbers, "--depth"},
        {"a table's maximum", "table --channel rectangular --solve-for flow --depth 2 --max 1,000",
         kNumbers, "--max"},
        {"a table's increment",
         "table --channel rectangular --solve-for flow --depth 2 --increment 0,5", kGermanNumbers,
         "--increment"},
    };
    for (const Case& c : cases) {
        // The remaining options are put after the line, so the number with the comma is the one
        // thing wrong with the command.
        const CliRun r =
            Cli(Words(c.line) + Words("--base-width 10 --slope 0.001 --n 0.013"), c.numbers);
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.option))) << c.name;
        EXPECT_TRUE(r.err.contains(QStringLiteral("period as the decimal point")))
            << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
}

// Faults: under a decimal-comma locale the water surface "0,5" was read as 0
// and refused; a water surface that is no number could not be solved (3).
TEST(CliHardening, IrregularWaterSurfaceIsReadAsANumberUnderAnyLocale) {
    // For an irregular section the value given as --depth is the water surface. Under the German
    // locale the typed 0.5 is shown as "0,5" and must still be calculated with as one half.
    QTemporaryDir dir;
    const QString section = WriteText(dir, "v.csv", kSection);
    Wiring german;
    german.lang = QStringLiteral("de_DE.UTF-8");
    const CliRun r = Wired(IrregularFlow(section, "0.5"), german);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("0,5"));
    EXPECT_GT(r.result("flow")[QStringLiteral("value")].toDouble(), 0.0);

    // Below zero, so that the leading-number reading of "abc" (0) would pass.
    const QString low = WriteText(dir, "low.csv", "0,10,0.03\n10,-2,\n20,10,\n");
    const CliRun bad = Cli(IrregularFlow(low, "abc"));
    EXPECT_EQ(bad.code, 2) << bad.err.toStdString();
    // With --format json the error is a JSON object on the error stream. Parsing it undoes the
    // escaped quotes, so that "abc" can be looked for with plain ones.
    const QString error =
        QJsonDocument::fromJson(bad.err.toUtf8()).object()[QStringLiteral("error")].toString();
    EXPECT_TRUE(error.contains(QStringLiteral("--depth"))) << bad.err.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"abc\""))) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
}

// A project file in `dir` whose line `line` (1-based) is `item`, sealed
// with its checksum: the rectangle of kRectangle, solving for flow.
QString ProjectWith(const QTemporaryDir& dir, const char* name, int line, const QByteArray& item) {
    // Saves a good project and takes it apart into lines, so the file is in the format the program
    // writes now and just one line of it is changed. The good copy stays in the folder under the
    // "clean-" name.
    const QString clean = dir.filePath(QStringLiteral("clean-") + QString::fromLatin1(name));
    const CliRun saved = Cli(QStringList{QStringLiteral("save"), clean} + Words(kRectangle));
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    QList<QByteArray> lines = ReadBytes(clean).split('\n');
    // Splitting at the newline left a carriage return on each line, so the replacement needs one
    // too. `item` goes in exactly as given; a text field must bring its own quotes.
    lines[line - 1] = item + '\r';
    QByteArray body;
    // The file ends in a newline, so the split gives one empty piece after the checksum line.
    // Stopping two short leaves out both.
    for (int i = 0; i + 2 < lines.size(); ++i) {  // all but the checksum and the end
        body += lines[i] + '\n';
    }
    const std::optional<double> sum = BodyChecksum(body);
    EXPECT_TRUE(sum.has_value());
    // The sum is taken over the changed body, so that the file is judged by its altered line and
    // not by a checksum that no longer fits. Seventeen significant digits are enough for any
    // double to read back as itself.
    body += QByteArray::number(sum.value_or(0.0), 'g', 17) + "\r\n";
    return WriteText(dir, name, body);
}

// Fault: digits 0 showed a flow of 91.7 cfs as "90"... or as "0" for 32.008,
// 32767 showed no results, and save stored them again.
TEST(CliHardening, ProjectDigitsOutsideOneToFiveReadAsTheNearest) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* digits;
        const char* flow;  // as --sig-digits of the nearest allowed value shows it
        const char* stored;
    };
    // Values below the range become 1 and values above it 5: -7 is stored again as 1 and 32767 as
    // 5.
    const Case cases[] = {
        {"zero", "0", "90", "1"},
        {"negative", "-7", "90", "1"},
        {"far too many", "32767", "91.696", "5"},
    };
    for (const Case& c : cases) {
        const QString path = ProjectWith(dir, "digits.hyk", 16, c.digits);
        const CliRun r = Cli(QStringList{QStringLiteral("solve"), path} + Words("--format json"));
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(r.result("flow")[QStringLiteral("text")].toString(), QString::fromLatin1(c.flow))
            << c.name;
        const QString again = dir.filePath(QStringLiteral("again.hyk"));
        ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), again, path}).code, 0) << c.name;
        EXPECT_EQ(ReadBytes(again).split('\n')[15], QByteArray(c.stored) + '\r') << c.name;
    }
}

// Fault: a unit code of 2 showed as metric, yet --units metric converted again.
TEST(CliHardening, ProjectWithAnUnknownUnitCodeDoesNotOpen) {
    QTemporaryDir dir;
    for (const char* code : {"2", "-1", "32767"}) {
        const QString path = ProjectWith(dir, "units.hyk", 14, code);
        for (const char* extra : {"", "--units metric"}) {
            const CliRun r = Cli(QStringList{QStringLiteral("solve"), path} + Words(extra));
            EXPECT_EQ(r.code, 1) << code << " " << extra;
            EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot open entire file.")))
                << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// True if the text has a control character other than a newline, which the output needs for its
// own lines. Escape, bell, carriage return and tab all fall in the control category. U+202E, which
// reverses the direction of text, is a format character and so has to be named separately.
bool HasTerminalControls(const QString& text) {
    for (QChar c : text) {
        if (c != u'\n' && (c.category() == QChar::Other_Control || c == QChar(0x202E))) {
            return true;
        }
    }
    return false;
}

// Fault: a project name with escape sequences retitled the terminal and
// printed a fake result line.
TEST(CliHardening, TextOutputAndMessagesCarryNoTerminalControls) {
    // The name mixes a title sequence, a line break followed by something like a result line, a
    // clear-screen sequence and a direction override. save keeps it as it is; the cleaning belongs
    // to what is shown.
    const QString name =
        QStringLiteral("Weir\x1b]0;pwned\x07\r\nFlow           999 cfs\x1b[2J\u202Etxt.exe");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("named.hyk"));
    ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), path} + Words(kRectangle) +
                  QStringList{QStringLiteral("--name"), name})
                  .code,
              0);

    const CliRun text = Cli(QStringList{QStringLiteral("solve"), path});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_FALSE(HasTerminalControls(text.out)) << text.out.toStdString();
    // If the line break in the name got through, the text after it would stand at the start of a
    // line and look like a result.
    for (const QString& line : text.out.split(u'\n')) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Flow"))) << line.toStdString();
    }
    // One question mark stands for one character: the escape gives the first, and the bell,
    // carriage return and line feed give the three before "Flow".
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("Weir?]0;pwned???Flow")))
        << text.out.toStdString();

    // JSON escapes them and keeps the name as it is.
    const CliRun json = Cli(QStringList{QStringLiteral("solve"), path} + Words("--format json"));
    ASSERT_EQ(json.code, 0);
    // Here the control characters are written as JSON escapes, so no raw ones are left in the
    // output although the name is complete.
    EXPECT_FALSE(HasTerminalControls(json.out));

    // A field text from a file that fails its check is quoted harmlessly.
    const QString slope = ProjectWith(dir, "slope.hyk", 7, "\"0.001\x1b[2J\x1b]0;x\x07\"");
    // Exit code 2, not 1: the checksum fits and the file opens, and it is the slope's text that
    // fails the check of inputs.
    const CliRun bad = Cli(QStringList{QStringLiteral("solve"), slope});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--slope"))) << bad.err.toStdString();
    EXPECT_FALSE(HasTerminalControls(bad.err)) << bad.err.toStdString();
    EXPECT_EQ(bad.err.count(u'\n'), 1);
}

// Fault: table > /dev/full exited 0 with nothing written.
TEST(CliHardening, FailedWriteOfStandardOutputExitsOne) {
    // Writing to /dev/full fails as on a full disk. Systems without the device skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    // Both commands are tried because a table's rows may go out in blocks during the run, while a
    // solve's answer is short and may not fail until it is flushed.
    for (const char* command : {"solve", "table"}) {
        Wiring w;
        w.output = QStringLiteral("/dev/full");
        const CliRun r = Wired(Words(command) + Words(kRectangle), w);
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_EQ(r.err.count(u'\n'), 1) << command << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the output")))
            << r.err.toStdString();
    }
}

// Tells whether the path is still a named pipe; a missing path counts as none. The word struct is
// needed because the function stat has the same name as the type.
bool IsFifo(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Fault: save over a pipe (as root, over /dev/null) replaced it with a file.
TEST(CliHardening, SaveOverAPipeWritesThroughIt) {
    // The project saved to a plain file serves as the expected content: the same options must send
    // the same bytes through the pipe.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString plain = dir.filePath(QStringLiteral("plain.hyk"));
    ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), plain} + Words(kRectangle)).code, 0);

    // Nobody reads: refused at once, the pipe left as it is.
    const CliRun unread = Wired(QStringList{QStringLiteral("save"), pipe} + Words(kRectangle), {});
    EXPECT_EQ(unread.code, 1);
    EXPECT_TRUE(unread.err.contains(QStringLiteral("File not saved; data corrupted.")));
    EXPECT_TRUE(IsFifo(pipe));

    // waitForStarted tells that cat is running, not that it has opened the pipe, so the first
    // saves may still find no reader.
    QProcess reader;
    reader.start(QStringLiteral("cat"), {pipe});
    ASSERT_TRUE(reader.waitForStarted());
    // Saves until cat has the pipe open; each refused try changes nothing.
    CliRun saved;
    // Up to 200 tries with a pause of 10 ms, so at least two seconds for cat to open the pipe. The
    // loop ends at the first save that succeeds, so the content is sent once.
    for (int attempt = 0; attempt < 200; ++attempt) {
        saved = Wired(QStringList{QStringLiteral("save"), pipe} + Words(kRectangle), {});
        if (saved.code == 0) {
            break;
        }
        QThread::msleep(10);
    }
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    // cat ends when the writer closes the pipe, so its output is complete here.
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.readAllStandardOutput(), ReadBytes(plain));
    EXPECT_TRUE(IsFifo(pipe)) << "the pipe was replaced by a file";
}

// Fault: a writable project in a folder the user cannot write to could not
// be saved, since the temporary file beside it was refused.
TEST(CliHardening, WritableProjectInAReadOnlyFolderIsSavedInPlace) {
    // The superuser is not held back by a folder's permissions, so the program has to run as a
    // user who is. Where that cannot be arranged the test is skipped with the reason.
    const as_nobody::Program nobody;
    if (!nobody.ready()) {
        GTEST_SKIP() << "needs another user to meet a read-only folder: "
                     << nobody.why().toStdString();
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString path = folder + QStringLiteral("/river.hyk");
    ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), path} + Words(kRectangle)).code, 0);
    // Readable and writable for everyone, so the file itself may be changed.
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path, all));
    // Read and enter but not write, so no file can be created beside the project, not even a
    // temporary one.
    const QFile::Permissions enter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, enter));
    // A temporary folder is open to its owner alone. Others must be able to pass through it, or
    // the other user would not reach the project at all and the save would fail for the wrong
    // reason.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), enter | QFile::WriteOwner));

    Wiring w;
    w.runAs = nobody.runner();
    w.program = nobody.program();
    // The same path is target and source, so the project is read, changed and written back over
    // itself.
    const CliRun r = Wired(
        QStringList{QStringLiteral("save"), path, path} + Words("--slope 0.002 --name Renamed"), w);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray saved = ReadBytes(path);
    EXPECT_TRUE(saved.contains("\"Renamed\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\"0.002\"")) << saved.toStdString();
    // Hidden files are listed as well, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("river.hyk")});

    // A file nobody may write stays as it was.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
    const CliRun refused =
        Wired(QStringList{QStringLiteral("save"), path, path} + Words("--name Other"), w);
    EXPECT_EQ(refused.code, 1);
    // The content must equal the one from the earlier save, so the refused attempt neither
    // shortened nor emptied the file.
    EXPECT_EQ(ReadBytes(path), saved);
}

// A spreadsheet's byte-order mark made the first point a header: it was
// quietly dropped.
TEST(CliHardening, ByteOrderMarkBeforeThePointsIsNoHeader) {
    // The two files differ just in the three bytes of the mark. The literal is split after it
    // because the hex escape would otherwise take in the 0 that follows.
    QTemporaryDir dir;
    const QString plain = WriteText(dir, "plain.csv", "0,10,0.03\n10,0,\n20,10,\n");
    const QString marked = WriteText(dir, "bom.csv",
                                     "\xEF\xBB\xBF"
                                     "0,10,0.03\n10,0,\n20,10,\n");
    const CliRun a = Cli(IrregularFlow(plain));
    const CliRun b = Cli(IrregularFlow(marked));
    ASSERT_EQ(a.code, 0) << a.err.toStdString();
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    // The flows are compared exactly: with its first point taken as a header, the marked section
    // would lose one side of the V.
    EXPECT_EQ(a.result("flow")[QStringLiteral("value")].toDouble(),
              b.result("flow")[QStringLiteral("value")].toDouble());
}

// Also: a project saved under German settings opens under English ones to
// the same numbers, and a grouped English number opens in German as itself.
TEST(CliHardening, SavedProjectsTravelBetweenLocales) {
    // The project is saved under the German locale and solved under both, so that a number written
    // in one and misread in the other would change the flow.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kanal.hyk"));
    Wiring german;
    german.lang = QStringLiteral("de_DE.UTF-8");
    // The width of 1500 is large enough to be grouped. German groups with a period, so a stored
    // "1.500" could be read as one and a half elsewhere.
    const QStringList trapezoid = Words(
        "--channel trapezoidal --solve-for flow --depth 2.5 --base-width 1500 "
        "--left-slope 2 --right-slope 1.5 --slope 0.001 --n 0.013");
    ASSERT_EQ(Wired(QStringList{QStringLiteral("save"), path} + trapezoid, german).code, 0);
    const QByteArray bytes = ReadBytes(path);
    // In the file the roughness has a period although it was saved under a decimal-comma locale.
    EXPECT_TRUE(bytes.contains("\"0.013\"")) << bytes.toStdString();

    const QStringList json = {QStringLiteral("solve"), path, QStringLiteral("--format"),
                              QStringLiteral("json")};
    const CliRun english = Wired(json, {});
    const CliRun home = Wired(json, german);
    ASSERT_EQ(english.code, 0) << english.err.toStdString();
    ASSERT_EQ(home.code, 0) << home.err.toStdString();
    // Exactly equal, since both runs must start from the same doubles.
    EXPECT_EQ(english.result("flow")[QStringLiteral("value")].toDouble(),
              home.result("flow")[QStringLiteral("value")].toDouble());
    // Just the display follows the locale: one stored depth is shown as "2,5" or "2.5".
    EXPECT_EQ(home.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("2,5"));
    EXPECT_EQ(english.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("2.5"));
}

// Also: a range whose steps the numbers cannot hold gave one row of eleven.
TEST(CliHardening, RangeWhoseStepsRoundingLosesIsRefused) {
    // The span is 100, so a step of 0.01 makes 10,000 steps and passes the limit on their number.
    // Doubles near 1e15 lie 0.125 apart, though, so adding 0.01 gives the same number again and
    // neighbouring rows would coincide.
    const CliRun r = Cli(TableWords("--min 1e15 --max 1.0000000000001e15 --increment 0.01"));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("rounding would lose them"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

// Under every locale, a number typed with a period becomes a field text that
// reads back as the same number, whatever its size.
TEST(CliHardening, TypedNumbersOfEverySizeReadBackUnderEveryLocale) {
    // The three matchers leave language, script and territory open, so the test goes through each
    // locale that Qt knows and not a chosen few.
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& l : locales) {
        const NumberTexts numbers(l);
        int faults = 0;
        // Twenty-two powers of ten and three sets of digits give 66 numbers per locale, from 1e-9
        // to -9.875e12, so texts with and without an exponent are both likely to come up.
        for (int e = -9; e <= 12; ++e) {
            for (const char* digits : {"1", "1.25", "-9.875"}) {
                const QString typed = QStringLiteral("%1e%2").arg(QLatin1String(digits)).arg(e);
                const double x = typed.toDouble();
                QString problem;
                const std::optional<QString> text =
                    OptionNumberText(QStringLiteral("depth"), typed, numbers, problem);
                // Fails if there is no text at all or if it reads back as another double; a text
                // that cannot be read is unequal to x as well. The count rises just on a failure,
                // and no more than three per locale are reported, so one bad locale does not flood
                // the log.
                if ((!text || numbers.read(*text) != x) && ++faults <= 3) {
                    ADD_FAILURE() << l.name().toStdString() << ": " << typed.toStdString()
                                  << " became \"" << text.value_or(problem).toStdString() << '"';
                }
            }
        }
    }
}

// A direction mark is kept where a digit, or a sign and a digit, follows it, as locales such as
// Arabic write numbers that way. Before a letter or at the end it becomes a question mark. The
// override and the isolate, which can reorder the text after them, are replaced even before a
// number. The cases give the input and the exact text shown.
TEST(CliHardening, OnlyTheMarksOfANumberSignReachTheTerminal) {
    const struct {
        const char* name;
        const char* text;
        const char* shown;
    } cases[] = {
        {"Arabic negative", "\u061c-\u0661", "\u061c-\u0661"},
        {"Persian exponent", "\u06f1\u00d7\u06f1\u06f0^\u200e\u2212\u06f0\u06f4",
         "\u06f1\u00d7\u06f1\u06f0^\u200e\u2212\u06f0\u06f4"},
        {"mark before a digit", "\u200f5", "\u200f5"},
        {"mark before a letter", "a\u200fb", "a?b"},
        {"mark at the end", "5\u200e", "5?"},
        {"override before a sign", "\u202e-5", "?-5"},
        {"isolate before a digit", "\u20665", "?5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.name;
    }
}

// Also: under Arabic and Persian settings a depth of 0.0001 was refused
// with the text the program had written for it.
TEST(CliHardening, SmallNumbersAreTakenUnderArabicAndPersianSettings) {
    // These locales differ in their digits, minus sign or way of writing an exponent. A small
    // value such as 0.0001 makes the field text use those forms, and the program must then read
    // its own text back.
    for (const char* lang : {"ar_EG.UTF-8", "fa_IR.UTF-8", "uk_UA.UTF-8", "sv_SE.UTF-8"}) {
        SCOPED_TRACE(lang);
        const CliRun r =
            Process(Words("solve --channel trapezoidal --solve-for flow --depth 0.0001 "
                          "--base-width 1 --left-slope 0.00005 --right-slope 2 "
                          "--slope 0.001 --n 0.013 --format json"),
                    QString::fromLatin1(lang));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Exactly 0.0001, so nothing is lost on the way from the option through the local text to
        // the result.
        EXPECT_EQ(r.result("depth")[QStringLiteral("value")].toDouble(), 0.0001);
        EXPECT_GT(r.result("flow")[QStringLiteral("value")].toDouble(), 0.0);
    }
    // A value that is refused is still quoted on one line.
    const CliRun bad =
        Process(Words("solve --channel rectangular --solve-for flow --depth -0.00001 "
                      "--base-width 1 --slope 0.001 --n 0.013"),
                QStringLiteral("ar_EG.UTF-8"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.count(u'\n'), 1) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--depth must be a number greater than 0")))
        << bad.err.toStdString();
    // The quoted value and the shown results read back under those settings.
    const NumberTexts egypt{QLocale(QLocale::Arabic, QLocale::Egypt)};
    // Takes what stands between the first two quotation marks, which is the refused value as the
    // message shows it in the Egyptian Arabic form.
    const QString quoted = bad.err.section(u'"', 1, 1);
    EXPECT_EQ(egypt.read(quoted), -0.00001) << quoted.toStdString();
    const CliRun shown =
        Process(Words("solve --channel trapezoidal --solve-for flow --depth 0.0001 "
                      "--base-width 1 --left-slope 0.00005 --right-slope 2 "
                      "--slope 0.001 --n 0.013"),
                QStringLiteral("ar_EG.UTF-8"));
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    int found = 0;
    // Looks in the plain text output for the two lines whose numbers are small. The depth is the
    // word after its label, while the side slope's label has spaces, so its number is taken as the
    // last word.
    for (const QString& line : shown.out.split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        // "Depth ... ft" and "Side Slope Lt. (H:1) ..." show small numbers.
        const QString number = words.value(0) == QStringLiteral("Depth")         ? words.value(1)
                               : line.contains(QStringLiteral("Side Slope Lt.")) ? words.last()
                                                                                 : QString();
        if (!number.isEmpty()) {
            // Counted because the check inside the loop does not run if the labels are not found;
            // the test would then pass without having read a number.
            ++found;
            EXPECT_TRUE(egypt.read(number).has_value()) << line.toStdString();
        }
    }
    EXPECT_EQ(found, 2) << shown.out.toStdString();
}

}  // namespace
}  // namespace hydrolark::cli
