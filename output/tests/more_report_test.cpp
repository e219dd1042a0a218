/*
 * Solves channels from typed field texts, prints each report into a temporary PDF and reads the
 * words back to check where they stand. Solve fills a Calculation in a fixed order: the texts give
 * the shown results, and those give the further results. The first test passes these to
 * PrintReport and measures the block against the results, the footer rule and the page top. The
 * second leaves them out and expects no block. Layout constants are in twips and PDF positions in
 * points, hence the divisions by 20.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "core/tests/qt_print.h"

#include "core/more_shown.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/tests/pdf_words.h"

// The report's More Results block, read back from the PDF.
namespace hydrolark::output {
namespace {

using testing::PdfLine;
using testing::PdfPage;
using testing::ReadPdf;

// A fixed locale keeps the decimal point and digit grouping the same on any machine, so the typed
// texts parse and the printed ones compare.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};
constexpr double kPt = 0.5;  // positions are checked to half a point

struct Calculation {
    FieldTexts texts;
    ChannelState state;
    ShownResults shown;
    MoreShown more;
};

// Takes the texts by value and names the project after the move, since the move would overwrite a
// name set earlier. That name is the header line the tests look for. Apart from the channel type
// the state keeps its defaults.
Calculation Solve(ChannelType type, FieldTexts texts) {
    Calculation c;
    c.state.ChanType = type;
    c.texts = std::move(texts);
    c.texts.tbProjName = QStringLiteral("Creek");
    c.shown = ValidateAndSolve(c.texts, c.state, kNumbers);
    c.more = ShowMoreResults(c.state, c.shown, kNumbers);
    return c;
}

Calculation Trapezoid() {
    FieldTexts t;
    t.tbFlow = QStringLiteral("64.7");
    t.tbSlope = QStringLiteral("0.0005");
    t.tbMann = QStringLiteral("0.025");
    t.tbBaseWidth = QStringLiteral("5");
    t.tbSSL = t.tbSSR = QStringLiteral("2");
    return Solve(ChannelType::Trapezoidal, t);
}

Calculation Pipe() {
    FieldTexts t;
    t.tbFlow = QStringLiteral("43.4469");
    t.tbSlope = QStringLiteral("0.004");
    t.tbMann = QStringLiteral("0.013");
    t.tbDiameter = QStringLiteral("36");
    return Solve(ChannelType::Circular, t);
}

// A V of `count` surveyed points, 10 ft apart, lowest in the middle.
Calculation Section(int count) {
    FieldTexts t;
    t.tbFlow = QStringLiteral("50");
    t.tbSlope = QStringLiteral("0.002");
    // The table is filled from index 1. For 101 points mid is 51, so the low point lies at station
    // 500 with elevation 100 and both ends rise to 150.
    const int mid = (count + 1) / 2;
    for (int i = 1; i <= count; ++i) {
        t.IrregTable[i][1] = QString::number((i - 1) * 10);
        t.IrregTable[i][2] = QString::number(100 + std::abs(i - mid));
    }
    t.IrregTable[1][3] = QStringLiteral("0.035");
    t.IrregCount = count;
    return Solve(ChannelType::Irregular, t);
}

struct Case {
    const char* name;
    // Held as a function so that the solving runs inside the loop, under the case's own trace.
    std::function<Calculation()> calculation;
    QPageLayout::Orientation orientation;
    int rows;   // the block's lines: the rows that belong to the channel type
    int pages;  // 2: the block is on a page of its own
};

TEST(ReportMoreResults, BlockSitsAfterTheResultsAndNeverCrossesTheFooter) {
    const std::vector<Case> cases = {
        {"trapezoid", Trapezoid, QPageLayout::Portrait, 7, 1},
        {"pipe: every row", Pipe, QPageLayout::Portrait, 12, 1},
        {"a long point table, portrait: it still fits", [] { return Section(101); },
         QPageLayout::Portrait, 7, 1},
        {"a long point table on a landscape page: a second page", [] { return Section(101); },
         QPageLayout::Landscape, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Calculation calc = c.calculation();
        ASSERT_EQ(calc.shown.outcome, ShownResults::Outcome::Solved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const PrintSource source{calc.texts, calc.state, kNumbers, QDate(2026, 3, 4),
                                 QStringLiteral("Untitled")};
        QString error;
        ASSERT_TRUE(WritePdf(
            path, PdfPageLayout(Paper::Letter, c.orientation), QStringLiteral("test"),
            [&](QPainter& p) {
                TwipsPage page(p);
                PrintReport(page, source, calc.shown, &calc.more);
                return true;
            },
            error))
            << error.toStdString();
        const std::vector<PdfPage> pages = ReadPdf(path);
        // Must hold before pages.back() below, because ReadPdf gives an empty list when the file
        // cannot be read.
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
        const PdfPage& last = pages.back();
        const double footerRule = last.height - kFooterRuleFromBottom / 20.0;
        for (const PdfPage& page : pages) {
            // Every page has its header and footer.
            ASSERT_FALSE(page.lines().empty());
            EXPECT_EQ(page.lines().front().text(), QStringLiteral("Creek"));
            EXPECT_TRUE(page.lineStarting(QStringLiteral("Hydrolark v")));
        }
        const QString firstCaption = calc.more[MoreRow::SpecificEnergy].caption;
        const std::optional<PdfLine> first = last.lineStarting(firstCaption);
        const std::optional<PdfLine> lastRow = last.lineStarting(QStringLiteral("Sequent"));
        ASSERT_TRUE(first && lastRow);
        EXPECT_NEAR(first->left(), kLabelX / 20.0, kPt);
        // The value in the results' value column, after the caption's words.
        const int captionWords = static_cast<int>(firstCaption.split(u' ').size());
        ASSERT_GT(static_cast<int>(first->words.size()), captionWords);
        EXPECT_NEAR(first->words[static_cast<std::size_t>(captionWords)].x0, kValueX / 20.0, kPt);
        const double line = 230.5 / 20.0;  // 10 pt, Arial at its line spacing
        // Measured from top to top, n rows span n - 1 line steps: 7 rows give 6 x 11.525 = 69.15
        // points and 12 rows give 126.8.
        EXPECT_NEAR(lastRow->top - first->top, (c.rows - 1) * line, 0.2);
        EXPECT_LT(lastRow->top + line, footerRule + kPt) << "above the footer rule";
        if (c.pages == 1) {
            // A blank line below the last of the results.
            const std::optional<PdfLine> critS =
                last.lineStarting(QStringLiteral("Critical Slope"));
            ASSERT_TRUE(critS);
            // Two line steps between the tops leave exactly one empty line between them.
            EXPECT_NEAR(first->top - critS->top, 2 * line, 0.2);
        } else {
            // The whole block has to move to the second page; a caption left behind here would
            // mean it was split.
            EXPECT_FALSE(pages[0].lineStarting(firstCaption));
            EXPECT_NEAR(first->top, kBodyTop / 20.0, kPt) << "at the top of the body";
            // The first page's results, then its footer, are all there.
            EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Critical WSElev")));
        }
    }
}

// Uses the pipe because it is the case with every row, and calls PrintReport without its last
// argument.
TEST(ReportMoreResults, NoBlockWithoutThem) {
    const Calculation calc = Pipe();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const PrintSource source{calc.texts, calc.state, kNumbers, QDate(2026, 3, 4),
                             QStringLiteral("Untitled")};
    QString error;
    ASSERT_TRUE(WritePdf(
        path, PdfPageLayout(Paper::Letter, QPageLayout::Portrait), QStringLiteral("test"),
        [&](QPainter& p) {
            TwipsPage page(p);
            PrintReport(page, source, calc.shown);
            return true;
        },
        error));
    const std::vector<PdfPage> pages = ReadPdf(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].lineStarting(QStringLiteral("Specific Energy")));
}

}  // namespace
}  // namespace hydrolark::output
