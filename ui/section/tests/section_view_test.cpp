/*
 * Checks the cross-section view from outside: the tests build a SectionView, trigger its menu
 * items by object name, and read back the drawing, the laid-out frame, a grabbed picture or a
 * written file. Answers that would come from dialogs are given through the seams, or by a timer
 * that fires inside the dialog's own event loop, since a modal call does not return until the
 * dialog is closed. Tests that change the application's palette or locale put it back, and tests
 * with a settings store clear it first, because they share one file.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

#include "core/tests/sample_projects.h"
#include "output/screen_colours.h"
#include "output/section_painter.h"
#include "output/tests/pdf_words.h"
#include "ui/common/window_geometry.h"
#include "ui/section/section_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;
using hydrolark::output::testing::ReadPdf;

namespace {

// A fixed locale, so that the sample's numbers read the same whatever the regional settings of the
// machine running the tests.
const NumberTexts& Numbers() {
    static const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};
    return numbers;
}

// Finds a menu item by its object name, which stays the same when captions are translated. Gives
// nullptr when there is none, so a renamed item has to be checked before it is used.
QAction* Item(QWidget& view, const char* name) {
    for (QAction* a : view.findChildren<QAction*>()) {
        if (a->objectName() == QString::fromLatin1(name)) {
            return a;
        }
    }
    return nullptr;
}

// Pixels of the drawing's water colour in `image`.
int WaterPixels(const QImage& image, const QPalette& palette) {
    const QColor water = output::SectionColoursOf(palette).water;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // A pixel counts when each of its three channels is less than 40 away from the water
            // colour, so slightly blended pixels count too: a difference of 39 passes, 40 does
            // not.
            n += std::abs(p.red() - water.red()) < 40 && std::abs(p.green() - water.green()) < 40 &&
                         std::abs(p.blue() - water.blue()) < 40
                     ? 1
                     : 0;
        }
    }
    return n;
}

// The Mill race sample solved, as the main window would show it.
struct Project {
    // Solved anew for each Project, so a test may change its copies without touching another test.
    SolvedSample sample = SolveSample(MillRaceSample(), Numbers());
    SectionDrawing drawing() const {
        // The top width is passed as the text the main window would show, not worked out again
        // here.
        return DrawSection(sample.texts, sample.state, Numbers(), sample.shown.tbTopW, false);
    }
    SectionProject project() const { return SectionProject{sample.texts, sample.state, Numbers()}; }
};

}  // namespace

// One object runs all the tests, so the temporary folder and the files in it are shared between
// them.
class SectionViewTest : public QObject {
    Q_OBJECT

  private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir_;
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Each call opens a new QSettings over the same file, so values written by an earlier test are
    // still there until the caller clears the store.
    std::unique_ptr<QSettings> settings() const {
        return std::make_unique<QSettings>(file("settings.ini"), QSettings::IniFormat);
    }

  private Q_SLOTS:
    // Runs once before the first test, so that paths taken from QStandardPaths point to test
    // locations and not to the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theDrawingFollowsThePalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(42, 42, 42) << QColor(255, 255, 255);
    }

    // A dark palette gets a dark page with light labels and lines, not a
    // white picture in a dark window.
    void theDrawingFollowsThePalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        // Kept as a copy, because the application's palette is about to be replaced.
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        QApplication::setPalette(palette);
        // Lets the palette change reach the widgets before the view is made.
        QCoreApplication::processEvents();
        // A failing QVERIFY or QCOMPARE returns from the function at once, so the old palette is
        // put back by a guard and not by a last statement that might be skipped.
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage shot = view.canvas()->grab().toImage();
        // The corner of the canvas, outside the plot: the page.
        QCOMPARE(QColor(shot.pixel(1, 1)), base);
        const output::SectionColours colours = output::SectionColoursOf(view.canvas()->palette());
        QCOMPARE(colours.background, base);
        // Text has to stand out more (4.5) than the ground and the water (3.0), in the light and
        // the dark palette alike.
        QVERIFY(ContrastRatio(colours.text, base) >= 4.5);
        QVERIFY(ContrastRatio(colours.ground, base) >= 3.0);
        QVERIFY(ContrastRatio(colours.water, base) >= 3.0);
    }

    void theScalesShowRegionalNumbers_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
    }

    // The scales write their numbers as the fields do: "0,5" where the
    // decimal symbol is a comma. Every tick has its label.
    void theScalesShowRegionalNumbers() {
        QFETCH(QLocale, locale);
        QFETCH(QString, decimal);
        // A default-constructed QLocale takes the default of the moment, so this has to come
        // before setDefault to remember the old one.
        const QLocale before;
        // Set before the view is made, because the constructor for bare geometry stores the
        // default locale in the drawing at that point; a later change would not reach the scales.
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // A 1 ft pipe: its scales run in halves.
        SectionView view(PipeSection(1.0, 0.3, 0.917));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Collects the tick texts of both axes from a newly laid-out frame at each call, so
        // QTRY_VERIFY below sees the present size each time it tries again.
        const auto labels = [&view] {
            QStringList texts;
            const SectionFrame f = view.canvas()->frame();
            for (const auto* ticks : {&f.xTicks, &f.yTicks}) {
                for (const SectionTick& t : *ticks) {
                    texts << t.text;
                }
            }
            return texts;
        };
        QTRY_VERIFY(labels().size() >= 6);
        // Whole numbers such as "1" carry no decimal symbol and prove nothing, so only texts like
        // "0.5", "0,5" or "-0,5" are kept. Either symbol is let through here, so that a wrong one
        // is caught by the loop and not filtered away.
        const QStringList fractions =
            labels().filter(QRegularExpression(QStringLiteral("^-?\\d+[.,]\\d+$")));
        // Without this check an empty list would let the loop below pass with nothing tested.
        QVERIFY2(!fractions.isEmpty(), qPrintable(labels().join(u' ')));
        for (const QString& f : fractions) {
            QVERIFY2(f.contains(decimal), qPrintable(f));
        }
    }

    void trapezoidDrawsOutlineAndOneWaterLineWithinTheAxes() {
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const SectionDrawing& d = view.canvas()->drawing();
        // Four points make the outline: the two bank tops and the two corners of the bed.
        QCOMPARE(d.geometry.outline.front().size(), std::size_t{4});
        QCOMPARE(d.geometry.water.size(), std::size_t{1});
        // The numbers fit banks 2.4 high on a bed 10 wide with slopes of 1: each bank spans 2.4,
        // which makes 14.8 across, and water 2 deep meets the left bank at 2.4 - 2 = 0.4.
        QCOMPARE(QPointF(d.geometry.water[0][0].x, d.geometry.water[0][0].y), QPointF(0.4, 2));
        QVERIFY(!d.equalScale);
        const SectionFrame f = view.canvas()->frame();
        QVERIFY(f.drawn);
        // The axes may reach beyond the drawing but must not cut it, so the limits are checked as
        // bounds and not as exact values.
        QVERIFY(f.xMin <= 0 && f.xMax >= 14.8);
        QVERIFY(f.yMin <= 0 && f.yMax >= 2.4);
        QCOMPARE(view.windowTitle(), QStringLiteral("Hydrolark - Cross-section"));
        QCOMPARE(view.objectName(), QStringLiteral("frmSection"));
    }

    void pipeHasTheSameLengthPerUnitAcrossAndUp() {
        // For a pipe 2 across with water 0.6 deep the water is 2 * sqrt(0.6 * 1.4) = 1.833 wide,
        // which is the third argument.
        SectionView view(PipeSection(2.0, 0.6, 1.833));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const SectionCanvas* canvas = view.canvas();
        QVERIFY(canvas->drawing().equalScale);
        const SectionFrame f = canvas->frame();
        // The pipe is as wide as it is high, yet the plot is wider than high, so equal scale has
        // to come from a longer range across and not from a square plot.
        QVERIFY(f.plot.width() > f.plot.height());
        // The drawing fills the window under its menu, and its plot takes most of it.
        QCOMPARE(canvas->width(), view.width());
        QVERIFY(canvas->height() > 0.8 * view.height());
        QVERIFY(f.plot.width() > 0.6 * view.width());
        // Compared relative to the value itself, since the two are computed separately and may
        // differ in their last digits.
        QVERIFY2(
            std::abs(f.unitsPerX() - f.unitsPerY()) < 1e-9 * f.unitsPerY(),
            qPrintable(
                QStringLiteral("%1 vs %2 units per pixel").arg(f.unitsPerX()).arg(f.unitsPerY())));
        QVERIFY(f.yMin <= 0 && f.yMax >= 2);
        QCOMPARE(canvas->drawing().geometry.outline.front().size(), std::size_t{51});
        // The pipe keeps its scale at any window shape.
        for (const QSize size : {QSize(300, 600), QSize(900, 250)}) {
            view.resize(size);
            // Lets the layout pass the new window size on to the canvas before its frame is read.
            QApplication::processEvents();
            const SectionFrame g = view.canvas()->frame();
            QVERIFY(std::abs(g.unitsPerX() - g.unitsPerY()) < 1e-9 * g.unitsPerY());
        }
    }

    void riverWaterBreaksIntoItsWetStretches() {
        // At level 5 the ground is met at 6.25 and 15, at 26 and 35, and at 35 and about 43.6. The
        // point (35, 5) only touches the level, so it ends one stretch and begins the next instead
        // of joining them.
        const std::vector<SectionPoint> ground = {{0, 10}, {10, 2}, {20, 8}, {30, 3},
                                                  {35, 5}, {40, 1}, {50, 12}};
        SectionView view(RiverSection(ground, 5));
        const SectionGeometry& g = view.canvas()->drawing().geometry;
        QCOMPARE(g.outline.front().size(), std::size_t{7});
        QCOMPARE(g.water.size(), std::size_t{3});
        // The ground falls from 8 to 3 between 20 and 30 and passes 5 after 3/5 of the way, which
        // gives 26.
        QCOMPARE(QPointF(g.water[1][0].x, g.water[1][0].y), QPointF(26, 5));
        QCOMPARE(QPointF(g.water[1][1].x, g.water[1][1].y), QPointF(35, 5));
        // Each wet stretch is shaded down to the ground beneath it.
        QCOMPARE(g.wetBed.size(), std::size_t{3});
        for (const SectionLine& bed : g.wetBed) {
            // Each stretch has a single ground point below the level (2, 3 and 1 high), which with
            // its two ends makes three points.
            QCOMPARE(bed.size(), std::size_t{3});
        }
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(WaterPixels(view.canvas()->grab().toImage(), view.canvas()->palette()) > 100);
    }

    void entryPointDrawsWhatTheFieldsSayAndAnEmptyDrawingOpensToo() {
        FieldTexts texts;
        texts.tbDepth = QStringLiteral("2");
        texts.tbBaseWidth = QStringLiteral("10");
        texts.tbSSL = QStringLiteral("1");
        texts.tbSSR = QStringLiteral("1");
        ChannelState state;
        state.ChanType = ChannelType::Trapezoidal;
        QWidget parent;
        // The points of the outline the opened view draws; -1 when none opened.
        const auto outlinePoints = [&] {
            // Tells a view that opened with nothing to draw (0) from one that never opened (-1).
            int points = -1;
            // Queued before ShowSection, which blocks: the timer fires inside the view's event
            // loop, reads the drawing and closes the view, and only then does the call return.
            QTimer::singleShot(0, [&points] {
                auto* view = qobject_cast<SectionView*>(QApplication::activeModalWidget());
                QVERIFY(view);
                const SectionGeometry& g = view->canvas()->drawing().geometry;
                points = g.outline.empty() ? 0 : static_cast<int>(g.outline.front().size());
                view->close();
            });
            ShowSection(&parent, texts, state, Numbers());
            return points;
        };
        QCOMPARE(outlinePoints(), 4);

        // A width that is no number leaves nothing to draw; the view must open all the same, so 0
        // is expected and not -1.
        texts.tbBaseWidth = QStringLiteral("wide");
        QCOMPARE(outlinePoints(), 0);
    }

    // The menus and their items, each with its caption as accessible name.
    void menusOfferPrintExportCopyAndTrueShape() {
        Project p;
        SectionView view(p.drawing(), p.project(), nullptr, StandardSectionSeams());
        const auto* bar = view.findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList menus;
        for (QAction* a : bar->actions()) {
            menus.append(a->text());
            // The accessible name is the caption without its mnemonic mark, so "&File" has to be
            // announced as "File".
            QCOMPARE(a->menu()->accessibleName(), QString(a->text()).remove(u'&'));
        }
        QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                     QStringLiteral("&View")}));
        QVERIFY(Item(view, "mnuSectionPrint"));
        QCOMPARE(Item(view, "mnuSectionPrint")->text(), QStringLiteral("&Print..."));
        QCOMPARE(Item(view, "mnuSectionExport")->text(), QStringLiteral("&Export..."));
        QCOMPARE(Item(view, "mnuSectionCopy")->text(), QStringLiteral("&Copy"));
        QCOMPARE(Item(view, "mnuTrueShape")->text(), QStringLiteral("&True Shape"));
        QCOMPARE(view.canvas()->accessibleName(), QStringLiteral("Cross-section"));
        // These two bounds together show that the window can be made both small and large, as a
        // window of fixed size could not.
        QVERIFY(view.minimumSize().width() < 200);
        QVERIFY(view.maximumSize().width() > 2000);
    }

    // Esc closes the view also after a menu was used from the keyboard:
    // the keys must come back to the view, not stay with the menu bar. It
    // opens, as from the main window, while a field there has the focus.
    void escClosesTheViewAfterAMenuChosenByKeys() {
        // Takes the focus first, so that the view has to win it from another window, as it does
        // when opened from the main window.
        QLineEdit field;
        field.show();
        field.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.setFocus();
        Project p;
        SectionView view(p.drawing(), p.project(), nullptr, StandardSectionSeams());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // The native window exists only once the view has been shown. Keys are sent to it and not
        // to a chosen widget, so that Qt's own focus rules decide who gets them.
        QWindow* window = view.windowHandle();
        // Alt+V is the mnemonic of "&View", and T in the opened menu that of "&True Shape".
        QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // The open menu is a window of its own, so the key goes there and not to the view.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_T);
        QTRY_VERIFY(view.canvas()->drawing().equalScale);
        // Goes to the view's window again; it closes the view only if the focus has left the menu
        // bar by now.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!view.isVisible());
    }

    // True Shape draws a trapezoid at equal scale and back; a pipe is
    // always at equal scale, so the choice is checked and fixed.
    void trueShapeSwitchesTheScaleRule() {
        Project p;
        SectionView view(p.drawing(), p.project(), nullptr, StandardSectionSeams());
        // A wide window, in which the trapezoid's two scales differ clearly unless they are held
        // equal.
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QAction* trueShape = Item(view, "mnuTrueShape");
        QVERIFY(trueShape->isCheckable() && trueShape->isEnabled());
        QVERIFY(!trueShape->isChecked());
        // Measured on the laid-out frame and not read from the flag, so the test shows that the
        // layout obeys the choice.
        const auto equal = [&view] {
            const SectionFrame f = view.canvas()->frame();
            return std::abs(f.unitsPerX() - f.unitsPerY()) < 1e-9 * f.unitsPerY();
        };
        QVERIFY(!equal());
        trueShape->trigger();
        QVERIFY(view.canvas()->drawing().equalScale);
        QVERIFY(equal());
        trueShape->trigger();
        QVERIFY(!equal());

        // Not shown: the state of the menu item is settled when the view is built.
        SectionView pipe(PipeSection(2.0, 0.6, 1.833));
        QAction* fixed = Item(pipe, "mnuTrueShape");
        QVERIFY(fixed->isChecked());
        QVERIFY(!fixed->isEnabled());
    }

    void theTitleNamesTheProjectOrTheChannel_data() {
        // The channel type travels as an int, so that the enum need not be known to Qt's meta-type
        // system; the test casts it back.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("named project") << static_cast<int>(ChannelType::Trapezoidal) << "Mill race"
                                       << "Hydrolark - Cross-section - Mill race";
        QTest::newRow("spaces around the name")
            << static_cast<int>(ChannelType::Irregular) << "  Creek at  the mill "
            << "Hydrolark - Cross-section - Creek at the mill";
        QTest::newRow("no name: the channel type")
            << static_cast<int>(ChannelType::Circular) << ""
            << "Hydrolark - Cross-section - Circular Channel";
        // Blanks alone must count as no name, or the title would end in a bare dash.
        QTest::newRow("a blank name: the channel type")
            << static_cast<int>(ChannelType::Triangular) << "   "
            << "Hydrolark - Cross-section - Triangular Channel";
    }

    // The desktop's window list tells the view of one project from another's.
    void theTitleNamesTheProjectOrTheChannel() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, title);
        // The drawing is the same trapezoid in each row; only the project given along with it
        // changes, and the title has to come from there.
        Project p;
        SectionProject project = p.project();
        project.state.ChanType = static_cast<ChannelType>(type);
        project.texts.tbProjName = name;
        SectionView view(p.drawing(), project, nullptr, StandardSectionSeams());
        QCOMPARE(view.windowTitle(), title);
    }

    // Two runs in turn over one settings store, as the program keeps its
    // windows: the second view opens where the first was left, and its
    // place is kept in that one place only.
    void theViewReopensWhereItWasLeft() {
        Project p;
        auto store = settings();
        store->clear();
        QRect left;
        {
            // Declared before the view and so destroyed after it, which keeps the keeper alive for
            // as long as the view is open.
            const WindowGeometryKeeper keeper(*store, KeptWindows());
            SectionView view(p.drawing(), p.project(), store.get(), StandardSectionSeams());
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.setGeometry(QRect(QPoint(60, 70), QSize(640, 420)));
            QApplication::processEvents();
            // Read back and not taken from the request, since the window system may place the
            // window a little differently.
            left = view.geometry();
            view.reject();
        }
        // The place is kept under the view's object name; the older size key must not be written
        // beside it.
        QVERIFY(store->contains(QStringLiteral("Windows/frmSection/Geometry")));
        QVERIFY(!store->contains(QStringLiteral("SectionView/size")));
        {
            const WindowGeometryKeeper keeper(*store, KeptWindows());
            SectionView again(p.drawing(), p.project(), store.get(), StandardSectionSeams());
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            QCOMPARE(again.geometry(), left);
        }
    }

    // A size an earlier version kept opens the view at that size, within
    // limits, until the view's place is kept.
    void aSizeKeptBeforeOpensWithinLimits() {
        Project p;
        auto store = settings();
        store->clear();
        store->setValue(QStringLiteral("SectionView/size"), QStringLiteral("640,420"));
        {
            SectionView view(p.drawing(), p.project(), store.get(), StandardSectionSeams());
            // Checked without showing the view, since the constructor alone applies the stored
            // size. No keeper runs here, so nothing else can set it.
            QCOMPARE(view.size(), QSize(640, 420));
        }
        // One size is below the smallest allowed and one is above any allowed, so both ends of the
        // range are tried.
        for (const char* stored : {"0,0", "99999,99999"}) {
            store->setValue(QStringLiteral("SectionView/size"), QString::fromLatin1(stored));
            SectionView view(p.drawing(), p.project(), store.get(), StandardSectionSeams());
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // The lower bounds are the view's smallest size; 16384 is the limit it falls back on
            // when it has no screen, and is used here because the test machine's screen is not
            // known.
            QVERIFY(view.width() >= 160 && view.height() >= 120);
            QVERIFY(view.width() <= 16384 && view.height() <= 16384);
            QVERIFY(!view.canvas()->grab().isNull());
        }
    }

    // Export... asks for its file starting where the last export was
    // written (in any view, in an earlier run), not in the working folder.
    void exportStartsWhereTheLastWasWritten() {
        Project p;
        auto store = settings();
        store->clear();
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("drawings")));
        const QString folder = dir_.filePath(QStringLiteral("drawings"));
        QStringList startedIn;
        SectionViewSeams seams = StandardSectionSeams();
        // Stands in for the file dialog: it notes the folder the view asks to start in and answers
        // with a fixed file.
        seams.chooseExportFile = [&](QWidget*, const QString& start) {
            startedIn.append(start);
            return std::optional(
                std::pair{folder + QStringLiteral("/pipe.svg"), output::SectionFileType::Svg});
        };
        {
            SectionView view(p.drawing(), p.project(), store.get(), seams);
            Item(view, "mnuSectionExport")->trigger();
        }
        QVERIFY(QFile::exists(folder + QStringLiteral("/pipe.svg")));
        // A second view over the same store, made after the first is gone, so the folder can only
        // have come from the settings.
        SectionView later(p.drawing(), p.project(), store.get(), seams);
        Item(later, "mnuSectionExport")->trigger();
        QCOMPARE(startedIn.size(), 2);
        // The cleared store holds no folder from an export yet, so the first start must differ
        // from the one kept afterwards.
        QVERIFY(startedIn[0] != folder);
        QCOMPARE(startedIn[1], folder);
    }

    // Tiny and empty windows paint without fault.
    void tinyWindowPaintsNothingButTheBackground() {
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        // Both minimums are taken away, or the sizes below would be refused.
        view.setMinimumSize(0, 0);
        view.canvas()->setMinimumSize(0, 0);
        view.show();
        for (const QSize size : {QSize(1, 1), QSize(40, 30)}) {
            view.canvas()->resize(size);
            // Even 40 by 30 pixels leave no room for a plot, so the frame has to report that
            // nothing is drawn.
            QVERIFY(!view.canvas()->frame().drawn);
            // Paints at once and not at the next event, so a fault in painting shows up at this
            // size.
            view.canvas()->repaint();
        }
        SectionView empty{SectionGeometry{}};
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        // With enough room a frame is drawn even for geometry that holds no points.
        QVERIFY(empty.canvas()->frame().drawn);
    }

    // File > Export... writes the type the chosen name says; a file that
    // cannot be written is reported in a warning and nothing is left.
    void exportWritesEachTypeAndReportsAFailure() {
        Project p;
        SectionViewSeams seams = StandardSectionSeams();
        QStringList messages;
        seams.showMessage = [&](QWidget*, MessageIcon icon, const QString& title,
                                const QString& text) {
            QCOMPARE(icon, MessageIcon::Warning);
            QCOMPARE(title, QStringLiteral("Hydrolark"));
            messages.append(text);
        };
        // Captured by reference in the seam below, so each step sets the next answer simply by
        // assigning to it before the trigger.
        std::pair<QString, output::SectionFileType> target;
        seams.chooseExportFile = [&](QWidget*, const QString&) { return std::optional(target); };
        SectionView view(p.drawing(), p.project(), nullptr, seams);
        view.resize(500, 340);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QSize canvas = view.canvas()->size();
        QAction* exportItem = Item(view, "mnuSectionExport");

        target = {file("s.png"), output::SectionFileType::Png};
        exportItem->trigger();
        const QImage png(file("s.png"));
        // The PNG has kPngScale times the canvas's pixels each way, while the SVG below keeps the
        // canvas size as its view box.
        QCOMPARE(png.size(), canvas * output::kPngScale);
        // The water is looked for in the paper colours, because the picture is painted for paper
        // and not in the window's palette.
        QVERIFY(WaterPixels(png, output::PaperPalette()) > 100);

        target = {file("s.svg"), output::SectionFileType::Svg};
        exportItem->trigger();
        QSvgRenderer svg(file("s.svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox().size(), canvas);

        target = {file("s.pdf"), output::SectionFileType::Pdf};
        exportItem->trigger();
        const auto pages = ReadPdf(file("s.pdf"));
        QCOMPARE(pages.size(), std::size_t{1});
        // The label is found as words, so the PDF holds real text and not only a picture of it.
        QVERIFY(pages[0].lineStarting(QStringLiteral("Depth 2 ft")));
        // The three successful exports must not have raised a message; the failure below then has
        // to raise exactly one.
        QCOMPARE(messages, QStringList());

        // The folder "missing" does not exist, so the file cannot be opened for writing.
        target = {file("missing/s.png"), output::SectionFileType::Png};
        exportItem->trigger();
        QCOMPARE(messages.size(), 1);
        // The message has to name the file, so that the user knows which export failed.
        QVERIFY2(messages[0].contains(QStringLiteral("missing/s.png")), qPrintable(messages[0]));
        QVERIFY(!QFile::exists(file("missing/s.png")));
    }

    // The real Export dialog offers the three types; a name without a
    // suffix takes the chosen type's.
    void exportDialogOffersTheThreeTypes() {
        Project p;
        SectionView view(p.drawing(), p.project(), nullptr, StandardSectionSeams());
        view.show();
        QStringList filters;
        QString title;
        // Answered once it is open, however long the dialog takes to come up.
        QTimer poll;
        // trigger() below blocks in the dialog, so the answers are given from this timer, which
        // goes on firing in the dialog's event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (d == nullptr) {
                return;
            }
            // Stopped before the dialog is answered, so that a further tick cannot answer it a
            // second time.
            poll.stop();
            title = d->windowTitle();
            filters = d->nameFilters();
            d->selectNameFilter(QStringLiteral("SVG Drawing (*.svg)"));
            // Leads the export into the temporary folder, whatever folder the dialog opened in.
            d->setDirectory(dir_.path());
            // Typed as the user does, then the Save button.
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("chosen"));
            auto* buttons = d->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QPushButton* save = buttons->button(QDialogButtonBox::Save);
            QVERIFY(save);
            save->click();
        });
        poll.start(20);
        Item(view, "mnuSectionExport")->trigger();
        QCOMPARE(title, QStringLiteral("Export"));
        QCOMPARE(filters, (QStringList{QStringLiteral("PNG Image (*.png)"),
                                       QStringLiteral("SVG Drawing (*.svg)"),
                                       QStringLiteral("PDF Document (*.pdf)")}));
        // Only "chosen" was typed, so the suffix must have come from the selected SVG filter.
        QSvgRenderer svg(file("chosen.svg"));
        QVERIFY(svg.isValid());
    }

    // Edit > Copy puts the drawing on the clipboard as PNG and SVG.
    void copyPutsPngAndSvgOnTheClipboard() {
        Project p;
        SectionView view(p.drawing(), p.project(), nullptr, StandardSectionSeams());
        view.resize(480, 320);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Fills the clipboard with something else, so that a copy that does nothing cannot pass on
        // a picture left there earlier.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Item(view, "mnuSectionCopy")->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // The plain image carries kPngScale times the canvas's pixels each way, as the exported
        // PNG does.
        QCOMPARE(image.size(), view.canvas()->size() * output::kPngScale);
        QImage png;
        // Decoded from the raw bytes, with the format named, so that data of another kind under
        // this type would fail.
        QVERIFY(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
        QVERIFY(WaterPixels(png, output::PaperPalette()) > 100);
        QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
        QVERIFY(svg.isValid());
    }

    // File > Print: one page with the report's header and footer around
    // the drawing.
    void printMakesOnePageWithTheReportsFrame() {
        Project p;
        SectionViewSeams seams = StandardSectionSeams();
        int asked = 0;
        // Answers in place of the printer dialog and leaves the printer as the test sets it up
        // below; the count shows that the user is asked exactly once.
        seams.printDialogs.choosePrinter = [&](QWidget*, QPrinter&) {
            ++asked;
            return PrintChoice::Print;
        };
        SectionView view(p.drawing(), p.project(), nullptr, seams);
        // The view prints on the printer it keeps, so sending that one to a PDF file lets the page
        // be read back.
        view.printer().setOutputFormat(QPrinter::PdfFormat);
        view.printer().setOutputFileName(file("print.pdf"));
        Item(view, "mnuSectionPrint")->trigger();
        QCOMPARE(asked, 1);
        const auto pages = ReadPdf(file("print.pdf"));
        QCOMPARE(pages.size(), std::size_t{1});
        QVERIFY(pages[0].lineStarting(QStringLiteral("Mill race")));
        QVERIFY(pages[0].lineStarting(QStringLiteral("Manning's Equation - Trapezoidal Channel")));
        QVERIFY(pages[0].lineStarting(QStringLiteral("Depth 2 ft")));
        // Only the start of the footer is compared, so a new version number does not break the
        // test.
        QVERIFY(pages[0].lineStarting(QStringLiteral("Hydrolark v")));
    }

    // The real File > Print opens the printer dialog titled "Print".
    void printOpensThePrinterDialog() {
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        view.show();
        QString title;
        // Fires while trigger() is blocked in the dialog; rejecting the dialog lets it return, and
        // the title is compared only afterwards.
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            d->reject();
        });
        Item(view, "mnuSectionPrint")->trigger();
        QCOMPARE(title, QStringLiteral("Print"));
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(SectionViewTest)
#include "section_view_test.moc"
