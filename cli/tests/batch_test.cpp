/*
 * Tests the batch command on files written to a temporary folder, partly in process through Cli
 * and partly as a separate program where descriptors, limits or a terminal matter. The largest
 * group uses "solve" as the reference: a Case becomes both a CSV row and a list of options, and
 * the two answers must agree. The others pin the messages and exit codes for malformed input, and
 * what becomes of the output when reading or writing fails. CaseReader and CaseTemplates are also
 * tested directly. The BatchTest fixture puts section.csv into each test's folder, so checks that
 * count files there include it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/tests/qt_print.h"

#include "core/file_access.h"

#include "cli/case_reader.h"
#include "cli/case_templates.h"
#include "cli/cli_app.h"
#include "cli/tests/cli_run.h"

namespace hydrolark::cli {
namespace {

// One region writes a decimal point and the other a decimal comma. The cases are typed with the
// period for both, so running them under each shows that only the texts shown follow the region.
const NumberTexts kEnglishUs{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};

using in_process::Cli;
using in_process::CliRun;
using in_process::Process;
using in_process::Words;

// One case, as the options of "solve" and as the cells of a batch row.
struct Case {
    // Pairs of column name and text, with underscores as in the batch header. The order decides
    // the order of the columns, and a name left out becomes an empty cell if another case uses
    // that column.
    std::vector<std::pair<const char*, QString>> cells;
};

// The cells of a CSV line as the batch writes it.
QStringList CsvCells(const QString& line) {
    // Walks the line once, with `quoted` telling whether a comma separates cells or belongs to
    // one. The line a,"b ""c"", d" gives two cells: a and b "c", d.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // The doubled quote has to be tested before the single one. Otherwise the pair would close
        // and reopen the quoted part, and the quote it stands for would be lost.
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
    // The last cell has no comma after it, so it is added here. An empty line therefore gives one
    // empty cell, and "a," gives two.
    cells.append(cell);
    return cells;
}

// Gives each test a folder of its own that is removed afterwards, a points file in it, and the
// helpers that put one case to both commands.
class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        // A V-shaped section 20 wide and 10 deep, with its lowest point in the middle. The
        // roughness is given at the first point only.
        points = write(QStringLiteral("section.csv"),
                       "station,elevation,n\n0,10,0.035\n10,0,\n20,10,\n");
    }
    // Creates or overwrites a file in the test's folder and returns its full path. It uses EXPECT
    // because an ASSERT can only stand in a function that returns nothing. The file is closed when
    // the function ends, so its bytes are on disk before a command opens it.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The CSV of `cases`: a header of every column any case uses.
    QByteArray CasesCsv(const std::vector<Case>& cases) {
        // Columns appear in the order in which the cases first use them, so the header depends on
        // the list of cases and not on a fixed layout.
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
                // A case without this column leaves the cell empty, which the batch has to treat
                // like an option that "solve" was not given.
                QString cell;
                for (const auto& [name, value] : c.cells) {
                    if (column == QLatin1String(name)) {
                        cell = value;
                    }
                }
                // Only commas and quotes are looked for, so a case must not hold a line break. The
                // name Reach 1, "upper" is written as "Reach 1, ""upper""".
                if (cell.contains(u',') || cell.contains(u'"')) {
                    cell = u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
                }
                row.append(cell);
            }
            csv += row.join(u',').toUtf8() + "\n";
        }
        return csv;
    }
    // Builds the command line for the same case: left_slope becomes --left-slope followed by its
    // value. JSON is asked for so that results and errors can be compared by key and not by their
    // place in a text.
    static QStringList SolveWords(const Case& c) {
        QStringList words{QStringLiteral("solve")};
        for (const auto& [name, value] : c.cells) {
            // The project file is a bare argument of solve and not an option, so only its path is
            // added.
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
        // Runs the batch twice on one file, for JSON lines and for CSV, and then solve once per
        // case. The asserts on the counts come first because the loop indexes both outputs by
        // case; a lost or extra row would shift every later comparison. An ASSERT that fails here
        // leaves this helper only, not the test that called it.
        const QString file = write(QStringLiteral("cases.csv"), CasesCsv(cases));
        const CliRun batch =
            Cli({QStringLiteral("batch"), file, QStringLiteral("--format"), QStringLiteral("json")},
                numbers);
        const QStringList lines = batch.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases.size())) << batch.err.toStdString();
        const CliRun csv = Cli({QStringLiteral("batch"), file}, numbers);
        const QStringList rows = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The CSV output has one line more than there are cases: its header.
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(cases.size()) + 1) << csv.err.toStdString();
        const QStringList header = CsvCells(rows[0]);
        // The exit code tells whether cases failed and must not depend on the format asked for.
        EXPECT_EQ(csv.code, batch.code);
        bool anyFailed = false;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QStringList words = SolveWords(cases[i]);
            const std::string what = words.join(u' ').toStdString();
            const CliRun solve = Cli(words, numbers);
            const QJsonObject line =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8()).object();
            ASSERT_FALSE(line.isEmpty()) << what;
            const QJsonObject solved = QJsonDocument::fromJson(solve.out.toUtf8()).object();
            if (solve.code == 0) {
                // A missing key would read as undefined, which isNull() does not accept, so a
                // solved case must carry "error" with an explicit null.
                EXPECT_TRUE(line[QStringLiteral("error")].isNull()) << what;
            } else {
                anyFailed = true;
                // solve's failure, asked for JSON, is one object on stderr.
                const QJsonObject error = QJsonDocument::fromJson(solve.err.toUtf8()).object();
                EXPECT_EQ(error[QStringLiteral("exit_code")].toInt(), solve.code) << what;
                EXPECT_EQ(line[QStringLiteral("error")].toString(),
                          error[QStringLiteral("error")].toString())
                    << what;
            }
            // Where solve prints its results (solved, or a solver fault),
            // the batch has the same ones.
            // The CSV row: the texts of the results, and the same error.
            const QStringList cells = CsvCells(rows[static_cast<qsizetype>(i) + 1]);
            // With equal counts a column's index in the header is also its index in the row, which
            // the lookups below rely on.
            ASSERT_EQ(cells.size(), header.size()) << what;
            // The error stands in the last column. For a solved case the JSON null reads as an
            // empty string, which matches the empty cell.
            EXPECT_EQ(cells.back(), line[QStringLiteral("error")].toString()) << what;
            // Decided by whether solve printed an object and not by its exit code: a solver fault
            // has results as well as an error, and both are compared.
            if (!solved.isEmpty()) {
                for (const char* key :
                     {"channel", "channel_caption", "solve_for", "units", "solved", "results"}) {
                    EXPECT_EQ(line[QLatin1String(key)], solved[QLatin1String(key)])
                        << what << ": " << key;
                }
                // A design's answer stands in its input's column.
                const QJsonObject answer = solved[QStringLiteral("solved")].toObject();
                for (auto it = answer.begin(); it != answer.end(); ++it) {
                    // The key in "solved" is the word of the --solve-for option, with a hyphen,
                    // while the column has an underscore; diameter, slope and n are spelled alike
                    // in both.
                    const QString column = it.key() == QLatin1String("base-width")
                                               ? QStringLiteral("base_width")
                                               : it.key();
                    EXPECT_EQ(cells[header.indexOf(column)],
                              it.value()[QStringLiteral("text")].toString())
                        << what << ": " << column.toStdString();
                }
                const QJsonObject results = solved[QStringLiteral("results")].toObject();
                for (auto it = results.begin(); it != results.end(); ++it) {
                    EXPECT_EQ(cells[header.indexOf(it.key())],
                              it.value()[QStringLiteral("text")].toString())
                        << what << ": " << it.key().toStdString();
                }
            } else {
                // When solve printed no results at all, the batch line has to say so with a null
                // and not with an empty object.
                EXPECT_TRUE(line[QStringLiteral("results")].isNull()) << what;
            }
        }
        // One failed case is enough for exit code 4, even if the others were solved; 0 means that
        // all of them were.
        EXPECT_EQ(batch.code, anyFailed ? 4 : 0) << batch.err.toStdString();
    }

    QTemporaryDir dir;
    QString points;
};

// Designs as "solve" has them: each mode's answer in its input's column
// (and as "solved" in JSON), a pipe's depth ratio, and the line of one that
// has no answer.
TEST_F(BatchTest, DesignsAsSolveHasThem) {
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    // `cells` is taken by value, so each call extends its own copy and the shared start in `trap`
    // stays as it is.
    auto with = [](std::vector<std::pair<const char*, QString>> cells,
                   std::initializer_list<std::pair<const char*, QString>> more) {
        cells.insert(cells.end(), more);
        return Case{cells};
    };
    const std::vector<std::pair<const char*, QString>> trap = {{"channel", s("trapezoidal")},
                                                               {"depth", s("3.36")},
                                                               {"left_slope", s("2")},
                                                               {"right_slope", s("2")}};
    // No expected answers stand here: solve decides whether a design has one. The fourth shows how
    // a design can have none. At zero width, a depth of 3.36 and side slopes of 2, the area is
    // 22.6 and the hydraulic radius 1.50, so Manning's formula in US units gives a flow of about
    // 70, above the 50 asked for. Any width would only add to it.
    const std::vector<Case> designs = {
        with(trap, {{"solve_for", s("base-width")},
                    {"flow", s("400")},
                    {"slope", s("0.0016")},
                    {"n", s("0.025")}}),
        with(trap, {{"solve_for", s("slope")},
                    {"flow", s("400")},
                    {"n", s("0.025")},
                    {"base_width", s("20")}}),
        with(trap, {{"solve_for", s("n")},
                    {"flow", s("400")},
                    {"slope", s("0.0016")},
                    {"base_width", s("20")}}),
        // The side slopes alone carry more than the flow: no width.
        with(trap, {{"solve_for", s("base-width")},
                    {"slope", s("0.0016")},
                    {"n", s("0.025")},
                    {"flow", s("50")}}),
        {{{"channel", s("circular")},
          {"solve_for", s("diameter")},
          {"flow", s("10")},
          {"depth_ratio", s("80")},
          {"slope", s("0.005")},
          {"n", s("0.013")}}},
        {{{"channel", s("circular")},
          {"solve_for", s("diameter")},
          {"flow", s("10")},
          {"depth_ratio", s("0")},
          {"slope", s("0.005")},
          {"n", s("0.013")}}},
        // A depth ratio is only for a pipe's diameter.
        with(trap, {{"solve_for", s("slope")},
                    {"flow", s("400")},
                    {"n", s("0.025")},
                    {"base_width", s("20")},
                    {"depth_ratio", s("80")}}),
        {{{"channel", s("irregular")},
          {"solve_for", s("slope")},
          {"points", points},
          {"flow", s("300")},
          {"depth", s("6")}}},
    };
    for (const NumberTexts* numbers : {&kEnglishUs, &kGerman}) {
        ExpectSameAsSolve(designs, *numbers);
    }
}

// Lists cases for a comparison with solve, so a new one needs no expected values. `points` is the
// path of the section file and `project` that of a saved pipe. Bad cases stand among good ones in
// a single file, which also shows that a failed row does not disturb the rows after it. The cell
// 1,5 is quoted in the CSV, so it arrives as one cell and has to be refused as a number.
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

TEST_F(BatchTest, EveryCaseAsSolveHasIt) {
    const QString project = dir.filePath(QStringLiteral("pipe.hyk"));
    // The save has to succeed. If it did not, the cases that name the project would fail alike in
    // both commands, and the comparison would pass without having tested a project at all.
    ASSERT_EQ(Cli({QStringLiteral("save"), project, QStringLiteral("--channel"),
                   QStringLiteral("circular"), QStringLiteral("--flow"), QStringLiteral("3"),
                   QStringLiteral("--diameter"), QStringLiteral("24"), QStringLiteral("--slope"),
                   QStringLiteral("0.002"), QStringLiteral("--n"), QStringLiteral("0.012")},
                  kEnglishUs)
                  .code,
              0);
    for (const NumberTexts* numbers : {&kEnglishUs, &kGerman}) {
        // Names the region in a failure message, since the same cases run under both.
        SCOPED_TRACE(numbers->locale().name().toStdString());
        ExpectSameAsSolve(CoveringCases(points, project), *numbers);
    }
}

// Enough cases to be solved by several threads, in chunks, with a project
// shared by many: each still as solve has it.
TEST_F(BatchTest, ManyRandomCasesAsSolveHasThem) {
    // The fixed seed gives the same 1500 cases on each run, so a failure can be repeated. Each
    // number drawn moves the generator on, so adding or reordering a cell changes all the cases
    // after it.
    QRandomGenerator random(20261218);
    // QString::number writes a period whatever the region, which is the form the batch takes. Six
    // significant digits keep the text short, and both commands are given that same text, so
    // rounding cannot tell them apart.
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
        // The ranges are wide enough to mix outcomes: a pipe of 6 inches cannot carry a flow near
        // 30 at these slopes, so rows without an ordinary answer stand between solved ones.
        c.cells.push_back({"flow", number(0.01, pipe ? 30 : 3000)});
        c.cells.push_back({"slope", number(0.0001, 0.02)});
        c.cells.push_back({"n", number(0.01, 0.05)});
        if (pipe) {
            c.cells.push_back({"diameter", number(6, 72)});
        } else {
            // The width and both side slopes start at 0, so sections close to a triangle or a
            // rectangle can come up.
            c.cells.push_back({"base_width", number(0, 20)});
            c.cells.push_back({"left_slope", number(0, 4)});
            c.cells.push_back({"right_slope", number(0, 4)});
        }
        cases.push_back(c);
    }
    ExpectSameAsSolve(cases, kEnglishUs);
}

// The given flow or depth in every shape of the plain form keeps the text
// solve shows for it, in a region that reads those shapes and in ones that
// may not (a comma for the decimal, a stricter reading of exponents).
TEST_F(BatchTest, GivenNumbersOfEveryShapeShowAsSolveHasThem) {
    QLocale strict(QLocale::English, QLocale::UnitedStates);
    // With this option QLocale refuses exponents such as the one in 1e+02. The batch must still
    // show what solve shows for that text, whatever this locale makes of it.
    strict.setNumberOptions(QLocale::RejectLeadingZeroInExponent);
    const NumberTexts strictReading{strict};
    // The shapes cover leading and trailing zeros, exponents in either case and with a sign, a
    // negative number, and more digits than a double can hold.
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
    // Each text is used once as the given flow and once as the given depth, as the two are shown
    // in different columns. Twelve texts make 24 cases, solved under three locales.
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

TEST_F(BatchTest, CsvRowsHoldTheCellsGivenAndTheTextsShown) {
    // The two rows differ in n and in the name. The first is solved, with a name that needs
    // quoting; the second lacks its roughness and has to fail without taking the first one with
    // it.
    const QString file = write(QStringLiteral("c.csv"),
                               "channel,flow,slope,n,base_width,left_slope,right_slope,name\n"
                               "trapezoidal,100,0.001,0.013,10,2,2,\"Reach, upper\"\n"
                               "trapezoidal,100,0.001,,10,2,2,\n");
    const CliRun r = Cli({QStringLiteral("batch"), file}, kEnglishUs);
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    // The output has its own order of columns: the name comes third although the input has it
    // last, and columns the input does not have, such as project and diameter, appear with empty
    // cells.
    EXPECT_EQ(lines[0],
              QStringLiteral("project,points,name,channel,solve_for,units,sig_digits,dec_digits,"
                             "slope,n,diameter,base_width,left_slope,right_slope,flow,depth,area,"
                             "wetted_perimeter,hydraulic_radius,top_width,velocity,velocity_head,"
                             "froude,critical_depth,critical_slope,error"));
    // The numbers can be checked by hand from the depth of 1.721. The area is 10 x 1.721 + 2 x
    // 1.721 x 1.721 = 23.1, the top width 10 + 4 x 1.721 = 16.9 and the velocity 100 / 23.1, about
    // 4.32. The row ends with a comma because its error cell is empty.
    EXPECT_EQ(lines[1], QStringLiteral(",,\"Reach, upper\",trapezoidal,,,,,0.001,0.013,,10,2,2,"
                                       "100,1.721,23.1,17.7,1.31,16.9,4.32,0.290,0.651,1.329,"
                                       "0.00252,"));
    // A failed row keeps the cells it was given, the flow of 100 among them, and leaves the depth
    // and the results empty. The message holds no comma, so it stands without quotes.
    EXPECT_EQ(lines[2],
              QStringLiteral(",,,trapezoidal,,,,,0.001,,,10,2,2,100,,,,,,,,,,,--n is required: "
                             "a number greater than 0 and less than 1"));
}

// One input file with the exit code it should give. Code 2 refuses the file as a whole, so
// `errors` stays empty; for 0 and 4 `errors` needs one entry per case, solved ones included,
// because its size is compared with the number of lines printed.
struct MalformedCase {
    const char* name;
    QByteArray file;
    int code;
    // Per case row, the start of its error ("" for none).
    std::vector<const char*> errors;
};

TEST_F(BatchTest, MalformedRowsGetTheirErrorRows) {
    // Most files below are built from this header of five columns and this one good row, so a
    // count in a message such as "4 cells, the header 5" can be checked against them.
    const QByteArray header = "channel,flow,slope,n,diameter\n";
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
        {"a quote inside a cell, as spreadsheets read it",
         "name,channel,flow,slope,n,diameter\n"
         "C-101 18\" RCP,circular,2,0.005,0.013,18\n"
         "C-102 18\" RCP,circular,2,0.005,0.013,18\n"
         "C-103,circular,2,0.005,0.013,18\n"
         "C-104 18\" RCP,circular,2,0.005,0.013,18\n"
         "C-105,circular,2,0.005,0.013,18\n",
         0,
         {"", "", "", "", ""}},
        {"a cell that is not UTF-8 (Windows-1252)",
         "name,channel,flow,slope,n,diameter\n"
         "Stra\xDF"
         "e,circular,2,0.005,0.013,18\n"
         "Stra\xDF"
         "e,circular,2,0.005,0.013,18\n"
         "Strasse,circular,2,0.005,0.013,18\n",
         4,
         {"line 2: the name cell is not UTF-8 text", "line 3: the name cell is not UTF-8 text",
          ""}},
        {"a JSON key twice, as written or escaped",
         "{\"channel\":\"circular\",\"flow\":2,\"slope\":0.005,\"n\":0.013,\"diameter\":18,"
         "\"flow\":5}\n"
         "{\"channel\":\"circular\",\"flow\":2,\"slope\":0.005,\"n\":0.013,\"diameter\":18,"
         "\"fl\\u006fw\":5}\n"
         "{\"channel\":\"circular\",\"flow\":2,\"slope\":0.005,\"n\":0.013,\"diameter\":18,"
         "\"name\":\"{\\\"flow\\\":1}\"}\n",
         4,
         {"line 1 has the key \"flow\" twice", "line 2 has the key \"flow\" twice", ""}},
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
        // The name ends in .csv for the JSON lines too, so the kind of input has to be told from
        // the content.
        const QString file = write(QStringLiteral("m.csv"), c.file);
        const CliRun r =
            Cli({QStringLiteral("batch"), file, QStringLiteral("--format"), QStringLiteral("json")},
                kEnglishUs);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // A file that is refused as a whole prints no rows at all, not even a header, and exactly
        // one line of error.
        if (c.code == 2) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
            continue;
        }
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(c.errors.size())) << r.out.toStdString();
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            const QJsonObject line =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8()).object();
            const QString expected = QString::fromUtf8(c.errors[i]);
            if (expected.isEmpty()) {
                EXPECT_TRUE(line[QStringLiteral("error")].isNull())
                    << i << ": " << lines[static_cast<qsizetype>(i)].toStdString();
                // All the good rows describe the same pipe, so they share the depth 0.532. A row
                // that was cut in the wrong place or read into the wrong columns would give
                // another depth or an error.
                EXPECT_EQ(
                    line[QStringLiteral("results")][QStringLiteral("depth")][QStringLiteral("text")]
                        .toString(),
                    QStringLiteral("0.532"))
                    << i;
            } else {
                // Only the start is compared, so an entry can leave out the rest of a long
                // message.
                EXPECT_TRUE(line[QStringLiteral("error")].toString().startsWith(expected))
                    << i << ": " << lines[static_cast<qsizetype>(i)].toStdString();
                EXPECT_TRUE(line[QStringLiteral("results")].isNull()) << i;
            }
        }
    }
}

// A file longer than what one thread takes at a time, with CR LF and blank
// lines, a quoted line break and a NUL far into it: every fault names its
// own line, wherever the file is cut for the threads.
TEST_F(BatchTest, FaultsFarIntoALongFileNameTheirLines) {
    const QByteArray good = "circular,2,0.005,0.013,18";
    const QByteArray header = "channel,flow,slope,n,diameter\r\n";
    // `line` is the line of the file on which the row starts and `error` the start of its message.
    // The faults must be listed by ascending line, since the loop below fills the file up to each
    // one in turn.
    struct Fault {
        int line;
        QByteArray row;
        const char* error;
    };
    // The row at 1500 holds a quoted line break and so takes up two lines. The faults at 2500 and
    // 4001 then show that the lines after it are still counted from the file and not from the
    // rows.
    const Fault faults[] = {
        {700, "circular,2,0.005,0.013", "line 700 has 4 cells, the header 5"},
        {1500, "circular,\"2\n\",0.005,0.013", "line 1500 has 4 cells, the header 5"},
        {2500, "circular,2,0.005,0.013,1\xff", "line 2500: the diameter cell is not UTF-8 text"},
        {4001, "circular,2,0.005,0.013,18,1", "line 4001 has 6 cells, the header 5"},
    };
    QByteArray file = header;
    int line = 2;
    std::size_t cases = 0;
    std::vector<std::pair<std::size_t, const char*>> expected;
    for (const Fault& f : faults) {
        for (; line < f.line; ++line) {
            file += line % 7 == 0 ? QByteArray("\r\n") : good + "\r\n";
            cases += line % 7 == 0 ? 0 : 1;
        }
        expected.emplace_back(cases++, f.error);
        file += f.row + "\r\n";
        // A row takes one line more than it has line feeds inside, so after the fault at 1500 the
        // next line is 1502.
        line += static_cast<int>(f.row.count('\n')) + 1;
    }
    // These rows end in a bare line feed, so the file also mixes both kinds of line end.
    for (int i = 0; i < 100; ++i) {
        file += good + "\n";
        ++cases;
    }
    const QString path = write(QStringLiteral("long.csv"), file);
    const CliRun r =
        Cli({QStringLiteral("batch"), path, QStringLiteral("--format"), QStringLiteral("json")},
            kEnglishUs);
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases));
    // `expected` is in ascending order of case, so one index moving along with the loop is enough
    // to tell the faulty cases from the good ones.
    std::size_t next = 0;
    for (std::size_t i = 0; i < cases; ++i) {
        const QJsonValue error = QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8())
                                     .object()[QStringLiteral("error")];
        if (next < expected.size() && expected[next].first == i) {
            EXPECT_TRUE(error.toString().startsWith(QString::fromUtf8(expected[next].second)))
                << i << ": " << error.toString().toStdString();
            ++next;
        } else {
            // An ASSERT, so that one shift in the rows stops the test at the first wrong case and
            // does not report thousands of them.
            ASSERT_TRUE(error.isNull()) << i << ": " << error.toString().toStdString();
        }
    }

    // A NUL far into the file stops the reading there, and says where.
    file.insert(file.indexOf("\n", 30000) + 1, QByteArray("circular,2\0,0.005", 17) + "\n");
    // The line is worked out from the bytes: the line feeds before the NUL, plus 1. The inserted
    // row was built with its length, 17, because a QByteArray made from a plain literal would end
    // at the NUL.
    const qsizetype nulLine = file.left(file.indexOf('\0')).count('\n') + 1;
    const CliRun nul = Cli({QStringLiteral("batch"), write(QStringLiteral("nul.csv"), file)});
    // Code 2 and not 4: the input itself could not be read to its end, which is not the failure of
    // single cases.
    EXPECT_EQ(nul.code, 2);
    EXPECT_EQ(nul.err,
              QStringLiteral("hydrolark-cli: cannot read the cases: line %1 holds a NUL byte\n")
                  .arg(nulLine));
}

TEST_F(BatchTest, OutputFileAndFaultsOfTheCommand) {
    const QString cases = write(QStringLiteral("c.csv"),
                                "channel,flow,slope,n,diameter\n"
                                "circular,2,0.005,0.013,18\n");
    const QString target = dir.filePath(QStringLiteral("rows.csv"));
    CliRun r =
        Cli({QStringLiteral("batch"), cases, QStringLiteral("--output"), target}, kEnglishUs);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // With --output the rows go to the file alone. It then holds two line ends, one for the header
    // and one for the single case.
    EXPECT_TRUE(r.out.isEmpty());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("\r\n"), 2);

    r = Cli({QStringLiteral("batch"), dir.filePath(QStringLiteral("none.csv"))}, kEnglishUs);
    // The two sides fail with different codes: 2 for cases that cannot be read and 1 for an output
    // that cannot be written. In the latter case the rows must not turn up on standard output
    // instead.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read the cases"))) << r.err.toStdString();
    r = Cli({QStringLiteral("batch"), cases, QStringLiteral("--output"),
             QStringLiteral("/nonexistent/rows.csv")},
            kEnglishUs);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // A missing file name and an unknown format are faults of the command line and give 2 as well.
    r = Cli({QStringLiteral("batch")}, kEnglishUs);
    EXPECT_EQ(r.code, 2);
    r = Cli({QStringLiteral("batch"), cases, QStringLiteral("--format"), QStringLiteral("xml")},
            kEnglishUs);
    EXPECT_EQ(r.code, 2);
}

// A file that cannot be opened reads as "(none)", so a comparison cannot take a missing file for
// an empty one.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Cases that solve, one a line, after the CSV header.
QByteArray GoodCases(int count) {
    QByteArray csv = "channel,flow,slope,n,diameter,name\n";
    for (int i = 0; i < count; ++i) {
        csv += "circular," + QByteArray::number(i % 5 + 1) + ",0.005,0.013,18,C-" +
               QByteArray::number(i) + "\n";
    }
    return csv;
}

// Python's csv module read each line so (its cells then trimmed, as the
// batch trims them): a quote opens a quoted cell only as its first byte.
TEST(CaseReaderTest, CsvCellsAsPythonsCsvModuleReadsThem) {
    // Each entry is a line and the cells it must give. In "1"2"3" the first quote opens the cell
    // and the second closes it; the rest is plain text, which leaves 12"3". In the line that
    // starts with a blank the quote is not the first byte, so the comma inside it separates and
    // the line has 4 cells.
    const struct {
        const char* line;
        std::vector<const char*> cells;
    } lines[] = {
        {"C-101 18\" RCP,circular,2", {"C-101 18\" RCP", "circular", "2"}},
        {"\"Reach, upper\",circular,2", {"Reach, upper", "circular", "2"}},
        {"\"say \"\"hi\"\"\",circular,2", {"say \"hi\"", "circular", "2"}},
        {"a\"b\"c,circular,2", {"a\"b\"c", "circular", "2"}},
        {"\"ab\"cd,circular,2", {"abcd", "circular", "2"}},
        {" \"x,y\",circular,2", {"\"x", "y\"", "circular", "2"}},
        {"\"two\nlines\",circular,2", {"two\nlines", "circular", "2"}},
        {"\"\",circular,2", {"", "circular", "2"}},
        {"x\"\"y,circular,2", {"x\"\"y", "circular", "2"}},
        {"\"a\"\"\",circular,2", {"a\"", "circular", "2"}},
        {"5 \" ,circular,2", {"5 \"", "circular", "2"}},
        {"\"1\"2\"3\",circular,2", {"12\"3\"", "circular", "2"}},
        {"a,\"b\"\"c,d\",2", {"a", "b\"c,d", "2"}},
        {"\"x\"  ,circular,2", {"x", "circular", "2"}},
        {"q,circ\"ular,\"2\"", {"q", "circ\"ular", "2"}},
    };
    QByteArray file = "name,channel,flow\n";
    for (const auto& l : lines) {
        file += QByteArray(l.line) + "\n";
    }
    // The reader takes any QIODevice, so the lines are read from memory. Both `file` and `buffer`
    // have to outlive it.
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CaseReader reader(buffer);
    QString error;
    // start() comes before the first next(). After that, next() fetches one record and cells()
    // splits it, so a faulty row shows in row.fault and does not end the reading.
    ASSERT_TRUE(reader.start(error)) << error.toStdString();
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        CaseRecord record;
        ASSERT_TRUE(reader.next(record, error)) << error.toStdString();
        CaseCells row;
        reader.cells(record, row);
        // The header has three columns. A line that splits into another number of cells is checked
        // through the count in its fault, since it has no cells to compare by column.
        if (l.cells.size() != 3) {
            EXPECT_TRUE(row.fault.contains(QStringLiteral("has %1 cells").arg(l.cells.size())))
                << row.fault.toStdString();
            continue;
        }
        EXPECT_TRUE(row.fault.isEmpty()) << row.fault.toStdString();
        EXPECT_EQ(row[kCaseName], QString::fromUtf8(l.cells[0]));
        EXPECT_EQ(row[kCaseChannel], QString::fromUtf8(l.cells[1]));
        EXPECT_EQ(row[kCaseFlow], QString::fromUtf8(l.cells[2]));
    }
    CaseRecord record;
    // At the end of the input next() returns false and leaves the error empty; an error would mean
    // that the reading itself had failed.
    EXPECT_FALSE(reader.next(record, error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A file of cases that cannot be read to its end stops the batch, says
// where and why, and leaves the old output as it was.
TEST_F(BatchTest, AFailedReadKeepsTheOldOutput) {
    const QByteArray tenCases = GoodCases(10);
    // The faults come after good rows in three of the files, when there is something that could
    // already have been written, and in the header in the fourth. The second file gives its length
    // of 35 so that the bytes from the NUL on are kept.
    const struct {
        const char* name;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"a line of 2 MiB after 10 cases",
         tenCases + QByteArray(2 << 20, 'a') + "\n" + GoodCases(3),
         "cannot read the cases: line 12 is longer than 1 MiB"},
        {"a NUL byte", QByteArray("channel,flow\ncircular,2\ncircular,\0\n", 35) + tenCases,
         "cannot read the cases: line 3 holds a NUL byte"},
        {"a NUL byte in a JSON line",
         [] {
             // A static array has its size known to the compiler, so sizeof counts past the NUL in
             // the middle; the 1 taken off is the terminator.
             static const char line[] =
                 "{\"channel\":\"circular\"}\n{\"channel\":\"circ\0ular\"}\n";
             return QByteArray(line, sizeof line - 1);
         }(),
         "cannot read the cases: line 2 holds a NUL byte"},
        {"a header longer than 1 MiB", QByteArray(3 << 20, ','),
         "cannot read the cases: line 1 is longer than 1 MiB"},
    };
    const QByteArray old = "the old rows\n";
    const QString target = write(QStringLiteral("out.csv"), old);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QStringLiteral("c.csv"), c.file);
        const CliRun r =
            Cli({QStringLiteral("batch"), file, QStringLiteral("--output"), target}, kEnglishUs);
        EXPECT_EQ(r.code, 2);
        // The whole of the error stream is compared, so a second message or a missing line end
        // would fail too.
        EXPECT_EQ(r.err, QStringLiteral("hydrolark-cli: %1\n").arg(QLatin1String(c.message)));
        EXPECT_EQ(Contents(target), old);
    }
    // The three files are section.csv, out.csv and c.csv. Hidden files are listed as well, so a
    // temporary file left beside the output would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 3);
}

// An output that is a file the batch reads would be replaced by rows made
// from it: refused before it is read, the file left as it was.
TEST_F(BatchTest, AnOutputTheBatchReadsIsRefused) {
    const QString project = dir.filePath(QStringLiteral("pipe.hyk"));
    // The underscore stands for the path and is replaced after the words are made, so a blank in
    // the path cannot split it.
    ASSERT_EQ(Cli(Words("save _ --channel circular --flow 3 --diameter 24 --slope 0.002 --n 0.012")
                      .replaceInStrings(QStringLiteral("_"), project))
                  .code,
              0);
    const QString cases = write(QStringLiteral("cases.csv"), GoodCases(20000));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    // The link has another name for the same file, so comparing the two paths as text would not
    // notice that the output is the input.
    ASSERT_TRUE(QFile::link(cases, link));
    const QString named = write(QStringLiteral("named.csv"),
                                "project,points,channel,flow,slope\n"
                                "" + project.toUtf8() +
                                    ",,,2,\n" + ",," + "irregular,5,0.001\n" + "," +
                                    points.toUtf8() + ",irregular,5,0.001\n");
    const struct {
        const char* name;
        QString cases;
        QString output;
        const char* message;
    } refused[] = {
        {"the cases themselves", cases, cases, "is the file of cases"},
        {"the cases through a link", cases, link, "is the file of cases"},
        {"a project a case names", named, project, "line 2 reads the output as its project file"},
        {"a points file a case names", named, points, "line 4 reads the output as its points file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Taken before the run, so the check afterwards covers the whole content and not just that
        // the file still exists.
        const QByteArray before = Contents(c.output);
        const CliRun r =
            Cli({QStringLiteral("batch"), c.cases, QStringLiteral("--output"), c.output});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_EQ(Contents(c.output), before);
    }
}

// OUT is written as every file of the program: a pipe and a device written
// through and left what they are.
TEST_F(BatchTest, OutputToAPipeOrADeviceGoesThrough) {
    const QString cases = write(QStringLiteral("cases.csv"), GoodCases(300));
    const QString fifo = dir.filePath(QStringLiteral("rows"));
    ASSERT_EQ(::mkfifo(PathBytes(fifo).constData(), 0600), 0);
    // The reading end opened first, without waiting: the program finds a
    // reader, and a program that replaced the pipe leaves nothing to read.
    const int fd = ::open(PathBytes(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QProcess p;
    p.start(QStringLiteral(HYDROLARK_CLI_PATH),
            {QStringLiteral("batch"), cases, QStringLiteral("--output"), fifo});
    QByteArray got;
    // Reads while the program runs, because a pipe holds only so much and the program would wait
    // once it was full. read() gives 0 when there is no writer and -1 when there is one but no
    // data; both mean nothing for now. Once the program is seen to have ended, the loop goes on
    // until a read brings nothing, so rows written just before the exit are not lost.
    for (bool finished = false;;) {
        char block[4096];
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            got.append(block, n);
        } else if (finished) {
            break;
        } else {
            // waitForFinished also returns false for a program that has already ended, so the
            // state is asked as well; otherwise the loop might not end. The 10 milliseconds keep
            // it from spinning.
            finished = p.waitForFinished(10) || p.state() == QProcess::NotRunning;
        }
    }
    ::close(fd);
    CliRun toFifo;
    toFifo.code = p.exitCode();
    toFifo.err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(toFifo.code, 0) << toFifo.err.toStdString();
    // 300 cases and the header.
    EXPECT_EQ(got.count("\r\n"), 301);
    struct stat info {};
    ASSERT_EQ(::stat(PathBytes(fifo).constData(), &info), 0);
    // A program that writes a new file and renames it over the old one would leave an ordinary
    // file at this path.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    const CliRun toStdout = Process({QStringLiteral("batch"), cases, QStringLiteral("--output"),
                                     QStringLiteral("/dev/stdout")});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err.toStdString();
    EXPECT_EQ(toStdout.out.count(QStringLiteral("\r\n")), 301);
}

// Rows on their way to a file go out in large writes: a write that fails
// past the first of them still says how many rows reached the file, and
// the old output stays as it was.
TEST_F(BatchTest, AFileThatCannotGrowKeepsTheOldOutputAndSaysWhere) {
    const QString cases = write(QStringLiteral("cases.csv"), GoodCases(60000));
    const QString out = write(QStringLiteral("out.csv"), "the old output\n");
    QProcess p;
    // 3 MiB: less than the rows of 60,000 cases need, but enough for some of them to reach the
    // file first.
    constexpr rlim_t kLimit = 3 << 20;
    // The modifier runs in the child before the program starts, so the limit does not bind the
    // test itself. A write past it raises SIGXFSZ, which by default ends the process; the test
    // expects a message and exit code 1, so the program has to outlive the signal.
    p.setChildProcessModifier([] {
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(HYDROLARK_CLI_PATH),
            {QStringLiteral("batch"), cases, QStringLiteral("--output"), out});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // How many rows got through depends on the size of the writes, so the number is captured and
    // only checked to lie between 0 and 60,000, both excluded.
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("^hydrolark-cli: File not saved; cannot write .*out\\.csv "
                           "after (\\d+) rows: File too large\n$"))
            .match(err);
    ASSERT_TRUE(m.hasMatch()) << err.toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_LT(m.captured(1).toInt(), 60000);
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old output\n"));
    // Nothing beside the section, the cases and the old output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A write that fails stops the batch there and says where.
TEST_F(BatchTest, AFailedWriteStopsTheBatchAndSaysWhere) {
    // On Linux each write to /dev/full fails for lack of space, so not one row gets out and the
    // count in both messages is 0.
    const QString cases = write(QStringLiteral("cases.csv"), GoodCases(5000));
    CliRun r = Process(
        {QStringLiteral("batch"), cases, QStringLiteral("--output"), QStringLiteral("/dev/full")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("hydrolark-cli: File not saved; cannot write /dev/full after 0 "
                                    "rows: No space left on device\n"));
    // This time there is no --output and standard output itself is /dev/full. The message speaks
    // of the output, since there is no file name to give.
    r = Process({QStringLiteral("batch"), cases}, QStringLiteral("C.UTF-8"),
                QStringLiteral("/dev/full"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("hydrolark-cli: cannot write the output after 0 rows: No "
                                    "space left on device\n"));
}

// With standard input closed, the file of cases is opened as descriptor 0:
// a points cell "-" must not read it.
TEST_F(BatchTest, PointsFromAClosedStandardInputAreRefused) {
    QByteArray csv = "channel,flow,slope,points\n";
    for (int i = 0; i < 500; ++i) {
        csv += "irregular,5,0.001,-\n";
    }
    const QString cases = write(QStringLiteral("cases.csv"), csv);
    // Keeps a copy of standard input. Closing descriptor 0 makes it the lowest free one, which is
    // the one the next open takes.
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ::close(STDIN_FILENO);
    // Runs in this process, so the closed descriptor is the test's own. It is put back directly
    // after the run, before any check can leave the test and pass a broken standard input on to
    // later ones.
    const CliRun r = Cli({QStringLiteral("batch"), cases});
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    // The run as a whole is not refused: the cases are read, and each row carries the fault.
    EXPECT_EQ(r.code, 4);
    const QStringList rows = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 501);
    // The last of the 501 lines is looked at, the one for case 500, so the whole file has been
    // read by then and the message still holds.
    EXPECT_TRUE(rows[500].endsWith(QStringLiteral("--points: standard input is not open")))
        << rows[500].toStdString();
}

// A pipe named as a case's project or points file is refused without
// waiting for a writer.
TEST_F(BatchTest, APipeNamedInACellIsRefusedUnread) {
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(PathBytes(fifo).constData(), 0600), 0);
    const QByteArray name = PathBytes(fifo);
    // Two cases: the pipe is the points file of the first and the project file of the second, as
    // the two are opened for different purposes.
    const QString cases =
        write(QStringLiteral("c.csv"), "project,points,channel,flow,slope\n," + name +
                                           ",irregular,5,0.001\n" + name + ",,,5,0.001\n");
    // A batch that waited on the pipe would hang the test: it is let go,
    // the pipe found empty, after a while of waiting.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Opening a pipe for writing without waiting succeeds only if somebody has it open for
    // reading. Opening and closing it so lets a batch stuck on the pipe go on and then see the end
    // of the file. The thread tries again every 10 seconds, so a batch that waits fails the checks
    // below and does not hang.
    std::thread letGo([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    });
    const CliRun r = Cli({QStringLiteral("batch"), cases});
    {
        // The flag is set under the lock, so the thread cannot check it, miss the change and then
        // sleep through the notice.
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    // Joined before the checks: an ASSERT that left the test with the thread still joinable would
    // end the whole program.
    letGo.join();
    EXPECT_EQ(r.code, 4);
    const QStringList rows = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("Not a regular file"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("Not a regular file"))) << rows[2].toStdString();
}

// Points files that do not read keep no bytes, but each name is an entry:
// the entries stay bounded however many names the rows give.
TEST(CaseTemplatesTest, DistinctMissingPointsFilesKeepTheCacheBounded) {
    CaseTemplates templates(kEnglishUs, CaseSources{});
    CaseCells row;
    row.cells[kCaseChannel] = QStringLiteral("irregular");
    // Three times the limit, so entries have to be dropped more than once on the way.
    const std::size_t names = 3 * CaseTemplates::kMaxPointsFiles;
    for (std::size_t i = 0; i < names; ++i) {
        row.cells[kCasePoints] = QStringLiteral("/nonexistent/%1.csv").arg(i);
        // Even a file that does not exist gives its row an entry, and that entry is what could
        // pile up here.
        ASSERT_TRUE(templates.of(row)->points);
    }
    EXPECT_LE(templates.pointsKept(), CaseTemplates::kMaxPointsFiles);
    // Without this check a cache that kept nothing at all would also pass the one above.
    EXPECT_GT(templates.pointsKept(), 0U);
}

// Why no terminal can be given to the program here, if none can: script(1)
// needs a pseudo-terminal, which a chroot without /dev/pts cannot open.
std::optional<std::string> NoTerminalHere() {
    // Tries the steps a terminal needs, from the master to opening its other end, and returns the
    // reason at the first that fails or nothing if all work. O_NOCTTY keeps the terminal from
    // becoming the test's own controlling one.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        return std::string("no pseudo-terminal: ") + std::strerror(errno);
    }
    std::optional<std::string> reason;
    // ptsname is asked only after the other end has been granted and unlocked; if either fails the
    // name is null and nothing is opened.
    const char* slave =
        ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    const int fd = slave != nullptr ? ::open(slave, O_RDWR | O_NOCTTY) : -1;
    if (fd < 0) {
        // The text is made before close(master), since that call could change errno.
        reason = std::string("no pseudo-terminal to open: ") + std::strerror(errno);
    } else {
        ::close(fd);
    }
    ::close(master);
    return reason;
}

// On a terminal the cells show nothing that steers it, as solve's texts
// do; through a pipe they are the bytes given.
TEST_F(BatchTest, CellsOnATerminalCannotSteerIt) {
    // The two sequences erase the line and move the cursor up: on a terminal, a name like this
    // could wipe out a row already shown.
    const QByteArray name = "C-1\x1b[2K\x1b[1A";
    const QString cases = write(QStringLiteral("c.csv"),
                                "channel,flow,slope,n,diameter,name\n"
                                "circular,2,0.005,0.013,18," +
                                    name + "\n");
    const CliRun piped = Process({QStringLiteral("batch"), cases});
    EXPECT_EQ(piped.code, 0);
    EXPECT_TRUE(piped.out.toUtf8().contains(name));
    if (const std::optional<std::string> why = NoTerminalHere()) {
        GTEST_SKIP() << *why;
    }
    // script(1) gives the program a terminal of its own.
    QProcess p;
    // -c gives the command to run, -e returns its exit code as script's own and -q leaves out
    // script's messages. The record of the session goes to /dev/null, while the test reads the
    // copy on standard output.
    p.start(QStringLiteral("script"),
            {QStringLiteral("-qec"),
             QStringLiteral("'%1' batch '%2'").arg(QStringLiteral(HYDROLARK_CLI_PATH), cases),
             QStringLiteral("/dev/null")});
    if (!p.waitForStarted()) {
        GTEST_SKIP() << "script(1) is not installed";
    }
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray shown = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << shown.toStdString();
    // Only the escape byte is replaced, once for each sequence. The rest is plain text and stays
    // readable, so the user can still see what the cell held.
    EXPECT_TRUE(shown.contains("C-1?[2K?[1A")) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\x1b')) << shown.toStdString();
}

// A long batch shows its progress on a terminal's standard error and erases
// it at the end; never through a pipe, never with --quiet. The tests set
// how long is long.
TEST_F(BatchTest, ProgressOnATerminalOnly) {
    if (const std::optional<std::string> why = NoTerminalHere()) {
        GTEST_SKIP() << *why;
    }
    const QString cases = write(QStringLiteral("cases.csv"), GoodCases(3000));
    const QString target = dir.filePath(QStringLiteral("rows.csv"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With 0 milliseconds even this short batch counts as long, so the test does not depend on the
    // speed of the machine.
    env.insert(QStringLiteral("HYDROLARK_PROGRESS_AFTER_MS"), QStringLiteral("0"));
    // `more` is added to the end of the command and `shown` says whether progress is expected. The
    // second run differs from the first only by --quiet, and the third only by having no terminal.
    const struct {
        const char* name;
        bool terminal;
        const char* more;
        bool shown;
    } runs[] = {
        {"on a terminal", true, "", true},
        {"on a terminal, quiet", true, " --quiet", false},
        {"through a pipe", false, "", false},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const QString command =
            QStringLiteral("'%1' batch '%2' --output '%3'%4")
                .arg(QStringLiteral(HYDROLARK_CLI_PATH), cases, target, QLatin1String(run.more));
        QProcess p;
        p.setProcessEnvironment(env);
        if (run.terminal) {
            p.start(QStringLiteral("script"),
                    {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        } else {
            // The shell runs the very same command string as script does, so the quoting of the
            // paths is the same and only the terminal is missing.
            p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        }
        if (!p.waitForStarted()) {
            GTEST_SKIP() << "script(1) is not installed";
        }
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        // script passes on both streams of the program through its own standard output, while sh
        // keeps them apart, so the two are joined before the check.
        const QByteArray shown = p.readAllStandardOutput() + p.readAllStandardError();
        EXPECT_EQ(shown.contains(" cases, "), run.shown) << shown.toStdString();
        if (run.shown) {
            EXPECT_TRUE(shown.contains(" a second, ")) << shown.toStdString();
            // The last thing sent returns to the start of the line and erases it, so no
            // half-finished progress line stays behind.
            EXPECT_TRUE(shown.endsWith("\r\x1b[K")) << shown.toStdString();
        } else {
            // The rows go to the target file, so a run without progress has nothing to say on
            // either stream.
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
        // Progress must not touch the rows: all three runs write the 3000 cases and the header.
        EXPECT_EQ(Contents(target).count("\r\n"), 3001);
    }
}

// In a folder that refuses new files the rows are kept to the end and then
// written over OUT in place, as every file of the program is: only when the
// whole file of cases was read, and never over the cases themselves. Run
// as another user, since root may make files in any folder.
TEST_F(BatchTest, AFolderThatRefusesNewFilesKeepsItsOutputWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run the program as nobody";
    }
    // QTemporaryDir makes a folder for its owner only. 0711 lets nobody pass through it to the
    // folder inside without being able to list it.
    ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0711), 0);
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The folder belongs to root and others may only read and enter it, so nobody can open the
    // files in it but cannot create one.
    ASSERT_EQ(::chmod(PathBytes(folder).constData(), 0755), 0);
    const QByteArray many = GoodCases(20000);
    const QString good = write(QStringLiteral("locked/good.csv"), many);
    // Ten good cases followed by a line of 2 MiB, which is over the limit of 1 MiB. The reading
    // fails after rows have already been made.
    const QString bad =
        write(QStringLiteral("locked/bad.csv"), GoodCases(10) + QByteArray(2 << 20, 'a') + "\n");
    const QString out = write(QStringLiteral("locked/out.csv"), "old\n");
    // The output belongs to nobody and can therefore be written in place, although no new file can
    // be put beside it.
    ASSERT_EQ(::chown(PathBytes(out).constData(), 65534, 65534), 0);
    // The cases are made writable for nobody as well. Writing over them would thus be possible,
    // and the refusal expected below cannot come from the file's permissions.
    ASSERT_EQ(::chown(PathBytes(good).constData(), 65534, 65534), 0);
    // Runs the program under user and group 65534 and returns its exit code. A crash, a timeout or
    // a program that did not start gives -1, which none of the checks below accepts.
    auto asNobody = [](const QStringList& words) {
        QProcess p;
        p.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral(HYDROLARK_CLI_PATH)} +
                    words);
        p.closeWriteChannel();
        const bool ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
        return ran ? p.exitCode() : -1;
    };
    // A trial run: without it a build folder that nobody cannot enter would look like a failure of
    // the batch.
    if (asNobody({QStringLiteral("--version")}) != 0) {
        GTEST_SKIP() << "nobody cannot run the program from this build tree";
    }
    // First the cases that cannot be read to their end: the output must still hold its old line,
    // which shows that no rows were written over it before the reading was complete.
    EXPECT_EQ(asNobody({QStringLiteral("batch"), bad, QStringLiteral("--output"), out}), 2);
    EXPECT_EQ(Contents(out), "old\n");
    // Here the output is the file of cases itself, which must be refused and keep all of its
    // bytes.
    EXPECT_EQ(asNobody({QStringLiteral("batch"), good, QStringLiteral("--output"), good}), 2);
    EXPECT_EQ(Contents(good), many);
    // Only this run may replace the content, with the header and 20,000 rows.
    EXPECT_EQ(asNobody({QStringLiteral("batch"), good, QStringLiteral("--output"), out}), 0);
    EXPECT_EQ(Contents(out).count("\r\n"), 20001);
    // good.csv, bad.csv and out.csv: three runs have left no other file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Hidden | QDir::Files).size(), 3);
}

}  // namespace
}  // namespace hydrolark::cli
