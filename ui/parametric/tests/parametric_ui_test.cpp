// The parametric windows driven as a user drives them: real widgets,
// keystrokes and clicks, offscreen.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "core/calculation.h"
#include "core/project_document.h"
#include "core/run_definition.h"
#include "core/tests/parametric_fixtures.h"
#include "output/screen_colours.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"
#include "ui/main/tests/silent_prompts.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/parametric_commands.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/table_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

// A channel as the main window holds it while valid results are shown, with
// the input texts that match its state (English units, 3 digits).
struct Project {
    // The views and the settings dialog keep references to the state and the run, not copies, so a
    // Project has to be declared before the windows made from it and outlive them.
    ChannelState state;
    FieldTexts texts;
    RunDefinition run{};
};

// Gives each test the same known inputs, so that the expected numbers further down can be worked
// out by hand: depth 2.5 ft, flow 100, base width 10 ft, diameter 3 ft. A test that needs other
// values changes them after this call and before it starts a run.
Project Channel(ChannelType type, bool solveForFlow) {
    Project p{EnglishChannel(type, solveForFlow), {}};
    p.state.SigDigs = 3;
    p.state.EngDigs = 3;
    p.state.Depth = 2.5;
    p.state.Flow = 100.0;
    p.state.BaseWidth = 10.0;
    p.state.Diameter = 3.0;
    p.texts.tbDepth = QStringLiteral("2.5");
    p.texts.tbFlow = QStringLiteral("100");
    p.texts.tbMann = QStringLiteral("0.013");
    p.texts.tbSlope = QStringLiteral("0.001");
    p.texts.tbBaseWidth = QStringLiteral("10");
    // The state holds the diameter in feet and the text box in inches: 3.0 ft is 36 in.
    p.texts.tbDiameter = QStringLiteral("36");
    if (type == ChannelType::Irregular) {
        // An irregular section measures its depth as a water level. The lowest point of this
        // section is at 100, as the proposed minimum of 100.000 in the defaults test shows, so 105
        // means five feet of water.
        SetVSection(p.state);
        p.state.Depth = 105.0;
        p.texts.tbDepth = QStringLiteral("105");
    }
    return p;
}

// Looks a control up by its object name, at any depth below `parent`. A missing control ends the
// whole test program through qFatal, so callers use the result without a null check; where a
// control may rightly be absent, the tests call findChild themselves.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no control %s", name);
    }
    return child;
}

QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

// Types over a text box's whole text.
void Retype(QLineEdit* box, const QString& text) {
    // Focus comes first because key events are meant for the box being edited. The old text is
    // deleted by a key of its own, so the box passes through an empty text before the new one is
    // typed, and the dialog sees each of these changes as it would from a user.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Answers the next modal window named `name` once it is shown, from the event
// loop of whatever exec() is running then. The watch ends with the answer;
// delete the timer to end it sooner.
QObject* gWatches = nullptr;  // the running test's watches, deleted after it

// Arm the watch before the call that opens the window: exec() does not return until the window is
// closed, so nothing after it could answer. The timer looks every 5 ms at the active modal window
// and compares its object name, which lets several watches wait at once, each for its own window.
// The answer has to close the window or the test hangs in exec().
QTimer* WhenShown(const QString& name, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer(gWatches);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == name && modal->isVisible()) {
            // Stopped before the answer runs, since the answer may itself process events, and a
            // timer still ticking would then call it a second time for the same window.
            timer->stop();
            answer(modal);
        }
    });
    timer->start();
    return timer;
}

// Shortcuts reach only the active window.
void ShowActive(QWidget* window) {
    // Waits for the activation, which arrives through the event loop. Failing to become active
    // only warns; the test goes on, and its own checks decide.
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        qWarning("window %s did not become active", qPrintable(window->objectName()));
    }
}

// The Vary item `item` chosen by keyboard, as a user picks it.
void ChooseByKeys(QComboBox* box, int item) {
    // Home goes to item 0 and each Down moves one further, so item 3 is reached through 1 and 2
    // and the dialog reacts to those as well. When the box already stands on item 0, choosing 0
    // changes nothing and sends no change signal.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < item; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
}

// The export dialog answered with `path` and `filter`; the messages an
// export shows are kept in `messages`.
ExportPrompts AnswerExport(const QString& path, const QString& filter, QStringList* messages,
                           QString* offered = nullptr) {
    // Stands in for the file dialog and the message box, so an export runs without either window.
    // An empty `path` plays the user who cancels. `messages` and `offered` are written through
    // pointers while the view exports, so they must live as long as the hooks are used.
    ExportPrompts prompts;
    prompts.saveFileName = [path, filter, offered](QWidget*, const QString&, const QString& filters,
                                                   QString& chosen) {
        // `offered` receives the filter list the view proposes; tests that do not look at it leave
        // the pointer null.
        if (offered != nullptr) {
            *offered = filters;
        }
        // The chosen filter goes back through the reference parameter, as a file dialog reports
        // it; the export uses it to add a suffix when the name has none.
        chosen = filter;
        return path;
    };
    prompts.message = [messages](QWidget*, MessageIcon icon, const QString&, const QString& text) {
        // A failed comparison returns from this lambda alone, so the text is then not recorded and
        // the test fails on both counts.
        QCOMPARE(icon, MessageIcon::Warning);
        messages->append(text);
    };
    return prompts;
}

// An unreadable file and an empty one both give empty bytes. Tests that compare against another
// source therefore check first that the bytes are not empty.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The command line's table of the same run, as a process writes it.
QByteArray CliTable(const QStringList& words) {
    // Runs the real command line program and returns its standard output byte for byte. The locale
    // is fixed to US English through the environment, because the result is compared with a view
    // that formats by UsNumbers(), and the machine's own locale could write numbers differently.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), QStringList{"table"} + words);
    // Closes the program's standard input, so it could not sit waiting for input from the test.
    p.closeWriteChannel();
    // A timeout of 30 seconds or a non-zero exit code gives empty bytes, which the caller must
    // treat as a failure; the program's error text goes to the test log.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("hydrolark-cli: %s", p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput();
}

int InkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so that only the colour counts: opaque white
            // 0xffffffff becomes 0xffffff and is not ink, while any other colour adds one.
            inked += (image.pixel(x, y) & 0xffffff) != 0xffffff ? 1 : 0;
        }
    }
    return inked;
}

// A rectangle whose texts solve as the main window's would: side slopes 0.
Project SolvingRectangle() {
    // The design point tests need a state with a solved flow that agrees with its texts. Channel()
    // alone leaves the flow at its preset 100; ValidateAndSolve reads the texts, including the two
    // side slopes set here, and writes the flow that belongs to depth 2.5 into the state.
    Project p = Channel(ChannelType::Rectangular, true);
    p.texts.tbSSL = QStringLiteral("0");
    p.texts.tbSSR = QStringLiteral("0");
    // Solved as the main window solves its inputs before a graph.
    ValidateAndSolve(p.texts, p.state, UsNumbers());
    return p;
}

}  // namespace

class ParametricUiTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        // Test mode moves the standard folders to places of their own, so settings or files kept
        // there do not mix with those of the user running the tests.
        QStandardPaths::setTestModeEnabled(true);
        // Set before any test makes a widget, so that code asking for the default locale gets the
        // US number form that the expected texts are written in.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Qt Test calls this before each test function and before each row of its data, so every run
    // starts with an empty set of watches.
    void init() { gWatches = new QObject; }
    // A watch whose window never showed must not answer a later test's.
    void cleanup() {
        // Deleting the parent deletes its timers with it, including those still ticking. The
        // pointer is cleared so that it does not outlast the object.
        delete gWatches;
        gWatches = nullptr;
    }

    // The lists depend on both the shape and the quantity solved for. Solving for flow offers the
    // depth first and solving for depth offers the flow, since the unknown cannot be varied. Base
    // Width or Diameter comes last where the shape has one, a triangle has neither, and an
    // irregular section lists no Mannings n either.
    void dialogLists_data() {
        QTest::addColumn<bool>("graph");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("solveForFlow");
        QTest::addColumn<QString>("solveFor");
        QTest::addColumn<QStringList>("vary");
        QTest::addColumn<QString>("firstY");
        // The rows carry the channel type as an int, and the test casts it back to the enum.
        const auto T = [](ChannelType t) { return static_cast<int>(t); };
        QTest::newRow("TableRectangleFlow")
            << false << T(ChannelType::Rectangular) << true << "Solve for Flow"
            << QStringList{"Depth", "Slope", "Mannings n", "Base Width"} << "";
        QTest::newRow("TableTrapezoidDepth")
            << false << T(ChannelType::Trapezoidal) << false << "Solve for Depth"
            << QStringList{"Flow", "Slope", "Mannings n", "Base Width"} << "";
        QTest::newRow("GraphTriangleFlow")
            << true << T(ChannelType::Triangular) << true << "Solve for Flow"
            << QStringList{"Depth", "Slope", "Mannings n"} << "Flow";
        QTest::newRow("GraphPipeDepth")
            << true << T(ChannelType::Circular) << false << "Solve for Depth"
            << QStringList{"Flow", "Slope", "Mannings n", "Diameter"} << "Depth";
        QTest::newRow("TableIrregularFlow")
            << false << T(ChannelType::Irregular) << true << "Solve for Flow"
            << QStringList{"Depth", "Slope"} << "";
        QTest::newRow("GraphIrregularDepth")
            << true << T(ChannelType::Irregular) << false << "Solve for Depth"
            << QStringList{"Flow", "Slope"} << "Depth";
    }

    void dialogLists() {
        QFETCH(bool, graph);
        QFETCH(int, type);
        QFETCH(bool, solveForFlow);
        QFETCH(QString, solveFor);
        QFETCH(QStringList, vary);
        QFETCH(QString, firstY);
        Project p = Channel(static_cast<ChannelType>(type), solveForFlow);
        const RunKind kind = graph ? RunKind::Graph : RunKind::Table;
        // A run has to be started for its kind before the dialog is made, because the dialog takes
        // its ranges and its choices from the run definition.
        StartRun(p.state, p.run, kind);
        RunSettingsDialog dialog(kind, p.state, p.run, UsNumbers());
        QCOMPARE(dialog.windowTitle(),
                 graph ? QString("Graph Settings") : QString("Table Settings"));
        QCOMPARE(Child<QLabel>(&dialog, "lblSolveFor")->text(), solveFor);
        QCOMPARE(Items(Child<QComboBox>(&dialog, "cbxVary")), vary);
        QCOMPARE(Child<QComboBox>(&dialog, "cbxVary")->currentIndex(), 0);
        // An increment box belongs to the table alone and a Y list to the graph alone. Plain
        // findChild is used here because Child() would stop the program on the control that is
        // rightly missing.
        QCOMPARE(dialog.findChild<QLineEdit*>("tbIncrement") != nullptr, !graph);
        QCOMPARE(dialog.findChild<QComboBox*>("cbxY") != nullptr, graph);
        if (graph) {
            QComboBox* y = Child<QComboBox>(&dialog, "cbxY");
            QCOMPARE(Items(y), GraphYItems(solveForFlow));
            // The Y list starts with the solved quantity: Flow when solving for flow, Depth when
            // solving for depth. It is also the item chosen at first.
            QCOMPARE(y->itemText(0), firstY);
            QCOMPARE(y->currentIndex(), 0);
        }
    }

    // In each row the increment is a twentieth of the range: 0.20 / 20 = 0.0100 for the slope,
    // (0.05 - 0.01) / 20 = 0.00200 for Mannings n, 10 / 20 = 0.500 for the base width, 36 / 20 =
    // 1.80 for the diameter and (105 - 100) / 20 = 0.250 for the irregular depth. The maxima for
    // width, diameter and depth are the values Channel() sets, in the units shown to the user.
    void defaultsAfterVaryChoice_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<QString>("unit");
        const auto T = [](ChannelType t) { return static_cast<int>(t); };
        QTest::newRow("Slope") << T(ChannelType::Rectangular) << 1 << "0"
                               << "0.20"
                               << "0.0100"
                               << "ft/ft";
        QTest::newRow("ManningsN") << T(ChannelType::Rectangular) << 2 << "0.01"
                                   << "0.05"
                                   << "0.00200"
                                   << "";
        QTest::newRow("BaseWidth") << T(ChannelType::Trapezoidal) << 3 << "0"
                                   << "10.0"
                                   << "0.500"
                                   << "ft";
        QTest::newRow("DiameterInches") << T(ChannelType::Circular) << 3 << "0"
                                        << "36.0"
                                        << "1.80"
                                        << "in";
        QTest::newRow("IrregularDepthFromLowestPoint")
            << T(ChannelType::Irregular) << 0 << "100.000"
            << "105.000"
            << "0.250"
            << "ft";
    }

    void defaultsAfterVaryChoice() {
        QFETCH(int, type);
        QFETCH(int, item);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, increment);
        QFETCH(QString, unit);
        Project p = Channel(static_cast<ChannelType>(type), true);
        StartRun(p.state, p.run, RunKind::Table);
        RunSettingsDialog dialog(RunKind::Table, p.state, p.run, UsNumbers());
        dialog.show();
        QComboBox* vary = Child<QComboBox>(&dialog, "cbxVary");
        // Away and back, so the first item's defaults are written too.
        ChooseByKeys(vary, item == 0 ? 1 : 0);
        // On the way to item 3 the keys pass items 1 and 2, which load defaults of their own, so
        // the texts checked below also prove that the last choice replaces what the earlier ones
        // wrote.
        ChooseByKeys(vary, item);
        QCOMPARE(vary->currentIndex(), item);
        QCOMPARE(Child<QLineEdit>(&dialog, "tbMin")->text(), min);
        QCOMPARE(Child<QLineEdit>(&dialog, "tbMax")->text(), max);
        QCOMPARE(Child<QLineEdit>(&dialog, "tbIncrement")->text(), increment);
        // Minimum, maximum and increment share the unit of the varied quantity; Mannings n has
        // none, and its labels must be emptied rather than keep the unit of the item before.
        for (const char* name : {"lblunits_0", "lblunits_1", "lblunits_2"}) {
            QCOMPARE(Child<QLabel>(&dialog, name)->text(), unit);
        }
        // The choice reaches the run at once, before OK is pressed; this is why a cancel has
        // something to put back.
        QCOMPARE(p.run.VaryParam, VaryParamOfItem(item, static_cast<ChannelType>(type), true));
        QVERIFY(Child<QPushButton>(&dialog, "cmdOK")->isEnabled());
    }

    // Each row changes one thing about a valid range. 10 / 0.001 is exactly 10,000 steps and still
    // allowed, while 10 / 0.0009 is about 11,111 and too many.
    void okAtTheLimits_data() {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("TenThousandSteps") << "0"
                                          << "10"
                                          << "0.001" << true;
        QTest::newRow("MoreThanTenThousandSteps") << "0"
                                                  << "10"
                                                  << "0.0009" << false;
        QTest::newRow("ZeroIncrement") << "0"
                                       << "10"
                                       << "0" << false;
        QTest::newRow("MinimumEqualsMaximum") << "10"
                                              << "10"
                                              << "0.001" << false;
        // The second character is the letter O, not a zero, so the text looks like 10 but is no
        // number.
        QTest::newRow("NotANumber") << "0"
                                    << "1O"
                                    << "0.001" << false;
        // The range is 1E6 wide, so by division it would take only 1,000 steps. Near 1E20,
        // however, neighbouring doubles lie 16,384 apart, and adding 1000 gives the same number
        // again: a sweep would never move on.
        QTest::newRow("IncrementLostInRounding") << "1E20"
                                                 << "1.00000000000001E20"
                                                 << "1000" << false;
    }

    void okAtTheLimits() {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, increment);
        QFETCH(bool, enabled);
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Table);
        RunSettingsDialog dialog(RunKind::Table, p.state, p.run, UsNumbers());
        dialog.show();
        Retype(Child<QLineEdit>(&dialog, "tbMin"), min);
        Retype(Child<QLineEdit>(&dialog, "tbMax"), max);
        Retype(Child<QLineEdit>(&dialog, "tbIncrement"), increment);
        // Checked after the third box is typed, when the dialog has seen all three texts; on the
        // way there the range may have been invalid for a moment.
        QCOMPARE(Child<QPushButton>(&dialog, "cmdOK")->isEnabled(), enabled);
        // Enter takes OK only while it is enabled.
        const Value before = p.run.VaryMax;
        QTest::keyClick(Child<QLineEdit>(&dialog, "tbIncrement"), Qt::Key_Return);
        QCOMPARE(dialog.result() == QDialog::Accepted, enabled);
        // Refused means the window is still open, so that the user can correct the text, and not
        // merely that the result is other than Accepted.
        QCOMPARE(dialog.isVisible(), !enabled);
        if (!enabled) {
            QCOMPARE(p.run.VaryMax, before);
        }
    }

    // Types a range in metres and expects feet in the run: 1 m is stored as 3.28084. A graph has
    // no increment box, so its step is the range divided by 200, here 3.28084 / 200 = 0.0164042.
    void enterStoresTheRange() {
        Project p = Channel(ChannelType::Rectangular, true);
        p.state.UnitsEorM = kMetric;
        StartRun(p.state, p.run, RunKind::Graph);
        // Set to the opposite of what is expected, so that the false found below can only come
        // from pressing OK.
        p.run.SettingsCancelled = true;
        RunSettingsDialog dialog(RunKind::Graph, p.state, p.run, UsNumbers());
        dialog.show();
        ChooseByKeys(Child<QComboBox>(&dialog, "cbxY"), 7);  // Froude No.
        Retype(Child<QLineEdit>(&dialog, "tbMin"), "0");
        Retype(Child<QLineEdit>(&dialog, "tbMax"), "1");
        // The keypad's Enter, a different key code from the Return that the other tests press;
        // both have to take OK.
        QTest::keyClick(Child<QLineEdit>(&dialog, "tbMax"), Qt::Key_Enter);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(p.run.SettingsCancelled, false);
        // The run stores a result column, not the place in the list: item 7 becomes 12 here, as
        // item 4 becomes 9 in the cancel test.
        QCOMPARE(p.run.GraphY, 12);
        QVERIFY(qAbs(p.run.VaryMax.number() - 3.28084) < 1e-9);
        QVERIFY(qAbs(p.run.VaryIncrement.number() - 3.28084 / 200.0) < 1e-12);
    }

    // 1.23 / 20 is 0.0615 ft, and in metric units 0.374904 / 20 is 0.0187 m. Twenty steps of the
    // rounded text 0.061 would stop short at 1.220, and twenty of 0.019 would run past the depth
    // to 0.380, so the texts alone cannot lead to the last depth expected here.
    void proposalAcceptedEndsOnTheCurrentDepth_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<QString>("lastDepth");
        QTest::newRow("English") << int(kEnglish) << "0.061"
                                 << "1.230";
        QTest::newRow("Metric") << int(kMetric) << "0.019"
                                << "0.375";
    }

    // A 24 in pipe at 1.23 ft: the increment shows rounded, and OK on the
    // texts as proposed still runs to the depth itself.
    void proposalAcceptedEndsOnTheCurrentDepth() {
        QFETCH(int, units);
        QFETCH(QString, increment);
        QFETCH(QString, lastDepth);
        Project p = Channel(ChannelType::Circular, true);
        p.state.UnitsEorM = units;
        p.state.Depth = 1.23;
        p.state.Diameter = 2.0;
        p.texts = {};
        RunDefinition run;
        StartRun(p.state, run, RunKind::Table);
        RunSettingsDialog dialog(RunKind::Table, p.state, run, UsNumbers());
        ShowActive(&dialog);
        // Confirms that the box shows the rounded increment; without the rounding this test would
        // prove nothing.
        QCOMPARE(Child<QLineEdit>(&dialog, "tbIncrement")->text(), increment);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const SweepTable table = BuildSweepTable(p.state, run, UsNumbers());
        // Twenty steps give 21 depths, and the first one, 0, is dropped.
        QCOMPARE(table.rowCount(), 20);
        // Compares the number behind the cell and not just its text: 1.229 or 1.2304 would differ
        // here, even where a rounded text might hide it. The expected depth goes through the
        // state's own conversion, so the same check serves both unit systems.
        QCOMPARE(table.points().back()[kColDepth].number(),
                 p.state.displayed(Value(1.23), kCodeLength).number());
        QCOMPARE(table.cellText(table.rowCount() - 1, kColDepth), lastDepth);
    }

    // The three ways out of the dialog that are not OK; each has to leave the run exactly as it
    // was found.
    void cancelUndoesTheChoices_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("CancelButton") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("CloseButton") << "close";
    }

    void cancelUndoesTheChoices() {
        QFETCH(QString, how);
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        // Preset to false, so that the true found after closing shows the cancel was recorded.
        p.run.SettingsCancelled = false;
        // A full copy, since the dialog works on p.run itself through a reference.
        const RunDefinition before = p.run;
        RunSettingsDialog dialog(RunKind::Graph, p.state, p.run, UsNumbers());
        dialog.show();
        ChooseByKeys(Child<QComboBox>(&dialog, "cbxVary"), 3);  // Diameter
        ChooseByKeys(Child<QComboBox>(&dialog, "cbxY"), 4);     // Wetted Perimeter
        // Makes sure that both choices did reach the run. If they had not, the comparisons after
        // the cancel would hold without anything having been put back.
        QCOMPARE(p.run.VaryParam, int(kCodeDiameter));
        QCOMPARE(p.run.GraphY, 9);
        // The typed maximum is not in the run yet, as ranges are stored on OK; the check of
        // VaryMax below shows it never gets there.
        Retype(Child<QLineEdit>(&dialog, "tbMax"), "48");
        if (how == "button") {
            QTest::mouseClick(Child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        } else if (how == "escape") {
            QTest::keyClick(Child<QLineEdit>(&dialog, "tbMax"), Qt::Key_Escape);
        } else {
            // Closing the window as its title bar button does has to end as Rejected, like the
            // other two ways.
            dialog.close();
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(p.run.SettingsCancelled, true);
        // The Vary choice had also loaded a new range for the diameter, so the minimum, maximum
        // and increment are checked along with the two choices.
        QCOMPARE(p.run.VaryParam, before.VaryParam);
        QCOMPARE(p.run.GraphY, before.GraphY);
        QCOMPARE(p.run.VaryMin, before.VaryMin);
        QCOMPARE(p.run.VaryMax, before.VaryMax);
        QCOMPARE(p.run.VaryIncrement, before.VaryIncrement);
    }

    void tableRowsAreTheRowTexts() {
        // Rectangle 10 ft wide, depth 0..2 by 0.5: the depth 0 is dropped.
        Project p = Channel(ChannelType::Rectangular, true);
        // The run is filled in by hand, without StartRun or a dialog, to have a range whose rows
        // are easily counted. With this code the depth is what varies.
        p.run.VaryParam = kCodeLength;
        p.run.VaryMin = 0.0;
        p.run.VaryMax = 2.0;
        p.run.VaryIncrement = 0.5;
        TableView view(nullptr, p.state, p.run, UsNumbers());
        QCOMPARE(view.windowTitle(), QString("Hydrolark - Rectangular Channel"));
        const QAbstractItemModel& model = view.model();
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 14);
        // Headers and row texts are arrays counted from 1, while the model counts columns from 0;
        // hence the c - 1 in both loops.
        const ColumnTexts headers = SweepHeaders(p.state, HeaderStyle::Table);
        for (int c = 1; c <= 14; ++c) {
            QCOMPARE(model.headerData(c - 1, Qt::Horizontal).toString(), headers[c]);
        }
        const std::vector<SweepPoint>& points = view.model().table().points();
        for (int r = 0; r < 4; ++r) {
            // Each cell is compared with the text made directly from the same point, which shows
            // that the model neither shifts a column nor formats in its own way. The row is built
            // once per point and then read for its 14 columns.
            const ColumnTexts row =
                TableRowTexts(points[static_cast<std::size_t>(r)], p.state, UsNumbers());
            for (int c = 1; c <= 14; ++c) {
                QCOMPARE(model.index(r, c - 1).data().toString(), row[c]);
            }
        }
        // The rows are 0.5, 1.0, 1.5 and 2.0, so row 3 holds the maximum; column 1 is the depth,
        // shown with three decimals.
        QCOMPARE(model.index(3, 1).data().toString(), QString("2.000"));
        // The busy cursor of the sweep is gone once the rows are there.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The inputs are back as the main window's texts say.
        QCOMPARE(p.state.Depth, Value(2.5));
    }

    // 0.1 has no exact binary form: adding it ten times to 0 gives 0.9999999999999999, not 1.
    // Eleven depths from 0 to 1 less the dropped 0 make ten rows, and the last must read as the
    // maximum, with no row lost or added by the rounding.
    void tableLastRowSnapsOntoTheMaximum() {
        Project p = Channel(ChannelType::Rectangular, true);
        p.run.VaryParam = kCodeLength;
        p.run.VaryMin = 0.0;
        p.run.VaryMax = 1.0;
        p.run.VaryIncrement = 0.1;
        TableView view(nullptr, p.state, p.run, UsNumbers());
        QCOMPARE(view.model().rowCount(), 10);
        QCOMPARE(view.model().index(9, 1).data().toString(), QString("1.000"));
    }

    // Both rows describe the same block, columns 0 to 1 of rows 1 to 2, dragged from opposite
    // corners. The copied text must not depend on where the user began.
    void tableCopyOfABlockInEitherDirection_data() {
        QTest::addColumn<QPoint>("from");  // (column, row) of the model
        QTest::addColumn<QPoint>("to");
        QTest::newRow("TopLeftToBottomRight") << QPoint(0, 1) << QPoint(1, 2);
        QTest::newRow("BottomRightToTopLeft") << QPoint(1, 2) << QPoint(0, 1);
    }

    void tableCopyOfABlockInEitherDirection() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        Project p = Channel(ChannelType::Rectangular, true);
        p.run.VaryParam = kCodeLength;
        p.run.VaryMin = 0.0;
        p.run.VaryMax = 2.0;
        p.run.VaryIncrement = 0.5;
        TableView view(nullptr, p.state, p.run, UsNumbers());
        ShowActive(&view);
        QTableView* grid = Child<QTableView>(&view, "MSFlexGrid1");
        // Lets the grid finish its layout, as the positions of the cells are asked for right
        // after.
        QCoreApplication::processEvents();
        const auto centre = [grid](QPoint cell) {
            // The point holds (column, row), but index() takes the row first, so y comes before x
            // here.
            return grid->visualRect(grid->model()->index(cell.y(), cell.x())).center();
        };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(from));
        // Shift extends the selection from the cell clicked before, which turns two clicks into
        // one block.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(to));
        // A known old text, so that a shortcut that did nothing would show up as "old" and not as
        // a leftover that happens to fit.
        QGuiApplication::clipboard()->setText("old");
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        const QAbstractItemModel& m = view.model();
        // A header line for the two selected columns, then a line for each selected row, with tabs
        // between the cells and a line end after the last row too. The depths are 1.000 and 1.500
        // because row 0 is 0.5; the flows are taken from the model, as this test is about the
        // layout of the text.
        const QString expected = "Flow, cfs\tDepth, ft\n" + m.index(1, 0).data().toString() +
                                 "\t1.000\n" + m.index(2, 0).data().toString() + "\t1.500\n";
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void tableCopyWithoutRows() {
        Project p = Channel(ChannelType::Rectangular, true);
        p.run.VaryParam = kCodeLength;
        p.run.VaryMin = -2.0;  // every depth <= 0 fails
        // The depths are -2, -1.5, -1, -0.5 and 0, and none of them can be solved, so the sweep
        // ends without a point.
        p.run.VaryMax = 0.0;
        p.run.VaryIncrement = 0.5;
        TableView view(nullptr, p.state, p.run, UsNumbers());
        ShowActive(&view);
        QCOMPARE(view.model().rowCount(), 0);
        QGuiApplication::clipboard()->setText("old");
        QTest::keyClick(Child<QTableView>(&view, "MSFlexGrid1"), Qt::Key_C, Qt::ControlModifier);
        // The copy command has to replace the old text by nothing. Keeping "old" would let a user
        // paste a former copy and take it for this table.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // The first x is one step above the minimum, since the minimum itself has no water and is
    // dropped: 2.5 / 200 = 0.0125 for the pipe, and 100 + 5 / 200 = 100.025 for the irregular
    // section, whose axis shows a water level instead of a depth.
    void graphSeriesAndTitles_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("xTitle");
        QTest::addColumn<QString>("yTitle");
        QTest::addColumn<double>("firstX");
        QTest::newRow("PipeFlowAgainstDepth")
            << static_cast<int>(ChannelType::Circular) << "Depth, ft"
            << "Flow, cfs" << 0.0125;
        QTest::newRow("IrregularFlowAgainstWSEL")
            << static_cast<int>(ChannelType::Irregular) << "WSEL, ft"
            << "Flow, cfs" << 100.025;
    }

    void graphSeriesAndTitles() {
        QFETCH(int, type);
        QFETCH(QString, xTitle);
        QFETCH(QString, yTitle);
        QFETCH(double, firstX);
        Project p = Channel(static_cast<ChannelType>(type), true);
        StartRun(p.state, p.run, RunKind::Graph);
        // OK with the defaults: 200 steps up to the depth shown.
        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            // Return in a text box takes OK without any text being changed, so the run keeps the
            // range that the dialog proposed.
            QTest::keyClick(Child<QLineEdit>(dialog, "tbMax"), Qt::Key_Return);
        });
        // Blocks until the watch set up just before has answered the dialog; true means that the
        // range is now in p.run, where the view picks it up.
        QVERIFY(EditRunSettings(nullptr, RunKind::Graph, p.state, p.run, UsNumbers()));
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.show();
        const auto axes = view.chartView()->chart()->axes();
        QCOMPARE(axes.size(), 2);
        // The axes come in the order in which they were added, the x axis first; later tests rely
        // on the same order.
        QCOMPARE(axes[0]->titleText(), xTitle);
        QCOMPARE(axes[1]->titleText(), yTitle);
        const GraphSeries& g = view.series();
        // 200 steps less the dropped start leave 200 points; one fewer is accepted as well.
        QVERIFY2(g.points.size() >= 199 && g.points.size() <= 200,
                 qPrintable(QString::number(g.points.size())));
        QVERIFY(qAbs(g.points.front().x() - firstX) < 1e-9);
        // The line is the first series on the chart, ahead of the hover mark. Its points must be
        // the very points that series() reports, so what is drawn and what is exported cannot
        // differ.
        auto* series = qobject_cast<QLineSeries*>(view.chartView()->chart()->series().front());
        QVERIFY(series != nullptr);
        QCOMPARE(series->points(), g.points);
        // The axes cover the data with round ends.
        auto* x = qobject_cast<QValueAxis*>(axes[0]);
        auto* y = qobject_cast<QValueAxis*>(axes[1]);
        // The points run upwards in x, and for these channels the flow grows with the depth, so
        // the first and last point are the extremes that the axes have to take in.
        QVERIFY(x->min() <= g.points.front().x() && x->max() >= g.points.back().x());
        QVERIFY(y->min() <= 0.0 + g.points.front().y() && y->max() >= g.points.back().y());
    }

    // Goes through the settings twice from an open table, first cancelled and then accepted, and
    // looks at the rows after each.
    void settingsRebuildsTheTable() {
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Table);
        p.run.SettingsCancelled = false;
        TableView view(nullptr, p.state, p.run, UsNumbers());
        view.show();
        QCOMPARE(view.model().rowCount(), 20);  // 0 dropped, 0.125..2.5

        // Cancel: the table stays as it was.
        WhenShown("frmTableSettings", [](QWidget* dialog) {
            ChooseByKeys(Child<QComboBox>(dialog, "cbxVary"), 1);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // trigger() returns after the settings dialog is closed, so the rows can be checked on the
        // next line.
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        QCOMPARE(view.model().rowCount(), 20);
        QCOMPARE(p.run.VaryParam, int(kCodeLength));

        // The settings dialog had the activation. The next command comes by Ctrl+S, so the view
        // has to be active again first.
        ShowActive(&view);
        // OK with slope 0..0.2 by 0.01: 0 dropped, 20 rows of slope.
        WhenShown("frmTableSettings", [](QWidget* dialog) {
            ChooseByKeys(Child<QComboBox>(dialog, "cbxVary"), 1);
            // Typed after the slope is chosen, because choosing it writes the proposed increment
            // 0.0100 into the box and would overwrite an earlier entry.
            Retype(Child<QLineEdit>(dialog, "tbIncrement"), "0.02");
            QTest::keyClick(Child<QLineEdit>(dialog, "tbIncrement"), Qt::Key_Return);
        });
        QTest::keyClick(Child<QTableView>(&view, "MSFlexGrid1"), Qt::Key_S, Qt::ControlModifier);
        // With the typed increment the slopes run from 0 to 0.20 by 0.02; the first is dropped and
        // ten rows remain, from 0.0200 to 0.200. Column 2 of the model is the slope.
        QCOMPARE(view.model().rowCount(), 10);
        QCOMPARE(view.model().index(0, 2).data().toString(), QString("0.0200"));
        QCOMPARE(view.model().index(9, 2).data().toString(), QString("0.200"));
    }

    void settingsRebuildsTheGraph() {
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        // The view is made without the settings dialog, so the graph's step is put in by hand: the
        // depth 2.5 divided by 200 steps.
        p.run.VaryIncrement = 2.5 / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.show();
        QCOMPARE(view.series().yTitle, QString("Flow, cfs"));
        // The count before the cancelled settings. The maximum typed there would change the range,
        // so an equal count afterwards shows that no new sweep replaced the old one.
        const qsizetype points = view.series().points.size();
        // Cancel: the chart stays as it was, the Y choice undone.
        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            ChooseByKeys(Child<QComboBox>(dialog, "cbxY"), 3);  // Area
            Retype(Child<QLineEdit>(dialog, "tbMax"), "1");
            // Both a Y choice, which goes to the run at once, and a typed maximum, which waits for
            // OK, are given up here.
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        });
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        QCOMPARE(view.series().yTitle, QString("Flow, cfs"));
        QCOMPARE(view.series().points.size(), points);
        // 1 is the column for Flow, the first item of this list; the cancel has put it back after
        // Area was chosen.
        QCOMPARE(p.run.GraphY, 1);

        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            ChooseByKeys(Child<QComboBox>(dialog, "cbxY"), 1);  // Velocity
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        QCOMPARE(view.series().yTitle, QString("Vel., fps"));
        // The chart has to be given the new title as well: the series could be right while the
        // axis still said Flow.
        QCOMPARE(view.chartView()->chart()->axes()[1]->titleText(), QString("Vel., fps"));
    }

    void graphCopyIsAPicture() {
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        ShowActive(&view);
        QGuiApplication::clipboard()->setText("old");
        // Sent to the chart and not to the window, because the chart is where the focus would be
        // when a user presses Ctrl+C.
        QTest::keyClick(view.chartView(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime != nullptr);
        QVERIFY(mime->hasImage());
        // Offering text beside the picture would make some programs paste the text instead of the
        // graph.
        QVERIFY(!mime->hasText());
        // The bytes start with the PNG signature, so this entry is an encoded file and not merely
        // named as one.
        QVERIFY(mime->data("image/png").startsWith("\x89PNG"));
        // The SVG is drawn as vectors: the line is a path, not a picture.
        const QByteArray svg = mime->data("image/svg+xml");
        // The three checks go together: it is an SVG, it has a drawn line, and it has no embedded
        // picture that would turn coarse when enlarged.
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("<path") || svg.contains("<polyline"));
        QVERIFY(!svg.contains("<image"));
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QVERIFY(image.width() > 100 && image.height() > 100);
    }

    // Esc closes either view also after Edit > Copy chosen by keys (Alt+E,
    // C): the keys come back from the menu bar, which would swallow Esc.
    // The view opens, as from the main window, while a field there has the
    // focus.
    void escClosesTheViewAfterAMenuChosenByKeys_data() {
        QTest::addColumn<bool>("graph");
        QTest::newRow("graph") << true;
        QTest::newRow("table") << false;
    }
    void escClosesTheViewAfterAMenuChosenByKeys() {
        QFETCH(bool, graph);
        QLineEdit field;
        // A focused field in another window, open before the view, reproduces the state in which
        // the main window starts a view.
        ShowActive(&field);
        field.setFocus();
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, graph ? RunKind::Graph : RunKind::Table);
        // Held as a QDialog, as the steps are the same for both views, and declared after the
        // Project so that the view goes first.
        std::unique_ptr<QDialog> view;
        if (graph) {
            view = std::make_unique<GraphView>(nullptr, p.state, p.run, UsNumbers());
        } else {
            view = std::make_unique<TableView>(nullptr, p.state, p.run, UsNumbers());
        }
        ShowActive(view.get());
        // Keys are sent to the window instead of a widget, so that they take the path of real key
        // presses, through shortcuts, the menu bar and the widget in focus. Sending Esc straight
        // to the dialog would pass even if the menu bar kept the keys.
        QWindow* window = view->windowHandle();
        QGuiApplication::clipboard()->setText("old");
        QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        // The menu opens through the event loop, so the test waits for it; its own window must
        // receive the next key.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_C);
        // For the table nothing is selected and the copy empties the clipboard, while the graph
        // puts a picture there. In both cases the text stops being "old", which tells that the
        // menu command has run.
        QTRY_VERIFY(QGuiApplication::clipboard()->text() != QLatin1String("old"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
    }

    // In a dark palette the graph is drawn on a dark page, but its picture
    // for printing and copying is drawn on paper.
    void graphFollowsADarkPaletteButCopiesOnPaper() {
        // The palette belongs to the whole application, so a copy is kept for putting it back.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, QColor(255, 255, 255));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        // A failing QCOMPARE leaves the function early. The guard restores the palette on that
        // path too; without it the tests that follow would run in dark colours.
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        ShowActive(&view);
        QChart* chart = view.chartView()->chart();
        // Reads one pixel of the page outside the plot: centred from left to right and halfway
        // between the top of the chart and the plot area. `scale` converts the chart's coordinates
        // into those of a larger picture.
        const auto pageOf = [chart](const QImage& image, double scale) {
            const QRectF plot = chart->plotArea();
            return QColor(
                image.pixel(QPointF(plot.center().x() * scale, plot.top() * scale / 2).toPoint()));
        };
        QCOMPARE(pageOf(view.chartView()->grab().toImage(), 1.0), QColor(42, 42, 42));
        QTest::keyClick(view.chartView(), Qt::Key_C, Qt::ControlModifier);
        const QImage copied =
            qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        // The copied picture may have more pixels than the view. Dividing the two widths gives the
        // scale, so 1.0 for the screen and 2.0 for a picture of double width, and the sample falls
        // on the same spot.
        QCOMPARE(pageOf(copied, double(copied.width()) / view.chartView()->width()),
                 QColor(Qt::white));
        // The view is dark again.
        QCOMPARE(pageOf(view.chartView()->grab().toImage(), 1.0), QColor(42, 42, 42));
        // The labels are checked after the copy, when the screen colours have to be back along
        // with the page.
        QVERIFY(ContrastRatio(chart->axes()[0]->labelsBrush().color(), QColor(42, 42, 42)) >= 4.5);
    }

    // Every text of the graph reads on what it is drawn on, by the windows'
    // contrast rule, in a light palette, a dark one and a dark one whose
    // text colour would not read; the design point's box is of the page's
    // kind (no white box on a dark plot).
    void graphTextsReadInEveryPalette_data() {
        // The last two rows pair a page with a text colour close to it, 70 on 30 and 200 on 250.
        // Using the palette's text as it stands would fail there, so the graph has to find a
        // stronger colour.
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(42, 42, 42) << QColor(255, 255, 255);
        QTest::newRow("dark, dim text") << QColor(30, 30, 30) << QColor(70, 70, 70);
        QTest::newRow("light, pale text") << QColor(250, 250, 250) << QColor(200, 200, 200);
    }
    void graphTextsReadInEveryPalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        Project p = SolvingRectangle();
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        // With a second result the chart also has a legend and a right-hand axis, so their texts
        // come under the check too.
        p.run.SecondY = kColVelocity;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.resize(700, 500);
        QPalette palette = view.chartView()->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        // The palette is set on the chart view alone, before the window is shown; the rest of the
        // application keeps its own, so there is nothing to restore at the end.
        view.chartView()->setPalette(palette);
        ShowActive(&view);
        QCoreApplication::processEvents();
        QChart* chart = view.chartView()->chart();
        QVERIFY(chart->legend()->isVisible());
        QVERIFY(view.designLabel()->isVisible());
        const QColor page = chart->backgroundBrush().color();
        QCOMPARE(page, base);
        // A see-through box as it shows over the page.
        const auto over = [](const QColor& top, const QColor& under) {
            // Each channel is mixed by the box's alpha: white at one half over a page of 42 gives
            // 0.5 * 255 + 0.5 * 42 = 148.5. Contrast has to be measured against this mixed colour,
            // as the brush's own colour is not what the eye sees.
            const double a = top.alphaF();
            return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                                    float(top.greenF() * a + under.greenF() * (1 - a)),
                                    float(top.blueF() * a + under.blueF() * (1 - a)));
        };
        const QColor box = over(view.designBox()->brush().color(), page);
        // Light or dark is decided by the same function for the box and for the page, so the test
        // follows the program's own idea of a dark page and sets no limit itself.
        QCOMPARE(IsDarkPage(box), IsDarkPage(page));
        // Hover a point, for its box.
        auto* line = qobject_cast<QLineSeries*>(chart->series().front());
        // Called for its effect, which is to place and colour the hover box. The position is one
        // pixel to the right of the line's first point, converted from the chart to the view.
        view.chartView()->hoverTextAt(view.chartView()->mapFromScene(
            chart->mapToPosition(line->points().front(), line) + QPointF(1, 0)));
        const QColor hoverBox = view.chartView()->callout()->brush().color();
        QCOMPARE(IsDarkPage(hoverBox), IsDarkPage(page));
        struct Drawn {
            QString what;
            QColor colour;
            QColor on;
        };
        // Each text is paired with what lies directly behind it: the page for the legend and
        // titles, the mixed box colour for the design point, and the hover box for the hover text.
        QList<Drawn> drawn{
            {"legend", chart->legend()->labelColor(), page},
            {"title", chart->titleBrush().color(), page},
            {"design point", view.designLabel()->brush().color(), box},
            {"hover", view.chartView()->calloutText()->brush().color(), hoverBox},
        };
        for (const QAbstractAxis* axis : chart->axes()) {
            // Every axis adds two texts, its labels and its title, since these have separate
            // brushes.
            drawn.append({"labels of " + axis->titleText(), axis->labelsBrush().color(), page});
            drawn.append({"title " + axis->titleText(), axis->titleBrush().color(), page});
        }
        // Three axes mean ten entries in all, 4 + 3 * 2. Without this check a missing right-hand
        // axis would only make the list shorter.
        QCOMPARE(chart->axes().size(), 3);
        for (const Drawn& d : drawn) {
            // The message names the text and both colours, so that a failure in one of ten entries
            // can be told from the others.
            QVERIFY2(ContrastRatio(d.colour, d.on) >= kReadableContrast,
                     qPrintable(d.what + ": " + d.colour.name() + " on " + d.on.name()));
        }
    }

    void graphHoverShowsTheNearestPoint() {
        Project p = Channel(ChannelType::Circular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
        GraphChartView* chart = view.chartView();
        // Index 99 is the hundredth point. The depth 0 is dropped, so it lies at 100 * 0.0125 =
        // 1.25, which is the 1.250 expected in the text.
        const QPointF target = view.series().points[99];
        // The point goes from values to chart positions and then to view coordinates, because
        // mouse events count from the corner of the viewport.
        const QPoint at = chart->mapFromScene(chart->chart()->mapToPosition(target));
        QTest::mouseMove(chart->viewport(), at);
        QCoreApplication::processEvents();
        const QString text = chart->hoverText();
        QVERIFY2(text.startsWith("Depth, ft: 1.250\nFlow, cfs: "), qPrintable(text));
        // The second line is the flow of that same point with three significant digits. A
        // neighbouring point would show another depth and would already fail above.
        QVERIFY(text.endsWith(UsNumbers().FormatSig(Value(target.y()), 1.0, 3)));
        // Outside the plot nothing is marked.
        QTest::mouseMove(chart->viewport(), QPoint(1, 1));
        QCoreApplication::processEvents();
        QCOMPARE(chart->hoverText(), QString());
    }

    void viewsNeverGiveANegativeSize() {
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Graph);
        GraphView graph(nullptr, p.state, p.run, UsNumbers());
        StartRun(p.state, p.run, RunKind::Table);
        TableView table(nullptr, p.state, p.run, UsNumbers());
        // Both views share one run, which the second StartRun has redefined for the table. This
        // does no harm here, since the test looks at sizes and never loads the graph again.
        for (QDialog* view : {static_cast<QDialog*>(&graph), static_cast<QDialog*>(&table)}) {
            view->show();
            // Sizes below what margins and columns need, where a layout that subtracts fixed
            // widths could fall under zero, and one large size to show that the views recover.
            for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(40, 30), QSize(2000, 1500)}) {
                view->resize(size);
                QCoreApplication::processEvents();
                // Looks at every widget inside the view and not just at the window, as a negative
                // size would arise in a child that is given what is left over.
                for (const QWidget* w : view->findChildren<QWidget*>()) {
                    QVERIFY2(w->width() >= 0 && w->height() >= 0,
                             qPrintable(w->objectName() + " at " + QString::number(size.width())));
                }
            }
            // Minimising is tried apart from the sizes, because the window system and not the test
            // then decides what the widgets are told.
            view->showMinimized();
            QCoreApplication::processEvents();
            for (const QWidget* w : view->findChildren<QWidget*>()) {
                QVERIFY(w->width() >= 0 && w->height() >= 0);
            }
        }
    }

    void printHooksReceiveTheViewsData() {
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Table);
        {
            // In a block of its own, so that this view is gone before the one with hooks is made.
            TableView without(nullptr, p.state, p.run, UsNumbers());
            QVERIFY(!Child<QAction>(&without, "mnuPrint")->isEnabled());
        }
        std::size_t printedRows = 0;
        ViewPrintHooks hooks;
        // The hook is given the points of the table; their number is kept to compare with the rows
        // of the run.
        hooks.printTable = [&printedRows](QWidget*, const std::vector<SweepPoint>& points) {
            printedRows = points.size();
        };
        QImage drawn(200, 150, QImage::Format_ARGB32);
        // A new QImage has undefined contents. It is filled white so that pixels of another colour
        // can be counted as drawn.
        drawn.fill(Qt::white);
        hooks.printGraph = [&drawn](QWidget*, const ChartPainter& chart) {
            QPainter painter(&drawn);
            // The view passes a function that draws the chart, not a finished picture. The
            // printer's side chooses the painter and the rectangle, here the whole 200 by 150
            // image.
            chart(painter, QRectF(0, 0, 200, 150));
        };
        TableView table(nullptr, p.state, p.run, UsNumbers(), hooks);
        Child<QAction>(&table, "mnuPrint")->trigger();
        // The default range of 20 steps gives 21 depths, less the dropped 0.
        QCOMPARE(printedRows, std::size_t(20));
        StartRun(p.state, p.run, RunKind::Graph);
        GraphView graph(nullptr, p.state, p.run, UsNumbers(), hooks);
        graph.show();
        Child<QAction>(&graph, "mnuPrint")->trigger();
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                inked += drawn.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        // More than 500 of the 30,000 pixels must be coloured, far more than a stray line or a
        // single label would leave, while the exact look is left open.
        QVERIFY(inked > 500);
    }

    void showTableCancelledShowsNoView() {
        Project p = Channel(ChannelType::Trapezoidal, false);
        // Deliberately not the quantity a new run starts with, to make the reset visible: solving
        // for depth starts from the flow. The cancel goes back to the state after that reset, so
        // the slope does not return.
        p.run.VaryParam = kCodeSlope;
        bool viewShown = false;
        WhenShown("frmTableSettings", [](QWidget* dialog) { dialog->close(); });
        // A view would show under this name; it must not.
        QTimer* watch = WhenShown("frmTable", [&viewShown](QWidget* view) {
            // Closes the view as well as noting it, since a view that did appear would otherwise
            // hold the test in exec().
            viewShown = true;
            view->close();
        });
        ShowTable(nullptr, p.state, p.run, UsNumbers());
        // Fifty milliseconds are about ten looks of the watch, enough to notice a view that opens
        // only after ShowTable has returned.
        QTest::qWait(50);
        // A watch stops when it answers, so one that is still active has never met its window.
        QVERIFY(watch->isActive());
        QCOMPARE(viewShown, false);
        QCOMPARE(p.run.SettingsCancelled, true);
        QCOMPARE(p.run.VaryParam, int(kCodeFlow));  // the run started from the flow
    }

    void showGraphRunsTheView() {
        Project p = Channel(ChannelType::Circular, true);
        // -1 tells a view that never opened from one that opened without points.
        int plotted = -1;
        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            // This watch and the next are both armed before ShowGraph, which opens the two windows
            // one after the other and returns when the second is closed.
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        WhenShown("frmGraph", [&plotted](QWidget* view) {
            plotted = static_cast<int>(static_cast<GraphView*>(view)->series().points.size());
            // The data is read first, as the Exit command ends the view and with it the call that
            // owns the window.
            Child<QAction>(view, "mnuFileExit")->trigger();
        });
        ShowGraph(nullptr, p.state, p.run, UsNumbers());
        QVERIFY2(plotted >= 199, qPrintable(QString::number(plotted)));
    }

    // File > Export... of the table writes exactly what the command line's
    // table writes for the same run; a name without a suffix takes the
    // chosen filter's.
    void tableExportWritesWhatTheCommandLineWrites_data() {
        // `name` is what the user typed, `filter` the file type chosen, `written` the file
        // expected on the disk and `format` the words for the command line's --format option.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        QTest::newRow("CsvByFilter") << "table"
                                     << "CSV table (*.csv)"
                                     << "table.csv"
                                     << "csv";
        QTest::newRow("JsonByFilter") << "table"
                                      << "JSON table (*.json)"
                                      << "table.json"
                                      << "json";
        // The suffix typed by the user wins over the chosen filter, whatever its case, and the
        // name is kept as typed: t.JSON becomes JSON although the CSV filter is set.
        QTest::newRow("JsonByName") << "t.JSON"
                                    << "CSV table (*.csv)"
                                    << "t.JSON"
                                    << "json";
        // For other programs: the command line's --plain-numbers.
        QTest::newRow("PlainCsvByFilter") << "table"
                                          << "CSV for other programs, plain numbers (*.csv)"
                                          << "table.csv"
                                          << "csv --plain-numbers";
    }

    void tableExportWritesWhatTheCommandLineWrites() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, format);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Table);
        QStringList messages;
        QString offered;
        ViewPrintHooks hooks;
        hooks.exports = AnswerExport(dir.filePath(name), filter, &messages, &offered);
        TableView view(nullptr, p.state, p.run, UsNumbers(), hooks);
        // The view is made with the hooks already complete, because it keeps a copy of them and
        // would not see a later change.
        ShowActive(&view);
        QAction* item = Child<QAction>(&view, "mnuExport");
        QCOMPARE(item->text(), QString("&Export..."));
        QVERIFY(
            Child<QMenu>(&view, "mnuFile")->actions().indexOf(item) <
            Child<QMenu>(&view, "mnuFile")->actions().indexOf(Child<QAction>(&view, "mnuPrint")));
        item->trigger();
        // The filter list as a file dialog expects it, with two semicolons between the entries.
        // The two CSV entries share a suffix, so there the filter is the only thing that tells
        // them apart.
        QCOMPARE(offered, QString("CSV table (*.csv);;JSON table (*.json);;CSV for other "
                                  "programs, plain numbers (*.csv)"));
        QCOMPARE(messages, QStringList());
        const QByteArray bytes = FileBytes(dir.filePath(written));
        QVERIFY(!bytes.isEmpty());
        // The options repeat the inputs of Channel() and leave out the range, so the command line
        // has to propose the same one as StartRun. Splitting at spaces turns "csv --plain-numbers"
        // into the format and a separate option.
        const QByteArray cli =
            CliTable(QString("--channel rectangular --solve-for flow --depth 2.5 --base-width 10 "
                             "--slope 0.001 --n 0.013 --format " +
                             format)
                         .split(u' '));
        // Both sides are checked for being empty, as two empty results would otherwise compare as
        // equal.
        QVERIFY(!cli.isEmpty());
        QCOMPARE(bytes, cli);
        const bool csv = format.startsWith("csv");
        // The header and 20 rows make 21 line ends in the CSV. In the JSON the 20 rows are arrays
        // next to each other, with 19 places where one ends and the next begins.
        QCOMPARE(bytes.count(csv ? "\r\n" : "],["), csv ? 21 : 19);
    }

    // A file that cannot be written is reported, and what was there stays.
    void exportFailureSaysSoAndKeepsTheOldFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocked = dir.filePath("blocked.csv");
        // A folder that bears the name of the file. It cannot be opened for writing as a file,
        // whatever rights the user running the test has, so the failure is dependable.
        QVERIFY(QDir().mkdir(blocked));
        // A file inside keeps the folder from being empty and shows afterwards that the export did
        // not clear it away.
        QFile old(blocked + "/keep.txt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        Project p = Channel(ChannelType::Rectangular, true);
        StartRun(p.state, p.run, RunKind::Table);
        QStringList messages;
        ViewPrintHooks hooks;
        hooks.exports = AnswerExport(blocked, "CSV table (*.csv)", &messages);
        TableView table(nullptr, p.state, p.run, UsNumbers(), hooks);
        // An empty path is the sign that nothing was written; the user learns the reason from the
        // one message.
        QCOMPARE(table.exportTable(), QString());
        QCOMPARE(messages.size(), 1);
        // The text names the file without its folder and goes on with a reason from the system,
        // which differs between platforms and so is not compared.
        QVERIFY2(messages[0].startsWith("Cannot write blocked.csv: "), qPrintable(messages[0]));
        QCOMPARE(FileBytes(blocked + "/keep.txt"), QByteArray("kept"));
        // Cancel: nothing asked of the disk, nothing said.
        hooks.exports = AnswerExport(QString(), "CSV table (*.csv)", &messages);
        // A new view, because the first holds its own copy of the hooks and would go on answering
        // with the blocked path.
        TableView cancelled(nullptr, p.state, p.run, UsNumbers(), hooks);
        QCOMPARE(cancelled.exportTable(), QString());
        // Still the one message from the failed export: a cancel also returns an empty path, but
        // is no failure and is not reported.
        QCOMPARE(messages.size(), 1);
    }

    // The platform's dialog of every view's export starts in the folder the
    // last export was written to, not in the program's working folder.
    void exportsStartWhereTheLastWasWritten() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("exports");
        // A folder of its own below the temporary one, so it can be neither the working folder nor
        // a default that the dialog might fall back on.
        QVERIFY(QDir().mkpath(folder));
        Project p = SolvingRectangle();
        StartRun(p.state, p.run, RunKind::Table);
        QStringList messages;
        ViewPrintHooks hooks;
        hooks.exports = AnswerExport(folder + "/table", "CSV table (*.csv)", &messages);
        TableView table(nullptr, p.state, p.run, UsNumbers(), hooks);
        // This export goes through the hook, and the folder it writes to must be remembered all
        // the same. The returned path carries the suffix of the filter, as the name had none.
        QCOMPARE(table.exportTable(), folder + "/table.csv");
        // The next export asks the platform's dialog; it is cancelled.
        hooks.exports.saveFileName = nullptr;
        QString started;
        // WhenShown finds windows by object name, but the file dialog is known here only by its
        // class, so a separate timer looks for it.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // Stopped before the dialog is read and rejected, so that it is handled once.
                poll.stop();
                started = d->directory().absolutePath();
                d->reject();
            }
        });
        // Started before the export command, which blocks while the file dialog is open.
        poll.start(20);
        StartRun(p.state, p.run, RunKind::Graph);
        GraphView graph(nullptr, p.state, p.run, UsNumbers(), hooks);
        Child<QAction>(&graph, "mnuExportData")->trigger();
        // The first export came from a table and this one from a graph, so the folder is shared
        // between the two kinds of view. Had the dialog never appeared, `started` would be empty
        // and the test would fail.
        QCOMPARE(started, folder);
        QCOMPARE(messages, QStringList());
    }

    // The name given is "graph" for each row, so the suffix and the format both have to come from
    // the filter.
    void graphExportPicture_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Png") << "PNG picture (*.png)"
                             << "png";
        QTest::newRow("Svg") << "SVG picture (*.svg)"
                             << "svg";
        QTest::newRow("Pdf") << "PDF document (*.pdf)"
                             << "pdf";
    }

    void graphExportPicture() {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Project p = SolvingRectangle();
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        QStringList messages;
        QString offered;
        ViewPrintHooks hooks;
        hooks.exports = AnswerExport(dir.filePath("graph"), filter, &messages, &offered);
        GraphView view(nullptr, p.state, p.run, UsNumbers(), hooks);
        // The size is fixed, as the exported picture takes its dimensions from the chart view.
        view.resize(700, 500);
        ShowActive(&view);
        QCoreApplication::processEvents();
        QAction* item = Child<QAction>(&view, "mnuExportPicture");
        QCOMPARE(item->text(), QString("&Export Picture..."));
        item->trigger();
        QCOMPARE(offered,
                 QString("PNG picture (*.png);;SVG picture (*.svg);;PDF document (*.pdf)"));
        QCOMPARE(messages, QStringList());
        const QByteArray bytes = FileBytes(dir.filePath("graph." + suffix));
        const QSize size = view.chartView()->size();
        if (suffix == "png") {
            const QImage image = QImage::fromData(bytes, "PNG");
            // The PNG has twice the width and twice the height of the chart on the screen, so four
            // times its pixels.
            QCOMPARE(image.size(), size * 2);
            // A picture of the right size could still be blank; more than one pixel in a hundred
            // must be other than white.
            QVERIFY2(InkedPixels(image) > image.width() * image.height() / 100,
                     qPrintable(QString::number(InkedPixels(image))));
        } else if (suffix == "svg") {
            QXmlStreamReader xml(bytes);
            int paths = 0;
            QString root;
            while (!xml.atEnd()) {
                // Reads the file from start to end. The first element met is the root, whose name
                // is kept, and each path element is counted.
                if (xml.readNext() == QXmlStreamReader::StartElement) {
                    if (root.isEmpty()) {
                        root = xml.name().toString();
                    }
                    paths += xml.name() == QLatin1String("path") ? 1 : 0;
                }
            }
            // Asked after the loop, because atEnd() is also true when the reader stops at an
            // error; a broken file would otherwise look like a short one.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QCOMPARE(root, QString("svg"));
            QVERIFY(paths > 0);
            // The label is found as plain characters, so it was written as text and not as
            // outlines.
            QVERIFY(bytes.contains("Design point"));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            // Counts page objects and not the page tree: "/Type /Pages" has an s where these
            // patterns want a space or a line end. The graph must fill one page and no second.
            QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
        }
    }

    // File > Export Data...: the plotted points under the axis titles, as
    // the table shows its cells; for other programs in the plain form.
    void graphExportDataHasTheAxisTitlesAndThePoints_data() {
        // `plain` chooses the number form that the test itself uses to work out each expected
        // line.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("plain");
        QTest::newRow("Csv") << "CSV data (*.csv)" << false;
        QTest::newRow("PlainCsv") << "CSV for other programs, plain numbers (*.csv)" << true;
    }
    void graphExportDataHasTheAxisTitlesAndThePoints() {
        QFETCH(QString, filter);
        QFETCH(bool, plain);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Project p = SolvingRectangle();
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        QStringList messages;
        QString offered;
        ViewPrintHooks hooks;
        hooks.exports = AnswerExport(dir.filePath("points"), filter, &messages, &offered);
        // Flows over a thousand, which the user's form groups.
        p.state.Slope = 0.1;
        // Flow grows with the square root of the slope, so going from 0.001 to 0.1 makes it ten
        // times as large, which brings the last value to 1,270. The view has to be made after the
        // change, since it runs its sweep on the state it finds.
        GraphView view(nullptr, p.state, p.run, UsNumbers(), hooks);
        QAction* item = Child<QAction>(&view, "mnuExportData");
        QCOMPARE(item->text(), QString("Export &Data..."));
        item->trigger();
        QCOMPARE(offered,
                 QString("CSV data (*.csv);;CSV for other programs, plain numbers (*.csv)"));
        const QString csv = QString::fromUtf8(FileBytes(dir.filePath("points.csv")));
        QStringList lines = csv.split("\r\n");
        // Each line ends in a line break, the last one too, so the split leaves one empty piece at
        // the end; taking it off checks that final break.
        QCOMPARE(lines.takeLast(), QString());
        const auto axes = view.chartView()->chart()->axes();
        // The titles contain a comma, as in "Depth, ft", and therefore stand in quotes. After this
        // only the data lines remain.
        QCOMPARE(lines.takeFirst(),
                 '"' + axes[0]->titleText() + "\",\"" + axes[1]->titleText() + '"');
        const GraphSeries& g = view.series();
        QCOMPARE(lines.size(), g.points.size());
        // The same formatting calls serve both forms; the number texts decide whether thousands
        // are grouped.
        const NumberTexts numbers = plain ? NumberTexts::Plain() : UsNumbers();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The depth to EngDigs decimals, the flow to SigDigs digits.
            const QPointF at = g.points[i];
            const QString flow = numbers.FormatSig(at.y(), 1.0, p.state.SigDigs);
            // A flow is quoted when it holds a comma: 1270 becomes "1,270" in the user's form,
            // which would otherwise be read as two fields. In the plain form there is no comma and
            // no quote.
            QCOMPARE(lines[i], numbers.FormatDec(at.x(), 1.0, p.state.EngDigs) + u',' +
                                   (flow.contains(u',') ? '"' + flow + '"' : flow));
        }
        // Names the last value outright, so that the loop, which uses the program's own
        // formatting, cannot pass with both sides wrong in the same way.
        QVERIFY2(lines.last().contains(plain ? ",1270" : ",\"1,270\""), qPrintable(lines.last()));
    }

    // The design point is marked where the line passes through the main
    // window's inputs, with their values beside it, and only when the run
    // covers them.
    void designPointMarkedWhereTheRangeCoversIt_data() {
        // The design depth is 2.5. The first row has it exactly at the end of the range, which
        // still counts as covered; the last two rows stop before it and start after it.
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("marked");
        QTest::newRow("UpToTheDepth") << 0.0 << 2.5 << true;
        QTest::newRow("AroundTheDepth") << 1.0 << 4.0 << true;
        QTest::newRow("ShortOfTheDepth") << 0.0 << 2.0 << false;
        QTest::newRow("BeyondTheDepth") << 3.0 << 5.0 << false;
    }

    void designPointMarkedWhereTheRangeCoversIt() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, marked);
        Project p = SolvingRectangle();
        // The flow the main window shows for these inputs.
        ChannelState solved = p.state;
        FieldTexts shown = p.texts;
        // Solved on copies, so that the flow to compare with is worked out apart from the state
        // the view uses.
        QVERIFY(ValidateAndSolve(shown, solved, UsNumbers()).outputsEnabled());
        const double flow = solved.Flow.number();
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryMin = min;
        p.run.VaryMax = max;
        // 200 steps whatever the range, as the settings dialog would store them.
        p.run.VaryIncrement = (max - min) / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
        QGraphicsPolygonItem* mark = view.designMark();
        if (!marked) {
            // Outside the range there must be no design point at all, and its mark and the box
            // around its label have to be hidden too, not left at some old place.
            QVERIFY(!view.designPoint().has_value());
            QVERIFY(!mark->isVisible());
            QVERIFY(!view.designLabel()->parentItem()->isVisible());
            return;
        }
        QVERIFY(view.designPoint().has_value());
        const QPointF at = view.designPoint()->at;
        QCOMPARE(at.x(), 2.5);
        // The tolerance is relative, a billionth of the flow, because the size of the flow follows
        // from the inputs and is not a round number.
        QVERIFY2(qAbs(at.y() - flow) < 1e-9 * flow, qPrintable(QString::number(at.y())));
        // On the screen: the mark's centre is the point's place on the chart,
        // inside the plot and on the line between its neighbours.
        QChart* chart = view.chartView()->chart();
        QLineSeries* series = qobject_cast<QLineSeries*>(chart->series().front());
        QVERIFY(mark->isVisible());
        const QPointF onScreen = mark->scenePos();
        // The line is passed to mapToPosition so that the position is worked out on that line's
        // axes. The limit is a millionth of a pixel, which leaves room for rounding alone.
        QVERIFY(qAbs(onScreen.x() - chart->mapToPosition(at, series).x()) < 1e-6);
        QVERIFY(qAbs(onScreen.y() - chart->mapToPosition(at, series).y()) < 1e-6);
        QVERIFY(mark->sceneBoundingRect().contains(onScreen));
        // One pixel of slack on each side, as a point at the end of the range lies on the very
        // border of the plot.
        QVERIFY(chart->plotArea().adjusted(-1, -1, 1, 1).contains(onScreen));
        const QList<QPointF> line = series->points();
        // The points are ordered by depth, which lower_bound needs; it gives the first one at or
        // beyond the design depth.
        const auto next = std::lower_bound(line.begin(), line.end(), at,
                                           [](QPointF a, QPointF b) { return a.x() < b.x(); });
        QVERIFY(next != line.end());
        // The widest step of the marked rows is 3 / 200 = 0.015, so the next point must lie less
        // than 0.02 away. The flow may then differ by no more than 2 percent, which puts the mark
        // on the line and not just near it.
        QVERIFY(qAbs(next->x() - 2.5) < 0.02);
        QVERIFY(qAbs(next->y() - at.y()) < 0.02 * at.y());
        QVERIFY(!view.designSecondMark()->isVisible());
        const QString label = view.designLabel()->text();
        QCOMPARE(label, "Design point\nDepth, ft: 2.500\nFlow, cfs: " +
                            UsNumbers().FormatSig(Value(flow), 1.0, 3));
        QGraphicsItem* box = view.designLabel()->parentItem();
        QVERIFY(box->isVisible());
        // The label has to stay inside the plot even when the mark sits in a corner, as it does
        // with the range that ends at the design depth.
        QVERIFY(chart->plotArea().adjusted(-1, -1, 1, 1).contains(box->sceneBoundingRect()));
        // Mark and label move with the chart when the window changes size.
        view.resize(500, 400);
        QCoreApplication::processEvents();
        // The same comparison after the resize. The chart has new positions for the same values,
        // so a mark placed once and never again would fail here.
        QVERIFY(qAbs(mark->scenePos().x() - chart->mapToPosition(at, series).x()) < 1e-6);
        QVERIFY(qAbs(mark->scenePos().y() - chart->mapToPosition(at, series).y()) < 1e-6);
        QVERIFY(chart->plotArea().adjusted(-1, -1, 1, 1).contains(box->sceneBoundingRect()));
    }

    // The graph settings' Second Y list: "(none)" first and chosen, so the
    // graph is the one line until another item is picked; then the second
    // result is drawn against a right-hand axis, its points the table's
    // column of the same run.
    void secondYDrawsTheSecondResultOnTheRight() {
        Project p = SolvingRectangle();
        StartRun(p.state, p.run, RunKind::Graph);
        p.run.VaryIncrement = 2.5 / 200.0;
        GraphView view(nullptr, p.state, p.run, UsNumbers());
        view.show();
        QCOMPARE(view.chartView()->chart()->axes().size(), 2);
        QStringList offered;
        // -1 is no index of an item, so it shows whether the dialog was reached at all.
        int chosen = -1;
        QString caption;
        // Captures by reference, which holds because the command below returns only after the
        // dialog is closed, while these variables still exist. The checks on what was read follow
        // outside.
        WhenShown("frmGraphSettings", [&](QWidget* dialog) {
            QComboBox* second = Child<QComboBox>(dialog, "cbxSecondY");
            offered = Items(second);
            chosen = second->currentIndex();
            caption = Child<QLabel>(dialog, "lblSecondY")->text();
            QCOMPARE(second->accessibleName(), QString("Second Y"));
            ChooseByKeys(second, 2);  // Velocity
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        // "(none)" comes first, followed by the results. The depth is not offered, since it is
        // what this run varies.
        QCOMPARE(offered, QStringList({"(none)", "Flow", "Velocity", "Velocity Head", "Area",
                                       "Wetted Perimeter", "Hydraulic Radius", "Top Width",
                                       "Froude No.", "Critical Depth"}));
        QCOMPARE(chosen, 0);
        QCOMPARE(caption, QString("Second &Y"));
        QCOMPARE(view.secondY(), int(kColVelocity));
        QChart* chart = view.chartView()->chart();
        const auto axes = chart->axes();
        // A second line brings one more axis: the shared x axis and two vertical ones.
        QCOMPARE(axes.size(), 3);
        QCOMPARE(chart->axes(Qt::Vertical).size(), 2);
        QAbstractAxis* right = nullptr;
        for (QAbstractAxis* a : axes) {
            // The right-hand axis is found by its side and not by its place in the list, so the
            // test does not depend on the order in which axes are added.
            if (a->alignment() == Qt::AlignRight) {
                right = a;
            }
        }
        QVERIFY(right != nullptr);
        QCOMPARE(right->titleText(), QString("Vel., fps"));
        QLineSeries* second = nullptr;
        for (QAbstractSeries* s : chart->series()) {
            // The second line is recognised by the axis it is attached to, which also proves that
            // it is drawn against the right-hand scale and not the left.
            if (s->attachedAxes().contains(right)) {
                second = qobject_cast<QLineSeries*>(s);
            }
        }
        QVERIFY(second != nullptr);
        // Each result's axis title is in its line's colour, on the screen in
        // any palette and after a picture drawn on paper.
        QAbstractAxis* left = chart->axes(Qt::Vertical).front() == right
                                  ? chart->axes(Qt::Vertical).back()
                                  : chart->axes(Qt::Vertical).front();
        QLineSeries* first = qobject_cast<QLineSeries*>(chart->series().front());
        // Used three times, after each change that recolours the chart. The last check matters
        // too: if both lines had one colour, matching titles would not tell them apart.
        const auto titlesInLineColours = [&] {
            QCOMPARE(right->titleBrush().color(), second->pen().color());
            QCOMPARE(left->titleBrush().color(), first->pen().color());
            QVERIFY(second->pen().color() != first->pen().color());
        };
        titlesInLineColours();
        QPalette dark = view.chartView()->palette();
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, QColor(255, 255, 255));
        view.chartView()->setPalette(dark);
        titlesInLineColours();
        // The image stands for paper. Drawing onto it gives the chart other colours for a moment,
        // and the check after it shows that those of the screen, dark by now, are put back.
        QImage paper(200, 150, QImage::Format_ARGB32);
        QPainter painter(&paper);
        view.paintChart(painter, QRectF(0, 0, 200, 150));
        // Ends the painting before the chart is looked at again; the painter must also let go of
        // the image before that is destroyed.
        painter.end();
        titlesInLineColours();
        // The table of the same run definition, column by column.
        const SweepTable table = BuildSweepTable(p.state, p.run, UsNumbers());
        const QList<QPointF> points = second->points();
        // Each row of the table has its point on the second line, in the same order, which the
        // loop below relies on.
        QCOMPARE(points.size(), qsizetype(table.rowCount()));
        for (int r = 0; r < table.rowCount(); ++r) {
            const SweepPoint& row = table.points()[static_cast<std::size_t>(r)];
            QCOMPARE(points[r], QPointF(row[kColDepth].number(), row[kColVelocity].number()));
        }
        auto* axis = qobject_cast<QValueAxis*>(right);
        QVERIFY(axis->min() <= points.front().y() && axis->max() >= points.back().y());
        QVERIFY(view.designPoint().has_value());
        QVERIFY(view.designSecondMark()->isVisible());
        // The second value is optional inside the design point. It is set here because a second
        // result is chosen, so it can be read directly.
        const QPointF secondAt(view.designPoint()->at.x(), *view.designPoint()->second);
        QVERIFY((view.designSecondMark()->scenePos() - chart->mapToPosition(secondAt, second))
                    .manhattanLength() < 1e-6);
        // The label grows by a third line for the second result, in the same three digits as the
        // others.
        QVERIFY(view.designLabel()->text().endsWith(
            "\nVel., fps: " + UsNumbers().FormatSig(Value(*view.designPoint()->second), 1.0, 3)));

        // Cancel keeps the second line; "(none)" takes it away again.
        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            // Opened again, the dialog has to show the choice now in force. Then "(none)" is
            // picked but given up with Esc, so the second line must stay.
            QCOMPARE(Child<QComboBox>(dialog, "cbxSecondY")->currentIndex(), 2);
            ChooseByKeys(Child<QComboBox>(dialog, "cbxSecondY"), 0);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        QCOMPARE(chart->axes().size(), 3);
        WhenShown("frmGraphSettings", [](QWidget* dialog) {
            ChooseByKeys(Child<QComboBox>(dialog, "cbxSecondY"), 0);
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        Child<QAction>(&view, "mnuEditSettings")->trigger();
        // After OK with "(none)" the column is 0, and the line, its axis and its mark are gone
        // together.
        QCOMPARE(view.secondY(), 0);
        QCOMPARE(chart->axes().size(), 2);
        QCOMPARE(chart->series().size(), 2);  // the line and the hover mark
        QVERIFY(!view.designSecondMark()->isVisible());
    }

    // Output > Table... and Graph... of the main window (the toolbar's
    // buttons are the same actions): settings, then the view; afterwards the
    // main window shows the results of its own inputs again. The views can
    // print.
    void mainWindowCommandsOpenTheViews_data() {
        // `command` is the action in the main window; `settings` and `view` are the object names
        // of the two windows it opens in turn.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("view");
        QTest::newRow("Table") << "mnuTable"
                               << "frmTableSettings"
                               << "frmTable";
        QTest::newRow("Graph") << "mnuGraph"
                               << "frmGraphSettings"
                               << "frmGraph";
    }

    void mainWindowCommandsOpenTheViews() {
        QFETCH(QString, command);
        QFETCH(QString, settings);
        QFETCH(QString, view);
        // The document outlives the window that works on it, as do the silent prompts, which keep
        // message windows from stopping the test.
        ProjectDocument document(UsNumbers());
        SilentPrompts prompts;
        MainWindow window(document, prompts);
        ShowActive(&window);
        const auto action = [&window](const char* name) { return Child<QAction>(&window, name); };
        const auto type = [&window](const char* name, const char* text) {
            QLineEdit* e = Child<QLineEdit>(&window, name);
            // The focus arrives as if by the Tab key. The old content is selected, so the first
            // key typed replaces it.
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            QTest::keyClicks(e, text);
        };
        // The shape and the quantity to solve for are chosen before the inputs are typed, because
        // they decide which boxes the user fills in and which one shows the result.
        action("mnuRectangular")->trigger();
        action("mnuSolveForFlow")->trigger();
        type("tbDepth", "2");
        type("tbSlope", "0.001");
        type("tbMann", "0.013");
        type("tbBaseWidth", "10");
        // The flow as the window shows it, kept as text. It serves twice: as the value expected in
        // the graph's label and as the value that must still be there after the view is closed.
        const QString flow = Child<QLineEdit>(&window, "tbFlow")->text();
        QVERIFY(!flow.isEmpty());

        int rows = -1;
        WhenShown(settings, [](QWidget* dialog) {
            // The proposed maximum is the depth typed into the main window, which shows that the
            // command starts its run from these inputs.
            QCOMPARE(Child<QLineEdit>(dialog, "tbMax")->text(), QString("2.000"));
            QTest::keyClick(Child<QLineEdit>(dialog, "tbMax"), Qt::Key_Return);
        });
        bool printable = false;
        QString design;
        WhenShown(view, [&rows, &printable, &design](QWidget* shown) {
            printable = Child<QAction>(shown, "mnuPrint")->isEnabled();
            // The cast succeeds for the table alone, so one watch serves both rows of the data.
            if (auto* table = qobject_cast<TableView*>(shown)) {
                rows = table->model().rowCount();
            } else {
                auto* graph = static_cast<GraphView*>(shown);
                rows = static_cast<int>(graph->series().points.size());
                // The label text is copied out while the view is alive; "none" marks a graph that
                // found no design point.
                design = graph->designPoint() ? graph->designPoint()->label : QString("none");
            }
            Child<QAction>(shown, "mnuFileExit")->trigger();
        });
        action(qPrintable(command))->trigger();
        // The table has 20 rows and the graph close to 200 points, so one lower bound fits both;
        // -1 would mean that no view was shown.
        QVERIFY2(rows >= 20, qPrintable(QString::number(rows)));
        QVERIFY(printable);
        // The graph marks the window's own inputs, as the window shows them.
        if (view == "frmGraph") {
            QCOMPARE(design, "Design point\nDepth, ft: 2.000\nFlow, cfs: " + flow);
        }
        // A sweep solves many depths. Afterwards both the text in the window and the depth in the
        // document must be those of the user's inputs and not of the last row.
        QCOMPARE(Child<QLineEdit>(&window, "tbFlow")->text(), flow);
        QCOMPARE(document.state().Depth, Value(2.0));
        document.newProject();
    }
};

// Supplies main() with a QApplication and runs the private slots above. The class is declared in
// this source file, so the moc output has to be included at its end.
QTEST_MAIN(ParametricUiTest)
#include "parametric_ui_test.moc"
