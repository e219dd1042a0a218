/*
 * Drives the section drawing through its outputs (PNG, SVG, PDF and the printed report) and checks
 * what comes back from the written file. Channel texts and state are solved into a Shown, Shown
 * turns them into a SectionDrawing, ExportSection or WritePdf writes that to the fixture's
 * temporary folder, and the test reopens the result. PNGs are judged by pixel colour, SVG by its
 * XML, and PDFs by the words and their positions. Number format and date are fixed constants, so
 * expected texts do not depend on the machine or the day.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "core/tests/qt_print.h"
#include "core/tests/sample_projects.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/section_export.h"
#include "output/section_painter.h"
#include "output/tests/creek_texts.h"
#include "output/tests/pdf_words.h"

// The section drawing painted, written to files and put on the report,
// each read back.
namespace hydrolark::output {
namespace {

using testing::PdfLine;
using testing::PdfPage;
using testing::PdfWord;
using testing::ReadPdf;

const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};
const QDate kDate(2026, 3, 4);
const QSize kViewSize(390, 263);

// One solved channel, with what both the drawing and the report need. FromSample fills it by
// position, so the order of the three fields matters.
struct Shown {
    FieldTexts texts;
    ChannelState state;
    ShownResults shown;
    PrintSource source() const {
        return PrintSource{texts, state, kNumbers, kDate, QStringLiteral("Untitled")};
    }
    // Goes through the same PrintSource that the report tests hand to PrintReport, so exports and
    // report describe the same channel.
    SectionDrawing drawing() const { return ReportSectionDrawing(source(), shown); }
};

// Takes the sample by value and moves it into the solver; the texts kept are those that come back
// from solving, not those that went in.
Shown FromSample(SampleProject p) {
    const SolvedSample s = SolveSample(std::move(p), kNumbers);
    return Shown{s.texts, s.state, s.shown};
}

// A V-shaped creek of `count` points by 10 ft, lowest in the middle at 100.
Shown Creek(int count) {
    // State and texts have to be set before ValidateAndSolve, which works from both. Its results
    // complete the Shown.
    Shown s;
    s.state.ChanType = ChannelType::Irregular;
    s.state.SolveForFlow = true;
    s.texts = CreekTexts(count);
    s.shown = ValidateAndSolve(s.texts, s.state, kNumbers);
    return s;
}

struct Sample {
    const char* name;
    Shown shown;
};

// One channel of each drawn shape: straight sides, a closed pipe and a surveyed bed. The pipe also
// brings in metric units.
std::vector<Sample> Samples() {
    return {{"trapezoid", FromSample(MillRaceSample())},
            {"metric pipe", FromSample(CulvertSample())},
            {"creek", Creek(9)}};
}

// Pixels of the water's and the ground's colours, and those not white.
struct Counted {
    // The three counts overlap: a pixel counted as water or ground is normally counted as inked
    // too, so they must not be added up.
    int water = 0;
    int ground = 0;
    int inked = 0;
};
Counted Count(const QImage& image) {
    // The reference colours come from the paper palette and have to be the ones the export paints
    // with, or the counts of water and ground drop towards zero.
    const SectionColours c = SectionColoursOf(PaperPalette());
    Counted n;
    // Each channel may be off by up to 39, so a reference of 100 accepts 61 to 139. This lets in
    // the blended pixels at smoothed edges, where an exact match would miss much of a thin line.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n.water += near(p, c.water) ? 1 : 0;
            n.ground += near(p, c.ground) ? 1 : 0;
            // This comparison is exact, unlike the two above: even the faintest smoothing counts
            // as ink.
            n.inked += p != QColor(Qt::white) ? 1 : 0;
        }
    }
    return n;
}

class SectionPictureTest : public ::testing::Test {
  protected:
    // Only builds a path inside the temporary folder. Nothing is created, so a name can also point
    // into a folder that does not exist.
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Each test gets its own fixture object and so its own empty folder, which is removed with its
    // contents when the test ends. Names may repeat between tests.
    QTemporaryDir dir;
};

TEST_F(SectionPictureTest, PngHasTwiceTheScreenPixelsAndShowsGroundAndWater) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        // The same name serves every sample, so each pass overwrites the last picture. The ASSERT
        // on the export stops the test before a stale file could be read as the new one.
        const QString path = file("section.png");
        QString error;
        ASSERT_TRUE(ExportSection(path, SectionFileType::Png, s.shown.drawing(), kViewSize, error))
            << error.toStdString();
        QImage image;
        ASSERT_TRUE(image.load(path, "PNG"));
        EXPECT_EQ(image.size(), kViewSize * kPngScale);
        const Counted n = Count(image);
        EXPECT_GT(n.water, 200) << "water line and marker";
        EXPECT_GT(n.ground, 200) << "the outline";
        // The limits scale with the picture. At a kPngScale of 2 it is 780 by 526, or 410280
        // pixels, so ink has to cover more than 8205 of them and fewer than 205140.
        EXPECT_GT(n.inked, image.width() * image.height() / 50);
        EXPECT_LT(n.inked, image.width() * image.height() / 2) << "mostly white paper";
    }
}

// The channel solved from what the user typed, as the main window shows it.
Shown Typed(ChannelType type, bool solveForFlow, FieldTexts texts) {
    Shown s;
    s.state.ChanType = type;
    s.state.SolveForFlow = solveForFlow;
    s.texts = std::move(texts);
    s.shown = ValidateAndSolve(s.texts, s.state, kNumbers);
    return s;
}

// The rows from `top` to `bottom` of `image` in column `x` whose colour is
// near `colour`, in runs from the top: each run's middle, in the image's
// pixels.
std::vector<double> Runs(const QImage& image, int x, int top, int bottom, const QColor& colour) {
    std::vector<double> middles;
    // -1 means no run is open; otherwise this is the first row of the open run.
    int start = -1;
    for (int y = top; y <= bottom; ++y) {
        // Row `bottom` is not read from the image but taken as white, which closes a run that
        // reaches the last row. Without it such a run would be lost. This holds as long as
        // `colour` is not itself near white.
        const QColor p = y < bottom ? image.pixelColor(x, y) : QColor(Qt::white);
        const bool near = std::abs(p.red() - colour.red()) < 40 &&
                          std::abs(p.green() - colour.green()) < 40 &&
                          std::abs(p.blue() - colour.blue()) < 40;
        if (near && start < 0) {
            start = y;
        } else if (!near && start >= 0) {
            // Here y is the first row after the run, so rows 10 to 12 give (10 + 13) / 2 = 11.5.
            middles.push_back((start + y) / 2.0);
            start = -1;
        }
    }
    return middles;
}

// An exported PNG read as the user reads it: the water line and the bed
// (or the pipe's invert) found by their colours and measured by the
// picture's own Y ticks stand at the depth its label says and at 0.
TEST_F(SectionPictureTest, PngShowsTheDepthItsLabelSaysOnItsOwnAxis) {
    FieldTexts trapezoid;
    // The flow is given and the depth is left out, so this case measures a depth that the solver
    // found. The pipe below is the reverse: its depth is typed and its flow solved.
    trapezoid.tbFlow = QStringLiteral("150");
    trapezoid.tbSlope = QStringLiteral("0.002");
    trapezoid.tbMann = QStringLiteral("0.025");
    trapezoid.tbBaseWidth = QStringLiteral("10");
    trapezoid.tbSSL = QStringLiteral("2");
    trapezoid.tbSSR = QStringLiteral("2");
    FieldTexts pipe;
    pipe.tbDiameter = QStringLiteral("24");
    // 1.8 ft in a 24 in (2 ft) pipe is 90 % full, where the water line is much narrower than the
    // pipe.
    pipe.tbDepth = QStringLiteral("1.8");
    pipe.tbSlope = QStringLiteral("0.005");
    pipe.tbMann = QStringLiteral("0.013");
    const Sample cases[] = {
        {"trapezoid of 150 cfs", Typed(ChannelType::Trapezoidal, false, trapezoid)},
        {"24 in pipe at 90 %", Typed(ChannelType::Circular, true, pipe)},
        {"metric pipe", FromSample(CulvertSample())}};
    const SectionColours colours = SectionColoursOf(PaperPalette());
    for (const Sample& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionDrawing d = c.shown.drawing();
        const QString path = file("measured.png");
        QString error;
        ASSERT_TRUE(ExportSection(path, SectionFileType::Png, d, kViewSize, error))
            << error.toStdString();
        const QImage image(path, "PNG");
        ASSERT_FALSE(image.isNull());
        // The layout the export painted, in its picture's units.
        QImage probe(kViewSize * kPngScale, QImage::Format_ARGB32_Premultiplied);
        // Font metrics depend on the device, so the probe needs the export's pixel size and ratio
        // before MetricsOf is called. Other metrics would move the axes, and the rows computed
        // below would no longer match the painted picture.
        probe.setDevicePixelRatio(kPngScale);
        const SectionTextMetrics metrics = MetricsOf(SectionFont(), &probe);
        const SectionFrame f = LayOutSection(d, QRectF(QPointF(0, 0), QSizeF(kViewSize)), metrics);
        ASSERT_TRUE(f.drawn);
        // The scale is taken from the first and last tick. With a single tick py0 and py1 would be
        // equal and readY would divide by zero.
        ASSERT_GE(f.yTicks.size(), 2u);
        // The layout is in view units, so positions are multiplied by kPngScale to become image
        // rows. Only y is used, and the 0 given for x is a filler.
        const double py0 = f.map({0, f.yTicks.front().value}).y() * kPngScale;
        const double py1 = f.map({0, f.yTicks.back().value}).y() * kPngScale;
        // Linear interpolation from an image row to a value on the Y axis. Rows grow downwards
        // while values grow upwards; the sign of py1 - py0 takes care of that.
        const auto readY = [&](double row) {
            return f.yTicks.front().value + (row + 0.5 - py0) / (py1 - py0) *
                                                (f.yTicks.back().value - f.yTicks.front().value);
        };
        // The height of one image pixel in axis units, which makes the tolerances below a matter
        // of pixels, whatever the channel's size or unit.
        const double perPixel = f.unitsPerY() / kPngScale;
        const SectionLine& water = d.geometry.water.at(0);
        const double middle = f.map({(water.front().x + water.back().x) / 2, 0}).x() * kPngScale;
        // The bed or the invert: the lowest run of the ground's colour under
        // the middle of the water.
        // Within the axes: the labels' smoothed edges come near any colour.
        const int top = static_cast<int>(f.axes.top() * kPngScale);
        const int bottom = static_cast<int>(f.axes.bottom() * kPngScale);
        // Runs go from the top down, so the last one is the lowest. In a closed pipe the crown can
        // be crossed first, which is why back() is used and not front().
        const std::vector<double> ground =
            Runs(image, static_cast<int>(middle), top, bottom, colours.ground);
        ASSERT_FALSE(ground.empty());
        EXPECT_NEAR(readY(ground.back()), 0.0, 1.5 * perPixel);
        // The water line, beside the marker that points at its middle.
        const std::vector<double> line =
            Runs(image, static_cast<int>(middle + 2.0 * metrics.lineHeight * kPngScale), top,
                 bottom, colours.water);
        ASSERT_EQ(line.size(), 1u);
        // Read from the solved texts. For the trapezoid nothing was typed here, so this is the
        // depth that solving wrote back.
        const double depth = kNumbers.read(c.shown.texts.tbDepth).value();
        EXPECT_NEAR(readY(line.front()), depth, 1.5 * perPixel)
            << "label " << d.waterLabel.join(u' ').toStdString();
    }
}

// Sizes of no area or beyond any screen are drawn, within limits, with
// their proportions.
TEST_F(SectionPictureTest, AnySizeGivesAPicture) {
    // `screen` is the size asked for and `picture` the size expected before kPngScale. A side
    // below 1 becomes 1 on its own; too large a size is shrunk on both sides, so 2 to 1 stays 2 to
    // 1.
    struct Case {
        const char* name;
        QSize screen;
        QSize picture;
    };
    const Case cases[] = {
        {"no size", QSize(0, 0), QSize(1, 1)},
        {"negative", QSize(-5, 300), QSize(1, 300)},
        {"too large", QSize(100000, 50000), QSize(kLargestPictureSide, kLargestPictureSide / 2)},
        {"as on screen", kViewSize, kViewSize},
    };
    const SectionDrawing d = FromSample(MillRaceSample()).drawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureSize(c.screen), c.picture);
        // A picture of a million pixels or more has only its computed size checked and is not
        // painted. The view's own 390 by 263 is 102570 pixels and is exported.
        if (c.picture.width() * c.picture.height() < 1000000) {
            QString error;
            EXPECT_TRUE(ExportSection(file("any.png"), SectionFileType::Png, d, c.screen, error))
                << error.toStdString();
            // ExportSection was given the raw screen size, so this shows that it applies the same
            // limits as PictureSize: a size of 0 by 0 still gives an image of kPngScale by
            // kPngScale.
            EXPECT_EQ(QImage(file("any.png")).size(), c.picture * kPngScale);
        }
    }
}

TEST_F(SectionPictureTest, SvgParsesAndHoldsTheTitlesAndLabel) {
    const Shown creek = Creek(9);
    QString error;
    const QString path = file("section.svg");
    ASSERT_TRUE(ExportSection(path, SectionFileType::Svg, creek.drawing(), kViewSize, error))
        << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QString root;
    QStringList texts;
    int paths = 0;
    // atEnd() is also true after a parse error, so malformed XML ends the loop early. The
    // hasError() check after it tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (root.isEmpty()) {
                root = xml.name().toString();
            }
            if (xml.name() == QStringLiteral("path") || xml.name() == QStringLiteral("polyline")) {
                ++paths;
            }
            if (xml.name() == QStringLiteral("text")) {
                // Reads on to the closing tag. A child element inside the text would raise a parse
                // error, so this also requires plain text elements.
                texts.append(xml.readElementText().trimmed());
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_GT(paths, 3);
    // The list is searched for whole entries, so each title and the label has to be a single text
    // element, not split into words.
    EXPECT_TRUE(texts.contains(QStringLiteral("Station, ft"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Elevation, ft")));
    EXPECT_TRUE(texts.contains(QStringLiteral("WSElev 104 ft")));
}

TEST_F(SectionPictureTest, PdfIsOnePageOfTheDrawingsSize) {
    const Shown pipe = FromSample(CulvertSample());
    QString error;
    const QString path = file("section.pdf");
    ASSERT_TRUE(ExportSection(path, SectionFileType::Pdf, pipe.drawing(), kViewSize, error))
        << error.toStdString();
    const std::vector<PdfPage> pages = ReadPdf(path);
    ASSERT_EQ(pages.size(), 1u);
    // The page is 0.75 point for each view pixel: 292.5 by 197.25 points.
    EXPECT_NEAR(pages[0].width, 390 * 0.75, 0.5);
    EXPECT_NEAR(pages[0].height, 263 * 0.75, 0.5);
    QStringList words;
    for (const PdfWord& w : pages[0].words) {
        words.append(w.text);
    }
    // The PDF is read back as separate words, so the axis titles and the metric unit are looked
    // for one word at a time.
    EXPECT_TRUE(words.contains(QStringLiteral("Depth"))) << words.join(u' ').toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Width")));
    EXPECT_TRUE(words.contains(QStringLiteral("m")));
}

TEST_F(SectionPictureTest, TypeComesFromTheSuffix) {
    EXPECT_EQ(SectionFileTypeOf(QStringLiteral("a/b.PNG")), SectionFileType::Png);
    EXPECT_EQ(SectionFileTypeOf(QStringLiteral("b.svg")), SectionFileType::Svg);
    EXPECT_EQ(SectionFileTypeOf(QStringLiteral("b.Pdf")), SectionFileType::Pdf);
    EXPECT_EQ(SectionFileTypeOf(QStringLiteral("b.jpg")), std::nullopt);
    // Without a dot the name has no suffix, even if it spells a known type.
    EXPECT_EQ(SectionFileTypeOf(QStringLiteral("png")), std::nullopt);
    using Target = std::pair<QString, SectionFileType>;
    // The returned type can differ from the one passed in: a known suffix in the name wins, and
    // otherwise the passed type's suffix is added. An unknown suffix is kept and added to, as in
    // a.jpg.png.
    EXPECT_EQ(WithPictureSuffix(QStringLiteral("a"), SectionFileType::Svg),
              Target(QStringLiteral("a.svg"), SectionFileType::Svg));
    EXPECT_EQ(WithPictureSuffix(QStringLiteral("a.PDF"), SectionFileType::Png),
              Target(QStringLiteral("a.PDF"), SectionFileType::Pdf));
    EXPECT_EQ(WithPictureSuffix(QStringLiteral("a.jpg"), SectionFileType::Png),
              Target(QStringLiteral("a.jpg.png"), SectionFileType::Png));
}

// An export replaces the whole of an old file; one that cannot be written
// says why and leaves what was there.
TEST_F(SectionPictureTest, ExportsAreAllOrNothing) {
    const SectionDrawing d = FromSample(MillRaceSample()).drawing();
    const QString path = file("old.svg");
    {
        // The inner block closes the file, so all 200000 bytes are on disk before the export
        // replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    QString error;
    ASSERT_TRUE(ExportSection(path, SectionFileType::Svg, d, kViewSize, error));
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    const QByteArray bytes = now.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(20).toStdString();
    // Had the new content been written over the old without cutting it off, the tail of x's would
    // still be there.
    EXPECT_FALSE(bytes.contains("xxxx"));

    for (const SectionFileType type :
         {SectionFileType::Png, SectionFileType::Svg, SectionFileType::Pdf}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Cleared before each attempt, so a message from an earlier failure cannot satisfy the
        // checks on this one.
        error.clear();
        // The parent folder is missing and must stay missing: the export may not create it. The
        // type is passed separately, so the .png name serves all three types.
        EXPECT_FALSE(ExportSection(file("none/x.png"), type, d, kViewSize, error));
        EXPECT_TRUE(error.contains(QStringLiteral("none/x.png"))) << error.toStdString();
        EXPECT_FALSE(QDir(file("none")).exists());
        // A folder in the way stays a folder.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.png")));
        error.clear();
        EXPECT_FALSE(ExportSection(file("taken.png"), type, d, kViewSize, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(QFileInfo(file("taken.png")).isDir());
    }
    // After six failed exports the only file is the one good export, so no partial or temporary
    // file was left behind. The folder taken.png is not listed because only files are asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.svg")});
}

// Positions in points of the report as pdftotext reads it.
struct ReportRead {
    double resultsBottom = 0;  // of the "Critical Slope" line
    double footerRule = 0;
    std::vector<PdfWord> below;  // every word between them
    QStringList belowTexts() const {
        QStringList out;
        for (const PdfWord& w : below) {
            out.append(w.text);
        }
        return out;
    }
};

class ReportSectionTest : public SectionPictureTest {
  protected:
    // Prints the report, reads it back and keeps the words between the results and the footer.
    // Each call overwrites report.pdf, but the returned values are copies and stay valid. It
    // returns a value, so it can only use EXPECT checks, and it tests for an empty page list
    // itself.
    ReportRead Report(const Shown& s, bool withSection, Paper paper = Paper::Letter) {
        const QString path = file("report.pdf");
        QString error;
        EXPECT_TRUE(WritePdf(
            path, PdfPageLayout(paper, QPageLayout::Portrait), QStringLiteral("t"),
            [&](QPainter& p) {
                TwipsPage page(p);
                PrintReport(page, s.source(), s.shown, nullptr, ReportOptions{withSection});
                return true;
            },
            error));
        const std::vector<PdfPage> pages = ReadPdf(path);
        EXPECT_EQ(pages.size(), 1u);
        ReportRead r;
        if (pages.empty()) {
            return r;
        }
        // The constant is in twips, 20 to the point, while the PDF is measured in points from the
        // top of the page.
        r.footerRule = pages[0].height - kFooterRuleFromBottom / 20.0;
        for (const PdfLine& l : pages[0].lines()) {
            if (l.text().startsWith(QStringLiteral("Critical Slope"))) {
                for (const PdfWord& w : l.words) {
                    // Words on one line can end at different heights, so the lowest is taken. If
                    // the line is not found this stays 0, and the caller's ASSERT_GT catches it.
                    r.resultsBottom = std::max(r.resultsBottom, w.y1);
                }
            }
        }
        for (const PdfWord& w : pages[0].words) {
            // Words starting up to one point below the rule are let in on purpose: a label that
            // runs into the footer is then collected and fails the caller's check against
            // footerRule.
            if (w.y0 > r.resultsBottom && w.y0 < r.footerRule + 1.0) {
                r.below.push_back(w);
            }
        }
        return r;
    }
};

TEST_F(ReportSectionTest, DrawingLiesBetweenTheResultsAndTheFooter) {
    struct Case {
        const char* name;
        Shown shown;
        Paper paper;
        const char* label;  // a word of the drawing's label
    };
    // The 60-point creek has the longest input. Report expects a single page, so the drawing has
    // to fit beside it without starting a second one.
    const Case cases[] = {
        {"trapezoid on letter", FromSample(MillRaceSample()), Paper::Letter, "Depth"},
        {"pipe on A4", FromSample(CulvertSample()), Paper::A4, "Depth"},
        {"creek of 9 points", Creek(9), Paper::Letter, "WSElev"},
        {"creek of 60 points", Creek(60), Paper::A4, "WSElev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report without the drawing comes first: it has to leave the space empty, which shows
        // that the words found there afterwards belong to the drawing.
        const ReportRead plain = Report(c.shown, false, c.paper);
        EXPECT_TRUE(plain.below.empty()) << plain.belowTexts().join(u' ').toStdString();
        const ReportRead r = Report(c.shown, true, c.paper);
        ASSERT_GT(r.resultsBottom, 0.0);
        const QStringList words = r.belowTexts();
        EXPECT_TRUE(words.contains(QString::fromLatin1(c.label))) << words.join(u' ').toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Width")));
        for (const PdfWord& w : r.below) {
            EXPECT_GT(w.y0, r.resultsBottom) << w.text.toStdString();
            EXPECT_LT(w.y1, r.footerRule) << w.text.toStdString();
        }
    }
}

// The box keeps the view's proportions, as wide as the margins allow or as
// high as the room above the footer.
TEST_F(ReportSectionTest, SectionPageKeepsTheViewsProportions) {
    const Shown s = FromSample(MillRaceSample());
    QRectF box;
    QString error;
    const QString path = file("page.pdf");
    ASSERT_TRUE(WritePdf(
        path, PdfPageLayout(Paper::Letter, QPageLayout::Portrait), QStringLiteral("t"),
        [&](QPainter& p) {
            TwipsPage page(p);
            // The box is handed out of the callback by reference and is in twips. It is only
            // meaningful once WritePdf has succeeded, hence the ASSERT around the call.
            box = PrintSectionPage(page, s.source(), s.drawing(), QSizeF(800, 400));
            return true;
        },
        error));
    // The view is 800 by 400, so the ratio has to be 2 whichever side limits the box.
    EXPECT_NEAR(box.width() / box.height(), 2.0, 1e-9);
    EXPECT_GE(box.top(), kBodyTop);
    // 15840 twips is the height of a Letter page: 11 in at 1440 to the inch.
    EXPECT_LE(box.bottom(), 15840 - kFooterRuleFromBottom);
    const std::vector<PdfPage> pages = ReadPdf(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Manning's Equation - Trapezoidal")));
    EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Hydrolark v")));
    EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Depth 2 ft")));
}

}  // namespace
}  // namespace hydrolark::output
