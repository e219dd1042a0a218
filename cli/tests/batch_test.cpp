/*
 * Holds the batch command to the answers of solve: a Case is written once as a row of a cases file
 * and once as the options of a solve, and ExpectSameAsSolve compares the batch's JSON lines and
 * CSV rows with what solve prints. Three tests feed it cases: a hand-picked list, random ones and
 * odd spellings of numbers. The others pin exact rows, errors of malformed input, the output file
 * and the exit codes. Those codes run through it all: 0 when the rows solved, 4 when a row failed,
 * 2 when the command, its header or its cases file is refused, 1 when the output cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "core/tests/qt_print.h"

#include "cli/cli_app.h"
#include "cli/tests/cli_run.h"

namespace hydrolark::cli {
namespace {

// The tests with exact texts, such as "1.721" or "0.532", use this region, since shown numbers
// follow the region given.
const NumberTexts kEnglishUs{QLocale(QLocale::English, QLocale::UnitedStates)};
// Has a comma for the decimal, so a shown number can hold the CSV separator and must come quoted
// for its row to keep the header's count of cells.
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};

using in_process::Cli;
using in_process::CliRun;

// One case, as the options of "solve" and as the cells of a batch row.
struct Case {
    // Pairs of a column's name, with underscores as in the header, and its text. The names are
    // bare pointers, so they must outlive the case, as string literals do. The order given becomes
    // the order of solve's options.
    std::vector<std::pair<const char*, QString>> cells;
};

// The cells of a CSV line as the batch writes it.
QStringList CsvCells(const QString& line) {
    QStringList cells;
    QString cell;
    // True between an opening quote and its closing one; a comma met then belongs to the cell.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // A doubled quote inside a quoted cell stands for one quote. This has to be asked before
        // the branch for a single quote, which would close the cell: "Reach 1, ""upper""" reads as
        // one cell, Reach 1, "upper".
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            cell += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added here. A line that ends in a comma thus gets
    // an empty last cell, which is how the error column of a solved row reads.
    cells.append(cell);
    return cells;
}

// Gives a test its own temporary folder with section.csv in it, and the steps from cases to
// compared results: CasesCsv and SolveWords put the same Case into the two forms,
// ExpectSameAsSolve runs both and compares. GoogleTest makes a new fixture object for each test,
// so no file passes from one test to another.
class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so the tests can rely on
        // the folder.
        ASSERT_TRUE(dir.isValid());
        // A V-shaped section, 20 wide and 10 high with its lowest point at station 10; n stands on
        // the first point only.
        points = write(QStringLiteral("section.csv"),
                       "station,elevation,n\n0,10,0.035\n10,0,\n20,10,\n");
    }
    // Returns the full path for use as an argument. WriteOnly empties a file that exists, so a
    // test may write the same name again, and the file is closed on return, before the command
    // reads it. EXPECT stands here because ASSERT needs a function that returns nothing.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The CSV of `cases`: a header of every column any case uses.
    QByteArray CasesCsv(const std::vector<Case>& cases) {
        // Columns stand in the order in which the cases first use them, so the header differs from
        // one list of cases to the next and the batch has to go by names, not by places.
        QStringList columns;
        for (const Case& c : cases) {
            for (const auto& [name, value] : c.cells) {
                if (!columns.contains(QString::fromLatin1(name))) {
                    columns.append(QString::fromLatin1(name));
                }
            }
        }
        QByteArray csv = columns.join(u',').toUtf8() + "\n";
        for (const Case& c : cases) {
            QStringList row;
            for (const QString& column : columns) {
                // Stays empty when the case lacks this column. The batch must take such a cell as
                // an option not given, because SolveWords leaves that option out.
                QString cell;
                for (const auto& [name, value] : c.cells) {
                    if (column == QLatin1String(name)) {
                        cell = value;
                    }
                }
                // Quotes a cell with a comma or a quote and doubles the quotes in it: Reach 1,
                // "upper" becomes "Reach 1, ""upper""". Line breaks are not looked for, so the
                // values of a Case must have none.
                if (cell.contains(u',') || cell.contains(u'"')) {
                    cell = u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
                }
                row.append(cell);
            }
            csv += row.join(u',').toUtf8() + "\n";
        }
        return csv;
    }
    // The same case as a command line: solve_for with "flow" becomes the two words --solve-for and
    // flow. The value is a word of its own, so commas, quotes and blanks in it need no quoting.
    static QStringList SolveWords(const Case& c) {
        QStringList words{QStringLiteral("solve")};
        for (const auto& [name, value] : c.cells) {
            // The project file is solve's positional argument, so its path goes in without an
            // option before it.
            if (QLatin1String(name) == QLatin1String("project")) {
                words.append(value);
                continue;
            }
            words.append(QStringLiteral("--") + QString::fromLatin1(name).replace(u'_', u'-'));
            words.append(value);
        }
        return words + QStringList{QStringLiteral("--format"), QStringLiteral("json")};
    }
    // The batch's JSON lines against one "solve" per case: the same
    // results, texts and values, and the error its line on stderr gives.
    void ExpectSameAsSolve(const std::vector<Case>& cases, const NumberTexts& numbers) {
        // Each call writes cases.csv anew; both batch runs below read this one file.
        const QString file = write(QStringLiteral("cases.csv"), CasesCsv(cases));
        const CliRun batch =
            Cli({QStringLiteral("batch"), file, QStringLiteral("--format"), QStringLiteral("json")},
                numbers);
        const QStringList lines = batch.out.split(u'\n', Qt::SkipEmptyParts);
        // The lines are taken by the index of their case below, so the count must be right first.
        // A failed ASSERT leaves this helper only; the calling test goes on with its next region.
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases.size())) << batch.err.toStdString();
        // Without --format the batch writes CSV, with CR LF at the line ends and a header, hence
        // the one row more than there are cases.
        const CliRun csv = Cli({QStringLiteral("batch"), file}, numbers);
        const QStringList rows = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(cases.size()) + 1) << csv.err.toStdString();
        const QStringList header = CsvCells(rows[0]);
        EXPECT_EQ(csv.code, batch.code);
        // Gathered from solve's exit codes, not from the batch's own lines, so that the batch's
        // code at the end is checked against an independent source.
        bool anyFailed = false;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QStringList words = SolveWords(cases[i]);
            const std::string what = words.join(u' ').toStdString();
            const CliRun solve = Cli(words, numbers);
            // Line i must belong to case i: the batch has to keep the order of the file, whatever
            // order its rows are solved in.
            const QJsonObject line =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8()).object();
            // A line that is no JSON object parses to an empty one, so this also catches broken
            // JSON.
            ASSERT_FALSE(line.isEmpty()) << what;
            // Empty when solve printed no results, as for a check that failed; the test further
            // down goes by this and not by the exit code.
            const QJsonObject solved = QJsonDocument::fromJson(solve.out.toUtf8()).object();
            if (solve.code == 0) {
                EXPECT_TRUE(line[QStringLiteral("error")].isNull()) << what;
            } else {
                anyFailed = true;
                // solve's failure, asked for JSON, is one object on stderr.
                const QJsonObject error = QJsonDocument::fromJson(solve.err.toUtf8()).object();
                // The batch has one exit code for the whole file, so a case's own code can be
                // checked only within solve's answer.
                EXPECT_EQ(error[QStringLiteral("exit_code")].toInt(), solve.code) << what;
                EXPECT_EQ(line[QStringLiteral("error")].toString(),
                          error[QStringLiteral("error")].toString())
                    << what;
            }
            // Where solve prints its results (solved, or a solver fault),
            // the batch has the same ones.
            // The CSV row: the texts of the results, and the same error.
            const QStringList cells = CsvCells(rows[static_cast<qsizetype>(i) + 1]);
            // Guards the lookups by header index below, and shows that a comma in a text or a
            // message was quoted.
            ASSERT_EQ(cells.size(), header.size()) << what;
            // The error is the last column. A null error reads as an empty string here, so one
            // comparison serves solved and failed rows.
            EXPECT_EQ(cells.back(), line[QStringLiteral("error")].toString()) << what;
            if (!solved.isEmpty()) {
                for (const char* key :
                     {"channel", "channel_caption", "solve_for", "units", "results"}) {
                    // Compares the whole JSON value, so "results" must agree in its keys, texts
                    // and numbers alike.
                    EXPECT_EQ(line[QLatin1String(key)], solved[QLatin1String(key)])
                        << what << ": " << key;
                }
                const QJsonObject results = solved[QStringLiteral("results")].toObject();
                // The keys of the results double as names of CSV columns. Each must be in the
                // header, because indexOf gives -1 for a name that is not, and that is no valid
                // index.
                for (auto it = results.begin(); it != results.end(); ++it) {
                    EXPECT_EQ(cells[header.indexOf(it.key())],
                              it.value()[QStringLiteral("text")].toString())
                        << what << ": " << it.key().toStdString();
                }
            } else {
                EXPECT_TRUE(line[QStringLiteral("results")].isNull()) << what;
            }
        }
        // One failed row is enough for 4, however many others solved.
        EXPECT_EQ(batch.code, anyFailed ? 4 : 0) << batch.err.toStdString();
    }

    // Deletes the folder and what is in it when the fixture ends.
    QTemporaryDir dir;
    // Path of the section.csv that SetUp writes, for the "points" column of irregular channels.
    QString points;
};

// Both paths must name files that exist already. The order of the rows counts: the trapezoid
// without n stands between two that solve, so a value carried over from the row before would show
// as a difference from solve, which starts afresh for each case. The flow "1,5" and the name with
// a comma and quotes also take the quoting through both directions, cases file and CSV output.
std::vector<Case> CoveringCases(const QString& points, const QString& project) {
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        // The five types, both modes, both units.
        {{{"channel", s("rectangular")},
          {"solve_for", s("flow")},
          {"depth", s("2")},
          {"base_width", s("10")},
          {"slope", s("0.001")},
          {"n", s("0.013")}}},
        {{{"channel", s("rectangular")},
          {"units", s("metric")},
          {"flow", s("3")},
          {"base_width", s("2.5")},
          {"slope", s("0.002")},
          {"n", s("0.015")}}},
        {{{"channel", s("trapezoidal")},
          {"flow", s("100")},
          {"base_width", s("10")},
          {"left_slope", s("2")},
          {"right_slope", s("3")},
          {"slope", s("0.001")},
          {"n", s("0.013")},
          {"name", s("Reach 1, \"upper\"")}}},
        // The same project: a case whose check fails between two that solve.
        {{{"channel", s("trapezoidal")},
          {"flow", s("200")},
          {"base_width", s("10")},
          {"left_slope", s("2")},
          {"right_slope", s("3")},
          {"slope", s("0.001")}}},
        {{{"channel", s("trapezoidal")},
          {"flow", s("50")},
          {"base_width", s("8")},
          {"left_slope", s("1.5")},
          {"right_slope", s("3")},
          {"slope", s("0.004")},
          {"n", s("0.02")},
          {"sig_digits", s("5")},
          {"dec_digits", s("1")}}},
        {{{"channel", s("trapezoidal")},
          {"solve_for", s("flow")},
          {"units", s("metric")},
          {"depth", s("0.8")},
          {"base_width", s("3")},
          {"left_slope", s("2")},
          {"right_slope", s("2")},
          {"slope", s("0.0005")},
          {"n", s("0.025")}}},
        {{{"channel", s("triangular")},
          {"flow", s("5")},
          {"left_slope", s("3")},
          {"right_slope", s("3")},
          {"slope", s("0.01")},
          {"n", s("0.016")}}},
        {{{"channel", s("triangular")},
          {"solve_for", s("flow")},
          {"units", s("metric")},
          {"depth", s("0.3")},
          {"left_slope", s("4")},
          {"right_slope", s("2")},
          {"slope", s("0.02")},
          {"n", s("0.016")}}},
        {{{"channel", s("circular")},
          {"flow", s("2")},
          {"diameter", s("18")},
          {"slope", s("0.005")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"units", s("metric")},
          {"flow", s("0.2")},
          {"diameter", s("600")},
          {"slope", s("0.005")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"solve_for", s("flow")},
          {"depth", s("9")},
          {"diameter", s("12")},
          {"slope", s("0.005")},
          {"n", s("0.013")}}},
        {{{"channel", s("irregular")},
          {"solve_for", s("flow")},
          {"depth", s("5")},
          {"slope", s("0.001")},
          {"points", points}}},
        {{{"channel", s("irregular")},
          {"flow", s("40")},
          {"slope", s("0.001")},
          {"points", points}}},
        {{{"channel", s("irregular")},
          {"units", s("metric")},
          {"flow", s("1")},
          {"slope", s("0.001")},
          {"points", points}}},
        // Overflow, a fault of the solver, checks that fail.
        {{{"channel", s("circular")},
          {"flow", s("1000")},
          {"diameter", s("12")},
          {"slope", s("0.001")},
          {"n", s("0.013")}}},
        {{{"channel", s("trapezoidal")},
          {"solve_for", s("flow")},
          {"depth", s("2")},
          {"base_width", s("0")},
          {"left_slope", s("0")},
          {"right_slope", s("0")},
          {"slope", s("0.001")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"flow", s("abc")},
          {"diameter", s("12")},
          {"slope", s("0.01")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"flow", s("1,5")},
          {"diameter", s("12")},
          {"slope", s("0.01")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"flow", s("2")},
          {"diameter", s("12")},
          {"slope", s("1.5")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")}, {"depth", s("1")}, {"flow", s("2")}}},
        {{{"channel", s("oval")}, {"flow", s("2")}}},
        {{{"channel", s("circular")}, {"sig_digits", s("7")}}},
        {{{"channel", s("irregular")}, {"flow", s("5")}, {"slope", s("0.001")}}},
        {{{"channel", s("irregular")},
          {"flow", s("5")},
          {"slope", s("0.001")},
          {"points", s("/nonexistent/section.csv")}}},
        // A project file, its values overridden by the cells, and one that
        // does not open.
        {{{"project", project}}},
        {{{"project", project}, {"flow", s("77")}, {"units", s("metric")}}},
        {{{"project", s("/nonexistent/river.hyk")}, {"flow", s("3")}}},
    };
}

// The project is saved before the list is made, as CoveringCases only passes its path on. The
// whole list then runs in both regions, which must not change how the cells are read.
TEST_F(BatchTest, EveryCaseAsSolveHasIt) {
    const QString project = dir.filePath(QStringLiteral("pipe.hyk"));
    // This must be seen to succeed: without the file, batch and solve would refuse the project
    // alike and still agree, and the cases with a project would prove nothing.
    ASSERT_EQ(Cli({QStringLiteral("save"), project, QStringLiteral("--channel"),
                   QStringLiteral("circular"), QStringLiteral("--flow"), QStringLiteral("3"),
                   QStringLiteral("--diameter"), QStringLiteral("24"), QStringLiteral("--slope"),
                   QStringLiteral("0.002"), QStringLiteral("--n"), QStringLiteral("0.012")},
                  kEnglishUs)
                  .code,
              0);
    for (const NumberTexts* numbers : {&kEnglishUs, &kGerman}) {
        SCOPED_TRACE(numbers->locale().name().toStdString());
        ExpectSameAsSolve(CoveringCases(points, project), *numbers);
    }
}

// Enough cases to be solved by several threads, in chunks, with a project
// shared by many: each still as solve has it.
TEST_F(BatchTest, ManyRandomCasesAsSolveHasThem) {
    // A fixed seed gives the same cases in every run, so a failure can be repeated.
    QRandomGenerator random(20261218);
    // A number between lo and hi with six significant digits, with a period in any region: for
    // 0.01 and 30 a draw of 0.5 gives 15.005. Widths and side slopes start at 0, and one very near
    // 0 comes out with an exponent.
    auto number = [&](double lo, double hi) {
        return QString::number(lo + (hi - lo) * random.generateDouble(), 'g', 6);
    };
    std::vector<Case> cases;
    for (int i = 0; i < 1500; ++i) {
        // bounded(4) gives 0 to 3, so about one case in four is a pipe.
        const bool pipe = random.bounded(4) == 0;
        Case c;
        c.cells.push_back(
            {"channel", pipe ? QStringLiteral("circular") : QStringLiteral("trapezoidal")});
        // A narrow pipe can be dealt a flow near 30 that it may not carry. Such a case need not
        // solve; its error then has to be the one solve gives.
        c.cells.push_back({"flow", number(0.01, pipe ? 30 : 3000)});
        c.cells.push_back({"slope", number(0.0001, 0.02)});
        c.cells.push_back({"n", number(0.01, 0.05)});
        if (pipe) {
            // Pipes and trapezoids share one header, so a pipe's row has empty cells under the
            // widths and side slopes, and a trapezoid's has one under the diameter.
            c.cells.push_back({"diameter", number(6, 72)});
        } else {
            c.cells.push_back({"base_width", number(0, 20)});
            c.cells.push_back({"left_slope", number(0, 4)});
            c.cells.push_back({"right_slope", number(0, 4)});
        }
        cases.push_back(c);
    }
    // One batch in each format, against 1500 separate solves.
    ExpectSameAsSolve(cases, kEnglishUs);
}

// The given flow or depth in every shape of the plain form keeps the text
// solve shows for it, in a region that reads those shapes and in ones that
// may not (a comma for the decimal, a stricter reading of exponents).
TEST_F(BatchTest, GivenNumbersOfEveryShapeShowAsSolveHasThem) {
    QLocale strict(QLocale::English, QLocale::UnitedStates);
    // With this option Qt refuses an exponent padded with zeros, so the locale itself does not
    // read "1e+02" or "12.0e00", though the command must treat them as solve does.
    strict.setNumberOptions(QLocale::RejectLeadingZeroInExponent);
    const NumberTexts strictReading{strict};
    // Twelve spellings: leading zeros, exponents with and without sign, trailing zeros, a negative
    // number and one with more digits than a double holds. One that solve refuses is still a good
    // case, as the batch must then give the same error.
    const QString texts[] = {
        QStringLiteral("007.5"),
        QStringLiteral("1e2"),
        QStringLiteral("1E2"),
        QStringLiteral("1e+02"),
        QStringLiteral("25e-1"),
        QStringLiteral("0.50000"),
        QStringLiteral("12.0e00"),
        QStringLiteral("-3"),
        QStringLiteral("0.1000000000000000055511"),
        QStringLiteral("1.5"),
        QStringLiteral("3000.25"),
        QStringLiteral("0.003"),
    };
    std::vector<Case> cases;
    // Each text serves twice, as the given flow when the depth is sought and as the given depth
    // when the flow is sought, which makes 24 cases.
    for (const QString& text : texts) {
        cases.push_back({{{"channel", QStringLiteral("trapezoidal")},
                          {"flow", text},
                          {"slope", QStringLiteral("0.001")},
                          {"n", QStringLiteral("0.013")},
                          {"base_width", QStringLiteral("12")},
                          {"left_slope", QStringLiteral("2")},
                          {"right_slope", QStringLiteral("3")}}});
        cases.push_back({{{"channel", QStringLiteral("rectangular")},
                          {"solve_for", QStringLiteral("flow")},
                          {"depth", text},
                          {"slope", QStringLiteral("0.001")},
                          {"n", QStringLiteral("0.013")},
                          {"base_width", QStringLiteral("12")}}});
    }
    for (const NumberTexts* numbers : {&kEnglishUs, &kGerman, &strictReading}) {
        SCOPED_TRACE(numbers->locale().name().toStdString());
        ExpectSameAsSolve(cases, *numbers);
    }
}

// The other tests compare batch with solve and would miss a change made to both; this one pins the
// order of the columns and the very texts.
TEST_F(BatchTest, CsvRowsHoldTheCellsGivenAndTheTextsShown) {
    const QString file = write(QStringLiteral("c.csv"),
                               "channel,flow,slope,n,base_width,left_slope,right_slope,name\n"
                               "trapezoidal,100,0.001,0.013,10,2,2,\"Reach, upper\"\n"
                               "trapezoidal,100,0.001,,10,2,2,\n");
    const CliRun r = Cli({QStringLiteral("batch"), file}, kEnglishUs);
    // The second row has no n, which alone makes the code 4; the first is still solved.
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header and two rows.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("project,points,name,channel,solve_for,units,sig_digits,dec_digits,"
                             "slope,n,diameter,base_width,left_slope,right_slope,flow,depth,area,"
                             "wetted_perimeter,hydraulic_radius,top_width,velocity,velocity_head,"
                             "froude,critical_depth,critical_slope,error"));
    // Cells not given, such as units, stay blank and are not filled with defaults. The results
    // hang together: depth 1.721 gives the area 1.721 * (10 + 2 * 1.721) = 23.13, shown as 23.1,
    // and 100 / 23.13 = 4.32 is the velocity. The comma at the end stands before the empty error.
    EXPECT_EQ(lines[1], QStringLiteral(",,\"Reach, upper\",trapezoidal,,,,,0.001,0.013,,10,2,2,"
                                       "100,1.721,23.1,17.7,1.31,16.9,4.32,0.290,0.651,1.329,"
                                       "0.00252,"));
    // A failed row keeps what was given, the flow 100 included. The ten results after it are
    // blank, and the error fills the last cell.
    EXPECT_EQ(lines[2],
              QStringLiteral(",,,trapezoidal,,,,,0.001,,,10,2,2,100,,,,,,,,,,,--n is required: "
                             "a number greater than 0 and less than 1"));
}

// A whole cases file and what the batch must make of it. With code 2 the file is refused as a
// whole, no row is written and `errors` stays empty; otherwise `errors` has one entry for each row
// expected.
struct MalformedCase {
    // Shown by SCOPED_TRACE when a check of this case fails.
    const char* name;
    QByteArray file;
    int code;
    // Per case row, the start of its error ("" for none).
    std::vector<const char*> errors;
};

// A fault in one row must cost that row only, while a fault in the header, or a file with no
// header, refuses the file before a row is written.
TEST_F(BatchTest, MalformedRowsGetTheirErrorRows) {
    const QByteArray header = "channel,flow,slope,n,diameter\n";
    // A row for `header` that solves to the depth 0.532, the value the loop below expects wherever
    // `errors` has "".
    const QByteArray good = "circular,2,0.005,0.013,18";
    const MalformedCase cases[] = {
        {"a cell missing",
         header + "circular,2,0.005,0.013\n" + good + "\n",
         4,
         {"line 2 has 4 cells, the header 5", ""}},
        {"a cell too many",
         header + good + ",9\n" + good + "\n",
         4,
         {"line 2 has 6 cells, the header 5", ""}},
        {"a quoted comma in a number",
         header + "circular,\"2,5\",0.005,0.013,18\n",
         4,
         {"--flow takes a number with the period"}},
        {"a quoted line break",
         header + "circular,\"2\n\",0.005,0.013,18\n" + good + "\n",
         0,
         {"", ""}},
        {"a byte-order mark and CR LF",
         "\xEF\xBB\xBF" + header.chopped(1) + "\r\n" + good + "\r\n" + good + "\r\n",
         0,
         {"", ""}},
        {"blank lines and no line end at the end",
         header + "\n" + good + "\n\n" + good,
         0,
         {"", ""}},
        {"a column missing from the header",
         "channel,flow,slope,n\ncircular,2,0.005,0.013\n",
         4,
         {"--diameter is required"}},
        {"an unknown column", "channel,flow,colour\ncircular,2,red\n", 2, {}},
        {"a column twice", "channel,flow,flow\ncircular,2,3\n", 2, {}},
        {"an empty file", "\n\n", 2, {}},
        {"JSON lines",
         "{\"channel\":\"circular\",\"flow\":2,\"slope\":0.005,\"n\":0.013,\"diameter\":18}\n"
         "{\"channel\":\"circular\",\"flow\":2,\"colour\":\"red\"}\n"
         "{\"channel\":\"circular\",\"flow\":2,\n"
         "{\"channel\":true}\n",
         4,
         {"", "line 2 has the key \"colour\"", "line 3 is no JSON object",
          "line 4: \"channel\" must be a string or a number"}},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves for all, JSON lines included, so the kind of file has to be told
        // from its content and not from ".csv".
        const QString file = write(QStringLiteral("m.csv"), c.file);
        const CliRun r =
            Cli({QStringLiteral("batch"), file, QStringLiteral("--format"), QStringLiteral("json")},
                kEnglishUs);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // A refused file leaves standard output empty, so a reader of the rows never sees part of
        // a result, and the reason is one line on standard error.
        if (c.code == 2) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
            continue;
        }
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // Also shows that a broken row still gets a line of its own, which keeps the later rows in
        // step with `errors`.
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(c.errors.size())) << r.out.toStdString();
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            const QJsonObject line =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8()).object();
            const QString expected = QString::fromUtf8(c.errors[i]);
            if (expected.isEmpty()) {
                EXPECT_TRUE(line[QStringLiteral("error")].isNull())
                    << i << ": " << lines[static_cast<qsizetype>(i)].toStdString();
                // Holds for `good` and for its twin in JSON. A new case with "" must describe the
                // same pipe, or this text does not fit.
                EXPECT_EQ(
                    line[QStringLiteral("results")][QStringLiteral("depth")][QStringLiteral("text")]
                        .toString(),
                    QStringLiteral("0.532"))
                    << i;
            } else {
                // Only the start is compared, so a message may go on with details after it.
                EXPECT_TRUE(line[QStringLiteral("error")].toString().startsWith(expected))
                    << i << ": " << lines[static_cast<qsizetype>(i)].toStdString();
                EXPECT_TRUE(line[QStringLiteral("results")].isNull()) << i;
            }
        }
    }
}

// Tells the codes apart: 2 for cases that cannot be read or a command with a wrong or missing
// argument, 1 for an output that cannot be written.
TEST_F(BatchTest, OutputFileAndFaultsOfTheCommand) {
    const QString cases = write(QStringLiteral("c.csv"),
                                "channel,flow,slope,n,diameter\n"
                                "circular,2,0.005,0.013,18\n");
    const QString target = dir.filePath(QStringLiteral("rows.csv"));
    CliRun r =
        Cli({QStringLiteral("batch"), cases, QStringLiteral("--output"), target}, kEnglishUs);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The rows go to the file instead of standard output, not to both.
    EXPECT_TRUE(r.out.isEmpty());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The header and the one case: the last row has its CR LF too.
    EXPECT_EQ(written.readAll().count("\r\n"), 2);

    // No such file was written in this test's folder.
    r = Cli({QStringLiteral("batch"), dir.filePath(QStringLiteral("none.csv"))}, kEnglishUs);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read the cases"))) << r.err.toStdString();
    r = Cli({QStringLiteral("batch"), cases, QStringLiteral("--output"),
             QStringLiteral("/nonexistent/rows.csv")},
            kEnglishUs);
    EXPECT_EQ(r.code, 1);
    // An output that cannot be opened does not send the rows to standard output instead.
    EXPECT_TRUE(r.out.isEmpty());
    r = Cli({QStringLiteral("batch")}, kEnglishUs);
    EXPECT_EQ(r.code, 2);
    r = Cli({QStringLiteral("batch"), cases, QStringLiteral("--format"), QStringLiteral("xml")},
            kEnglishUs);
    EXPECT_EQ(r.code, 2);
}

}  // namespace
}  // namespace hydrolark::cli
