#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/project_document.h"
#include "core/view_settings.h"
#include "ui/main/main_window.h"
#include "ui/main/tests/silent_prompts.h"

using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::MainWindow;
using hydrolark::ui::SilentPrompts;

// Options > More Results: the third frame, bound to the core's rows.
class MoreResultsWindowTest : public QObject {
    Q_OBJECT

  private:
    // The window is built on a reference to this document, so the document has to outlive it;
    // declared first, it is also destroyed last.
    std::unique_ptr<ProjectDocument> document;
    SilentPrompts prompts;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    // Ends the run through qFatal when the name is not found, so callers use the result without a
    // null check.
    template <class T>
    T* child(const QString& name) const {
        auto* w = window->findChild<T*>(name);
        if (w == nullptr) {
            qFatal("no %s", qPrintable(name));
        }
        return w;
    }
    QLineEdit* more(const char* key) const {
        return child<QLineEdit>(QStringLiteral("tbMore_") + QLatin1String(key));
    }
    QAction* menu() const { return child<QAction>(QStringLiteral("mnuMoreResults")); }
    QGroupBox* frame() const { return child<QGroupBox>(QStringLiteral("fraMoreResults")); }
    // Selecting all first makes the typed text replace the old value; keyClicks alone would add to
    // it.
    void type(const char* name, const QString& text) {
        auto* e = child<QLineEdit>(QString::fromLatin1(name));
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // QVERIFY returns from this helper only, so a window that is not exposed in time is recorded
    // as a failure while the caller runs on.
    void makeWindow() {
        window = std::make_unique<MainWindow>(*document, prompts);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // A 36 in pipe carrying 43.4469 cfs, a little above its full flow.
    void typePipe() {
        // The channel type is chosen before the typing, so that the four values are entered for a
        // circular channel.
        child<QAction>(QStringLiteral("mnuCircular"))->trigger();
        type("tbSlope", QStringLiteral("0.004"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbDiameter", QStringLiteral("36"));
        type("tbFlow", QStringLiteral("43.4469"));
    }

  private Q_SLOTS:
    void initTestCase() {
        // Sends QStandardPaths to its test locations, away from the settings and files of the user
        // who runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }

    void init() {
        // A fixed US locale keeps the decimal point in typed and expected texts such as "0.004"
        // and "2.985", whatever the machine's own locale.
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        document->setUserPath(dir.path() + u'/');
        makeWindow();
    }

    void cleanup() {
        // SilentPrompts answers Cancel to a question about unsaved changes, so the document is
        // emptied before the window is destroyed, and the window goes before the document it
        // refers to.
        document->newProject();  // nothing unsaved stops the window from going
        window.reset();
        document.reset();
    }

    void offUntilChosenThenShownWithTheResults() {
        // In the Options menu, its access key free there ("&Metric" has M).
        QCOMPARE(menu()->text(), QStringLiteral("More &Results"));
        QVERIFY(child<QMenu>(QStringLiteral("mnuOptions"))->actions().contains(menu()));
        QVERIFY(!menu()->isChecked());
        QVERIFY(menu()->isCheckable());
        QVERIFY(!frame()->isVisible());
        typePipe();
        menu()->trigger();
        QVERIFY(frame()->isVisible());
        QCOMPARE(frame()->title(), QStringLiteral("More Results"));
        // Slightly above its full flow a circular pipe carries the same flow at two depths; the
        // second here lies just under the 3 ft crown. The ratio is a percentage: the full flow is
        // about 42.2 cfs, and 43.4469 / 42.2 gives 103.
        QCOMPARE(more("second_depth")->text(), QStringLiteral("2.985"));
        QCOMPARE(more("flow_ratio")->text(), QStringLiteral("103"));
        QCOMPARE(more("flow_regime")->text(), QStringLiteral("Subcritical"));
        QVERIFY(more("specific_energy")->isReadOnly());
        menu()->trigger();
        QVERIFY(!frame()->isVisible());
    }

    void staysWithinTheScreensWidth() {
        // The three frames side by side are wider than the test's screen of
        // 800 pixels; the window must not reach past its edge with the
        // values: More Results goes below the other two.
        child<QAction>(QStringLiteral("mnuTrapezoidal"))->trigger();
        window->setMoreResultsShown(true);
        // Lets pending layout events run, since the geometry read below is settled only after
        // them.
        QTest::qWait(0);
        const int available = window->screen()->availableGeometry().width();
        const auto* inputs = child<QGroupBox>(QStringLiteral("fraInputs"));
        const auto* details = child<QGroupBox>(QStringLiteral("fraDetails"));
        const int beside = inputs->minimumSizeHint().width() + details->minimumSizeHint().width() +
                           frame()->minimumSizeHint().width();
        // Guards the test itself: if the three frames did fit side by side, the checks below would
        // prove nothing about the wrapping.
        QVERIFY2(beside > available,
                 qPrintable(QStringLiteral("%1 fit in %2").arg(beside).arg(available)));
        QVERIFY(window->minimumSizeHint().width() <= available);
        QVERIFY(window->width() <= available);
        QVERIFY(frame()->isVisible());
        QVERIFY(frame()->geometry().top() >= details->geometry().bottom());
        // Hidden and shown again, it takes the same place.
        window->setMoreResultsShown(false);
        window->setMoreResultsShown(true);
        QTest::qWait(0);
        QVERIFY(frame()->geometry().top() >= details->geometry().bottom());
    }

    void recalculatesAtEachKeystroke() {
        typePipe();
        window->setMoreResultsShown(true);
        QVERIFY(menu()->isChecked());
        QCOMPARE(more("second_depth")->text(), QStringLiteral("2.985"));
        // 20 cfs is well below the full flow: no second depth.
        type("tbFlow", QStringLiteral("2"));
        const QString ratio = more("flow_ratio")->text();
        QVERIFY(!ratio.isEmpty());
        QTest::keyClicks(child<QLineEdit>(QStringLiteral("tbFlow")), QStringLiteral("0"));
        QVERIFY(more("flow_ratio")->text() != ratio);
        QCOMPARE(more("second_depth")->text(), QString());
        // An incomplete input blanks every row.
        type("tbFlow", QStringLiteral("0."));
        QCOMPARE(more("specific_energy")->text(), QString());
        QCOMPARE(more("flow_regime")->text(), QString());
    }

    // Solving for flow, a 24 in pipe at 1.8 ft runs at 107 % of its full
    // flow: the other depth of that flow shows beside it, above 0.938 D,
    // and one at 1.5 ft, below the full flow, has none.
    void otherNormalDepthSolvingForFlow() {
        child<QAction>(QStringLiteral("mnuCircular"))->trigger();
        child<QAction>(QStringLiteral("mnuSolveForFlow"))->trigger();
        type("tbSlope", QStringLiteral("0.005"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbDiameter", QStringLiteral("24"));
        type("tbDepth", QStringLiteral("1.8"));
        window->setMoreResultsShown(true);
        QCOMPARE(more("flow_ratio")->text(), QStringLiteral("107"));
        QCOMPARE(more("depth_ratio")->text(), QStringLiteral("90.0"));
        QCOMPARE(child<QLabel>(QStringLiteral("lblMore_second_depth"))->text(),
                 QStringLiteral("Other Normal Depth"));
        QCOMPARE(more("second_depth")->text(), QStringLiteral("1.940"));
        type("tbDepth", QStringLiteral("1.5"));
        QCOMPARE(more("second_depth")->text(), QString());
    }

    void rowsFollowTheChannelTypeWithTheirCaptions() {
        window->setMoreResultsShown(true);
        // No channel type has been chosen yet, so this also checks that a new window starts with
        // the rows of a full pipe.
        QVERIFY(more("full_flow")->isVisible());
        child<QAction>(QStringLiteral("mnuTrapezoidal"))->trigger();
        QVERIFY(!more("full_flow")->isVisible());
        QVERIFY(!more("second_depth")->isVisible());
        QVERIFY(more("sequent_depth")->isVisible());
        child<QAction>(QStringLiteral("mnuIrregular"))->trigger();
        QCOMPARE(child<QLabel>(QStringLiteral("lblMore_sequent_depth"))->text(),
                 QStringLiteral("Sequent WSElev"));
        // Every value field is named by its caption.
        for (QLineEdit* e : frame()->findChildren<QLineEdit*>()) {
            // Cuts the prefix to get the row's key: "tbMore_full_flow" gives "full_flow", whose
            // caption is "lblMore_full_flow".
            const QString key = e->objectName().mid(QStringLiteral("tbMore_").size());
            QCOMPARE(e->accessibleName(), child<QLabel>(QStringLiteral("lblMore_") + key)->text());
        }
    }

    void theSettingKeepsItForTheNextStart() {
        QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // An empty store has to read as off.
        QVERIFY(!hydrolark::LoadMoreResultsShown(store));
        menu()->trigger();
        hydrolark::SaveMoreResultsShown(store, window->moreResultsShown());
        // The old window is destroyed first, because makeWindow() would otherwise build the new
        // one while the old one still used the same document.
        window.reset();
        makeWindow();
        QVERIFY(!frame()->isVisible());  // each window starts with it off
        window->setMoreResultsShown(hydrolark::LoadMoreResultsShown(store));
        QVERIFY(frame()->isVisible());
        QVERIFY(menu()->isChecked());
    }
};

QTEST_MAIN(MoreResultsWindowTest)
#include "more_results_window_test.moc"
