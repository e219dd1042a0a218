/*
 * Runs the command-line program as a child process and checks its exit status, its error text and,
 * where a PDF comes out, what the pages hold. PdfCli starts the program and returns a PdfRun;
 * ReadPdf then turns the written file into pages whose lines and words carry positions in points,
 * growing down the page. Trapezoid supplies the options several tests share, so its numbers lie
 * behind their expected values. A test that reads a PDF asserts status 0 first, since a failed
 * command may leave none to read.
 */
#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include "core/tests/qt_print.h"

#include "output/tests/pdf_words.h"

// The PDF commands end to end: the real program, as a batch job runs it, read
// back from the files it wrote.
namespace hydrolark::cli {
namespace {

using output::testing::PdfLine;
using output::testing::PdfPage;
using output::testing::ReadPdf;

struct PdfRun {
    int code = -1;
    QString err;
};

// Starts the program with `words` as separate arguments, with no shell between, so a value such as
// "Mill race" stays one word. Standard output is not returned: the tests judge a run by its
// status, its error text and the file.
PdfRun PdfCli(const QStringList& words, const QString& lang = QStringLiteral("en_US.UTF-8")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the single LC_ variables, so setting both keeps the locale of the
    // machine running the tests out of the expected paper size, date and numbers.
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    // The command starts its own offscreen platform whatever is set here.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With no display an xcb platform could not open, so a command that obeyed the variable above
    // would fail here.
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
    // Gives the child end of file on its standard input, so it cannot sit waiting for text.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return PdfRun{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Eight options with a value each, 16 words in all. The order counts: FailuresWriteNothing cuts
// the list after 12 words to drop --slope and --n.
QStringList Trapezoid() {
    return QString::fromLatin1(
               "--channel trapezoidal --solve-for flow --depth 2 --base-width 10 "
               "--left-slope 2 --right-slope 3 --slope 0.001 --n 0.013")
        .split(u' ');
}

// A design's report names the mode in its header and shows the answer as
// the input it is; a design without an answer has no report (status 3).
TEST(CliPdf, ReportOfADesignNamesTheMode) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("design.pdf"));
    const QStringList design = QString::fromLatin1(
                                   "--channel trapezoidal --solve-for slope --flow 120 --depth 2 "
                                   "--base-width 10 --left-slope 2 --right-slope 3 --n 0.013")
                                   .split(u' ');
    const PdfRun r = PdfCli(QStringList{"report", "--pdf", pdf} + design);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::optional<PdfLine> header =
        pages[0].lineStarting(QStringLiteral("Manning's Equation"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(),
              QStringLiteral("Manning's Equation - Trapezoidal Channel, solving for slope"));
    // Slope varies with the square of the flow. This section carries about 138.4 cfs at 0.001, so
    // 120 cfs needs 0.001 x (120 / 138.4)^2, about 0.00075; the prefix leaves the last digits
    // open.
    EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Slope 0.000")));

    // At depth 2 the two side triangles alone have an area of 10 sq ft and carry about 34 cfs,
    // more than the 1 cfs asked for, so no base width can answer.
    const PdfRun none =
        PdfCli(QStringList{"report", "--pdf", pdf, "--solve-for", "base-width", "--channel",
                           "trapezoidal", "--flow", "1", "--depth", "2", "--left-slope", "2",
                           "--right-slope", "3", "--slope", "0.001", "--n", "0.013"});
    EXPECT_EQ(none.code, 3);
    EXPECT_TRUE(none.err.startsWith(
        QStringLiteral("hydrolark-cli: cannot solve: No base width: the side slopes alone")))
        << none.err.toStdString();
}

TEST(CliPdf, ReportOfAProjectFile) {
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("mill.hyk"));
    const QString pdf = dir.filePath(QStringLiteral("mill.pdf"));
    // The project must be saved first: the report below gets its channel from this file alone,
    // with no channel options on its command line.
    ASSERT_EQ(PdfCli(QStringList{"save", project, "--name", "Mill race"} + Trapezoid()).code, 0);

    const PdfRun r = PdfCli({QStringLiteral("report"), project, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // No --paper is given, so this is the size that goes with the en_US run: 8.5 x 72 = 612 and 11
    // x 72 = 792 points.
    EXPECT_NEAR(pages[0].width, 612.0, 0.01) << "letter in the United States";
    EXPECT_NEAR(pages[0].height, 792.0, 0.01);
    const std::vector<PdfLine> lines = pages[0].lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(), QStringLiteral("Mill race"));
    // Solving for flow adds nothing after the channel type, whereas the slope design above ends in
    // "solving for slope".
    EXPECT_EQ(lines[1].text(), QStringLiteral("Manning's Equation - Trapezoidal Channel"));
    const std::optional<PdfLine> flow = pages[0].lineStarting(QStringLiteral("Flow "));
    ASSERT_TRUE(flow);
    // Area 10 x 2 + (2 + 3) / 2 x 2^2 = 30 sq ft over a wetted perimeter of about 20.8 ft gives
    // about 138.4 cfs by Manning's equation, printed as 138.
    EXPECT_EQ(flow->text(), QStringLiteral("Flow 138 cfs"));
    EXPECT_NEAR(flow->top, 100.4, 0.5);
    const std::optional<PdfLine> file = pages[0].lineStarting(QStringLiteral("mill.hyk"));
    ASSERT_TRUE(file);
    // The locale is named outright to match the child's en_US, whatever the test process itself
    // runs in. The short US date has no spaces, so it is a single word, the last on the file
    // name's line.
    const QString today = QLocale(QLocale::English, QLocale::UnitedStates)
                              .toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(file->words.back().text, today);
    EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Hydrolark v2.02")));
}

TEST(CliPdf, TableAsLandscapePagesOnA4) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    const PdfRun r =
        PdfCli(QStringList{"table", "--min", "0.1", "--max", "10", "--increment", "0.1", "--format",
                           "pdf", "--output", pdf, "--paper", "a4"} +
               Trapezoid());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    // At least two pages, so that the loop also proves the column header is repeated after a page
    // break.
    ASSERT_GE(pages.size(), 2u);
    int rows = 0;
    for (const PdfPage& p : pages) {
        // A4 is 210 by 297 mm, or 595.3 by 841.9 points; here the long side is the width, though
        // the command only names the paper.
        EXPECT_NEAR(p.width, 841.9, 0.5) << "A4 landscape";
        EXPECT_NEAR(p.height, 595.3, 0.5);
        EXPECT_TRUE(p.lineStarting(QStringLiteral("Flow, cfs Depth, ft")));
        for (const PdfLine& l : p.lines()) {
            // Each comparison adds 0 or 1. Only lines between 105 points from the top and 90.4
            // (1808 / 20) from the bottom count, which on this page means tops from 105 to about
            // 504.9; header and footer lines stay out.
            rows += l.top > 105 && l.top < p.height - 1808 / 20.0;
        }
    }
    EXPECT_EQ(rows, 100) << "depth 0.1 to 10 by 0.1";
}

// The printout's varied column reads its steps as the table's text does.
TEST(CliPdf, TableShowsTheDecimalsOfItsSteps) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    const PdfRun r = PdfCli(QStringList{
        "table",        "--channel", "trapezoidal",   "--flow",   "150",     "--base-width", "10",
        "--left-slope", "2",         "--right-slope", "2",        "--slope", "0.001",        "--n",
        "0.013",        "--vary",    "flow",          "--format", "pdf",     "--output",     pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList flows;
    for (const PdfLine& l : pages[0].lines()) {
        // The same band as in the landscape test keeps header and footer out. The check for words
        // comes first because front() on an empty line is undefined.
        if (!l.words.empty() && l.top > 105 && l.top < pages[0].height - 1808 / 20.0) {
            flows.append(l.words.front().text);
        }
    }
    // Has to be an ASSERT: the lines below index up to 18.
    ASSERT_EQ(flows.size(), 20) << flows.join(u' ').toStdString();
    // The rows step by 7.5 up to the given flow of 150, so index 14 is 15 x 7.5 = 112.5. Three
    // significant digits would lose the half.
    EXPECT_EQ(flows[14], QStringLiteral("112.5"));
    EXPECT_EQ(flows[16], QStringLiteral("127.5"));
    EXPECT_EQ(flows[18], QStringLiteral("142.5"));
}

TEST(CliPdf, FailuresWriteNothing) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    {
        // The inner scope closes the file, so "old" is on disk before any command runs.
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        const char* name;
        QStringList words;
        int code;
        const char* mentions;
    };
    // Status 1 is a file that cannot be written, 2 a command line or input that is refused. In the
    // second case mid(0, 12) keeps six of the shared options, so --slope 2 is not a repeat of
    // --slope 0.001; --n goes too, and the message must still name --slope.
    const Case cases[] = {
        {"a folder that does not exist",
         QStringList{"report", "--pdf", dir.filePath("none/r.pdf")} + Trapezoid(), 1, "none/r.pdf"},
        {"inputs that fail their check",
         QStringList{"report", "--pdf", kept, "--slope", "2"} + Trapezoid().mid(0, 12), 2,
         "--slope"},
        {"a table PDF without --output", QStringList{"table", "--format", "pdf"} + Trapezoid(), 2,
         "--output"},
        {"a paper size not offered",
         QStringList{"report", "--pdf", kept, "--paper", "legal"} + Trapezoid(), 2, "legal"},
        {"a report without --pdf", QStringList{"report"} + Trapezoid(), 2, "--pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfRun r = PdfCli(c.words);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
    }
    // Runs after all the cases: the folder may list no new file, and the existing PDF named by two
    // refused reports must keep its old bytes, so they may not even truncate it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.pdf"});
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// --with-section puts the drawing between the results and the footer;
// without it the report has nothing there.
TEST(CliPdf, ReportWithTheSectionDrawing) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList words;
        const char* label;  // a word of the drawing's label; empty: no drawing
    };
    const Case cases[] = {
        {"trapezoid with the drawing", QStringList{"--with-section"} + Trapezoid(), "Depth"},
        {"the flag after the others", Trapezoid() + QStringList{"--with-section"}, "Depth"},
        {"trapezoid without", Trapezoid(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        const PdfRun r = PdfCli(QStringList{"report", "--pdf", pdf} + c.words);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const std::vector<PdfPage> pages = ReadPdf(pdf);
        ASSERT_EQ(pages.size(), 1u);
        // The Critical Slope row marks the end of the results; what the drawing adds is looked for
        // below it.
        const std::optional<PdfLine> results =
            pages[0].lineStarting(QStringLiteral("Critical Slope"));
        ASSERT_TRUE(results);
        // The lower edge of the drawing's space, 90.4 points above the bottom of the page: 701.6
        // on a letter page 792 high.
        const double rule = pages[0].height - 1808 / 20.0;
        QStringList below;
        for (const auto& w : pages[0].words) {
            // The 12 points step over the Critical Slope row itself. A word that starts above the
            // lower edge must also end above it, so a label reaching into the footer fails.
            if (w.y0 > results->top + 12 && w.y0 < rule) {
                below.append(w.text);
                EXPECT_LT(w.y1, rule) << w.text.toStdString();
            }
        }
        if (*c.label == '\0') {
            EXPECT_TRUE(below.isEmpty()) << below.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(below.contains(QString::fromLatin1(c.label)))
                << below.join(u' ').toStdString();
            EXPECT_TRUE(below.contains(QStringLiteral("Width")));
        }
    }
}

// Trapezoid follows the words under test, so the channel itself is complete and the refusal comes
// from --with-section.
TEST(CliPdf, WithSectionTakesNoValueAndBelongsToTheReport) {
    struct Case {
        const char* name;
        QStringList words;
        const char* mentions;
    };
    const Case cases[] = {
        {"a value given", QStringList{"report", "--pdf", "x.pdf", "--with-section=yes"},
         "--with-section takes no value"},
        {"given twice", QStringList{"report", "--pdf", "x.pdf", "--with-section", "--with-section"},
         "given twice"},
        {"not an option of solve", QStringList{"solve", "--with-section"},
         "unknown option --with-section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfRun r = PdfCli(c.words + Trapezoid());
        EXPECT_EQ(r.code, 2);
        // Only the first line of the error text is held to the message; what may follow it is left
        // open.
        EXPECT_TRUE(r.err.section(u'\n', 0, 0).contains(QString::fromLatin1(c.mentions)))
            << r.err.toStdString();
    }
}

}  // namespace
}  // namespace hydrolark::cli
