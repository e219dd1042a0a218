/*
 * Drives a MainWindow over a ProjectDocument through its menus, fields, keys, mouse, drops and
 * dialogs, and compares the field texts, command states, title, settings and saved files with
 * expected values. Before a test function or data row, init() builds a new document, a scripted
 * Prompts and a window on the two; cleanup() takes the window down first. Questions and file
 * dialogs that go through Prompts are answered from queues the test fills beforehand, and the
 * calls are recorded for checking. Dialogs that block their command are answered by a timer
 * callback queued before the command is given. One temporary folder serves the whole run, so files
 * saved by one test are still there for the next.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "core/project_document.h"
#include "core/startup_settings.h"
#include "core/tests/edit_document.h"
#include "output/screen_colours.h"
#include "ui/common/window_geometry.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

using hydrolark::ChannelType;
using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::Answer;
using hydrolark::ui::MainWindow;
using hydrolark::ui::Prompts;

// Lets a test table carry an Answer as a column, as the rows for a vanished recent project do. The
// macro specialises a Qt template, so it has to stand outside the namespaces and before the first
// use.
Q_DECLARE_METATYPE(hydrolark::ui::Answer)

namespace {

// Answers the window's questions from a script and records what it asked.
class ScriptedPrompts : public Prompts {
  public:
    // One record per call of the four overrides, in call order, so a test can check what was asked
    // and also that nothing more was. The meaning of the last two members follows from `kind`: a
    // warning or a question leaves `extra` empty, while a save dialog joins two values there, as
    // in "Untitled|Hydrolark Data (*.hyk);;All Files (*.*)".
    struct Asked {
        QString kind;  // "warn", "ask", "open", "save"
        QString title;
        QString text;   // the message, or the dialog's folder
        QString extra;  // the save dialog's initial name, or the filter
    };

    // Returns at once, with no window shown: the test reads the message afterwards from `asked`,
    // usually as its last record.
    void warn(QWidget*, const QString& title, const QString& text) override {
        asked.push_back({QStringLiteral("warn"), title, text, {}});
    }
    // Takes the next scripted answer from the front of the queue. With the queue empty the answer
    // is Cancel, so a question the test did not expect stops the command that asked it, and shows
    // up as a project that was not replaced or a window that did not close.
    Answer askYesNoCancel(QWidget*, const QString& title, const QString& text) override {
        asked.push_back({QStringLiteral("ask"), title, text, {}});
        if (answers.empty()) {
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Draws its path from the same queue as the save dialog, so a test that meets both has to
    // queue the paths in the order the dialogs come up.
    QString openFileName(QWidget*, const QString& title, const QString& folder,
                         const QString& filter) override {
        asked.push_back({QStringLiteral("open"), title, folder, filter});
        return nextFile();
    }
    // Hands the scripted path back exactly as queued and leaves out the extension handling, which
    // belongs to DialogPrompts and has a test of its own below. A test therefore queues the full
    // name, ".hyk" included.
    QString saveFileName(QWidget*, const QString& title, const QString& folder,
                         const QString& initialName, const QString& filter) override {
        asked.push_back({QStringLiteral("save"), title, folder, initialName + u'|' + filter});
        return nextFile();
    }

    // Consumed from the front. Tests assign a new list instead of appending, which also drops
    // answers left over from an earlier step.
    std::deque<Answer> answers;
    std::deque<QString> files;  // an empty text cancels the dialog
    // Grows for as long as the object lives, which is one test function or one data row. A test
    // that counts records after some preparation clears it first or notes its size beforehand.
    std::vector<Asked> asked;

  private:
    // An empty queue gives an empty path, the same as a queued empty text, so a dialog the test
    // did not script counts as cancelled.
    QString nextFile() {
        if (files.empty()) {
            return {};
        }
        const QString f = files.front();
        files.pop_front();
        return f;
    }
};

// The controls of `top` that a screen reader or a test could not name: a
// button, field, list, grid, drop-down list, menu bar or any other stop of
// the Tab key without an object name or an accessible name. The toolkit's
// own parts (scroll buttons, headers of a grid, the field inside a
// drop-down list) are not counted.
QStringList UnnamedControls(QWidget* top) {
    // Searches the whole tree below `top`, hidden widgets included; `top` itself is not looked at.
    // The result has one readable line per control at fault, so a test can join the lines into its
    // failure message, and an empty list means success.
    QStringList unnamed;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // The casts catch controls whatever their focus policy is, and the last test adds any
        // other widget that Tab can stop at. Qt's StrongFocus and WheelFocus contain the TabFocus
        // bit, so masking with it covers them as well.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QMenuBar*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) ||
                             (w->focusPolicy() & Qt::TabFocus) != 0;
        // Parts are told by Qt's "qt_" name prefix or by what they sit in. The grandparent is
        // looked at because a widget placed inside an item view has the view's viewport as parent
        // and the view itself one level further up.
        QWidget* owner = w->parentWidget();
        const bool part =
            w->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QComboBox*>(owner) != nullptr ||
            qobject_cast<QAbstractItemView*>(owner) != nullptr ||
            (owner != nullptr && qobject_cast<QAbstractItemView*>(owner->parentWidget()));
        // Both names are required: a control with an object name but no accessible name is
        // reported, and so is the reverse.
        if (control && !part && (w->objectName().isEmpty() || w->accessibleName().isEmpty())) {
            unnamed << QStringLiteral("%1 %2 \"%3\" in %4")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                w->accessibleName(), top->objectName());
        }
    }
    return unnamed;
}

// How `menu` draws `item`'s mark, as its paint event asks it.
QStyleOptionMenuItem::CheckType MenuItemCheckType(QMenu* menu, QAction* item) {
    // The member is QMenu's own, reached through a class that may name it.
    struct Menu : QMenu {
        // C++ lets a derived class name a protected member only through itself, hence
        // &Menu::initStyleOption. As Menu does not declare that member, the pointer still has
        // QMenu's type, so it can be applied to a QMenu that was not created as a Menu.
        static void init(const QMenu* m, QStyleOptionMenuItem* option, const QAction* a) {
            (m->*(&Menu::initStyleOption))(option, a);
        }
    };
    // The option starts with Qt's defaults and is filled in from the menu and the item, so the
    // result reflects the item's group and checkable state at the moment of the call.
    QStyleOptionMenuItem option;
    Menu::init(menu, &option, item);
    return option.checkType;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and for a slot with a matching
// "_data" function once per row of its table. init() and cleanup() surround each such run, so rows
// do not share a window or a document. The helpers sit in the plain private section, since as
// slots they would be taken for tests.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // The window is built on references to the document and the prompts, so it is declared after
    // both: members are destroyed in reverse order, and the window goes first even if cleanup()
    // did not run.
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<MainWindow> window;
    // Lives as long as the test object and is deleted with it. Files in it outlast a single test,
    // so a test that counts files or reads a settings store uses a name of its own or clears the
    // store first.
    QTemporaryDir dir;

    // Finds the field by object name at any depth, hidden fields included. A missing name ends the
    // whole run through qFatal: QVERIFY cannot be used in a function that returns a value, and
    // going on would dereference null in the caller.
    QLineEdit* field(const char* name) const {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (e == nullptr) {
            qFatal("no field %s", name);
        }
        return e;
    }
    // Looks a command up by object name wherever it hangs below the window, with the same hard
    // stop on an unknown name. Tests call trigger() on the result, which does nothing while the
    // command is disabled.
    QAction* action(const char* name) const {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        if (a == nullptr) {
            qFatal("no action %s", name);
        }
        return a;
    }
    // The title as the desktop shows it, its mark of unsaved changes put in.
    QString shownTitle() const { return window->windowHandle()->title(); }
    // For labels, buttons and toolbar items, where the test needs no more than the QWidget
    // interface. It ends the run on an unknown name, as field() does.
    QWidget* widget(const char* name) const {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no widget %s", name);
        }
        return w;
    }
    // Clicks into a field, selects what it holds and types `text` over it.
    void type(const char* name, const QString& text) {
        // Keys go in one at a time, so the window reacts to the partial texts too: "0.013" passes
        // through "0", "0." and "0.0" on its way. An empty `text` sends no key and leaves the old
        // contents in place, and a read-only field keeps its text as well.
        QLineEdit* e = field(name);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // A trapezoid 10 ft wide with 2:1 side slopes, solving for flow at 2 ft.
    void typeTrapezoid() {
        // The type and the mode come first, so that the width and side slope fields are enabled
        // and the flow is the computed one before any typing starts. At 2 ft the flow area is 10 x
        // 2 + 2 x 2 x 2 = 28 sq ft, the "28.0" that several tests look for. The project counts as
        // changed afterwards.
        action("mnuTrapezoidal")->trigger();
        action("mnuSolveForFlow")->trigger();
        type("tbDepth", QStringLiteral("2"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbBaseWidth", QStringLiteral("10"));
        type("tbSSL", QStringLiteral("2"));
        type("tbSSR", QStringLiteral("2"));
    }

    // Saves the project as `name` in the test's folder through Save As.
    QString saveAs(const QString& name) {
        // Replaces whatever paths were still queued. The result of the save is not checked here;
        // callers see it in the title, the file or the recent list. The returned path is the one
        // the document then holds as its own.
        const QString path = dir.filePath(name);
        prompts->files = {path};
        action("mnuSaveAs")->trigger();
        return path;
    }
    // The captions of File's items below Print that show, in order.
    QStringList recentItems() const {
        // Walks the File menu in display order and starts collecting after Print, which is itself
        // left out. Separators come out as "-" and captions keep their "&", so a project entry
        // reads "&1 e.hyk". Hidden items are skipped, which is how an empty recent list shows as
        // just "-" and "&Exit".
        QStringList texts;
        auto* file = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
        bool below = false;
        for (QAction* a : file->actions()) {
            if (a->objectName() == QLatin1String("mnuPrint")) {
                below = true;
            } else if (below && a->isVisible()) {
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            }
        }
        return texts;
    }
    // A window over `store` in place of the test's own, as the next run's.
    void restart(QSettings& store) {
        // The old window goes before its document is replaced, because it was built on a reference
        // to that document. The prompts object is kept, so queued answers and recorded questions
        // carry over into the new window. The settings store is the one thing the caller passes
        // from the earlier window to the later one.
        document->newProject();
        window.reset();
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        document->setUserPath(dir.path() + u'/');
        window = std::make_unique<MainWindow>(*document, *prompts);
        window->keepRecentFiles(store);
        window->show();
        window->activateWindow();
    }
    // Drags `mime` onto `target` and drops it there; true when it was taken.
    static bool drop(QWidget* target, const QMimeData& mime) {
        // Sends both events directly to `target`, at its centre, and does so even if the first is
        // refused; the result then is false, since both must be accepted. A URL drop on a field
        // therefore also shows what the field itself would do with the text that comes along.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        // The open follows once the drop has ended.
        QCoreApplication::sendPostedEvents();
        return enter.isAccepted() && dropped.isAccepted();
    }

  private Q_SLOTS:
    // Test mode points QStandardPaths at separate locations, so a run does not touch the user's
    // own settings. The default locale is set to US English so that number texts do not depend on
    // the machine the tests run on.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(dir.isValid());
    }

    // The document and the prompts must exist before the window that refers to them. The user path
    // is the test folder, which is the folder the file dialogs are then expected to start in.
    void init() {
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        document->setUserPath(dir.path() + u'/');
        prompts = std::make_unique<ScriptedPrompts>();
        window = std::make_unique<MainWindow>(*document, *prompts);
        window->show();
        window->activateWindow();
        // Waits until the window is really on screen: the tests send keys to its window handle,
        // read the title from that handle and rely on keyboard focus, none of which works before
        // the window is shown.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Runs after a failed test too, so the next one starts clean. The window is released before
    // the objects it refers to.
    void cleanup() {
        // Nothing unsaved stops the window from going.
        document->newProject();
        window.reset();
        prompts.reset();
        document.reset();
    }

    // The state of a document on which nothing was set: circular, solving for depth, so the depth
    // is the locked field. Without inputs there is nothing to print or draw, and those commands
    // are off.
    void startsUntitledWithTheLoadedChannelType() {
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblChanType"))->text(),
                 QStringLiteral("Circular Channel"));
        QVERIFY(action("mnuCircular")->isChecked());
        QVERIFY(action("mnuSolveForDepth")->isChecked());
        QVERIFY(field("tbDepth")->isReadOnly());
        QVERIFY(!action("mnuPrint")->isEnabled());
        QVERIFY(!action("mnuGraph")->isEnabled());
    }

    // Follows one depth through its partial texts. With the depth at 0.5 ft the area is 10 x 0.5 +
    // 2 x 0.5 x 0.5 = 5.5, shown with three significant digits as "5.50". Results and output
    // commands must go blank and disabled in between, not keep the values of the last complete
    // entry.
    void typingRecalculatesKeystrokeByKeystroke() {
        typeTrapezoid();
        QCOMPARE(field("tbArea")->text(), QStringLiteral("28.0"));
        QVERIFY(!field("tbFlow")->text().isEmpty());
        QVERIFY(action("mnuGraph")->isEnabled());
        QVERIFY(action("mnuPrint")->isEnabled());
        // "0." is no depth yet: everything blanks until the entry is complete.
        type("tbDepth", QStringLiteral("0."));
        QCOMPARE(field("tbArea")->text(), QString());
        QCOMPARE(field("tbFlow")->text(), QString());
        QVERIFY(!action("mnuGraph")->isEnabled());
        QVERIFY(!action("mnuPrint")->isEnabled());
        // Adds to the "0." left in the field, since type() would select and replace it.
        QTest::keyClicks(field("tbDepth"), QStringLiteral("5"));
        QCOMPARE(field("tbArea")->text(), QStringLiteral("5.50"));
    }

    // Each key typed is one calculation: the field's text to the document,
    // read once, checked and solved once, whatever the window then shows.
    void eachKeystrokeCalculatesOnce() {
        typeTrapezoid();
        // Static, so that the hook below can count without capturing anything. A static keeps its
        // value between calls, hence the separate reset to zero on the next line.
        static int calculations = 0;
        calculations = 0;
        hydrolark::g_calculateObserver = [] { ++calculations; };
        QTest::keyClicks(field("tbDepth"), QStringLiteral("5"));
        const int afterKey = calculations;
        QTest::keyClicks(field("tbSlope"), QStringLiteral("1"));
        const int afterSecondKey = calculations;
        // The counts are copied and the hook is taken out before the comparisons: a failing
        // QCOMPARE returns from the function at once and would leave the hook in place for the
        // tests that follow.
        hydrolark::g_calculateObserver = nullptr;
        QCOMPARE(afterKey, 1);
        QCOMPARE(afterSecondKey, 2);
        QVERIFY(!field("tbFlow")->text().isEmpty());
    }

    // A flow of 1e12 through a 10 ft wide channel gives no depth that can be shown, so the depth
    // field carries a word in place of a number. That still counts as something to print, while
    // graph, table and section need real dimensions. Menu items and toolbar buttons are checked
    // separately, as both have to follow.
    void overflowKeepsPrintOnAndTheOutputsOff() {
        action("mnuRectangular")->trigger();
        type("tbFlow", QStringLiteral("1e12"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbBaseWidth", QStringLiteral("10"));
        QCOMPARE(field("tbDepth")->text(), QStringLiteral("Overflow"));
        QCOMPARE(field("tbArea")->text(), QString());
        QVERIFY(action("mnuPrint")->isEnabled());
        QVERIFY(widget("tlbPrint")->isEnabled());
        for (const char* name : {"mnuGraph", "mnuTable", "mnuSection"}) {
            QVERIFY2(!action(name)->isEnabled(), name);
        }
        for (const char* name : {"tlbGraph", "tlbTable", "tlbSection"}) {
            QVERIFY2(!widget(name)->isEnabled(), name);
        }
    }

    // The roughness is set by setText, so ".013" arrives without the field ever being left. Focus
    // then goes from the computed flow to the slope. Leaving a locked field must not start the
    // tidying that leaving an input does, or ".013" would turn into "0.013" here.
    void theComputedFieldRefusesTypingAndLeavingItTidiesNothing() {
        action("mnuSolveForFlow")->trigger();
        QLineEdit* flow = field("tbFlow");
        QVERIFY(flow->isReadOnly());
        QCOMPARE(flow->font().bold(), true);
        QTest::mouseClick(flow, Qt::LeftButton);
        field("tbMann")->setText(QStringLiteral(".013"));
        QTest::keyClicks(flow, QStringLiteral("12"));
        QCOMPARE(flow->text(), QString());
        QCOMPARE(flow->selectedText(), QString());
        field("tbSlope")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(field("tbMann")->text(), QStringLiteral(".013"));
    }

    // The counterpart of the test above: Tab leaves a real input, and its text is rewritten as
    // "0.013".
    void leavingAnInputWritesLeadingZeros() {
        type("tbMann", QStringLiteral(".013"));
        QTest::keyClick(field("tbMann"), Qt::Key_Tab);
        QCOMPARE(field("tbMann")->text(), QStringLiteral("0.013"));
        QVERIFY(document->isChanged());
    }

    // Tab runs through the inputs only: the locked, computed field is
    // skipped (a click still selects it for copying).
    void tabSkipsTheComputedField_data() {
        // Each row starts one field before the locked one, so `to` is the field after it. Solving
        // for depth goes from flow past depth to slope; solving for flow goes from the project
        // name past flow to depth.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("solving for depth") << "mnuSolveForDepth"
                                           << "tbFlow"
                                           << "tbSlope";
        QTest::newRow("solving for flow") << "mnuSolveForFlow"
                                          << "tbProjName"
                                          << "tbDepth";
    }
    void tabSkipsTheComputedField() {
        QFETCH(QString, mode);
        QFETCH(QString, from);
        QFETCH(QString, to);
        action(mode.toLatin1().constData())->trigger();
        auto* start = window->findChild<QLineEdit*>(from);
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // The mode decides which of the two fields is the locked one, and a mouse click must still
        // be able to give it the focus.
        QLineEdit* computed =
            field(mode == QStringLiteral("mnuSolveForFlow") ? "tbFlow" : "tbDepth");
        QTest::mouseClick(computed, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), computed);
    }

    // The text is put in before the field has the focus, so no typing can have left a selection
    // behind. QTRY_COMPARE keeps the event loop running while it waits, because the selection is
    // made after the focus has arrived and not within the same event.
    void gettingTheFocusSelectsTheWholeText() {
        field("tbSlope")->setText(QStringLiteral("0.001"));
        field("tbDepth")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field("tbDepth"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field("tbSlope"));
        QTRY_COMPARE(field("tbSlope")->selectedText(), QStringLiteral("0.001"));
    }

    // Switching the mode swaps which of the two fields is locked, and the focus goes to the one
    // just unlocked, ready for its value. The window starts out solving for depth, so the first
    // command is a real change.
    void modeCommandsMoveTheFocusToTheNewInput() {
        action("mnuSolveForFlow")->trigger();
        QVERIFY(action("mnuSolveForFlow")->isChecked());
        QVERIFY(!action("mnuSolveForDepth")->isChecked());
        QVERIFY(field("tbFlow")->isReadOnly());
        QVERIFY(!field("tbDepth")->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), field("tbDepth"));
        action("mnuSolveForDepth")->trigger();
        QVERIFY(field("tbDepth")->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), field("tbFlow"));
    }

    // A click on a caption makes that quantity an input, so the depth caption chooses solving for
    // flow, and the flow caption goes back to solving for depth.
    void clickingTheDepthCaptionSolvesForFlow() {
        QVERIFY(!document->state().SolveForFlow);
        QTest::mouseClick(widget("lblDepth"), Qt::LeftButton);
        QVERIFY(document->state().SolveForFlow);
        QVERIFY(action("mnuSolveForFlow")->isChecked());
        QCOMPARE(QApplication::focusWidget(), field("tbDepth"));
        QTest::mouseClick(widget("lblFlow"), Qt::LeftButton);
        QVERIFY(!document->state().SolveForFlow);
    }

    // 100 cfs is 2.832 cubic metres per second and 10 ft is 3.048 m. The second Metric must find
    // the units already metric and leave the numbers alone; converting again would bring the flow
    // down to about 0.080. The way back shows "100.0" and "10.00", the converted values in their
    // displayed digits, and not the texts first typed.
    void metricTwiceConvertsOnceAndEnglishRestores() {
        action("mnuRectangular")->trigger();
        type("tbFlow", QStringLiteral("100"));
        type("tbBaseWidth", QStringLiteral("10"));
        action("mnuMetric")->trigger();
        action("mnuMetric")->trigger();
        QCOMPARE(field("tbFlow")->text(), QStringLiteral("2.832"));
        QCOMPARE(field("tbBaseWidth")->text(), QStringLiteral("3.048"));
        QVERIFY(action("mnuMetric")->isChecked());
        QVERIFY(!action("mnuEnglish")->isChecked());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblFlowUnits"))->text(),
                 QStringLiteral("m^3/s"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblAreaUnits"))->text(),
                 QStringLiteral("m^2"));
        action("mnuEnglish")->trigger();
        QCOMPARE(field("tbFlow")->text(), QStringLiteral("100.0"));
        QCOMPARE(field("tbBaseWidth")->text(), QStringLiteral("10.00"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblFlowUnits"))->text(),
                 QStringLiteral("cfs"));
    }

    // Options > Metric and back keep an ordinary input as typed, to the
    // decimals of its unit, and that text is what the project saves.
    void unitSwitchesKeepOrdinaryInputs_data() {
        // Each row holds a text as typed, its metric form and the text expected after switching
        // back. Half a cfs is 0.01416 cubic metres per second, shown as "0.0142"; that text alone
        // converts to 0.5015, which at one decimal is "0.5" again. Six inches are 152.4 mm, shown
        // as "152", and 152 / 25.4 = 5.98 comes back as "6.0".
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("english");
        QTest::newRow("half a cfs") << "mnuCircular"
                                    << "mnuSolveForDepth"
                                    << "tbFlow"
                                    << "0.5"
                                    << "0.0142"
                                    << "0.5";
        QTest::newRow("six inches") << "mnuCircular"
                                    << "mnuSolveForDepth"
                                    << "tbDiameter"
                                    << "6"
                                    << "152"
                                    << "6.0";
        QTest::newRow("half a foot deep") << "mnuRectangular"
                                          << "mnuSolveForFlow"
                                          << "tbDepth"
                                          << "0.5"
                                          << "0.152"
                                          << "0.50";
        QTest::newRow("half a foot wide") << "mnuRectangular"
                                          << "mnuSolveForFlow"
                                          << "tbBaseWidth"
                                          << "0.5"
                                          << "0.152"
                                          << "0.50";
        QTest::newRow("a small flow") << "mnuCircular"
                                      << "mnuSolveForDepth"
                                      << "tbFlow"
                                      << "0.0424"
                                      << "0.00120"
                                      << "0.0424";
    }
    void unitSwitchesKeepOrdinaryInputs() {
        QFETCH(QString, channel);
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, metric);
        QFETCH(QString, english);
        action(qPrintable(channel))->trigger();
        // The mode is chosen before typing so that the field of the row is an input: the rows that
        // type a depth solve for flow, and those that type a flow solve for depth.
        action(qPrintable(mode))->trigger();
        type(qPrintable(name), typed);
        action("mnuMetric")->trigger();
        QCOMPARE(field(qPrintable(name))->text(), metric);
        action("mnuEnglish")->trigger();
        QCOMPARE(field(qPrintable(name))->text(), english);
        QFile saved(saveAs(QStringLiteral("switched.hyk")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // In the project file the text stands in quotes on a line of its own, ended by CR LF.
        // Searching for the line breaks and the quotes with it keeps "0.5" from matching inside a
        // longer number such as "10.5".
        QVERIFY2(saved.readAll().contains("\r\n\"" + english.toUtf8() + "\"\r\n"),
                 qPrintable(english));
    }

    void channelTypesArrangeTheFieldsAndFixTheirGeometry() {
        action("mnuTrapezoidal")->trigger();
        // A width of "0" is the value a triangle imposes, and a rectangle does not keep it: the
        // field comes up empty. The side slopes in turn are set to "0" and disabled for the
        // rectangle, and going back to the trapezoid empties them again, so an imposed zero is not
        // taken for something the user typed.
        type("tbBaseWidth", QStringLiteral("0"));
        type("tbSSL", QStringLiteral("1"));
        action("mnuRectangular")->trigger();
        QCOMPARE(field("tbBaseWidth")->text(), QString());
        QCOMPARE(field("tbSSL")->text(), QStringLiteral("0"));
        QVERIFY(field("tbSSL")->isVisible());
        QVERIFY(!field("tbSSL")->isEnabled());
        QVERIFY(action("mnuRectangular")->isChecked());
        QVERIFY(!action("mnuTrapezoidal")->isChecked());
        action("mnuTrapezoidal")->trigger();
        QCOMPARE(field("tbSSL")->text(), QString());
        QVERIFY(field("tbSSL")->isEnabled());

        // For a triangle the width is the imposed value: shown as "0" but disabled. A pipe hides
        // the width and the side slopes altogether and shows the diameter. Returning from the pipe
        // to the triangle has to give the imposed "0" again.
        action("mnuTriangular")->trigger();
        QCOMPARE(field("tbBaseWidth")->text(), QStringLiteral("0"));
        QVERIFY(field("tbBaseWidth")->isVisible());
        QVERIFY(!field("tbBaseWidth")->isEnabled());
        action("mnuCircular")->trigger();
        QVERIFY(!field("tbBaseWidth")->isVisible());
        QVERIFY(!field("tbSSL")->isVisible());
        QVERIFY(field("tbDiameter")->isVisible());
        QVERIFY(!widget("cmdIrreg")->isVisible());
        action("mnuTriangular")->trigger();
        QCOMPARE(field("tbBaseWidth")->text(), QStringLiteral("0"));

        // Hidden geometry keeps its texts and shows them again.
        action("mnuTrapezoidal")->trigger();
        type("tbBaseWidth", QStringLiteral("6"));
        type("tbSSR", QStringLiteral("1.5"));
        action("mnuCircular")->trigger();
        QVERIFY(!field("tbSSR")->isVisible());
        action("mnuTrapezoidal")->trigger();
        QVERIFY(field("tbSSR")->isVisible());
        QCOMPARE(field("tbBaseWidth")->text(), QStringLiteral("6"));
        QCOMPARE(field("tbSSR")->text(), QStringLiteral("1.5"));

        // An irregular section is described by points, so a depth becomes a water surface
        // elevation: both captions and the field's accessible name change with it. The roughness
        // field and its picker disappear, and the button for the section editor takes their place
        // among the visible controls.
        action("mnuIrregular")->trigger();
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblDepth"))->text(),
                 QStringLiteral("WSElev"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblCritD"))->text(),
                 QStringLiteral("Critical WSElev"));
        QCOMPARE(field("tbDepth")->accessibleName(), QStringLiteral("WSElev"));
        QVERIFY(widget("cmdIrreg")->isVisible());
        QVERIFY(!field("tbMann")->isVisible());
        QVERIFY(!widget("cmdMannParams")->isVisible());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblChanType"))->text(),
                 QStringLiteral("Irregular Section"));
    }

    // One question and no more: No goes straight on to the new project, without a save dialog. An
    // unsaved project that has no file is called Untitled in the question.
    void saveQuestionAnsweredNoDiscardsTheEdits() {
        typeTrapezoid();
        prompts->answers = {Answer::No};
        action("mnuNew")->trigger();
        QCOMPARE(prompts->asked.size(), std::size_t{1});
        QCOMPARE(prompts->asked[0].title, QStringLiteral("Hydrolark"));
        QCOMPARE(prompts->asked[0].text, QStringLiteral("Save changes to Untitled?"));
        QCOMPARE(field("tbSlope")->text(), QString());
        QVERIFY(!document->isChanged());
    }

    // New and Open both have to ask before they do anything else. After the second Cancel the last
    // record is still a question, which shows that the open dialog did not come up.
    void saveQuestionCancelledKeepsTheProject() {
        typeTrapezoid();
        prompts->answers = {Answer::Cancel};
        action("mnuNew")->trigger();
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
        prompts->answers = {Answer::Cancel};
        action("mnuOpen")->trigger();
        QCOMPARE(prompts->asked.back().kind, QStringLiteral("ask"));  // no open dialog
        QVERIFY(document->isChanged());
    }

    // Yes on a project without a file leads into Save As: the first record is the question and the
    // second the dialog, starting in the user path with the name "Untitled". Once the file is
    // written, New carries on, so the window ends empty and untitled, not showing the saved
    // project.
    void saveQuestionAnsweredYesAsksForANameAndSaves() {
        typeTrapezoid();
        const QString path = dir.filePath(QStringLiteral("yes.hyk"));
        prompts->answers = {Answer::Yes};
        prompts->files = {path};
        action("mnuNew")->trigger();
        QCOMPARE(prompts->asked[1].kind, QStringLiteral("save"));
        QCOMPARE(prompts->asked[1].title, QStringLiteral("File SaveAs"));
        QCOMPARE(prompts->asked[1].text, dir.path() + u'/');
        QCOMPARE(prompts->asked[1].extra,
                 QStringLiteral("Untitled|Hydrolark Data (*.hyk);;All Files (*.*)"));
        QVERIFY(QFile::exists(path));
        // Saved, then the new project.
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled"));
        QCOMPARE(field("tbSlope")->text(), QString());
    }

    // The folder in the path does not exist, so writing fails after the user said Yes. New has to
    // stop there: going on would throw away edits that are in no file. The title keeps "Untitled"
    // and its mark, as a failed save must not take over the new name.
    void aSaveThatFailsStopsNewAndKeepsTheEditsAndTheName() {
        typeTrapezoid();
        prompts->answers = {Answer::Yes};
        prompts->files = {dir.filePath(QStringLiteral("no/such/folder/x.hyk"))};
        action("mnuNew")->trigger();
        QCOMPARE(prompts->asked.back().kind, QStringLiteral("warn"));
        QCOMPARE(prompts->asked.back().text, QStringLiteral("File not saved; data corrupted."));
        QCOMPARE(prompts->asked.back().title, QStringLiteral("Hydrolark"));
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled*"));
        QVERIFY(document->isChanged());
    }

    void cancellingTheSaveDialogStopsTheClose() {
        typeTrapezoid();
        bool confirmed = false;
        // closeConfirmed is what the program hangs its last actions on, such as writing the
        // preferences, so it may be sent only when the window really goes.
        connect(window.get(), &MainWindow::closeConfirmed, this, [&] { confirmed = true; });
        prompts->answers = {Answer::Yes};
        // Yes followed by a cancelled save dialog counts as cancelling the close. Exit with Cancel
        // has to behave the same, and only No lets the window go without a save.
        prompts->files = {QString()};
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(!confirmed);
        prompts->answers = {Answer::Cancel};
        action("mnuExit")->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!confirmed);
        prompts->answers = {Answer::No};
        QVERIFY(window->close());
        QVERIFY(confirmed);
    }

    // Saves a metric trapezoid with section points, changes the settings to something else and
    // opens the file again, so that what the window shows afterwards must come from the file.
    void aSavedProjectReopensWithEveryFieldSettingAndPoint() {
        typeTrapezoid();
        type("tbProjName", QStringLiteral("Reach 4"));
        action("mnuMetric")->trigger();
        // The points are written into the document directly, after the switch to metric, so they
        // are not converted. Rows and columns count from 1 here, with the first element of a row
        // left empty, and the last point has no roughness.
        hydrolark::EditTexts(*document, [](hydrolark::FieldTexts& t) {
            t.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("3"),
                               QStringLiteral("0.035")};
            t.IrregTable[2] = {QString(), QStringLiteral("5"), QStringLiteral("0"), QString()};
            t.IrregCount = 2;
        });
        const QString path = dir.filePath(QStringLiteral("reach.hyk"));
        prompts->files = {path};
        action("mnuSave")->trigger();  // untitled: asks for a name
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - reach.hyk"));
        QVERIFY(!document->isChanged());
        // A copy taken before New clears the document, to compare the reopened project with.
        const hydrolark::FieldTexts saved = document->texts();
        const QString area = field("tbArea")->text();

        // Units, type and mode are all set to something other than what the file holds. No answer
        // is queued, so if Open asked to save at this point it would get Cancel and the file would
        // not be opened: these changes to an empty project must not raise the question.
        action("mnuNew")->trigger();
        action("mnuEnglish")->trigger();
        action("mnuCircular")->trigger();
        action("mnuSolveForDepth")->trigger();
        prompts->files = {path};
        action("mnuOpen")->trigger();
        QCOMPARE(prompts->asked.back().title, QStringLiteral("File Open"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - reach.hyk"));
        QVERIFY(action("mnuMetric")->isChecked());
        QVERIFY(action("mnuTrapezoidal")->isChecked());
        QVERIFY(action("mnuSolveForFlow")->isChecked());
        for (const char* name : {"tbFlow", "tbDepth", "tbMann", "tbSlope", "tbBaseWidth", "tbSSL",
                                 "tbSSR", "tbProjName"}) {
            // The flow is the computed value in this project; it is compared with the saved text
            // further down, so this loop does not insist on it.
            QVERIFY2(!field(name)->text().isEmpty() || QByteArray(name) == "tbFlow", name);
        }
        QCOMPARE(field("tbDepth")->text(), saved.tbDepth);
        QCOMPARE(field("tbBaseWidth")->text(), saved.tbBaseWidth);
        QCOMPARE(field("tbProjName")->text(), QStringLiteral("Reach 4"));
        QCOMPARE(field("tbFlow")->text(), saved.tbFlow);
        QCOMPARE(field("tbArea")->text(), area);
        QCOMPARE(document->texts().IrregCount, 2);
        QCOMPARE(document->texts().IrregTable[2][1], QStringLiteral("5"));
        QCOMPARE(document->texts().IrregTable[1][3], QStringLiteral("0.035"));
        QVERIFY(!document->isChanged());

        // Save again goes to the same file without a dialog.
        const std::size_t asked = prompts->asked.size();
        // The project has a file now, so the number of recorded prompts must not grow.
        type("tbSlope", QStringLiteral("0.002"));
        action("mnuSave")->trigger();
        QCOMPARE(prompts->asked.size(), asked);
        QVERIFY(!document->isChanged());
    }

    // A file that begins like a project but breaks off after a few lines. No to the save question
    // permits the open, yet the old project may be given up only once the new one has been read
    // completely: inputs, results, title and the mark of unsaved changes all stay.
    void aFileThatFailsShowsItsMessageAndKeepsTheProject() {
        typeTrapezoid();
        const QString bad = dir.filePath(QStringLiteral("bad.hyk"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"x\"\r\n\"Hydrolark\"\r\n\"2.02\"\r\n\"5\"\r\n99\r\n");
        // Closed before the open, so that the bytes are in the file and not still in a buffer.
        f.close();
        prompts->answers = {Answer::No};
        prompts->files = {bad};
        const QString area = field("tbArea")->text();
        action("mnuOpen")->trigger();
        QCOMPARE(prompts->asked.back().kind, QStringLiteral("warn"));
        QCOMPARE(prompts->asked.back().text, QStringLiteral("Cannot open entire file."));
        QCOMPARE(field("tbArea")->text(), area);
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled*"));
    }

    // Opens the picker twice: once to choose by double click, once to accept with Enter. Results
    // are compared in the test body after the dialog has closed, from values the callbacks copied
    // out.
    void theRoughnessPickerWritesTheChosenValue() {
        action("mnuRectangular")->trigger();
        action("mnuSolveForFlow")->trigger();
        type("tbDepth", QStringLiteral("2"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbBaseWidth", QStringLiteral("10"));
        type("tbMann", QStringLiteral("0.013"));
        QString selected;
        // Queued before the click because the dialog is modal and the click does not return until
        // it closes. The callback runs inside the dialog's own event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Manning Roughness Values"));
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstMannParam"));
            QCOMPARE(list->count(), 8);
            selected = list->currentItem()->text();
            // The fifth entry, whose value 0.030 ends up in the field. The click positions come
            // from visualItemRect, which is in viewport coordinates, so the mouse events go to the
            // viewport and not to the list.
            QListWidgetItem* clean = list->item(4);
            const QRect r = list->visualItemRect(clean);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        });
        QTest::mouseClick(static_cast<QPushButton*>(widget("cmdMannParams")), Qt::LeftButton);
        QCOMPARE(selected, QStringLiteral("0.013   Concrete Channel or Pipe"));
        QCOMPARE(field("tbMann")->text(), QStringLiteral("0.030"));
        // With n = 0.030 and a 10 ft wide channel 2 ft deep, the area is 20, the wetted perimeter
        // 14 and the hydraulic radius 1.43, which gives 1.486 / 0.030 x 20 x 1.268 x 0.0316 = 39.7
        // cfs. So the picked value was not just shown but also calculated with.
        QCOMPARE(field("tbFlow")->text(), QStringLiteral("39.7"));

        // Enter is OK: the first entry when the field matches none.
        type("tbMann", QStringLiteral("0.012"));
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstMannParam"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::mouseClick(static_cast<QPushButton*>(widget("cmdMannParams")), Qt::LeftButton);
        QCOMPARE(field("tbMann")->text(), QStringLiteral("0.011"));
    }

    // Where the decimal symbol is a comma, n is read as the field reads it:
    // the picker opens on its line, and OK leaves n and the depth as they were.
    void theRoughnessPickerOpensOnTheFieldsValueInGermanSettings() {
        // The window goes before the document it refers to is replaced. The locale of the numbers
        // belongs to the document, so a German document is enough and the default locale can stay
        // as it is.
        window.reset();
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::German, QLocale::Germany)));
        document->setUserPath(dir.path() + u'/');
        window = std::make_unique<MainWindow>(*document, *prompts);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        action("mnuRectangular")->trigger();
        action("mnuSolveForDepth")->trigger();
        type("tbFlow", QStringLiteral("40"));
        type("tbSlope", QStringLiteral("0,001"));
        type("tbBaseWidth", QStringLiteral("10"));
        type("tbMann", QStringLiteral("0,013"));
        // Compared as text after the picker closes: if "0,013" were read as something else, the
        // list would open on another line and OK would change both n and this depth.
        const QString depth = field("tbDepth")->text();
        QVERIFY(!depth.isEmpty());
        QString selected;
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstMannParam"));
            selected = list->currentItem()->text();
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::mouseClick(static_cast<QPushButton*>(widget("cmdMannParams")), Qt::LeftButton);
        // The list keeps its decimal point in either locale, while the field gets its value with a
        // comma. Matching the two therefore has to go by number and not by text.
        QCOMPARE(selected, QStringLiteral("0.013   Concrete Channel or Pipe"));
        QCOMPARE(field("tbMann")->text(), QStringLiteral("0,013"));
        QCOMPARE(field("tbDepth")->text(), depth);
    }

    // Changes radio buttons in the dialog and leaves it first by Cancel, then by OK. Only the
    // second may reach the document and the displayed results.
    void theDigitsDialogChangesTheResultsOnOkAndNothingOnCancel() {
        typeTrapezoid();
        // Five decimals cannot be chosen in the dialog, so the value is put into the state
        // directly. The button shown selected is then a fallback, and Cancel must leave the 5
        // alone and not store the 1 that was shown.
        hydrolark::EditState(*document, [&](hydrolark::ChannelState& s) { s.EngDigs = 5; });
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Hydrolark"));
            // No button for 5 decimals: "1" shows selected.
            QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("optEngDigs1"))->isChecked());
            dialog->findChild<QRadioButton*>(QStringLiteral("optSigDigs5"))->click();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        });
        action("mnuDigits")->trigger();
        QCOMPARE(document->state().EngDigs, 5);
        QCOMPARE(document->state().SigDigs, 3);

        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QRadioButton*>(QStringLiteral("optSigDigs5"))->click();
            dialog->findChild<QRadioButton*>(QStringLiteral("optEngDigs2"))->click();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        });
        action("mnuDigits")->trigger();
        QCOMPARE(document->state().SigDigs, 5);
        QCOMPARE(document->state().EngDigs, 2);
        // Five significant digits turn "28.0" into "28.000". The critical depth follows the other
        // setting, which counts decimals: what stands after the point must be two characters long.
        QCOMPARE(field("tbArea")->text(), QStringLiteral("28.000"));
        QCOMPARE(field("tbCritD")->text().section(u'.', 1).size(), 2);
    }

    // The locked field allows reading and refuses change. Copy without a selection must leave the
    // clipboard as it was; Cut, Delete and Paste must not alter the result even with all of it
    // selected; Copy with a selection works as in an input.
    void editCommandsLeaveTheComputedFieldAlone() {
        typeTrapezoid();
        QLineEdit* flow = field("tbFlow");
        const QString result = flow->text();
        QVERIFY(!result.isEmpty());
        QApplication::clipboard()->setText(QStringLiteral("keep me"));
        flow->setFocus();
        // Taking the focus may select the whole text, and this first Copy needs an empty
        // selection.
        flow->deselect();
        action("mnuCopy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep me"));
        flow->selectAll();
        action("mnuCut")->trigger();
        action("mnuDelete")->trigger();
        action("mnuPaste")->trigger();
        QCOMPARE(flow->text(), result);
        action("mnuCopy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), result);
    }

    // The commands act on whichever field has the focus, and an edit made this way has to
    // recalculate like typing does: cutting the last digit blanks the area, and pasting it back at
    // the cursor brings back 28.0.
    void editCommandsWorkOnTheFocusedInput() {
        typeTrapezoid();
        QLineEdit* slope = field("tbSlope");
        slope->setFocus();
        slope->setSelection(4, 1);  // "0.001": the last digit
        action("mnuCut")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1"));
        QCOMPARE(slope->text(), QStringLiteral("0.00"));
        QCOMPARE(field("tbArea")->text(), QString());  // "0.00" is no slope
        action("mnuPaste")->trigger();
        QCOMPARE(slope->text(), QStringLiteral("0.001"));
        QCOMPARE(field("tbArea")->text(), QStringLiteral("28.0"));
        slope->selectAll();
        action("mnuDelete")->trigger();
        QCOMPARE(slope->text(), QString());
    }

    // The Edit menu reached each way a user reaches it: Alt+E, then the
    // item's access key; Alt alone, then E; a click on the menu and on the item; the item's
    // shortcut. Each acts on the field and the selection it had.
    void theEditMenuActsOnTheFieldsSelectionHoweverItOpens_data() {
        // Four ways times four commands make sixteen rows. They all start from "24" fully selected
        // in the field and "36" on the clipboard: Paste gives 36 in both, Delete empties the field
        // and keeps the 36, Copy leaves the field and puts 24 on the clipboard, and Cut does both.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        const char* ways[] = {"Alt+E", "Alt, E", "mouse", "shortcut"};
        struct Item {
            const char* name;
            const char* text;
            const char* clipboard;
        };
        const Item items[] = {
            {"mnuPaste", "36", "36"},
            {"mnuDelete", "", "36"},
            {"mnuCopy", "24", "24"},
            {"mnuCut", "", "24"},
        };
        for (const char* way : ways) {
            for (const Item& i : items) {
                QTest::addRow("%s %s", way, i.name)
                    << QString::fromLatin1(way) << QString::fromLatin1(i.name)
                    << QString::fromLatin1(i.text) << QString::fromLatin1(i.clipboard);
            }
        }
    }

    void theEditMenuActsOnTheFieldsSelectionHoweverItOpens() {
        QFETCH(QString, way);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // Solving for depth in a pipe is the starting state, so these are inputs of the visible
        // fields, with the diameter as the one to be edited.
        type("tbDepth", QStringLiteral("1"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbDiameter", QStringLiteral("24"));
        QLineEdit* diameter = field("tbDiameter");
        // Keys sent to the window handle take the route of real ones, through shortcuts, menus and
        // the focused widget. Sent to the field itself they would bypass part of what is being
        // tested here.
        QWindow* keys = window->windowHandle();
        field("tbMann")->setFocus(Qt::MouseFocusReason);
        // Reaches the diameter by real Tab presses, at most three, so that the selection is the
        // one a user would have. The events are then processed, since the field selects its text
        // shortly after getting the focus.
        for (int i = 0; i < 3 && QApplication::focusWidget() != diameter; ++i) {
            QTest::keyClick(keys, Qt::Key_Tab);
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), diameter);
        QCOMPARE(diameter->selectedText(), QStringLiteral("24"));
        QApplication::clipboard()->setText(QStringLiteral("36"));

        QAction* command = action(item.toLatin1().constData());
        auto* edit = window->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        auto* bar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
        if (way == QLatin1String("mouse")) {
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(edit->menuAction()).center());
            QVERIFY(edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(command).center());
        } else if (way == QLatin1String("shortcut")) {
            // The first key combination of the command's main shortcut, taken apart into key and
            // modifiers for the simulated press.
            const QKeyCombination key = command->shortcut()[0];
            QTest::keyClick(keys, key.key(), key.keyboardModifiers());
        } else {
            if (way == QLatin1String("Alt+E")) {
                QTest::keyClick(keys, Qt::Key_E, Qt::AltModifier);
            } else {
                // Alt pressed and released with nothing in between moves the keyboard to the menu
                // bar, where a plain E then opens the Edit menu.
                QTest::keyPress(keys, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(keys, Qt::Key_Alt);
                QTest::keyClick(keys, Qt::Key_E);
            }
            QVERIFY(edit->isVisible());
            // The access key is the character after "&" in the caption. Qt's codes for letter keys
            // equal the capital letters' character codes, so upper case plus a cast gives the key.
            const QChar key = command->text().at(command->text().indexOf(u'&') + 1).toUpper();
            QTest::keyClick(keys, static_cast<Qt::Key>(key.unicode()));
        }
        QCoreApplication::processEvents();
        // The menu has closed, the field has the expected text, and the document was given the
        // same text: an edit that reached only the widget would leave the calculation behind.
        QVERIFY(!edit->isVisible());
        QCOMPARE(diameter->text(), text);
        QCOMPARE(document->texts().tbDiameter, text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // A menu's access key and then an item's choose that item, as the menus
    // show them: each key belongs to one menu of the bar and to one item of
    // its menu (a key shared would only move between the two).
    void accessKeysChooseTheItem_data() {
        // None of the four items is the choice a new window starts with, which the test checks
        // first, as otherwise a key that did nothing would pass.
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("item");
        QTest::newRow("Alt+O, M") << int(Qt::Key_O) << int(Qt::Key_M) << "mnuMetric";
        QTest::newRow("Alt+O, F") << int(Qt::Key_O) << int(Qt::Key_F) << "mnuSolveForFlow";
        QTest::newRow("Alt+C, T") << int(Qt::Key_C) << int(Qt::Key_T) << "mnuTrapezoidal";
        QTest::newRow("Alt+C, A") << int(Qt::Key_C) << int(Qt::Key_A) << "mnuTriangular";
    }
    void accessKeysChooseTheItem() {
        QFETCH(int, menuKey);
        QFETCH(int, itemKey);
        QFETCH(QString, item);
        QAction* chosen = action(item.toLatin1().constData());
        QVERIFY(!chosen->isChecked());
        QWindow* keys = window->windowHandle();
        QTest::keyClick(keys, static_cast<Qt::Key>(menuKey), Qt::AltModifier);
        QTest::keyClick(keys, static_cast<Qt::Key>(itemKey));
        QCoreApplication::processEvents();
        QVERIFY(chosen->isChecked());
    }

    // Each design chosen by its keys, Alt+O and the item's own key: the
    // solved input becomes the locked, computed field with the answer in
    // it; the flow and the depth are typed (a pipe's depth follows from
    // the depth ratio, which shows only then).
    void designModesByTheirAccessKeys_data() {
        // `type` is the command for the channel, `item` the design mode and `solved` the field
        // that becomes the computed one.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("solved");
        QTest::newRow("Alt+O, L") << "mnuTrapezoidal" << int(Qt::Key_L) << "mnuSolveForSlope"
                                  << "tbSlope";
        QTest::newRow("Alt+O, N") << "mnuTrapezoidal" << int(Qt::Key_N) << "mnuSolveForMann"
                                  << "tbMann";
        QTest::newRow("Alt+O, B") << "mnuRectangular" << int(Qt::Key_B) << "mnuSolveForBaseWidth"
                                  << "tbBaseWidth";
        QTest::newRow("Alt+O, I") << "mnuCircular" << int(Qt::Key_I) << "mnuSolveForDiameter"
                                  << "tbDiameter";
    }
    void designModesByTheirAccessKeys() {
        QFETCH(QString, type);
        QFETCH(int, itemKey);
        QFETCH(QString, item);
        QFETCH(QString, solved);
        // First solves for flow from typed dimensions, then uses that flow as input to solve for
        // one of those dimensions, which has to come out as it was typed. The pipe is different,
        // since its design works from a depth ratio and not from the typed depth.
        action(type.toLatin1().constData())->trigger();
        action("mnuSolveForFlow")->trigger();
        // The column named `type` hides the helper of that name in this function, hence the
        // explicit this.
        this->type("tbDepth", QStringLiteral("1.5"));
        this->type("tbSlope", QStringLiteral("0.002"));
        this->type("tbMann", QStringLiteral("0.015"));
        this->type("tbDiameter", QStringLiteral("36"));
        if (type != QLatin1String("mnuCircular")) {
            this->type("tbBaseWidth", QStringLiteral("8"));
        }
        if (type == QLatin1String("mnuTrapezoidal")) {
            this->type("tbSSL", QStringLiteral("2"));
            this->type("tbSSR", QStringLiteral("2"));
        }
        const QString flow = field("tbFlow")->text();
        QVERIFY(!flow.isEmpty());
        // The input as it stood before the switch, read now because the field is overwritten by
        // the computed value afterwards.
        const QString answer = field(solved.toLatin1().constData())->text();
        const bool byRatio = item == QLatin1String("mnuSolveForDiameter");
        QVERIFY(!widget("tbDepthRatio")->isVisible());

        QWindow* keys = window->windowHandle();
        QTest::keyClick(keys, Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(keys, static_cast<Qt::Key>(itemKey));
        QCoreApplication::processEvents();
        QVERIFY(action(item.toLatin1().constData())->isChecked());
        QVERIFY(!action("mnuSolveForFlow")->isChecked());
        QLineEdit* computed = field(solved.toLatin1().constData());
        QVERIFY(computed->isReadOnly());
        QVERIFY(!computed->styleSheet().isEmpty());
        QVERIFY(!field("tbFlow")->isReadOnly());
        // A pipe design locks the depth as well as the diameter and shows the depth ratio; in the
        // other designs the depth stays an input.
        QCOMPARE(field("tbDepth")->isReadOnly(), byRatio);
        QCOMPARE(widget("tbDepthRatio")->isVisible(), byRatio);
        QCOMPARE(field("tbFlow")->text(), flow);
        if (byRatio) {
            // Flowing full, the pipe that carries the flow is smaller than
            // the one running 1.5 ft deep.
            QVERIFY(field("tbDiameter")->text().toDouble() < 36.0);
        } else {
            // Back to the input it was solved from, to the digits shown.
            QVERIFY2(
                qAbs(computed->text().toDouble() - answer.toDouble()) <= 0.01 * answer.toDouble(),
                qPrintable(computed->text()));
        }
        QVERIFY(!field("tbArea")->text().isEmpty());
        // More Results adds the next standard size to a pipe design only.
        action("mnuMoreResults")->trigger();
        QCOMPARE(field("tbMore_standard_diameter")->isVisible(), byRatio);
        if (byRatio) {
            // The size sold at or above the answer, with the unit of the diameter.
            QVERIFY(field("tbMore_standard_diameter")->text().toDouble() >=
                    field("tbDiameter")->text().toDouble());
            QCOMPARE(widget("lblMoreUnits_standard_diameter")->property("text").toString(),
                     QStringLiteral("in"));
            QVERIFY(!field("tbMore_standard_depth_ratio")->text().isEmpty());
        }
        action("mnuMoreResults")->trigger();
        // The section, tables and graphs of the designed channel.
        for (const char* output : {"mnuSection", "mnuTable", "mnuGraph"}) {
            QVERIFY2(action(output)->isEnabled(), output);
        }
        // A different flow must give a different answer, which shows that the solved field keeps
        // following the inputs and was not just filled once on choosing the mode.
        this->type("tbFlow", QStringLiteral("1"));
        QVERIFY(!computed->text().isEmpty());
        QVERIFY(computed->text() != answer);
    }

    // Side slopes that alone carry more than the flow leave no width: the
    // results blank, the reason in the status line and on the width.
    void aDesignWithoutAnAnswerSaysWhy() {
        // At 2.1 ft the two slopes enclose 0.5 x (1.5 + 2.5) x 2.1 x 2.1 = 8.82 sq ft with a
        // wetted perimeter of 9.44 ft, which at this slope and n carries 37.3 cfs with no width at
        // all. A flow of 5 cfs is below that, so no width can be found; 500 cfs is above it and
        // gives one.
        action("mnuTrapezoidal")->trigger();
        action("mnuSolveForBaseWidth")->trigger();
        type("tbFlow", QStringLiteral("5"));
        type("tbDepth", QStringLiteral("2.1"));
        type("tbSlope", QStringLiteral("0.002"));
        type("tbMann", QStringLiteral("0.015"));
        type("tbSSL", QStringLiteral("1.5"));
        type("tbSSR", QStringLiteral("2.5"));
        const QString why =
            QStringLiteral("No base width: the side slopes alone carry 37.3 cfs at this depth.");
        QCOMPARE(window->statusBar()->currentMessage(), why);
        QCOMPARE(field("tbBaseWidth")->toolTip(), why);
        QCOMPARE(field("tbBaseWidth")->text(), QString());
        QCOMPARE(field("tbArea")->text(), QString());
        type("tbFlow", QStringLiteral("500"));
        // As soon as there is an answer, the message goes and the field's tool tip returns to its
        // ordinary text.
        QCOMPARE(window->statusBar()->currentMessage(), QString());
        QVERIFY(!field("tbBaseWidth")->text().isEmpty());
        QCOMPARE(field("tbBaseWidth")->toolTip(), QStringLiteral("Base width of channel"));
    }

    // An irregular section whose points carry two n cannot be solved for
    // n: the choice is disabled and says why.
    void severalRoughnessDisablesSolvingForN() {
        // Two different values among the points leave no single n to solve for. The third point
        // has none, which is allowed. The other choices are checked too: slope stays possible, and
        // diameter is off because this section is no pipe.
        action("mnuIrregular")->trigger();
        hydrolark::EditTexts(*document, [](hydrolark::FieldTexts& t) {
            const char* points[][3] = {{"0", "10", "0.035"}, {"20", "2", "0.05"}, {"50", "10", ""}};
            t.IrregCount = 3;
            for (int i = 0; i < 3; ++i) {
                for (int c = 0; c < 3; ++c) {
                    // The document's table counts points and columns from 1, the array here from
                    // 0.
                    t.IrregTable[i + 1][c + 1] = QString::fromLatin1(points[i][c]);
                }
            }
        });
        // The points went into the document and not through a control of the window, so the window
        // is told to bring its commands up to date before they are read.
        window->refresh();
        QVERIFY(!action("mnuSolveForMann")->isEnabled());
        QCOMPARE(
            action("mnuSolveForMann")->toolTip(),
            QStringLiteral("The section's points carry more than one n: n cannot be solved for."));
        QVERIFY(action("mnuSolveForSlope")->isEnabled());
        QVERIFY(!action("mnuSolveForDiameter")->isEnabled());
    }

    // Leaving the menu bar without a command gives the field back as it
    // was: its selection (here the "4" of "24"), so the next key types over
    // it, and not over the whole text.
    void leavingTheMenuBarKeepsTheFieldsSelection_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Alt, Esc") << "Alt";
        QTest::newRow("Alt+E, Esc, Esc") << "Alt+E";
    }

    void leavingTheMenuBarKeepsTheFieldsSelection() {
        QFETCH(QString, way);
        type("tbDiameter", QStringLiteral("24"));
        QLineEdit* diameter = field("tbDiameter");
        diameter->setFocus(Qt::TabFocusReason);
        // Lets the select-all that follows the focus happen first; otherwise it could replace the
        // one-character selection set on the next line.
        QCoreApplication::processEvents();
        diameter->setSelection(1, 1);
        QWindow* keys = window->windowHandle();
        auto* bar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
        if (way == QLatin1String("Alt")) {
            QTest::keyPress(keys, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(keys, Qt::Key_Alt);
            QVERIFY(bar->hasFocus());
            QTest::keyClick(keys, Qt::Key_Escape);
        } else {
            QTest::keyClick(keys, Qt::Key_E, Qt::AltModifier);
            QVERIFY(window->findChild<QMenu*>(QStringLiteral("mnuEdit"))->isVisible());
            // One Esc closes the open menu and leaves the keyboard on the menu bar; the second
            // gives it back to the field. After Alt alone no menu is open, so a single Esc is
            // enough there.
            QTest::keyClick(keys, Qt::Key_Escape);
            QTest::keyClick(keys, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), diameter);
        QCOMPARE(diameter->selectedText(), QStringLiteral("4"));
        // With the "4" still selected the 3 replaces it, giving "23". Had the selection grown to
        // the whole text the result would be "3", and with no selection the digit would just be
        // inserted.
        QTest::keyClick(keys, Qt::Key_3);
        QCOMPARE(diameter->text(), QStringLiteral("23"));
    }

    // Alt with a letter that no menu has is no typing: it would put the
    // letter into the field (the project's name, a number) unseen.
    void altWithALetterOfNoMenuTypesNothing_data() {
        // The rows cover the free text of the project name as well as number fields, and a digit
        // as well as letters.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::newRow("project name, Alt+J") << "tbProjName" << int(Qt::Key_J);
        QTest::newRow("slope, Alt+J") << "tbSlope" << int(Qt::Key_J);
        QTest::newRow("slope, Alt+5") << "tbSlope" << int(Qt::Key_5);
        QTest::newRow("diameter, Alt+X") << "tbDiameter" << int(Qt::Key_X);
    }

    void altWithALetterOfNoMenuTypesNothing() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QLineEdit* e = field(name.toLatin1().constData());
        type(name.toLatin1().constData(), QStringLiteral("1"));
        QCoreApplication::processEvents();  // the select-all on entering the field
        // Saved, so any edit the key made would show as unsaved.
        prompts->files = {dir.filePath(QStringLiteral("alt.hyk"))};
        action("mnuSave")->trigger();
        QVERIFY(!document->isChanged());
        // The cursor stands after the "1" with nothing selected, so a character let through by
        // mistake would show next to it, and the plain 2 at the end gives "12".
        e->setCursorPosition(1);
        QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(key), Qt::AltModifier);
        QCOMPARE(e->text(), QStringLiteral("1"));
        QVERIFY(!document->isChanged());
        // A plain key still types.
        QTest::keyClick(window->windowHandle(), Qt::Key_2);
        QCOMPARE(e->text(), QStringLiteral("12"));
    }

    // With the cursor at the start and no selection, a delete of the next character would turn
    // "0.013" into ".013", and that must not happen. With the first two characters selected,
    // exactly those go.
    void ctrlDDeletesTheSelectionAndNothingWithoutOne() {
        QLineEdit* mann = field("tbMann");
        mann->setFocus();
        mann->setText(QStringLiteral("0.013"));
        mann->setCursorPosition(0);
        QTest::keyClick(mann, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(mann->text(), QStringLiteral("0.013"));
        mann->setSelection(0, 2);
        QTest::keyClick(mann, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(mann->text(), QStringLiteral("013"));
    }

    // Checks the name given to the widget and, through the accessibility interface, the value a
    // screen reader would get for it. The diameter is hidden for a trapezoid and is checked all
    // the same. Result fields are read-only but can be selected for copying.
    void everyFieldCarriesItsNameCaptionAndText() {
        typeTrapezoid();
        const std::pair<const char*, const char*> fields[] = {
            {"tbFlow", "Flow"},
            {"tbDepth", "Depth"},
            {"tbSlope", "Slope"},
            {"tbMann", "Manning's n"},
            {"tbDiameter", "Diameter"},
            {"tbBaseWidth", "Base Width"},
            {"tbSSL", "Side Slope Lt. (H:1)"},
            {"tbSSR", "Side Slope Rt.(H:1)"},
            {"tbProjName", "Project Name"},
            {"tbVelocity", "Velocity"},
            {"tbVelHead", "Velocity Head"},
            {"tbArea", "Flow Area"},
            {"tbWP", "Wetted Perimeter"},
            {"tbHRad", "Hydraulic Radius"},
            {"tbTopW", "Top Width"},
            {"tbFroude", "Froude No."},
            {"tbCritD", "Critical Depth"},
            {"tbCritS", "Critical Slope"},
        };
        for (const auto& [name, caption] : fields) {
            QLineEdit* e = field(name);
            QCOMPARE(e->accessibleName(), QString::fromUtf8(caption));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            QVERIFY2(a != nullptr, name);
            QCOMPARE(a->text(QAccessible::Value), e->text());
        }
        QCOMPARE(field("tbArea")->text(), QStringLiteral("28.0"));
        QVERIFY(field("tbArea")->isReadOnly());
        field("tbArea")->selectAll();
        QCOMPARE(field("tbArea")->selectedText(), QStringLiteral("28.0"));
    }

    // Captions are compared with their "&", so this also pins down the access keys. shortcut()
    // gives the first key of a command, the one shown in its menu; further keys beside it are
    // tested separately.
    void menusHoldTheirCaptionsShortcutsAndToolbarButtons() {
        const std::pair<const char*, const char*> items[] = {
            {"mnuNew", "&New"},
            {"mnuOpen", "&Open..."},
            {"mnuSave", "&Save"},
            {"mnuSaveAs", "Save &As..."},
            {"mnuPrint", "&Print..."},
            {"mnuExit", "&Exit"},
            {"mnuSolveForFlow", "Solve for &Flow"},
            {"mnuSolveForDepth", "Solve for &Depth"},
            {"mnuDigits", "&Significant Digits..."},
            {"mnuGraph", "&Graph..."},
            {"mnuTable", "&Table..."},
            {"mnuSection", "&Section..."},
            {"mnuContents", "&Contents..."},
            {"mnuIndex", "&Index..."},
            {"mnuLicense", "&License Agreement..."},
            {"mnuAbout", "&About Hydrolark..."},
        };
        for (const auto& [name, caption] : items) {
            QCOMPARE(action(name)->text(), QString::fromUtf8(caption));
        }
        QCOMPARE(action("mnuSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(action("mnuCut")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(action("mnuCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(action("mnuPaste")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(action("mnuDelete")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        const char* buttons[] = {"tlbNew",   "tlbOpen",  "tlbSave",   "tlbPrint",
                                 "tlbTable", "tlbGraph", "tlbSection"};
        for (const char* b : buttons) {
            auto* button = window->findChild<QToolButton*>(QString::fromLatin1(b));
            QVERIFY2(button != nullptr, b);
            QVERIFY2(!button->icon().isNull(), b);
            // The tool tip is the object name without its first three letters, so b + 3 turns
            // "tlbNew" into "New".
            QCOMPARE(button->toolTip(), QString::fromLatin1(b + 3));
        }
        // Help and the section editor stand ready; nothing is connected yet.
        QVERIFY(action("mnuContents")->isEnabled());
        QCOMPARE(widget("cmdIrreg")->accessibleName(), QStringLiteral("Irregular Section Editor"));
    }

    // What a screen reader meets: the window, named by its title, and a
    // name on every control of the toolbar, the toolkit's own included.
    void theWindowAndEveryToolbarControlAreNamed() {
        // The accessible name must be the finished title, without the "[*]" placeholder that the
        // window title text contains.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(a->role(), QAccessible::Window);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Hydrolark - Untitled"));
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(widget("Toolbar1"));
        // Children are asked for through the accessibility tree and not by object name, so widgets
        // that Qt adds to a toolbar by itself are met as well. At least the seven buttons have to
        // be among them.
        QVERIFY(bar->childCount() >= 7);
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* child = bar->child(i);
            QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("child %1, role %2").arg(i).arg(child->role())));
        }
    }

    // Solve-for, units and channel type are each one choice of a group:
    // drawn as radio marks, and choosing one clears the others.
    void exclusiveMenuChoicesAreRadioGroups_data() {
        // The order in a row matters: the group's actions are compared with the list as a whole,
        // so a choice added, missing or moved fails the test.
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("solve for")
            << QStringList{"mnuSolveForFlow", "mnuSolveForDepth",     "mnuSolveForSlope",
                           "mnuSolveForMann", "mnuSolveForBaseWidth", "mnuSolveForDiameter"};
        QTest::newRow("units") << QStringList{"mnuEnglish", "mnuMetric"};
        QTest::newRow("channel type") << QStringList{
            "mnuCircular", "mnuIrregular", "mnuRectangular", "mnuTrapezoidal", "mnuTriangular"};
    }

    void exclusiveMenuChoicesAreRadioGroups() {
        QFETCH(QStringList, choices);
        QActionGroup* group = action(choices[0].toLatin1().constData())->actionGroup();
        QVERIFY(group != nullptr);
        QVERIFY(group->isExclusive());
        QStringList members;
        for (QAction* a : group->actions()) {
            members << a->objectName();
        }
        QCOMPARE(members, choices);
        for (const QString& name : choices) {
            QAction* chosen = action(name.toLatin1().constData());
            if (!chosen->isEnabled()) {
                // A choice the channel type has not (a pipe's base width)
                // cannot be chosen at all.
                QAction* before = group->checkedAction();
                chosen->trigger();
                QCOMPARE(group->checkedAction(), before);
                QVERIFY(!chosen->toolTip().isEmpty());
                continue;
            }
            chosen->trigger();
            chosen->trigger();  // choosing it again keeps it chosen
            QCOMPARE(group->checkedAction(), chosen);
            // The menu draws the choice as a radio mark, not a check box.
            auto* menu = qobject_cast<QMenu*>(chosen->associatedObjects().constLast());
            QVERIFY(menu != nullptr);
            QCOMPARE(MenuItemCheckType(menu, chosen), QStyleOptionMenuItem::Exclusive);
        }
    }

    void theSaveDialogGivesABareNameTheProjectExtension_data() {
        // With the project filter a name without extension gets ".hyk", and a name that has one is
        // kept, even a foreign one like "proj1.txt". With All Files the name is taken as typed.
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare name") << false << "proj1"
                                   << "proj1.hyk";
        QTest::newRow("with .hyk") << false << "proj1.hyk"
                                   << "proj1.hyk";
        QTest::newRow("another extension") << false << "proj1.txt"
                                           << "proj1.txt";
        QTest::newRow("All Files, bare name") << true << "proj1"
                                              << "proj1";
        QTest::newRow("All Files, with .hyk") << true << "proj1.hyk"
                                              << "proj1.hyk";
    }

    // The program's own save dialog, answered as a user answers it: the
    // filter chosen from its list, the name typed, Enter.
    void theSaveDialogGivesABareNameTheProjectExtension() {
        QFETCH(bool, allFiles);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QString chosenFilter;
        // Answers the dialog that saveFileName opens further down, from within that dialog's event
        // loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            if (allFiles) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types != nullptr);
                types->setFocus();
                // Moves from the first filter to the second and last in the list, All Files. The
                // combo box and the name field are found by the object names Qt uses in its own
                // file dialog, so the test relies on that dialog and not a native one of the
                // desktop.
                QTest::keyClick(types, Qt::Key_Down);
            }
            chosenFilter = dialog->selectedNameFilter();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The class the program itself uses for its dialogs, created here because the window under
        // test talks to the scripted one.
        hydrolark::ui::DialogPrompts real;
        const QString path = real.saveFileName(
            window.get(), QStringLiteral("File SaveAs"), dir.path(), QStringLiteral("Untitled"),
            QStringLiteral("Hydrolark Data (*.hyk);;All Files (*.*)"));
        QCOMPARE(chosenFilter, allFiles ? QStringLiteral("All Files (*.*)")
                                        : QStringLiteral("Hydrolark Data (*.hyk)"));
        QCOMPARE(path, QDir(dir.path()).filePath(saved));
    }

    void theComputedValueReadsInEveryPalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(42, 42, 42) << QColor(255, 255, 255);
        QTest::newRow("darker") << QColor(20, 20, 20) << QColor(208, 208, 208);
    }

    // The value as drawn: its darkest or lightest stroke against the
    // field's own background, with the palette changed while the window shows.
    void theComputedValueReadsInEveryPalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
            palette.setColor(role, base);
        }
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(role, text);
        }
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        // The palette belongs to the whole application, so it must be put back even when a check
        // fails and returns early, which a scope guard does. The events are processed so that
        // widgets take the palette over right away.
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        type("tbFlow", QStringLiteral("10"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbDiameter", QStringLiteral("24"));
        QLineEdit* depth = field("tbDepth");
        QVERIFY(depth->isReadOnly());
        QVERIFY(!depth->text().isEmpty());
        const QImage shot = depth->grab().toImage();
        // The background is the colour of most pixels; the text the one
        // furthest from it.
        QHash<QRgb, int> counts;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                ++counts[shot.pixel(x, y)];
            }
        }
        // Zero is no more than a starting value: a colour that does not occur has a count of 0, so
        // the first colour in the table replaces it. The loop ends with the most frequent colour.
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(background)) {
                background = it.key();
            }
        }
        double contrast = 1.0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // Antialiased edges have lower contrast than the core of a stroke, so the best ratio
            // of all colours stands for the text, and it has to reach 4.5 to 1.
            contrast =
                std::max(contrast, hydrolark::ContrastRatio(QColor(it.key()), QColor(background)));
        }
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 at most against %2")
                                                 .arg(contrast)
                                                 .arg(QColor(background).name())));
        // Pale yellow in a light palette, deep in a dark one.
        QCOMPARE(hydrolark::IsDarkPage(QColor(background)), hydrolark::IsDarkPage(base));
        // A hue of 60 degrees is yellow. Checking hue and darkness separately lets the shade
        // differ between palettes while the colour that marks a computed field stays the same.
        QCOMPARE(QColor(background).hslHue(), 60);
    }

    // Each toolbar picture, as the toolbar shows it, has strokes that stand
    // out from the toolbar (3:1) in a light palette and a dark one: on a
    // dark toolbar the graph's dark axes and red line did not show.
    void theToolbarPicturesShowInEveryPalette_data() {
        QTest::addColumn<QColor>("window");
        QTest::newRow("light") << QColor(239, 239, 239);
        QTest::newRow("dark") << QColor(45, 45, 48);
        QTest::newRow("darker") << QColor(20, 20, 20);
    }
    void theToolbarPicturesShowInEveryPalette() {
        QFETCH(QColor, window);
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Window, window);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        // The column named `window` is a colour and hides the member, hence this->window. The
        // toolbar is looked at after the palette change, as its pictures may be drawn anew for it.
        const auto* toolbar = this->window->findChild<QToolBar*>();
        QVERIFY(toolbar);
        int pictures = 0;
        for (QAction* a : toolbar->actions()) {
            if (a->icon().isNull()) {
                continue;
            }
            ++pictures;
            // Drawn at 16 by 16 and converted to a format with plain, not premultiplied, alpha, so
            // that the channels read below are the true colours of the pixels.
            const QImage picture =
                a->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            int standing = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb p = picture.pixel(x, y);
                    // Leaves out transparent and half-transparent pixels: what they look like
                    // depends on the toolbar behind them, so their own colour says little.
                    if (qAlpha(p) < 192) {
                        continue;
                    }
                    ++opaque;
                    standing += hydrolark::ContrastRatio(QColor(p), window) >= 3.0 ? 1 : 0;
                }
            }
            // At least a quarter of the solid pixels must stand out, written as a multiplication
            // to stay in whole numbers: of 80 solid pixels 20 are enough. The test for opaque > 0
            // keeps a blank picture from passing as 0 >= 0.
            QVERIFY2(opaque > 0 && standing * 4 >= opaque,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels show")
                                    .arg(a->objectName())
                                    .arg(standing)
                                    .arg(opaque)));
        }
        // Items without a picture are skipped above, so the count makes sure that all seven
        // pictures were in fact examined.
        QCOMPARE(pictures, 7);
    }

    // Edit > Copy Results (Ctrl+Shift+C): the project's name and type, then
    // every input and result in sight with its caption and unit, each text
    // as the window shows it, as TAB/LF text and as an HTML table.
    void copyResultsPutsTheFieldsAsShownOnTheClipboard() {
        // The project name contains angle brackets on purpose: the plain text must carry them as
        // they are and the HTML must escape them, or the name would be read as a tag.
        typeTrapezoid();
        type("tbProjName", QStringLiteral("Mill race <north>"));
        QMenu* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        QVERIFY(edit != nullptr);
        QVERIFY(edit->actions().contains(action("mnuCopyResults")));
        QCOMPARE(action("mnuCopyResults")->text(), QStringLiteral("Copy &Results"));
        // An old text on the clipboard, so that a command that did nothing is noticed. The command
        // is then given by its keys, not by trigger().
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime != nullptr);
        const QString text = mime->text();
        QVERIFY2(text.endsWith(u'\n'), qPrintable(text));
        // The text ends with a line feed, so splitting leaves one empty piece at the end, which is
        // dropped before lines are counted.
        QStringList lines = text.split(u'\n');
        lines.removeLast();
        QCOMPARE(lines[0], QStringLiteral("Project Name\tMill race <north>"));
        QCOMPARE(lines[1], QStringLiteral("Channel Type\tTrapezoidal Channel"));
        // Each line's text is its field's, its unit its unit label's.
        const std::pair<const char*, const char*> shown[] = {
            {"tbFlow", "lblFlowUnits"},
            {"tbDepth", "lblDepthUnits"},
            {"tbSlope", "lblSlopeUnits"},
            {"tbMann", nullptr},
            {"tbBaseWidth", "lblBaseWidthUnits"},
            {"tbSSL", nullptr},
            {"tbSSR", nullptr},
            {"tbVelocity", "lblVelocityUnits"},
            {"tbVelHead", "lblVelHeadUnits"},
            {"tbArea", "lblAreaUnits"},
            {"tbWP", "lblWPUnits"},
            {"tbHRad", "lblHRadUnits"},
            {"tbTopW", "lblTopWUnits"},
            {"tbFroude", nullptr},
            {"tbCritD", "lblCritDUnits"},
            {"tbCritS", "lblCritSUnits"},
        };
        // Two heading lines and the sixteen fields make eighteen. The diameter is hidden for a
        // trapezoid, so a nineteenth line would mean that hidden fields are copied too.
        QCOMPARE(lines.size(), qsizetype(2 + std::size(shown)));
        for (std::size_t i = 0; i < std::size(shown); ++i) {
            const auto [name, units] = shown[i];
            QLineEdit* f = field(name);
            const QString unit =
                units == nullptr ? QString()
                                 : window->findChild<QLabel*>(QString::fromLatin1(units))->text();
            QVERIFY2(!f->text().isEmpty(), name);
            // A line is caption, value and unit, separated by tabs. A field without a unit keeps
            // its last tab, so pasted columns stay aligned: the area gives "Flow Area", "28.0" and
            // "sf", a side slope ends in an empty cell.
            QCOMPARE(lines[static_cast<qsizetype>(i) + 2],
                     f->accessibleName() + u'\t' + f->text() + u'\t' + unit);
        }
        QVERIFY(lines.contains(QStringLiteral("Flow Area\t") + field("tbArea")->text() +
                               QStringLiteral("\tsf")));
        QVERIFY(mime->hasHtml());
        const QString html = mime->html();
        QVERIFY(html.contains(QStringLiteral("<table>")));
        QVERIFY(html.contains(QStringLiteral("Mill race &lt;north&gt;")));
        QVERIFY(html.contains(QStringLiteral(">") + field("tbVelocity")->text() +
                              QStringLiteral("</td><td>fps</td>")));
    }

    void theAboutBoxClosesWithEnterAndEsc() {
        // The same checks for both keys. The callback copies the texts out, since the dialog is
        // closed by the time they are compared, and at the end no modal window may be left open.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            QString title;
            QString version;
            QTimer::singleShot(0, this, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                title = dialog->windowTitle();
                version = dialog->findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
                QTest::keyClick(dialog, key);
            });
            action("mnuAbout")->trigger();
            QCOMPARE(title, QStringLiteral("About Hydrolark"));
            QCOMPARE(version, QStringLiteral("Version 2.02"));
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
    }

    // The first save holds a slope of 0.001, and the copy under another name has it as well. The
    // slope is then changed to 0.002, so afterwards the two files tell whether Yes saved the edit
    // to the project's own file and whether the other file was the one opened.
    void yesOnOpenSavesTheNamedProjectToItsFileAndOpensTheOther() {
        typeTrapezoid();
        const QString mine = dir.filePath(QStringLiteral("mine.hyk"));
        prompts->files = {mine};
        action("mnuSaveAs")->trigger();
        type("tbSlope", QStringLiteral("0.002"));
        const QString other = dir.filePath(QStringLiteral("other.hyk"));
        QVERIFY(QFile::copy(mine, other));
        prompts->answers = {Answer::Yes};
        prompts->files = {other};
        // The records so far include the Save As above, so the new ones are counted from here: one
        // question, which gives the full path of a project that has a file, and one open dialog.
        const std::size_t before = prompts->asked.size();
        action("mnuOpen")->trigger();
        // The question, then straight to the open dialog: no save dialog.
        QCOMPARE(prompts->asked.size(), before + 2);
        QCOMPARE(prompts->asked[before].text, QStringLiteral("Save changes to ") + mine + u'?');
        QCOMPARE(prompts->asked[before + 1].kind, QStringLiteral("open"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - other.hyk"));
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
        // Reads the first file into a second document, independent of the window, to see what was
        // really written.
        ProjectDocument check(NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        QCOMPARE(check.open(mine), hydrolark::FileStatus::Ok);
        QCOMPARE(check.texts().tbSlope, QStringLiteral("0.002"));
    }

    void aSaveToTheProjectsFileThatFailsStopsTheCloseAndKeepsItsPath() {
        typeTrapezoid();
        QDir(dir.path()).mkdir(QStringLiteral("gone"));
        const QString path = dir.filePath(QStringLiteral("gone/reach.hyk"));
        prompts->files = {path};
        action("mnuSave")->trigger();
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - reach.hyk"));
        // Removing the folder makes the next save fail although the path worked before. The
        // project keeps that path, so the user can save again once the folder is back, and the
        // close must not go through.
        QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
        type("tbSlope", QStringLiteral("0.002"));
        bool confirmed = false;
        connect(window.get(), &MainWindow::closeConfirmed, this, [&] { confirmed = true; });
        prompts->answers = {Answer::Yes};
        QVERIFY(!window->close());
        QVERIFY(!confirmed);
        QCOMPARE(prompts->asked.back().text, QStringLiteral("File not saved; data corrupted."));
        QCOMPARE(document->filePath(), path);
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - reach.hyk*"));
        QVERIFY(document->isChanged());
    }

    // Fault: File > Save under a file-size limit showed no message and the
    // project became 0 bytes.
    void aSaveCutShortBySizeLimitWarnsAndKeepsTheFileAndTheEdits() {
        typeTrapezoid();
        const QString path = dir.filePath(QStringLiteral("limited.hyk"));
        prompts->files = {path};
        action("mnuSave")->trigger();
        QVERIFY(!document->isChanged());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();
        // A name of 3000 characters alone makes the new file larger than the 1024 bytes allowed
        // below, while the version saved before is complete on disk.
        type("tbProjName", QString(3000, u'n'));
        type("tbSlope", QStringLiteral("0.002"));

        // The limit stays only for the save; the test's own output is no file.
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered. A process may raise that again up to its hard limit, so
        // the old value can be put back without special rights. Exceeding the limit also raises
        // SIGXFSZ, which by default ends the process, so getting past the save at all is part of
        // what is tested.
        small.rlim_cur = 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        action("mnuSave")->trigger();
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);

        QCOMPARE(prompts->asked.back().kind, QStringLiteral("warn"));
        QCOMPARE(prompts->asked.back().text, QStringLiteral("File not saved; data corrupted."));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The earlier contents must be there byte for byte, so a failing save may not have started
        // to overwrite the file. The folder listing, hidden files included, shows that no partial
        // file was left beside it.
        QCOMPARE(saved.readAll(), before);
        QVERIFY(document->isChanged());
        QCOMPARE(
            QDir(dir.path()).entryList({QStringLiteral("*limited*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("limited.hyk")});
    }

    void openRefusesWhatCannotBeReadWithTheReason_data() {
        // The names match what the test creates in its folder; "missing.hyk" is deliberately not
        // created. The reason in brackets is what tells the three cases apart.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("a pipe") << QStringLiteral("pipe.hyk")
                                << QStringLiteral("Cannot open entire file. (Not a regular file)");
        QTest::newRow("a folder") << QStringLiteral("folder.hyk")
                                  << QStringLiteral("Cannot open entire file. (Is a directory)");
        QTest::newRow("no such file")
            << QStringLiteral("missing.hyk")
            << QStringLiteral("Cannot open entire file. (No such file or directory)");
    }

    // Fault: a pipe chosen in File > Open or named at start-up blocked the
    // window for good; every open failure blamed the contents.
    void openRefusesWhatCannotBeReadWithTheReason() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // A folder of its own, removed at the end of the row, so that no pipe stays behind in the
        // shared one. Opening a pipe for reading waits until someone writes to it, and here nobody
        // does, so the refusal has to come before such an open.
        QTemporaryDir here;
        QVERIFY(here.isValid());
        QVERIFY(::mkfifo(QFile::encodeName(here.filePath(QStringLiteral("pipe.hyk"))).constData(),
                         0600) == 0);
        QVERIFY(QDir(here.path()).mkdir(QStringLiteral("folder.hyk")));
        const QString path = here.filePath(name);
        typeTrapezoid();
        const QString area = field("tbArea")->text();

        // Not saved: the question comes first, then the refusal.
        prompts->answers = {Answer::No};
        prompts->files = {path};
        action("mnuOpen")->trigger();
        QCOMPARE(prompts->asked.back().kind, QStringLiteral("warn"));
        QCOMPARE(prompts->asked.back().text, message);

        // The same refusal by the route of a name given at start-up, which takes the name as raw
        // bytes and reports failure through its result. The project on screen stays in both cases.
        QVERIFY(!window->openNamedProject(QFile::encodeName(path)));
        QCOMPARE(prompts->asked.back().text, message);
        QCOMPARE(field("tbArea")->text(), area);
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled*"));
    }

    // Fault: a valid project whose name is not UTF-8 showed "Cannot open
    // entire file." as if its contents were wrong, and a name of that kind
    // could stand for another file.
    void aStartUpNameThatIsNotUtf8IsRefusedAndAValidOneOpens() {
        typeTrapezoid();
        const QString path =
            dir.filePath(QString::fromUtf8("Kanal S\xC3\xBC"
                                           "d.hyk"));
        prompts->files = {path};
        action("mnuSave")->trigger();
        QVERIFY(!document->isChanged());
        action("mnuNew")->trigger();

        // EF BF BD is U+FFFD, the character that takes the place of bytes that cannot be decoded.
        // A valid project is stored under that name, so if the byte FF were decoded leniently, the
        // name asked for would turn into this one and the wrong file would open.
        const QByteArray unrelated = QFile::encodeName(dir.path()) + "/\xEF\xBF\xBD.hyk";
        QVERIFY(QFile::copy(path, QFile::decodeName(unrelated)));
        QVERIFY(!window->openNamedProject(QFile::encodeName(dir.path()) + "/\xFF.hyk"));
        QCOMPARE(prompts->asked.back().kind, QStringLiteral("warn"));
        QCOMPARE(prompts->asked.back().text,
                 QStringLiteral("Cannot open entire file. (The file name is not UTF-8 text)"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled"));

        QVERIFY(window->openNamedProject(QFile::encodeName(path)));
        QCOMPARE(shownTitle(), QString::fromUtf8("Hydrolark - Kanal S\xC3\xBC"
                                                 "d.hyk"));
        // The folder is shared by the tests that follow, so this oddly named file is taken out
        // again.
        QVERIFY(QFile::remove(QFile::decodeName(unrelated)));
    }

    void editingTheProjectNameAsksToSave_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << "mnuNew";
        QTest::newRow("Open") << "mnuOpen";
        // An empty command stands for closing the window, which has no menu command in this table.
        QTest::newRow("closing") << QString();
    }

    // The name heads the printed report: a name-only edit is not dropped unasked.
    void editingTheProjectNameAsksToSave() {
        // Types nothing but the name, then gives a command that would lose it. With Cancel there
        // must be exactly one question, and the name stays in the field.
        QFETCH(QString, command);
        type("tbProjName", QStringLiteral("Culvert 7"));
        QCOMPARE(document->texts().tbProjName, QStringLiteral("Culvert 7"));
        QVERIFY(document->isChanged());
        prompts->answers = {Answer::Cancel};
        if (command.isEmpty()) {
            QVERIFY(!window->close());
        } else {
            action(command.toLatin1().constData())->trigger();
        }
        QCOMPARE(prompts->asked.size(), std::size_t{1});
        QCOMPARE(prompts->asked[0].kind, QStringLiteral("ask"));
        QCOMPARE(prompts->asked[0].text, QStringLiteral("Save changes to Untitled?"));
        QCOMPARE(field("tbProjName")->text(), QStringLiteral("Culvert 7"));
    }

    // New empties the name field from the program's side. That change of text must not be taken
    // for typing, or a new project would count as edited from the start.
    void showingAProjectsNameIsNoEdit() {
        type("tbProjName", QStringLiteral("Culvert 7"));
        prompts->answers = {Answer::No};
        action("mnuNew")->trigger();
        QCOMPARE(field("tbProjName")->text(), QString());
        QVERIFY(!document->isChanged());
    }

    void preferencesAreWrittenOnlyAtAConfirmedClose() {
        // Wired as the program wires them, onto a settings file of the test's own.
        QSettings store(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        store.clear();
        connect(window.get(), &MainWindow::closeConfirmed, this,
                [&] { hydrolark::SaveSettings(store, document->state(), document->userPath()); });
        action("mnuMetric")->trigger();
        action("mnuTriangular")->trigger();
        type("tbSlope", QStringLiteral("0.001"));
        prompts->answers = {Answer::Cancel};
        QVERIFY(!window->close());
        QVERIFY(!store.contains(QStringLiteral("Startup/UnitsEorM")));
        prompts->answers = {Answer::No};
        QVERIFY(window->close());
        QCOMPARE(store.value(QStringLiteral("Startup/UnitsEorM")).toString(), QStringLiteral("1"));
        QCOMPARE(store.value(QStringLiteral("Startup/ChanType")).toString(),
                 QStringLiteral("Triangular Channel"));
        QCOMPARE(store.value(QStringLiteral("Startup/SolveForFlow")).toString(),
                 QStringLiteral("False"));
        QCOMPARE(store.value(QStringLiteral("Startup/UserPath")).toString(), dir.path() + u'/');
    }

    void storedPreferencesShapeTheFirstWindow() {
        QSettings store(dir.filePath(QStringLiteral("stored.ini")), QSettings::IniFormat);
        store.setValue(QStringLiteral("Startup/ChanType"), QStringLiteral("Rectangular Channel"));
        store.setValue(QStringLiteral("Startup/SolveForFlow"), QStringLiteral("True"));
        store.setValue(QStringLiteral("Startup/UnitsEorM"), QStringLiteral("1"));
        // A digit setting that is not accepted: the document ends up with 3, the value it also
        // starts with, while the valid settings beside it are taken over.
        store.setValue(QStringLiteral("Startup/SigDigs"), QStringLiteral("7"));
        window.reset();
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        QString userPath;
        // Loading starts from the state of a new document, so settings that are missing or refused
        // keep their starting values. The result goes into the document before the window is
        // built, so that the window comes up with it already in place.
        hydrolark::ChannelState stored = document->state();
        hydrolark::LoadSettings(store, stored, userPath, dir.path());
        document->restoreSettings(stored);
        document->setUserPath(userPath);
        window = std::make_unique<MainWindow>(*document, *prompts);
        window->show();
        QVERIFY(action("mnuRectangular")->isChecked());
        QVERIFY(action("mnuSolveForFlow")->isChecked());
        QVERIFY(action("mnuMetric")->isChecked());
        QCOMPARE(document->state().SigDigs, 3);
        // The rectangle's imposed side slope is there at start-up as well, not just after choosing
        // the type from the menu.
        QCOMPARE(field("tbSSL")->text(), QStringLiteral("0"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblDepthUnits"))->text(),
                 QStringLiteral("m"));
    }

    void everyWindowNamesItsControls_data() {
        // A command beginning with "mnu" is a menu action and anything else a button; an empty one
        // checks the main window itself.
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("command");
        QTest::newRow("main window") << "mnuTrapezoidal" << QString();
        QTest::newRow("Significant Digits") << "mnuTrapezoidal"
                                            << "mnuDigits";
        QTest::newRow("roughness picker") << "mnuTrapezoidal"
                                          << "cmdMannParams";
        QTest::newRow("About") << "mnuTrapezoidal"
                               << "mnuAbout";
        QTest::newRow("Section") << "mnuTrapezoidal"
                                 << "mnuSection";
        QTest::newRow("Table settings and view") << "mnuTrapezoidal"
                                                 << "mnuTable";
        QTest::newRow("Graph settings and view") << "mnuTrapezoidal"
                                                 << "mnuGraph";
        QTest::newRow("section editor") << "mnuIrregular"
                                        << "cmdIrreg";
    }

    // Each window the main window opens, reached by its command: a settings
    // dialog is answered with OK to reach its view, every other window closed.
    void everyWindowNamesItsControls() {
        QFETCH(QString, channel);
        QFETCH(QString, command);
        // Filled in first, because the table, graph and section commands are disabled until there
        // are results to show.
        typeTrapezoid();
        action(channel.toLatin1().constData())->trigger();
        QStringList unnamed;
        QStringList seen;
        if (command.isEmpty()) {
            unnamed = UnnamedControls(window.get());
            seen << window->objectName();
        } else {
            QObject guard;  // no visit outlives the test
            // Looks for the active dialog, and if there is none yet, tries again after 10 ms. For
            // a dialog whose name ends in "Settings" it presses OK and queues itself once more for
            // the view that follows; any other dialog is rejected, which ends the chain and lets
            // the command return.
            std::function<void()> visit = [&] {
                auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (modal == nullptr) {
                    QTimer::singleShot(10, &guard, visit);
                    return;
                }
                unnamed << UnnamedControls(modal);
                seen << modal->objectName();
                if (modal->objectName().endsWith(QLatin1String("Settings"))) {
                    modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                    QTimer::singleShot(10, &guard, visit);
                } else {
                    modal->reject();
                }
            };
            QTimer::singleShot(0, &guard, visit);
            if (command.startsWith(QLatin1String("mnu"))) {
                action(command.toLatin1().constData())->trigger();
            } else {
                window->findChild<QPushButton*>(command)->click();
            }
        }
        qInfo() << "windows:" << seen;
        // Without this, a command that opened nothing would pass, as there would be no unnamed
        // controls to report.
        QVERIFY(!seen.isEmpty());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    void theTitleMarksUnsavedChanges_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("an input") << "tbSlope";
        QTest::newRow("the project name") << "tbProjName";
    }

    // The window title holds the placeholder "[*]", which Qt shows as a star while the window is
    // marked modified and leaves out otherwise. So the raw title, the flag and the title as shown
    // are checked one by one, before and after a save and again after New.
    void theTitleMarksUnsavedChanges() {
        QFETCH(QString, edit);
        QCOMPARE(window->windowTitle(), QStringLiteral("Hydrolark - Untitled[*]"));
        QVERIFY(!window->isWindowModified());
        type(edit.toLatin1().constData(), QStringLiteral("0.002"));
        QVERIFY(document->isChanged());
        QVERIFY(window->isWindowModified());
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled*"));
        saveAs(QStringLiteral("marked.hyk"));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - marked.hyk"));
        type(edit.toLatin1().constData(), QStringLiteral("0.003"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - marked.hyk*"));
        prompts->answers = {Answer::No};
        action("mnuNew")->trigger();
        QVERIFY(!window->isWindowModified());
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled"));
    }

    void theDesktopsKeysStandBesideTheProgramsOwn_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("New") << "mnuNew" << QKeySequence(QStringLiteral("Ctrl+N"));
        QTest::newRow("Open") << "mnuOpen" << QKeySequence(QStringLiteral("Ctrl+O"));
        QTest::newRow("Save As") << "mnuSaveAs" << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
        QTest::newRow("Print") << "mnuPrint" << QKeySequence(QStringLiteral("Ctrl+P"));
        QTest::newRow("Exit") << "mnuExit" << QKeySequence(QStringLiteral("Ctrl+Q"));
        QTest::newRow("Help Contents") << "mnuContents" << QKeySequence(QStringLiteral("F1"));
        // The program's own keys stay, each the one its item shows.
        QTest::newRow("Save") << "mnuSave" << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("Cut") << "mnuCut" << QKeySequence(QStringLiteral("Ctrl+X"));
        QTest::newRow("Copy") << "mnuCopy" << QKeySequence(QStringLiteral("Ctrl+C"));
        QTest::newRow("Paste") << "mnuPaste" << QKeySequence(QStringLiteral("Ctrl+V"));
        QTest::newRow("Delete") << "mnuDelete" << QKeySequence(QStringLiteral("Ctrl+D"));
    }

    void theDesktopsKeysStandBesideTheProgramsOwn() {
        QFETCH(QString, item);
        QFETCH(QKeySequence, key);
        QAction* a = action(item.toLatin1().constData());
        // The key has to be among the command's keys and need not be the first, as some commands
        // have more than one. Those listed below are stricter: the key they show is the one they
        // have.
        QVERIFY2(a->shortcuts().contains(key), qPrintable(a->shortcut().toString()));
        const QStringList ownOnly = {QStringLiteral("mnuSave"), QStringLiteral("mnuCut"),
                                     QStringLiteral("mnuCopy"), QStringLiteral("mnuPaste"),
                                     QStringLiteral("mnuDelete")};
        if (ownOnly.contains(item)) {
            QCOMPARE(a->shortcuts(), QList<QKeySequence>{key});
        }
        // No key is claimed by two items, which would make it do nothing.
        for (QAction* other : window->findChildren<QAction*>()) {
            if (other != a) {
                QVERIFY2(!other->shortcuts().contains(key), qPrintable(other->objectName()));
            }
        }
    }

    void theDesktopsKeysWorkFromAField_data() {
        // For a question the expected text is its kind alone; for a file dialog it is kind and
        // title, as in "save File SaveAs".
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("asked");  // the first question or dialog, by kind and title
        QTest::newRow("New asks to save") << QKeySequence(QStringLiteral("Ctrl+N")) << "ask";
        QTest::newRow("Open asks to save") << QKeySequence(QStringLiteral("Ctrl+O")) << "ask";
        QTest::newRow("Save As") << QKeySequence(QStringLiteral("Ctrl+Shift+S"))
                                 << "save File SaveAs";
        QTest::newRow("Exit asks to save") << QKeySequence(QStringLiteral("Ctrl+Q")) << "ask";
    }

    void theDesktopsKeysWorkFromAField() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, asked);
        type("tbSlope", QStringLiteral("0.001"));
        QVERIFY(field("tbSlope")->hasFocus());
        // Cancel answers the questions. Save As asks none: it goes to the file dialog, where no
        // path is queued, and so ends cancelled too.
        prompts->answers = {Answer::Cancel};
        const QKeyCombination k = key[0];
        QTest::keyClick(field("tbSlope"), k.key(), k.keyboardModifiers());
        QCOMPARE(prompts->asked.size(), std::size_t{1});
        const QString seen = prompts->asked[0].kind == QLatin1String("ask")
                                 ? prompts->asked[0].kind
                                 : prompts->asked[0].kind + u' ' + prompts->asked[0].title;
        QCOMPARE(seen, asked);
        // Cancelled: the project and the window stay.
        QVERIFY(window->isVisible());
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
    }

    // Five projects are saved but four are kept, so "a.hyk", the oldest, drops out. Before the
    // first save the list takes no room in the menu: there is a single separator above Exit, and a
    // second one appears along with the entries.
    void recentProjectsListNewestFirstAboveExit() {
        QCOMPARE(recentItems(), (QStringList{QStringLiteral("-"), QStringLiteral("&Exit")}));
        typeTrapezoid();
        for (const char* name : {"a.hyk", "b.hyk", "c.hyk", "d.hyk", "e.hyk"}) {
            saveAs(QString::fromLatin1(name));
        }
        QCOMPARE(recentItems(), (QStringList{QStringLiteral("-"), QStringLiteral("&1 e.hyk"),
                                             QStringLiteral("&2 d.hyk"), QStringLiteral("&3 c.hyk"),
                                             QStringLiteral("&4 b.hyk"), QStringLiteral("-"),
                                             QStringLiteral("&Exit")}));
        // Opening one moves it to the front.
        prompts->files = {dir.filePath(QStringLiteral("c.hyk"))};
        action("mnuOpen")->trigger();
        QCOMPARE(recentItems().mid(1, 4),
                 (QStringList{QStringLiteral("&1 c.hyk"), QStringLiteral("&2 e.hyk"),
                              QStringLiteral("&3 d.hyk"), QStringLiteral("&4 b.hyk")}));
        // Choosing one opens it as Open would.
        action("mnuRecent4")->trigger();
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - b.hyk"));
        QVERIFY(action("mnuTrapezoidal")->isChecked());
        QCOMPARE(recentItems().at(1), QStringLiteral("&1 b.hyk"));
    }

    void recentProjectsAreKeptForTheNextRun() {
        QSettings store(dir.filePath(QStringLiteral("recent.ini")), QSettings::IniFormat);
        store.clear();
        // From here on the list is written to the store, which restart() then hands to the next
        // window. Choosing an entry there changes the order, and the second restart shows that
        // this was stored as well.
        window->keepRecentFiles(store);
        typeTrapezoid();
        const QString a = saveAs(QStringLiteral("first.hyk"));
        saveAs(QStringLiteral("second.hyk"));
        restart(store);
        QCOMPARE(recentItems().mid(0, 3),
                 (QStringList{QStringLiteral("-"), QStringLiteral("&1 second.hyk"),
                              QStringLiteral("&2 first.hyk")}));
        action("mnuRecent2")->trigger();
        QCOMPARE(document->filePath(), a);
        restart(store);
        QCOMPARE(recentItems().mid(1, 2),
                 (QStringList{QStringLiteral("&1 first.hyk"), QStringLiteral("&2 second.hyk")}));
        // The start-up preferences are not the list's to write.
        QCOMPARE(store.childGroups(), QStringList{QStringLiteral("RecentFiles")});
    }

    void aRecentProjectThatIsGoneAsksToSaveFirstThenLeavesTheList_data() {
        // `dropped` tells whether the entry leaves the list: after No the open is tried and fails,
        // after Cancel the file is not looked for at all.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("not saved") << Answer::No << true;
        QTest::newRow("cancelled") << Answer::Cancel << false;
    }

    void aRecentProjectThatIsGoneAsksToSaveFirstThenLeavesTheList() {
        QFETCH(Answer, answer);
        QFETCH(bool, dropped);
        typeTrapezoid();
        const QString gone = saveAs(QStringLiteral("gone.hyk"));
        saveAs(QStringLiteral("kept.hyk"));
        type("tbSlope", QStringLiteral("0.002"));
        // The newer project is first in the list, so the missing file is the second entry. The
        // records are cleared so that the question is the first one seen.
        QVERIFY(QFile::remove(gone));
        prompts->asked.clear();
        prompts->answers = {answer};
        action("mnuRecent2")->trigger();
        QVERIFY(!prompts->asked.empty());
        QCOMPARE(prompts->asked[0].kind, QStringLiteral("ask"));
        QCOMPARE(prompts->asked[0].text, QStringLiteral("Save changes to ") +
                                             dir.filePath(QStringLiteral("kept.hyk")) + u'?');
        if (dropped) {
            QCOMPARE(prompts->asked.size(), std::size_t{2});
            QCOMPARE(prompts->asked[1].kind, QStringLiteral("warn"));
            QVERIFY2(prompts->asked[1].text.startsWith(QStringLiteral("Cannot open entire file.")),
                     qPrintable(prompts->asked[1].text));
            QCOMPARE(recentItems(), (QStringList{QStringLiteral("-"), QStringLiteral("&1 kept.hyk"),
                                                 QStringLiteral("-"), QStringLiteral("&Exit")}));
        } else {
            QCOMPARE(prompts->asked.size(), std::size_t{1});
            QCOMPARE(recentItems().at(2), QStringLiteral("&2 gone.hyk"));
            QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.002"));
        }
        // Either way the project on screen stays, unsaved edit included: a failed open does not
        // cost the edits even when the user agreed to lose them.
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - kept.hyk*"));
    }

    void aDroppedProjectOpensAsFileOpen_data() {
        QTest::addColumn<QString>("target");  // empty: the window itself
        QTest::newRow("on the window") << QString();
        QTest::newRow("on a field") << "tbSlope";
        QTest::newRow("on the computed field") << "tbFlow";
        QTest::newRow("on the project name") << "tbProjName";
    }

    void aDroppedProjectOpensAsFileOpen() {
        QFETCH(QString, target);
        typeTrapezoid();
        const QString path = saveAs(QStringLiteral("dropped.hyk"));
        prompts->answers = {Answer::No};
        action("mnuNew")->trigger();
        // An edit before the drop, so that the question File > Open would ask has to come here
        // too, exactly once. The value also differs from the 0.001 in the file, which shows that
        // the file was loaded.
        type("tbSlope", QStringLiteral("0.004"));
        prompts->asked.clear();
        prompts->answers = {Answer::No};
        QMimeData mime;
        // Both a URL and plain text are offered. A line edit accepts plain text by itself and
        // would insert the path, so the window has to get hold of the drop before its fields do.
        mime.setUrls({QUrl::fromLocalFile(path)});
        mime.setText(path);  // as a file manager also offers it
        QWidget* on = target.isEmpty() ? static_cast<QWidget*>(window.get())
                                       : field(target.toLatin1().constData());
        QVERIFY(drop(on, mime));
        QCOMPARE(prompts->asked.size(), std::size_t{1});
        QCOMPARE(prompts->asked[0].kind, QStringLiteral("ask"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - dropped.hyk"));
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.001"));
        QVERIFY(action("mnuTrapezoidal")->isChecked());
        if (!target.isEmpty() && target != QLatin1String("tbSlope")) {
            // Opened, not typed in as a name.
            QVERIFY(!field(target.toLatin1().constData())->text().contains(path));
        }
    }

    void aDroppedFileOfAnotherKindIsRefused_data() {
        // Refused are a file without the project extension and two projects at once, as a window
        // holds one. The points file is not created in this test, so the refusal has to come from
        // the name.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("target");
        QTest::newRow("points on the window")
            << QStringList{QStringLiteral("points.csv")} << QString();
        QTest::newRow("points on a field")
            << QStringList{QStringLiteral("points.csv")} << "tbSlope";
        QTest::newRow("two projects")
            << QStringList{QStringLiteral("a.hyk"), QStringLiteral("b.hyk")} << QString();
    }

    void aDroppedFileOfAnotherKindIsRefused() {
        QFETCH(QStringList, names);
        QFETCH(QString, target);
        type("tbSlope", QStringLiteral("0.004"));
        prompts->asked.clear();
        QList<QUrl> urls;
        for (const QString& n : names) {
            urls << QUrl::fromLocalFile(dir.filePath(n));
        }
        QMimeData mime;
        mime.setUrls(urls);
        mime.setText(dir.filePath(names.front()));
        QWidget* on = target.isEmpty() ? static_cast<QWidget*>(window.get())
                                       : field(target.toLatin1().constData());
        // Refused without a message or a question, and the field keeps its number although the
        // path was also offered as text.
        QVERIFY(!drop(on, mime));
        QCOMPARE(prompts->asked.size(), std::size_t{0});
        QCOMPARE(field("tbSlope")->text(), QStringLiteral("0.004"));
        QCOMPARE(shownTitle(), QStringLiteral("Hydrolark - Untitled*"));
    }

    void theWindowReopensWhereItWasLeft_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("placed") << false;
        QTest::newRow("maximised") << true;
    }

    // Two runs in turn over one settings store.
    void theWindowReopensWhereItWasLeft() {
        QFETCH(bool, maximised);
        QSettings store(dir.filePath(QStringLiteral("geometry.ini")), QSettings::IniFormat);
        store.clear();
        // Made before the window it is to look after and kept through both runs; the window is
        // known to it by its object name.
        const hydrolark::ui::WindowGeometryKeeper keeper(store, {QStringLiteral("frmMain")});
        restart(store);
        // Moved and enlarged against the size the window gives itself, so that a window opening at
        // its default place cannot pass.
        const QRect placed(QPoint(70, 80), window->size() + QSize(90, 60));
        window->setGeometry(placed);
        if (maximised) {
            window->showMaximized();
        }
        QVERIFY(window->close());
        QVERIFY(store.contains(QStringLiteral("Windows/frmMain/Geometry")));
        restart(store);
        QCOMPARE(window->isMaximized(), maximised);
        if (!maximised) {
            QCOMPARE(window->geometry(), placed);
        }
        // A maximised window must also remember the size it had before. Leaving the maximised
        // state in the second run has to give back the placement from the first.
        window->showNormal();
        QCOMPARE(window->geometry(), placed);
        // Kept apart from the start-up preferences.
        QVERIFY(!store.childGroups().contains(QStringLiteral("Startup")));
    }

    void everyViewReopensWhereItWasLeft_data() {
        // `command` names the menu action or button that opens the view, and `view` the object
        // name under which its placement is kept.
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("view");
        QTest::newRow("table") << "mnuTrapezoidal"
                               << "mnuTable"
                               << "frmTable";
        QTest::newRow("graph") << "mnuTrapezoidal"
                               << "mnuGraph"
                               << "frmGraph";
        QTest::newRow("section editor") << "mnuIrregular"
                                        << "cmdIrreg"
                                        << "frmIrreg";
    }

    // Each view opened twice from its command, over one settings store as
    // two runs would: the second opens where the first was left, whatever
    // size the view gives itself.
    void everyViewReopensWhereItWasLeft() {
        QFETCH(QString, channel);
        QFETCH(QString, command);
        QFETCH(QString, view);
        QSettings store(dir.filePath(QStringLiteral("views.ini")), QSettings::IniFormat);
        store.clear();
        typeTrapezoid();
        action(channel.toLatin1().constData())->trigger();
        std::vector<QRect> seen;
        // One call is one run: it makes its own keeper on the common store, gives the command and
        // calls `atView` once the view is up. A dialog with another name that comes first, such as
        // the settings before a table, is answered with OK. The call returns after the view has
        // been closed.
        const auto openView = [&](const std::function<void(QDialog*)>& atView) {
            const hydrolark::ui::WindowGeometryKeeper keeper(store, {view});
            QObject guard;
            std::function<void()> visit = [&] {
                auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (modal == nullptr) {
                    QTimer::singleShot(10, &guard, visit);
                } else if (modal->objectName() == view) {
                    atView(modal);
                    modal->reject();
                } else {
                    modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                    QTimer::singleShot(10, &guard, visit);
                }
            };
            QTimer::singleShot(0, &guard, visit);
            if (command.startsWith(QLatin1String("mnu"))) {
                action(command.toLatin1().constData())->trigger();
            } else {
                window->findChild<QPushButton*>(command)->click();
            }
        };
        openView([&](QDialog* d) {
            d->setGeometry(QRect(QPoint(50, 60), d->size() + QSize(80, 50)));
            // Records the geometry the dialog reports after the move, not the one asked for, so
            // that an adjustment by the dialog does not count as a difference.
            seen.push_back(d->geometry());
        });
        openView([&](QDialog* d) { seen.push_back(d->geometry()); });
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(seen[1], seen[0]);
        // The store holds window placements and nothing else, so looking at a view writes no
        // preferences.
        QCOMPARE(store.childGroups(), QStringList{QStringLiteral("Windows")});
    }
};

// Provides main() with a QApplication and runs the class above. The class is declared in a source
// file, so the code generated for its Q_OBJECT is included right after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
