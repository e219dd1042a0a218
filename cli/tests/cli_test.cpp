#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "core/tests/qt_print.h"

#include "cli/cli_app.h"

namespace hydrolark::cli {
namespace {

const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

struct CliRun {
    int code = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
    QJsonObject result(const char* key) const {
        return json()[QStringLiteral("results")].toObject()[QString::fromLatin1(key)].toObject();
    }
};

CliRun Cli(const QStringList& words, const NumberTexts& numbers = kNumbers) {
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = RunCli(words, out, err, numbers);
    out.flush();
    err.flush();
    return r;
}

QStringList Words(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(CliSolve, RectangleForFlowAsJson) {
    const CliRun r = Cli(Words(
        "solve --channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 "
        "--n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject root = r.json();
    EXPECT_EQ(root[QStringLiteral("channel")].toString(), QStringLiteral("Rectangular Channel"));
    EXPECT_EQ(root[QStringLiteral("solve_for")].toString(), QStringLiteral("flow"));
    EXPECT_EQ(root[QStringLiteral("units")].toString(), QStringLiteral("english"));
    EXPECT_EQ(root[QStringLiteral("results")].toObject().size(), 11);
    // Keys come in the documented order, not QJsonObject's sorted one.
    QStringList order;
    for (const char* key : {"\"channel\":", "\"solve_for\":", "\"units\":", "\"results\":",
                            "\"flow\":", "\"depth\":", "\"area\":", "\"critical_slope\":"}) {
        order.append(QString::fromLatin1(key));
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        EXPECT_LT(r.out.indexOf(order[i - 1]), r.out.indexOf(order[i])) << order[i].toStdString();
    }

    const QJsonObject flow = r.result("flow");
    EXPECT_NEAR(flow[QStringLiteral("value")].toDouble(), 91.696, 0.001);
    EXPECT_EQ(flow[QStringLiteral("text")].toString(), QStringLiteral("91.7"));
    EXPECT_EQ(flow[QStringLiteral("unit")].toString(), QStringLiteral("cfs"));
    const QJsonObject depth = r.result("depth");
    EXPECT_EQ(depth[QStringLiteral("value")].toDouble(), 2.0);
    EXPECT_EQ(depth[QStringLiteral("text")].toString(), QStringLiteral("2")) << "as typed";
    EXPECT_EQ(r.result("area")[QStringLiteral("value")].toDouble(), 20.0);
    EXPECT_EQ(r.result("froude")[QStringLiteral("unit")].toString(), QString());
}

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

TEST(CliSolve, MetricPipeUsesMetricLabels) {
    const CliRun r =
        Cli(Words("solve --channel circular --units metric --flow 0.2 --diameter 600 "
                  "--slope 0.005 --n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("unit")].toString(), QStringLiteral("m"));
    EXPECT_EQ(r.result("area")[QStringLiteral("unit")].toString(), QStringLiteral("m^2"));
    EXPECT_EQ(r.result("velocity")[QStringLiteral("unit")].toString(), QStringLiteral("m/s"));
}

TEST(CliSolve, OverflowIsASolvedAnswer) {
    const CliRun r =
        Cli(Words("solve --channel circular --flow 1000 --diameter 12 --slope 0.001 "
                  "--n 0.013 --format json"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("value")].toString(), QStringLiteral("Overflow"));
    EXPECT_EQ(r.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("Overflow"));
    EXPECT_TRUE(r.result("area")[QStringLiteral("value")].isNull());
}

TEST(CliSolve, ChannelOfNoWidthCannotBeSolved) {
    const CliRun r =
        Cli(Words("solve --channel trapezoidal --solve-for flow --depth 2 "
                  "--base-width 0 --left-slope 0 --right-slope 0 --slope 0.001 --n 0.013 "
                  "--format json"));
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no width"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.result("flow")[QStringLiteral("value")].isNull());
    EXPECT_TRUE(r.result("velocity")[QStringLiteral("value")].isNull());
    EXPECT_EQ(r.result("flow")[QStringLiteral("text")].toString(), QString());
}

struct BadCase {
    const char* name;
    const char* line;
    int code;
    std::vector<const char*> mentions;
};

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
        {"unknown option", "solve --colour red", 2, {"unknown option --colour", "usage:"}},
        {"option without value", "solve --slope", 2, {"--slope needs a value"}},
        {"computed field given",
         "solve --channel circular --depth 1 --flow 2",
         2,
         {"--depth", "solves for"}},
        {"unknown command", "sovle", 2, {"unknown command"}},
        {"bad format", "solve --format xml", 2, {"--format"}},
        {"project file that does not exist",
         "solve /nonexistent/x.hyk",
         1,
         {"Cannot open entire file.", "/nonexistent/x.hyk"}},
    };
    for (const BadCase& c : cases) {
        const CliRun r = Cli(Words(c.line));
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        for (const char* m : c.mentions) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(m)))
                << c.name << ": expected \"" << m << "\" in: " << r.err.toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty()) << c.name << ": " << r.out.toStdString();
    }
}

class CliPointsTest : public ::testing::Test {
  protected:
    QString write(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("points.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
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
    EXPECT_TRUE(r.result("critical_slope")[QStringLiteral("value")].isNull());
}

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
CliRun Process(const QStringList& words, const QString& lang = QStringLiteral("C.UTF-8")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    CliRun r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CliProcess, ExitCodesAndStreams) {
    const CliRun ok =
        Process(Words("solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 "
                      "--base-width 10 --left-slope 2 --right-slope 2"));
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Trapezoidal Channel")));
    EXPECT_TRUE(ok.err.isEmpty());

    const CliRun bad =
        Process(Words("solve --channel circular --flow 2 --diameter 12 --slope 0 "
                      "--n 0.013"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.count(u'\n'), 1) << bad.err.toStdString();
}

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

const char kRectangle[] =
    "--channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 --n 0.013";

QStringList TableWords(const char* extra) {
    return Words("table") + Words(kRectangle) + Words(extra);
}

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

TEST(CliTable, JsonHoldsFullPrecisionValuesAndDashes) {
    const CliRun r = Cli(TableWords("--vary n --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject root = r.json();
    EXPECT_EQ(root[QStringLiteral("headers")].toArray().size(), 14);
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 21) << "0.01 to 0.05 by 0.002, the end snapped";
    EXPECT_DOUBLE_EQ(rows[20].toArray()[3].toDouble(), 0.05);
    EXPECT_NEAR(rows[0].toArray()[0].toDouble(), 91.696 * 0.013 / 0.01, 0.01);
}

// The cells of a CSV line, quotes undone.
QStringList CsvCells(const QString& line) {
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            cells.back() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            cells.append(QString());
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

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
TEST(CliTable, LargeRunsWriteTheSameRowsInEveryFormat) {
    const char* runs[] = {
        // Flows past the pipe's capacity overflow and are dropped.
        "table --channel circular --solve-for depth --flow 10 --diameter 36 --slope 0.001 "
        "--n 0.013 --vary flow --min 0 --max 60 --increment 0.006",
        // Flows above 1,000 cfs are grouped, so quoted in CSV.
        "table --channel trapezoidal --solve-for depth --flow 100 --base-width 12 --left-slope 2 "
        "--right-slope 3 --slope 0.001 --n 0.013 --vary flow --min 0 --max 3000 --increment 0.3",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        const CliRun text = Cli(Words(run) + Words("--format text"));
        const CliRun csv = Cli(Words(run) + Words("--format csv"));
        const CliRun json = Cli(Words(run) + Words("--format json"));
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
        ASSERT_EQ(json.code, 0) << json.err.toStdString();

        const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8());
        EXPECT_EQ(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) + u'\n', json.out);
        const QJsonArray rows = doc.object()[QStringLiteral("rows")].toArray();

        const QStringList csvLines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList textLines = text.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GT(rows.size(), 3000);
        ASSERT_EQ(csvLines.size(), rows.size() + 1);
        ASSERT_EQ(textLines.size(), rows.size() + 1);
        for (qsizetype i = 1; i < csvLines.size(); ++i) {
            const QStringList cells = CsvCells(csvLines[i]);
            ASSERT_EQ(cells.size(), 14) << "row " << i;
            ASSERT_EQ(CsvLine(cells), csvLines[i]) << "row " << i;
            ASSERT_EQ(cells, textLines[i].split(u' ', Qt::SkipEmptyParts)) << "row " << i;
            // The row's flow, at full precision in JSON, shown to three digits.
            const double flow = rows[i - 1].toArray()[0].toDouble();
            ASSERT_EQ(cells[0], kNumbers.FormatSig(flow, 1.0, 3)) << "row " << i;
        }
    }
}

TEST(CliTable, IrregularSectionShowsDashesForRoughnessAndSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0,10,0.03\n10,0,\n20,10,\n");
    f.close();
    const CliRun r = Cli(Words("table --channel irregular --solve-for flow --depth 5 --slope "
                               "0.001 --format json --points") +
                         QStringList{path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = r.json()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 20) << "the lowest point itself is dropped";
    EXPECT_EQ(rows[0].toArray()[3].toString(), QStringLiteral("-"));
    EXPECT_EQ(rows[0].toArray()[4].toString(), QStringLiteral("-"));
    EXPECT_TRUE(rows[0].toArray()[13].isNull());
    EXPECT_EQ(r.json()[QStringLiteral("headers")].toArray()[4].toString(),
              QStringLiteral("Irr.Geom."));
}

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
    const CliRun exact = Cli(TableWords("--min 0 --max 10 --increment 0.001 --format csv"));
    EXPECT_EQ(exact.code, 0) << "exactly 10000 steps is allowed: " << exact.err.toStdString();
}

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
    EXPECT_EQ(metric.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("0.610"));
    EXPECT_EQ(metric.json()[QStringLiteral("units")].toString(), QStringLiteral("metric"));
}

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
