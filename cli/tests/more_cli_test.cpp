/*
 * Checks the additional results that "--more" brings, in each form the program prints them. Most
 * tests run a command line in this process with fixed US number texts and then pick apart its
 * JSON, text or CSV; the report test starts the real program and reads the words of its PDF. One
 * order of twelve keys underlies both the JSON check and the column positions used for the tables.
 * Two channels recur: a rectangle, for which the pipe's rows are blank, and a pipe that runs above
 * its full flow and so has a second depth.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "core/tests/qt_print.h"

#include "cli/cli_app.h"
#include "cli/tests/cli_run.h"
#include "output/tests/pdf_words.h"

// "--more": the more results in solve's JSON and text, as table columns
// and in the report.
namespace hydrolark::cli {
namespace {

// A fixed locale, so that texts such as "2.985" do not depend on the machine's settings.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

using CliOutput = in_process::CliRun;

// Cuts the line at spaces and knows no quotes, so a value with a space in it cannot be given this
// way.
CliOutput Cli(const QString& line) {
    return in_process::Cli(line.split(u' ', Qt::SkipEmptyParts), kNumbers);
}

// The order is part of the test: a key's place here is its place in the JSON, and 14 plus that
// place is its table column. Sixteen bytes hold the longest keys, fifteen letters and the closing
// null; a longer one does not compile.
const char kKeys[][16] = {"specific_energy", "hydraulic_depth", "flow_regime",     "average_shear",
                          "max_bed_shear",   "full_flow",       "full_velocity",   "flow_ratio",
                          "depth_ratio",     "second_depth",    "alternate_depth", "sequent_depth"};
// The five rows that only a circular channel fills; the rectangle keeps the other seven.
const char kPipeKeys[][16] = {"full_flow", "full_velocity", "flow_ratio", "depth_ratio",
                              "second_depth"};

const QString kRectangle = QStringLiteral(
    "--channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 --n 0.013");
// The flow is chosen above the 42.18 cfs this pipe carries when full. Below that there would be no
// second depth and the rows expected of it would be blank.
const QString kPipe =
    QStringLiteral("--channel circular --flow 43.4469 --diameter 36 --slope 0.004 --n 0.013");

bool IsPipeKey(const QString& key) {
    for (const char* k : kPipeKeys) {
        if (key == QLatin1String(k)) {
            return true;
        }
    }
    return false;
}

TEST(CliMore, SolveJsonAlwaysCarriesThemInTheirOrder) {
    struct Case {
        const char* name;
        QString words;
        bool pipe;
    };
    const std::vector<Case> cases = {
        {"rectangle: the pipe's rows null", kRectangle, false},
        {"pipe above its full flow: every row", kPipe, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutput r = Cli(QStringLiteral("solve --format json ") + c.words);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonObject more =
            QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("more")].toObject();
        ASSERT_EQ(more.size(), 12);
        // Starting at -1 makes a missing first key fail as well: indexOf then returns -1, which is
        // not greater.
        qsizetype last = -1;
        for (const char* k : kKeys) {
            const QString key = QString::fromLatin1(k);
            SCOPED_TRACE(k);
            // The order is looked up in the printed text because a parsed QJsonObject keeps its
            // keys sorted by name and no longer shows it.
            const qsizetype at = r.out.indexOf(u'"' + key + u'"');
            EXPECT_GT(at, last) << "in the documented order";
            last = at;
            const QJsonObject row = more[key].toObject();
            ASSERT_TRUE(row.contains(QStringLiteral("value")) &&
                        row.contains(QStringLiteral("text")) &&
                        row.contains(QStringLiteral("unit")));
            // A row that does not apply has a null value and an empty text. The flow regime is a
            // word, so its value is null too, but its text is filled. For the rectangle that makes
            // six null values and five empty texts.
            const bool absent = IsPipeKey(key) && !c.pipe;
            const bool regime = key == QStringLiteral("flow_regime");
            EXPECT_EQ(row[QStringLiteral("value")].isNull(), absent || regime);
            EXPECT_EQ(row[QStringLiteral("text")].toString().isEmpty(), absent);
        }
    }
    const CliOutput pipe = Cli(QStringLiteral("solve --format json ") + kPipe);
    const QJsonObject more =
        QJsonDocument::fromJson(pipe.out.toUtf8()).object()[QStringLiteral("more")].toObject();
    const QJsonObject second = more[QStringLiteral("second_depth")].toObject();
    // The diameter of 36 inches is 3 ft, so this second depth lies just below the crown.
    EXPECT_NEAR(second[QStringLiteral("value")].toDouble(), 2.985184, 2e-6);
    EXPECT_EQ(second[QStringLiteral("text")].toString(), QStringLiteral("2.985"));
    EXPECT_EQ(more[QStringLiteral("average_shear")].toObject()[QStringLiteral("unit")].toString(),
              QStringLiteral("psf"));
}

TEST(CliMore, SolveTextAddsTheBlockOfTheChannelsRows) {
    struct Case {
        const char* name;
        QString words;
        int rows;
    };
    // In the third case the flag stands directly before --channel, which shows that it does not
    // swallow the next word as a value.
    const std::vector<Case> cases = {
        {"rectangle", kRectangle, 7},
        {"pipe", kPipe, 12},
        {"flag before another option", QStringLiteral("--more ") + kPipe, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString words = c.words.startsWith(QStringLiteral("--more"))
                                  ? c.words
                                  : c.words + QStringLiteral(" --more");
        const CliOutput r = Cli(QStringLiteral("solve ") + words);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const qsizetype at = r.out.indexOf(QStringLiteral("More Results\n"));
        ASSERT_GE(at, 0) << r.out.toStdString();
        // The block is taken to the end of the output, so the count also fails if other lines
        // follow the rows.
        const QStringList block =
            r.out.mid(at).split(u'\n', Qt::SkipEmptyParts).mid(1);  // after its title
        EXPECT_EQ(block.size(), c.rows) << r.out.toStdString();
        EXPECT_TRUE(block.front().trimmed().startsWith(QStringLiteral("Specific Energy")));
        // Without the flag the title must be absent; indexOf is negative when nothing is found.
        EXPECT_LT(Cli(QStringLiteral("solve ") + kRectangle).out.indexOf(QStringLiteral("More")),
                  0);
    }
    EXPECT_TRUE(
        Cli(QStringLiteral("solve --more ") + kPipe)
            .out.contains(QRegularExpression(QStringLiteral("Other Normal Depth +2.985 ft"))));
}

// Solving for flow, a pipe deeper than 0.938 D or carrying more than
// Qfull shows the other depth of its flow; one that carries less, none.
TEST(CliMore, OtherNormalDepthSolvingForFlow) {
    struct Case {
        const char* depth;
        const char* shown;  // the row as the text prints it; empty: blank
    };
    // The diameter is 2 ft, so 0.938 D is 1.876 ft. A depth of 1.8 is below that but carries more
    // than the full pipe, and its partner lies above, at 1.9 and something. 1.95 is beyond it, and
    // its partner lies below, at 1.7 and something. 1.5, three quarters full, carries less than
    // the full pipe and has none, so only spaces may follow the label.
    const Case cases[] = {
        {"1.8", "Other Normal Depth +1.9[0-9][0-9] ft"},
        {"1.95", "Other Normal Depth +1.7[0-9][0-9] ft"},
        {"1.5", "Other Normal Depth *\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const QString pipe = QStringLiteral(
                                 "--channel circular --solve-for flow --diameter 24 --slope 0.005 "
                                 "--n 0.013 --depth ") +
                             QLatin1String(c.depth);
        const CliOutput text = Cli(QStringLiteral("solve --more ") + pipe);
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        EXPECT_TRUE(text.out.contains(QRegularExpression(QString::fromLatin1(c.shown))))
            << text.out.toStdString();
        const CliOutput json = Cli(QStringLiteral("solve --format json ") + pipe);
        const QJsonObject second = QJsonDocument::fromJson(json.out.toUtf8())
                                       .object()[QStringLiteral("more")]
                                       .toObject()[QStringLiteral("second_depth")]
                                       .toObject();
        EXPECT_EQ(second[QStringLiteral("value")].isDouble(), std::string(c.depth) != "1.5");
    }
}

TEST(CliMore, FlagTakesNoValue) {
    const CliOutput r = Cli(QStringLiteral("solve --more=yes ") + kRectangle);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("hydrolark-cli: option --more takes no value")))
        << r.err.toStdString();
}

// The cells of a CSV line, quotes honoured.
QStringList CsvCells(const QString& line) {
    // Starts with one empty cell, so an empty line gives one cell and a comma at the end gives an
    // empty last one.
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (ch == u'"') {
            // Inside quotes, a doubled quote stands for one: it is kept once and the second is
            // skipped. Other quotes only open or close and are dropped. Thus "Sp.En., ft",2 gives
            // two cells, the comma of the heading staying in the first.
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                cells.back() += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (ch == u',' && !quoted) {
            cells.append(QString());
        } else {
            cells.back() += ch;
        }
    }
    return cells;
}

TEST(CliMore, TableAddsTwelveColumnsAfterTheFourteen) {
    const QString table = QStringLiteral("table ") + kPipe +
                          QStringLiteral(" --min 35 --max 45 --increment 5 --more");
    const CliOutput csv = Cli(table + QStringLiteral(" --format csv"));
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const QStringList lines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A header and the rows for 35, 40 and 45 cfs.
    ASSERT_EQ(lines.size(), 4);
    for (const QString& l : lines) {
        EXPECT_EQ(CsvCells(l).size(), 26) << l.toStdString();
    }
    const QStringList header = CsvCells(lines[0]);
    // Index 13 is the last of the standard columns, 14 and 25 the first and last of the added
    // ones.
    EXPECT_EQ(header[13], QStringLiteral("Crit.S., ft/ft"));
    EXPECT_EQ(header[14], QStringLiteral("Sp.En., ft"));
    EXPECT_EQ(header[25], QStringLiteral("Seq.D., ft"));
    // 45 cfs is above Qfull (42.2 cfs), below the greatest flow (45.4 cfs):
    // the second depth is there only then.
    EXPECT_TRUE(CsvCells(lines[2])[23].isEmpty());
    EXPECT_FALSE(CsvCells(lines[3])[23].isEmpty());

    const CliOutput json = Cli(table + QStringLiteral(" --format json"));
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root[QStringLiteral("headers")].toArray().size(), 26);
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    for (const QJsonValue& row : rows) {
        ASSERT_EQ(row.toArray().size(), 26);
        // Column 16 is 14 plus 2, the flow regime. Having no number, it stands in the JSON row as
        // a string.
        EXPECT_TRUE(row.toArray()[16].isString()) << "the regime as its text";
    }
    // Column 19 is 14 plus 5, the full flow. It depends on the pipe and not on the flow stepped,
    // so the first row serves as well as another.
    EXPECT_NEAR(rows[0].toArray()[19].toDouble(), 42.181467, 1e-5) << "Qfull";

    const CliOutput text = Cli(table);
    ASSERT_EQ(text.code, 0);
    const QStringList textLines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(textLines.size(), 4);
    EXPECT_TRUE(textLines[0].endsWith(QStringLiteral("Seq.D., ft")));
    // Without --more, the fourteen only.
    const CliOutput plain = Cli(QStringLiteral("table ") + kPipe +
                                QStringLiteral(" --min 35 --max 45 --increment 5 --format csv"));
    EXPECT_EQ(CsvCells(plain.out.split(QStringLiteral("\r\n")).front()).size(), 14);
}

TEST(CliMore, ReportPrintsTheBlock) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pipe.pdf"));
    // Both passes write to the same path. The plain report comes first, which shows that the row
    // is missing without the flag; the second run then replaces the file.
    for (const bool more : {false, true}) {
        QProcess p;
        QStringList words =
            QStringList{QStringLiteral("report"), QStringLiteral("--pdf"), pdf} + kPipe.split(u' ');
        if (more) {
            words.append(QStringLiteral("--more"));
        }
        p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
        // Waits at most 30 seconds, and gives false too when the program could not be started, so
        // a broken path fails here instead of at the exit code.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const std::vector<output::testing::PdfPage> pages = output::testing::ReadPdf(pdf);
        // The report must stay on one page with the block as well, and the row is looked for on
        // that page.
        ASSERT_EQ(pages.size(), 1u);
        const auto line = pages[0].lineStarting(QStringLiteral("Other Normal Depth"));
        EXPECT_EQ(line.has_value(), more);
        if (line) {
            EXPECT_EQ(line->text(), QStringLiteral("Other Normal Depth 2.985 ft"));
        }
    }
}

}  // namespace
}  // namespace hydrolark::cli
