#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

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
    const CliRun r = Cli(Words("solve --channel circular --flow 2 --diameter 18 --slope 0.005 "
                            "--n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject depth = r.result("depth");
    const double v = depth[QStringLiteral("value")].toDouble();
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.5 * 0.938);
    EXPECT_EQ(depth[QStringLiteral("text")].toString(), kNumbers.FormatDec(v, 1, 3));
}

TEST(CliSolve, MetricPipeUsesMetricLabels) {
    const CliRun r = Cli(Words("solve --channel circular --units metric --flow 0.2 --diameter 600 "
                            "--slope 0.005 --n 0.013 --format json"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("unit")].toString(), QStringLiteral("m"));
    EXPECT_EQ(r.result("area")[QStringLiteral("unit")].toString(), QStringLiteral("m^2"));
    EXPECT_EQ(r.result("velocity")[QStringLiteral("unit")].toString(), QStringLiteral("m/s"));
}

TEST(CliSolve, OverflowIsASolvedAnswer) {
    const CliRun r = Cli(Words("solve --channel circular --flow 1000 --diameter 12 --slope 0.001 "
                            "--n 0.013 --format json"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.result("depth")[QStringLiteral("value")].toString(), QStringLiteral("Overflow"));
    EXPECT_EQ(r.result("depth")[QStringLiteral("text")].toString(), QStringLiteral("Overflow"));
    EXPECT_TRUE(r.result("area")[QStringLiteral("value")].isNull());
}

TEST(CliSolve, ChannelOfNoWidthCannotBeSolved) {
    const CliRun r = Cli(Words("solve --channel trapezoidal --solve-for flow --depth 2 "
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
        {"text that is no number", "solve --channel circular --flow abc --diameter 12 --slope 0.01 --n 0.013",
         2, {"--flow", "\"abc\""}},
        {"NaN is no number", "solve --channel circular --flow nan --diameter 12 --slope 0.01 --n 0.013",
         2, {"--flow", "\"nan\""}},
        {"comma as decimal point", "solve --channel circular --flow 1,5 --diameter 12 --slope 0.01 --n 0.013",
         2, {"--flow", "\"1,5\""}},
        {"negative side slope",
         "solve --channel trapezoidal --flow 10 --base-width 2 --left-slope -1 --right-slope 1 "
         "--slope 0.01 --n 0.013",
         2,
         {"--left-slope", "at least 0", "\"-1\""}},
        {"unknown channel", "solve --channel oval", 2, {"--channel", "oval"}},
        {"digits out of range", "solve --sig-digits 7", 2, {"--sig-digits", "\"7\""}},
        {"unknown option", "solve --colour red", 2, {"unknown option --colour", "usage:"}},
        {"option without value", "solve --slope", 2, {"--slope needs a value"}},
        {"computed field given", "solve --channel circular --depth 1 --flow 2", 2,
         {"--depth", "solves for"}},
        {"unknown command", "sovle", 2, {"unknown command"}},
        {"bad format", "solve --format xml", 2, {"--format"}},
        {"project file that does not exist", "solve /nonexistent/x.hyk", 1,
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
    QString write(const char* content) {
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
    const CliRun r = Cli(QStringList{QStringLiteral("solve"), QStringLiteral("--channel"),
                                  QStringLiteral("irregular"), QStringLiteral("--solve-for"),
                                  QStringLiteral("flow"), QStringLiteral("--depth"),
                                  QStringLiteral("5"), QStringLiteral("--slope"),
                                  QStringLiteral("0.001"), QStringLiteral("--points"), path,
                                  QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NEAR(r.result("flow")[QStringLiteral("value")].toDouble(), 57.2485, 1e-4);
    EXPECT_TRUE(r.result("critical_slope")[QStringLiteral("value")].isNull());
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
    const CliRun ok = Process(Words("solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 "
                                 "--base-width 10 --left-slope 2 --right-slope 2"));
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Trapezoidal Channel")));
    EXPECT_TRUE(ok.err.isEmpty());

    const CliRun bad = Process(Words("solve --channel circular --flow 2 --diameter 12 --slope 0 "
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
