/*
 * Prints reports, tables and graphs through the real layout code and checks what comes out. Most
 * tests solve a channel into a Shown, draw it with PrintTest::Pdf and compare the words read back,
 * in points, with positions worked out in twips. Two tests paint on an image instead, because
 * rules and underlines leave no words to read. The rest check column positions, chart boxes, paper
 * choice and failed writes directly. PrintTest keeps the path of the last PDF, so a font check
 * must follow the drawing it is about.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "core/tests/qt_print.h"
#include "core/tests/sample_projects.h"

#include "output/graph_printout.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/table_printout.h"
#include "output/tests/creek_texts.h"
#include "output/tests/pdf_words.h"

namespace hydrolark::output {
namespace {

using testing::PdfFonts;
using testing::PdfLine;
using testing::PdfPage;
using testing::PdfWord;
using testing::ReadPdf;

const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};
// A fixed date makes the footer's text predictable: it prints as 3/4/26.
const QDate kDate(2026, 3, 4);
// Positions in points (twips / 20) are checked to half a point: pdftotext
// measures a word from its font's ascent, the page from the line's top.
constexpr double kPt = 0.5;
// Letter paper is 8.5 by 11 inches at 1440 twips an inch, or 612 by 792 points.
constexpr double kLetterW = 12240;  // twips
constexpr double kLetterH = 15840;

// A window's state after a calculation: its texts, the channel and what it
// shows.
struct Shown {
    FieldTexts texts;
    ChannelState state;
    ShownResults shown;
    QString fileTitle = QStringLiteral("Untitled");
    // Reads the members at the time of the call, so a test may change the texts or the file title
    // after solving and print the changed ones.
    PrintSource source() const { return PrintSource{texts, state, kNumbers, kDate, fileTitle}; }
};

// The state and the texts have to be in place before ValidateAndSolve, which also writes the
// calculated quantity back into the texts: the flow when solving for flow, otherwise the depth,
// which may read "Overflow".
Shown Solved(ChannelType type, bool solveForFlow, int units, FieldTexts texts) {
    Shown s;
    s.state.ChanType = type;
    s.state.SolveForFlow = solveForFlow;
    s.state.UnitsEorM = units;
    s.texts = std::move(texts);
    s.shown = ValidateAndSolve(s.texts, s.state, kNumbers);
    return s;
}

Shown FromSample(SampleProject p) {
    const SolvedSample s = SolveSample(std::move(p), kNumbers);
    // The file title is not listed, so it keeps its default "Untitled", which the footer checks
    // rely on.
    return Shown{s.texts, s.state, s.shown};
}

Shown Trapezoid() {
    return FromSample(MillRaceSample());
}

Shown MetricPipe() {
    return FromSample(CulvertSample());
}

// A V-shaped section of `count` points (count >= 3), as CreekTexts has it.
Shown Section(int count) {
    return Solved(ChannelType::Irregular, true, kEnglish, CreekTexts(count));
}

class PrintTest : public ::testing::Test {
  protected:
    // Writes one PDF of `paper` and reads it back.
    std::vector<PdfPage> Pdf(QPageLayout::Orientation orientation,
                             const std::function<bool(TwipsPage&)>& draw,
                             Paper paper = Paper::Letter) {
        // Kept in the fixture so a test can pass the same file to PdfFonts afterwards. A second
        // call in one test overwrites the first PDF.
        path = dir.filePath(QStringLiteral("out.pdf"));
        QString error;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one. After a failure the caller's own check of the page count
        // stops the test.
        EXPECT_TRUE(WritePdf(
            path, PdfPageLayout(paper, orientation), QStringLiteral("test"),
            [&](QPainter& p) {
                TwipsPage page(p);
                // Passing on the result of draw makes a listing that could not start a page fail
                // the write.
                return draw(page);
            },
            error))
            << error.toStdString();
        return ReadPdf(path);
    }
    std::vector<PdfPage> Report(const Shown& s) {
        return Pdf(QPageLayout::Portrait, [&](TwipsPage& page) {
            PrintReport(page, s.source(), s.shown);
            return true;
        });
    }

    QTemporaryDir dir;
    QString path;
};

// The texts of the body lines, from the first body line to the footer rule.
QStringList BodyLines(const PdfPage& page) {
    QStringList out;
    for (const PdfLine& l : page.lines()) {
        // The lower bound is the footer rule, at 792 - 90.4 = 701.6 points on upright letter
        // paper; the header and footer lines fall outside.
        if (l.top > kBodyTop / 20 - kPt && l.top < page.height - 1808 / 20.0) {
            out.append(l.text());
        }
    }
    return out;
}

TEST_F(PrintTest, ReportPutsEachPartAtItsPosition) {
    const std::vector<PdfPage> pages = Report(Trapezoid());
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& p = pages[0];
    EXPECT_NEAR(p.width, 612.0, 0.01);
    EXPECT_NEAR(p.height, 792.0, 0.01);

    const std::vector<PdfLine> lines = p.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text(), QStringLiteral("Mill race"));
    // In twips these are 1008 down and 1152 across. The body below starts at 2008, with labels at
    // 1872 and values at 4032.
    EXPECT_NEAR(lines[0].top, 50.4, kPt);
    EXPECT_NEAR(lines[0].left(), 57.6, kPt);
    EXPECT_EQ(lines[1].text(), QStringLiteral("Manning's Equation - Trapezoidal Channel"));
    EXPECT_NEAR(lines[1].left(), 57.6, kPt);

    const std::optional<PdfLine> flow = p.lineStarting(QStringLiteral("Flow"));
    ASSERT_TRUE(flow);
    EXPECT_NEAR(flow->top, 100.4, kPt);
    EXPECT_NEAR(flow->left(), 93.6, kPt);
    ASSERT_GE(flow->words.size(), 2u);
    EXPECT_NEAR(flow->words[1].x0, 201.6, kPt);

    // Each body line one 10-point line (230.5 twips) below the last.
    const std::optional<PdfLine> depth = p.lineStarting(QStringLiteral("Depth"));
    ASSERT_TRUE(depth);
    EXPECT_NEAR(depth->top - flow->top, 11.53, 0.1);

    const std::optional<PdfLine> file = p.lineStarting(QStringLiteral("Untitled"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(), QStringLiteral("Untitled 3/4/26"));
    // 15840 - 1708 = 14132 twips, or 706.6 points, which is 5 points below the footer rule.
    EXPECT_NEAR(file->top, (kLetterH - 1708) / 20, kPt);
    EXPECT_NEAR(file->left(), 57.6, kPt);
    const std::optional<PdfLine> version = p.lineStarting(QStringLiteral("Hydrolark"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), QStringLiteral("Hydrolark v2.02"));
    EXPECT_GT(version->top, file->top);
}

TEST_F(PrintTest, ReportUsesTheFontsOfEachBlock) {
    // An irregular section is needed here, because its report has the point table in small type
    // beside the header, body and footer.
    const Shown s = Section(5);
    const std::vector<PdfPage> pages = Report(s);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList fonts = PdfFonts(path);
    // The layout asks for Arial, and the test expects the machine to supply Liberation Sans, which
    // has the same character widths.
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold")))
        << fonts.join(u' ').toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Italic")))
        << fonts.join(u' ').toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.join(u' ').toStdString();

    // A word's box is as tall as its font is large.
    auto height = [&](const QString& prefix) {
        const std::optional<PdfLine> l = pages[0].lineStarting(prefix);
        // A missing line counts as height 0, so the ratio checks fail cleanly instead of reading
        // an absent value.
        return l ? l->words.front().height() : 0.0;
    };
    const double body = height(QStringLiteral("Flow"));
    ASSERT_GT(body, 0.0);
    // The body is set in 10 points, so 12-point type gives a ratio of 1.2 and 8-point type 0.8.
    EXPECT_NEAR(height(QStringLiteral("Creek")) / body, 1.2, 0.02) << "header, 12 pt";
    EXPECT_NEAR(height(QStringLiteral("Sta")) / body, 0.8, 0.02) << "point table, 8 pt";
    EXPECT_NEAR(height(QStringLiteral("Untitled")) / body, 0.8, 0.02) << "footer, 8 pt";
}

TEST_F(PrintTest, ReportFooterRuleSpansTheMarginsAtItsHeight) {
    // The same layout on an image, where the rule can be seen: 144 dpi, so
    // 10 twips a pixel.
    QImage image(int(kLetterW / 10), int(kLetterH / 10), QImage::Format_RGB32);
    // QImage takes dots per metre: 144 / 0.0254 = 5669.3, rounded to 5669. It has to be set before
    // the painter starts, because the page is measured from the device.
    image.setDotsPerMeterX(int(std::lround(144 / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(144 / 0.0254)));
    image.fill(Qt::white);
    const Shown s = Trapezoid();
    {
        QPainter painter(&image);
        TwipsPage page(painter);
        EXPECT_NEAR(page.width(), kLetterW, 1.0);
        PrintReport(page, s.source(), s.shown);
    }
    // Takes twips and looks at one pixel: the middle of the page, x = 6120, is pixel column 612.
    auto dark = [&](double xTwips, double yTwips) {
        return qGray(image.pixel(int(xTwips / 10), int(yTwips / 10))) < 128;
    };
    // 15840 - 1808 = 14032 twips, pixel row 1403. The probes stand 2 pixels inside and 4 pixels
    // outside each end, which leaves room for rounding.
    const double rule = kLetterH - 1808;
    EXPECT_TRUE(dark(1152 + 20, rule));
    EXPECT_TRUE(dark((kLetterW) / 2, rule));
    EXPECT_TRUE(dark(kLetterW - 1872 - 20, rule));
    EXPECT_FALSE(dark(1152 - 40, rule)) << "starts at the left margin";
    EXPECT_FALSE(dark(kLetterW - 1872 + 40, rule)) << "ends 1872 short of the edge";
    // Blank 5 pixels above and below shows that the dark pixels belong to a thin rule and not to a
    // filled area.
    EXPECT_FALSE(dark(kLetterW / 2, rule - 50));
    EXPECT_FALSE(dark(kLetterW / 2, rule + 50));
}

struct OrderCase {
    const char* name;
    Shown shown;
    // Label and value of each expected body line, top to bottom. A pair of two empty strings
    // stands for a blank line.
    std::vector<std::pair<QString, QString>> lines;
};

TEST_F(PrintTest, ReportLinesFollowTheChannelType) {
    FieldTexts rect;
    rect.tbDepth = QStringLiteral("2");
    rect.tbBaseWidth = QStringLiteral("10");
    rect.tbSSL = rect.tbSSR = QStringLiteral("0");
    rect.tbSlope = QStringLiteral("0.001");
    rect.tbMann = QStringLiteral("0.013");
    // Starts as a copy of the rectangle, so depth, slope and n are the same and only the base
    // width and the side slopes differ.
    FieldTexts tri = rect;
    tri.tbBaseWidth = QStringLiteral("0");
    tri.tbSSL = tri.tbSSR = QStringLiteral("2");

    const Shown trap = Trapezoid();
    const Shown pipe = MetricPipe();
    const Shown section = Section(5);
    // Builds the expected result lines from the solved texts, so the test checks labels, order and
    // units and not the hydraulics. The critical depth's label is passed in because an irregular
    // section calls it "Critical WSElev".
    auto results = [](const Shown& s, const QString& crit) {
        const ShownResults& r = s.shown;
        const bool metric = s.state.UnitsEorM == kMetric;
        const QString ft = metric ? QStringLiteral(" m") : QStringLiteral(" ft");
        return std::vector<std::pair<QString, QString>>{
            {QString(), QString()},
            {QStringLiteral("Velocity"), r.tbVelocity + (metric ? " m/s" : " fps")},
            {QStringLiteral("Velocity Head"), r.tbVelHead + ft},
            {QStringLiteral("Flow Area"), r.tbArea + (metric ? " m^2" : " sf")},
            {QStringLiteral("Wetted Perimeter"), r.tbWP + ft},
            {QStringLiteral("Hydraulic Radius"), r.tbHRad + ft},
            {QStringLiteral("Top Width"), r.tbTopW + ft},
            {QStringLiteral("Froude Number"), r.tbFroude},
            {crit, r.tbCritD + ft},
            {QStringLiteral("Critical Slope"), r.tbCritS + (metric ? " m/m" : " ft/ft")},
        };
    };
    auto join = [](std::vector<std::pair<QString, QString>> a,
                   const std::vector<std::pair<QString, QString>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<OrderCase> cases = {
        {"trapezoid: seven lines, right side slope first", trap,
         join({{"Flow", trap.texts.tbFlow + " cfs"},
               {"Depth", "2 ft"},
               {"Slope", "0.001 ft/ft"},
               {"Manning's n", "0.013"},
               {"Base Width", "10 ft"},
               {"Right Side Slope", "3:1"},
               {"Left Side Slope", "2:1"}},
              results(trap, "Critical Depth"))},
        {"rectangle: side slopes 0:1", Solved(ChannelType::Rectangular, true, kEnglish, rect), {}},
        {"triangle: base width 0", Solved(ChannelType::Triangular, true, kEnglish, tri), {}},
        {"metric pipe: five lines, 0.35 m^3/s and 600 mm", pipe,
         join({{"Flow", "0.35 m^3/s"},
               {"Depth", pipe.texts.tbDepth + " m"},
               {"Slope", "0.005 m/m"},
               {"Manning's n", "0.013"},
               {"Diameter", "600 mm"}},
              results(pipe, "Critical Depth"))},
        {"irregular: three lines, a gap, the points four to a line, no n line", section,
         join({{"Flow", section.texts.tbFlow + " cfs"},
               {"WSElev", "104 ft"},
               {"Slope", "0.002 ft/ft"},
               {"", "Sta Elev n Sta Elev n Sta Elev n Sta Elev n"},
               {"", "0 102 0.035 10 101 20 100 30 101"},
               {"", "40 102"}},
              results(section, "Critical WSElev"))},
    };
    // Filled in afterwards because the expected flow is itself a result, known only once the case
    // has been solved in the list. The indices 1 and 2 depend on the order of the cases above.
    cases[1].lines = join({{"Flow", cases[1].shown.texts.tbFlow + " cfs"},
                           {"Depth", "2 ft"},
                           {"Slope", "0.001 ft/ft"},
                           {"Manning's n", "0.013"},
                           {"Base Width", "10 ft"},
                           {"Right Side Slope", "0:1"},
                           {"Left Side Slope", "0:1"}},
                          results(cases[1].shown, "Critical Depth"));
    cases[2].lines = join({{"Flow", cases[2].shown.texts.tbFlow + " cfs"},
                           {"Depth", "2 ft"},
                           {"Slope", "0.001 ft/ft"},
                           {"Manning's n", "0.013"},
                           {"Base Width", "0 ft"},
                           {"Right Side Slope", "2:1"},
                           {"Left Side Slope", "2:1"}},
                          results(cases[2].shown, "Critical Depth"));
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.shown.shown.outcome, ShownResults::Outcome::Solved);
        const std::vector<PdfPage> pages = Report(c.shown);
        ASSERT_EQ(pages.size(), 1u);
        QStringList expected;
        for (const auto& [label, value] : c.lines) {
            // pdftotext splits at blanks; an empty line prints no words.
            const QString line = (label + u' ' + value).simplified();
            // Blank lines are skipped on this side too, so the comparison covers the order and
            // wording of the lines but not the gaps between them.
            if (!line.isEmpty()) {
                expected.append(line);
            }
        }
        // Comparing whole lists means a missing, extra or misplaced line fails, not just a wrong
        // value.
        EXPECT_EQ(BodyLines(pages[0]), expected);
    }
}

TEST_F(PrintTest, ReportPrintsOverflowAndBlankResultsAsShown) {
    // A pipe asked to carry more than it can: the depth reads "Overflow" and
    // the results are blank, each still with its unit.
    FieldTexts t;
    t.tbFlow = QStringLiteral("500");
    t.tbDiameter = QStringLiteral("12");
    t.tbSlope = QStringLiteral("0.001");
    t.tbMann = QStringLiteral("0.013");
    // Passes false for solving for flow: the flow is given and the depth is what gets calculated.
    const Shown s = Solved(ChannelType::Circular, false, kEnglish, t);
    // Confirms the starting point first; without an overflow the checks below would test an
    // ordinary report.
    ASSERT_EQ(s.texts.tbDepth, QStringLiteral("Overflow"));
    ASSERT_TRUE(s.shown.tbVelocity.isEmpty());
    const std::vector<PdfPage> pages = Report(s);
    ASSERT_EQ(pages.size(), 1u);
    const std::optional<PdfLine> depth = pages[0].lineStarting(QStringLiteral("Depth"));
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->text(), QStringLiteral("Depth Overflow ft"));
    const std::optional<PdfLine> velocity = pages[0].lineStarting(QStringLiteral("Velocity fps"));
    ASSERT_TRUE(velocity) << "a blank velocity prints its unit alone";
    // The value column starts at 201.6 points. The unit stands more than a point to its right,
    // since the blank before it is printed even when the value is empty.
    EXPECT_GT(velocity->words[1].x0, 201.6 + 1.0) << "after the blank that follows the text";
    const std::optional<PdfLine> froude = pages[0].lineStarting(QStringLiteral("Froude"));
    ASSERT_TRUE(froude);
    // This number has no unit, so a blank result leaves the label alone on its line.
    EXPECT_EQ(froude->text(), QStringLiteral("Froude Number"));
}

TEST_F(PrintTest, LongTextsAreCutToTheirColumn) {
    Shown s = Section(100);
    // The long texts are put in after solving, so they affect the printing and not the
    // calculation.
    s.texts.tbProjName = QString(200, u'W');
    s.texts.IrregTable[2][1] = QStringLiteral("123456789.123456789");
    s.fileTitle = QString(150, u'f') + QStringLiteral(".hyk");
    const std::vector<PdfPage> pages = Report(s);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PdfLine> lines = pages[0].lines();
    ASSERT_FALSE(lines.empty());
    // U+2026 is the ellipsis that marks a text as cut.
    EXPECT_TRUE(lines[0].text().endsWith(QChar(0x2026))) << lines[0].text().toStdString();
    // The right margin is at (12240 - 1872) / 20 = 518.4 points.
    EXPECT_LE(lines[0].words.back().x1, (kLetterW - 1872) / 20 + kPt);

    // The second point's station is cut before its elevation's column.
    const std::optional<PdfLine> first = pages[0].lineStarting(QStringLiteral("0 149 0.035"));
    ASSERT_TRUE(first);
    ASSERT_GE(first->words.size(), 5u);
    // Words 0 to 2 are the first point's station, elevation and n; with 100 points the lowest is
    // number 50, so the first elevation is 100 + 49 = 149. Word 3 is the second point's station
    // and word 4 its elevation.
    const PdfWord& station = first->words[3];
    EXPECT_TRUE(station.text.startsWith(QStringLiteral("1234"))) << station.text.toStdString();
    EXPECT_TRUE(station.text.endsWith(QChar(0x2026))) << station.text.toStdString();
    // (1152 + 4320) / 20 = 273.6 points, the edge the cut station must stay clear of.
    EXPECT_LT(station.x1, (1152 + 720 * 6) / 20.0);

    // A long file name gives way to the date.
    const std::optional<PdfLine> file = pages[0].lineStarting(QStringLiteral("fff"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->words.back().text, QStringLiteral("3/4/26"));
    EXPECT_LE(file->words.back().x1, (kLetterW - 1872) / 20 + kPt);

    // 25 lines of points at 8 points, and the results below them on the page.
    int pointLines = 0;
    for (const PdfLine& l : lines) {
        // The height limit tells the 8-point table lines from the larger body and header type, and
        // the limit on top leaves out the footer. A hundred points at four to a line make 25
        // lines, and the heading makes 26.
        pointLines += l.words.size() >= 3 && l.words.front().height() < 9.0 &&
                      l.top < (kLetterH - 1808) / 20 && l.text() != QStringLiteral("Untitled");
    }
    EXPECT_EQ(pointLines, 26) << "heading and 25 point lines";
    const std::optional<PdfLine> crit = pages[0].lineStarting(QStringLiteral("Critical Slope"));
    ASSERT_TRUE(crit);
    EXPECT_LT(crit->top, (kLetterH - 1808) / 20);
}

// Column 1 holds the plain row number, so a reader of the PDF can follow the sequence. The others
// add the column in hundredths: row 3, column 5 is 3.05.
std::vector<SweepPoint> Rows(int count) {
    std::vector<SweepPoint> rows;
    for (int r = 1; r <= count; ++r) {
        SweepPoint p;
        for (int c = 1; c <= kSweepColumns; ++c) {
            p[c] = Value(c == 1 ? r : r + c / 100.0);
        }
        rows.push_back(p);
    }
    return rows;
}

TEST(TablePositions, SpreadTheColumnsOverTheWidthRoundingHalvesToEven) {
    const std::vector<double> letter = TableColumnPositions(15840, 14);
    // One entry for the empty first column and fourteen for the results.
    ASSERT_EQ(letter.size(), 15u);
    EXPECT_EQ(letter[0], 0.0);
    EXPECT_EQ(letter[1], 1152.0);
    EXPECT_EQ(letter[14], 13053.0) << "1152 + 13 x 12816 / 14 = 13052.57";
    // W - 3024 = 7: steps of 0.5 twips, so halves round to the even one.
    const std::vector<double> tiny = TableColumnPositions(3031, 14);
    // The two cases together pin the rule: rounding halves up would give 1153 here, and rounding
    // them down would give 1153 for the next.
    EXPECT_EQ(tiny[2], 1152.0) << "1152.5";
    EXPECT_EQ(tiny[4], 1154.0) << "1153.5";
}

TEST_F(PrintTest, TableOfThreeHundredRowsRepeatsTheFrameOnEveryPage) {
    Shown s = Trapezoid();
    const std::vector<SweepPoint> rows = Rows(300);
    const std::vector<PdfPage> pages = Pdf(QPageLayout::Landscape, [&](TwipsPage& page) {
        return PrintTable(page, s.source(), rows);
    });
    // An 8-point line is 184.3 twips: the rows start at 2008 + 184.3 and go
    // on while they start no lower than 12240 - 3008, 39 to a page.
    EXPECT_EQ(pages.size(), 8u);
    // At 39 rows a page, seven pages take 273 rows and the eighth holds the other 27.
    ASSERT_GT(pages.size(), 1u);
    const double w = 15840, h = 12240;
    const std::vector<double> x = TableColumnPositions(w, 14);
    int printed = 0;
    // Carries the next row number from page to page, so a row lost or repeated at a page break
    // shows as a wrong first word: page two has to begin with row 40.
    int expectedFirst = 1;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const PdfPage& p = pages[i];
        EXPECT_NEAR(p.width, 792.0, 0.01) << "landscape";
        const std::vector<PdfLine> lines = p.lines();
        // Two header lines, the headings, at least one row and two footer lines.
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[0].text(), QStringLiteral("Mill race"));
        EXPECT_EQ(lines[1].text(), QStringLiteral("Manning's Equation - Trapezoidal Channel"));
        const PdfLine& headings = lines[2];
        EXPECT_NEAR(headings.top, 100.4, kPt);
        EXPECT_TRUE(
            headings.text().startsWith(QStringLiteral("Flow, cfs Depth, ft Slope, ft/ft n")))
            << headings.text().toStdString();
        EXPECT_TRUE(headings.text().endsWith(QStringLiteral("Crit.S., ft/ft")))
            << headings.text().toStdString();
        // Column 0 is empty and prints no word, so the leftmost heading stands at x[1].
        EXPECT_NEAR(headings.left(), x[1] / 20, kPt);
        EXPECT_NEAR(headings.word(QStringLiteral("Crit.S.,"))->x0, x[14] / 20, kPt);
        // Data rows between the headings and the footer, in order.
        int rowsHere = 0;
        for (std::size_t l = 3; l < lines.size(); ++l) {
            // The footer rule is at (12240 - 1808) / 20 = 521.6 points; whatever is lower belongs
            // to the footer.
            if (lines[l].top >= (h - 1808) / 20) {
                break;
            }
            EXPECT_EQ(lines[l].words.front().text,
                      kNumbers.FormatSig(Value(expectedFirst + rowsHere), 1.0, 3));
            // (12240 - 3008) / 20 = 461.6 points. The limit applies to a row's top, so the last
            // row itself may reach below it.
            EXPECT_LE(lines[l].top, (h - 3008) / 20 + kPt) << "row starts above the limit";
            ++rowsHere;
        }
        EXPECT_GT(rowsHere, 0) << "no page without rows";
        expectedFirst += rowsHere;
        printed += rowsHere;
        ASSERT_TRUE(p.lineStarting(QStringLiteral("Untitled")));
        ASSERT_TRUE(p.lineStarting(QStringLiteral("Hydrolark v2.02")));
    }
    EXPECT_EQ(printed, 300);
}

TEST_F(PrintTest, TableHeadingsAreUnderlinedAndRowsAreNot) {
    // The first page on an image, where the underline can be seen: 288 dpi,
    // so 5 twips a pixel.
    const double w = 15840, h = 12240;
    QImage image(int(w / 5), int(h / 5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(288 / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(288 / 0.0254)));
    image.fill(Qt::white);
    const Shown s = Trapezoid();
    double lineHeight = 0, ascent = 0;
    {
        QPainter painter(&image);
        TwipsPage page(painter);
        // The font has to be set before it is measured: both the line height and the ascent are
        // those of the painter's current font. The ascent comes in pixels and is multiplied by 5
        // to give twips.
        page.setFont(kTableFont);
        lineHeight = page.lineHeight();
        ascent = QFontMetricsF(painter.font(), &image).ascent() * 5;
        PrintTable(page, s.source(), Rows(3));
    }
    // The longest dark run, in twips, along any pixel row between y0 and y1
    // under the first column's text.
    auto longestRun = [&](double y0, double y1) {
        // A light pixel resets the run, so the strokes of letters give short runs and an underline
        // one long run. The strip is 140 pixels wide, so the result is at most 700 twips.
        int best = 0;
        for (int y = int(y0 / 5); y <= int(y1 / 5); ++y) {
            int run = 0;
            for (int x = int(1152 / 5); x < int((1152 + 700) / 5); ++x) {
                run = qGray(image.pixel(x, y)) < 160 ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        return best * 5;
    };
    // A line's top plus the ascent is its baseline. The underline is looked for from 5 to 45 twips
    // below that, and at the same distance under the first row.
    const double headingBase = kBodyTop + ascent;
    const double rowBase = kBodyTop + lineHeight + ascent;
    EXPECT_GT(longestRun(headingBase + 5, headingBase + 45), 500) << "\"Flow, cfs\" underlined";
    EXPECT_LT(longestRun(rowBase + 5, rowBase + 45), 100) << "a row is not";
}

TEST_F(PrintTest, TableThatFillsItsLastPageExactlyEndsThere) {
    // How many rows a landscape letter page holds, from the layout itself.
    Shown s = Trapezoid();
    // A hundred rows need more than one page, so the first page is certain to be full and its
    // lines can be counted.
    const std::vector<PdfPage> probe = Pdf(QPageLayout::Landscape, [&](TwipsPage& page) {
        return PrintTable(page, s.source(), Rows(100));
    });
    ASSERT_GE(probe.size(), 2u);
    const int perPage = int(probe[0].lines().size()) - 5;  // header 2, headings, footer 2
    ASSERT_GT(perPage, 10);
    const std::vector<PdfPage> pages = Pdf(QPageLayout::Landscape, [&](TwipsPage& page) {
        return PrintTable(page, s.source(), Rows(2 * perPage));
    });
    // PrintTable checks for a new page before printing a row and not after, so a full last page is
    // not followed by an empty one.
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(PrintTest, TableOfNoRowsIsOnePageWithItsHeadings) {
    // The irregular section also brings its own headings, "WSEL" and "Irr.Geom.", into the check.
    Shown s = Section(5);
    const std::vector<PdfPage> pages = Pdf(
        QPageLayout::Landscape, [&](TwipsPage& page) { return PrintTable(page, s.source(), {}); });
    ASSERT_EQ(pages.size(), 1u);
    const std::optional<PdfLine> headings = pages[0].lineStarting(QStringLiteral("Flow, cfs WSEL"));
    ASSERT_TRUE(headings);
    EXPECT_TRUE(headings->word(QStringLiteral("Irr.Geom.")));
}

// A chart that marks the corners of the box it was given.
struct MarkingChart {
    QRectF given;
    void operator()(QPainter& p, const QRectF& r) {
        // Keeps the box as the chart received it, to be compared later with the box PrintGraph
        // returns.
        given = r;
        p.setFont(QFont(QStringLiteral("Arial"), 10));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ChartTop"));
        p.drawText(r, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("ChartEnd"));
    }
};

struct GraphCase {
    const char* name;
    QPageLayout::Orientation orientation;
    int points;  // 0: a trapezoid
    QSizeF chart;
};

TEST_F(PrintTest, GraphStaysOnThePageBelowTheInputsAndAboveTheFooter) {
    const GraphCase cases[] = {
        {"portrait, wide chart", QPageLayout::Portrait, 0, QSizeF(800, 500)},
        {"landscape, wide chart", QPageLayout::Landscape, 0, QSizeF(800, 500)},
        {"portrait, tall chart", QPageLayout::Portrait, 0, QSizeF(300, 900)},
        {"landscape, 100-point section", QPageLayout::Landscape, 100, QSizeF(800, 500)},
        {"portrait, chart of no size", QPageLayout::Portrait, 0, QSizeF(0, 0)},
    };
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 100-point section brings its long point table, which on a landscape page leaves the
        // chart much less room.
        const Shown s = c.points ? Section(c.points) : Trapezoid();
        MarkingChart chart;
        QRectF box;
        const std::vector<PdfPage> pages = Pdf(c.orientation, [&](TwipsPage& page) {
            // std::ref makes the call reach this very chart; a copy would keep the recorded box to
            // itself.
            box = PrintGraph(page, s.source(), c.chart, std::ref(chart));
            return true;
        });
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& p = pages[0];
        const double rule = p.height - 1808 / 20.0;
        ASSERT_FALSE(box.isEmpty());
        // The two boxes may be in different units, so only their proportions are compared.
        EXPECT_NEAR(chart.given.width() / chart.given.height(), box.width() / box.height(), 1e-6);
        // A chart of no size has no proportions to keep, and the division would be by zero.
        if (!c.chart.isEmpty()) {
            EXPECT_NEAR(box.width() / box.height(), c.chart.width() / c.chart.height(), 1e-6);
        }
        const std::optional<PdfLine> top = p.lineStarting(QStringLiteral("ChartTop"));
        const std::optional<PdfLine> end = p.lineStarting(QStringLiteral("ChartEnd"));
        ASSERT_TRUE(top);
        ASSERT_TRUE(end);
        EXPECT_NEAR(top->left(), 57.6, kPt);
        // The chart starts no higher than 4008 twips, 200.4 points, and lower when the inputs
        // above it need the space.
        EXPECT_GE(top->top, 4008 / 20.0 - kPt);
        EXPECT_LE(end->words.back().x1, p.width - 1872 / 20.0 + kPt);
        EXPECT_LT(end->words.back().y1, rule) << "above the footer rule";
        EXPECT_NEAR(box.bottom() / 20.0, end->words.back().y1, 3.0);
        // Below every line of the inputs.
        for (const PdfLine& l : p.lines()) {
            // Takes the lines above the chart but skips the page header: 90 points lies between
            // the header and the body, which starts at 100.4.
            if (l.top < top->top && l.top > 90) {
                EXPECT_LT(l.words.front().y1, top->top) << l.text().toStdString();
            }
        }
        ASSERT_TRUE(p.lineStarting(QStringLiteral("Untitled")));
    }
}

TEST(GraphBoxes, FitTheRoomKeepingTheChartsProportions) {
    // Portrait letter: the full width between the margins.
    const QRectF wide = GraphBox(12240, 15840, 4008, QSizeF(800, 400));
    // The width is 9216 twips, so half of that is 4608 high and ends at 8616, far above the footer
    // rule at 14032.
    EXPECT_DOUBLE_EQ(wide.left(), 1152);
    EXPECT_DOUBLE_EQ(wide.width(), 12240 - 3024);
    EXPECT_DOUBLE_EQ(wide.height(), (12240 - 3024) / 2.0);
    // Landscape letter: as tall as the room above the footer allows.
    const QRectF land = GraphBox(15840, 12240, 4008, QSizeF(800, 400));
    // The full width of 12816 would need a height of 6408, but the room is 6424 less the gap, so
    // the height decides and the width follows from it.
    EXPECT_DOUBLE_EQ(land.bottom(), 12240 - 1808 - kGraphGap);
    EXPECT_DOUBLE_EQ(land.width(), 2 * land.height());
    // No room at all, and no size at all.
    EXPECT_TRUE(GraphBox(15840, 12240, 12000, QSizeF(800, 400)).isEmpty());
    // A page 2000 wide is narrower than its two margins of 3024 together. In the case before, the
    // top at 12000 lies below the footer rule at 10432.
    EXPECT_TRUE(GraphBox(2000, 12240, 4008, QSizeF(800, 400)).isEmpty());
    const QRectF none = GraphBox(12240, 15840, 4008, QSizeF(0, 300));
    // With a width of zero there is no ratio to follow, so the box takes all the room.
    EXPECT_DOUBLE_EQ(none.width(), 12240 - 3024);
    EXPECT_DOUBLE_EQ(none.bottom(), 15840 - 1808 - kGraphGap);
}

TEST(PdfFiles, PaperFollowsTheLocale) {
    EXPECT_EQ(DefaultPaper(QLocale(QLocale::English, QLocale::UnitedStates)), Paper::Letter);
    EXPECT_EQ(DefaultPaper(QLocale(QLocale::German, QLocale::Germany)), Paper::A4);
    // The same language as the first case but another country, which shows that the country
    // decides and not the language.
    EXPECT_EQ(DefaultPaper(QLocale(QLocale::English, QLocale::UnitedKingdom)), Paper::A4);
}

TEST(PdfFiles, FailedWriteLeavesTheOldFileAndNoOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QPageLayout layout = PdfPageLayout(Paper::A4, QPageLayout::Portrait);
    QString error;
    // The drawing reports failure by returning false, which must give an error text and leave the
    // earlier file's content as it was.
    EXPECT_FALSE(WritePdf(
        path, layout, QString(), [](QPainter&) { return false; }, error));
    EXPECT_FALSE(error.isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // A count of one also shows that no half-written or temporary file stays in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    error.clear();
    // Here the drawing would succeed, so the failure comes from the folder that does not exist,
    // and the message has to name it. The error is cleared first so that the earlier text cannot
    // satisfy the check.
    EXPECT_FALSE(WritePdf(
        dir.filePath(QStringLiteral("no/such/folder/x.pdf")), layout, QString(),
        [](QPainter&) { return true; }, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no/such/folder"))) << error.toStdString();
}

}  // namespace
}  // namespace hydrolark::output
