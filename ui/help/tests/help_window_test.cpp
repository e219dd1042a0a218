/*
 * Exercises HelpController and the window it opens against a small fixture help file, without the
 * program's own main window. Each test builds its own controller with a recorder in place of the
 * message box, so a refusal is seen as one recorded entry and a quiet failure as none. The tests
 * then read the window through its panes and browser, or send it clicks and keys, and compare the
 * path of the page shown. They cover navigation, the index search, refused and unreadable files,
 * accessible names, and closing and reopening.
 */
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include "ui/help/help_browser.h"
#include "ui/help/help_controller.h"
#include "ui/help/help_window.h"

using hydrolark::ui::HelpController;
using hydrolark::ui::HelpWindow;
using hydrolark::ui::MessageIcon;
using hydrolark::ui::ShowMessage;

namespace {

// One message as the controller passed it on. The parent widget is dropped, as no test looks at
// it.
struct Shown {
    MessageIcon icon;
    QString caption;
    QString text;
};

// Records the messages instead of showing a box.
ShowMessage Recorder(std::vector<Shown>& shown) {
    // Holds a reference to the caller's vector, which must outlive the controller; the tests
    // declare `shown` first for that.
    return [&shown](QWidget*, MessageIcon icon, const QString& caption, const QString& text) {
        shown.push_back({icon, caption, text});
    };
}

// The path comes from a macro defined outside this source, so the build decides which file is
// opened.
QString Fixture() {
    return QStringLiteral(HYDROLARK_FIXTURE_CHM);
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Keeps whatever goes to Qt's standard locations during the tests away from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void contentsOpensOnTheDefaultTopic() {
        std::vector<Shown> shown;
        // A plain widget plays the main window. It is shown so that the checks below can tell
        // whether opening help disables it.
        QWidget mainWindow;
        mainWindow.show();
        HelpController help(&mainWindow, Fixture(), Recorder(shown));
        help.showContents();
        HelpWindow* window = help.window();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(mainWindow.isEnabled());
        QCOMPARE(window->panes()->currentWidget(), window->contents());
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/start.html"));
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("Fixture start")));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Fixture Help")));
        QCOMPARE(shown.size(), size_t{0});

        // The tree follows the sitemap's nesting.
        QTreeWidget* tree = window->contents();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Start"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Second & last"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Terms"));

        // A click on an entry shows its topic.
        QTreeWidgetItem* second = tree->topLevelItem(0)->child(0);
        // An item view takes its mouse events on the viewport, and visualItemRect() gives viewport
        // coordinates. The rectangle is empty for an entry under a collapsed parent, so the click
        // also needs the tree to be expanded.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(second).center());
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/second.html"));
        // Letters beyond ASCII come out right only if the page's bytes were decoded with the right
        // character set.
        QVERIFY(window->browser()->toPlainText().contains(QString::fromUtf8("Ünïcödé")));
    }

    void topicPictureAndLinksComeFromTheFile() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showContents();
        hydrolark::ui::HelpBrowser* browser = help.window()->browser();
        // loadResource() is the hook through which QTextBrowser fetches pages and pictures.
        // Calling it directly tests the read from the help file apart from the layout of a page.
        const QVariant picture = browser->loadResource(QTextDocument::ImageResource,
                                                       QUrl(QStringLiteral("images/square.png")));
        QCOMPARE(picture.value<QImage>().size(), QSize(12, 8));
        // The page's style sheet-free picture reached the document.
        const QVariant inDocument = browser->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("images/square.png")));
        QVERIFY(!inDocument.isNull());

        // Tab to the first link of the page and follow it with Enter.
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(browser->source().path(), QStringLiteral("/second.html"));
        // Back returns to the start.
        QTest::mouseClick(help.window()->findChild<QWidget*>(QStringLiteral("cmdBack")),
                          Qt::LeftButton);
        QCOMPARE(browser->source().path(), QStringLiteral("/start.html"));
    }

    void indexFindsAsTheUserTypes() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showIndex();
        HelpWindow* window = help.window();
        QVERIFY(window != nullptr);
        QCOMPARE(window->panes()->currentWidget(), window->index()->parentWidget());
        QCOMPARE(window->index()->count(), 2);
        QCOMPARE(window->index()->item(0)->text(), QStringLiteral("licence"));
        // The index pane does not open beside an empty page: with no entry chosen yet, the default
        // topic is shown.
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/start.html"));

        // Three capitals against a lower-case entry: the search goes by the beginning of the word
        // and disregards case. Typing moves the selection, and Enter then shows the topic.
        QTest::keyClicks(window->indexFind(), QStringLiteral("LIC"));
        QCOMPARE(window->index()->currentItem()->text(), QStringLiteral("licence"));
        QTest::keyClick(window->indexFind(), Qt::Key_Return);
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/legal/terms.html"));

        // Cleared first, else the new letters would be added to the old ones and the search would
        // be for "LICsqu".
        window->indexFind()->clear();
        QTest::keyClicks(window->indexFind(), QStringLiteral("squ"));
        QCOMPARE(window->index()->currentItem()->text(), QStringLiteral("square picture"));
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("cmdDisplay")),
                          Qt::LeftButton);
        // This entry leads to the start page while the terms page is on show, so the check fails
        // if the button does nothing.
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/start.html"));

        // Contents afterwards switches the pane of the same window.
        help.showContents();
        QCOMPARE(help.window(), window);
        QCOMPARE(window->panes()->currentWidget(), window->contents());
    }

    void licenceTopicByNumber() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        // No window exists yet, so the command has to open one as well as find the page that the
        // fixture gives the number 2000.
        help.showTopic(2000);
        QVERIFY(help.window() != nullptr);
        QVERIFY(help.window()->isVisible());
        QCOMPARE(help.window()->browser()->source().path(), QStringLiteral("/legal/terms.html"));
        QVERIFY(help.window()->browser()->toPlainText().contains(QStringLiteral("Fixture terms")));
        // The selection in the contents tree follows the page shown, even when it was not reached
        // by a click in the tree.
        QCOMPARE(help.window()->contents()->currentItem()->text(0), QStringLiteral("Terms"));
        // The terms page links back with "..", and its picture too.
        QTest::keyClick(help.window()->browser(), Qt::Key_Tab);
        QTest::keyClick(help.window()->browser(), Qt::Key_Return);
        // Relative links count from the folder of the page: one step up from /legal/ is the root,
        // which gives /start.html.
        QCOMPARE(help.window()->browser()->source().path(), QStringLiteral("/start.html"));
        QCOMPARE(shown.size(), size_t{0});
    }

    void aMissingTopicKeepsThePageShown() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showContents();
        // The second page is opened first because it is not the default one: a fallback to the
        // start page would then be noticed. The name is given without its leading slash and is
        // reported with it.
        help.window()->showTopic(QStringLiteral("second.html"));
        help.window()->showTopic(QStringLiteral("/nothing.html"));
        QCOMPARE(help.window()->browser()->source().path(), QStringLiteral("/second.html"));
        QVERIFY(help.window()->browser()->toPlainText().contains(QStringLiteral("Second page")));
        // A path that climbs above the file's root is met like a missing topic, and the page
        // stays.
        help.window()->showTopic(QStringLiteral("../outside.html"));
        QCOMPARE(help.window()->browser()->source().path(), QStringLiteral("/second.html"));
    }

    void anUnknownTopicShowsNothing() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showTopic(4242);
        // No window at all and a window left hidden both count as showing nothing. The unknown
        // number is not reported in a message either.
        QVERIFY(help.window() == nullptr || !help.window()->isVisible());
        QCOMPARE(shown.size(), size_t{0});
    }

    void checksRefuseBeforeAnythingIsShown_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        // The messages are templates: the test fills %1 with the full path once the temporary
        // folder is known.
        QTest::newRow("missing") << QStringLiteral("hydrolark.chm")
                                 << QStringLiteral(
                                        "The file %1 does not exist.\nPlease make sure the "
                                        "correct path and file name have been specified.");
        // This file does not exist either, since the test creates none. The expected text
        // therefore fixes the order of the checks: the extension comes before the existence of the
        // file.
        QTest::newRow("wrong extension") << QStringLiteral("hydrolark.hlp")
                                         << QStringLiteral("%1 is not a valid HTML Help file.");
    }

    void checksRefuseBeforeAnythingIsShown() {
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(fileName);
        std::vector<Shown> shown;
        HelpController help(nullptr, path, Recorder(shown));
        // One controller takes the three commands in turn. Each must be refused anew with its own
        // message, so an earlier refusal must not silence a later one.
        for (int command = 0; command < 3; ++command) {
            // Emptied for each command, so that the count of 1 below is that command's own message
            // and not a running total.
            shown.clear();
            if (command == 0) {
                help.showContents();
            } else if (command == 1) {
                help.showIndex();
            } else {
                help.showTopic(2000);
            }
            // The refusal has to come before the window is built, not just before it is shown.
            QVERIFY(help.window() == nullptr);
            QCOMPARE(shown.size(), size_t{1});
            QCOMPARE(shown[0].icon, MessageIcon::Critical);
            QCOMPARE(shown[0].caption, QStringLiteral("HTML Help Class"));
            QCOMPARE(shown[0].text, message.arg(path));
        }
    }

    void removedAfterOpeningGivesTheMissingMessage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("copy.CHM"));
        // A copy is opened because the file is deleted further on, and the other tests share the
        // fixture.
        QVERIFY(QFile::copy(Fixture(), path));
        std::vector<Shown> shown;
        HelpController help(nullptr, path, Recorder(shown));
        help.showContents();  // the extension in capitals passes
        QVERIFY(help.window() != nullptr);
        // Hidden first, so that the last check can show that the refused command did not bring the
        // window back.
        help.window()->hide();
        QVERIFY(QFile::remove(path));
        // The window exists and the file was read before, so a message here means that the path is
        // checked again at a later command.
        help.showIndex();
        QCOMPARE(shown.size(), size_t{1});
        QVERIFY(shown[0].text.startsWith(QStringLiteral("The file ") + path));
        QVERIFY(!help.window()->isVisible());
    }

    void closeAllClosesAndIsHarmlessWithoutHelp() {
        std::vector<Shown> shown;
        HelpController never(nullptr, QString(), Recorder(shown));
        never.closeAll();
        QCOMPARE(shown.size(), size_t{0});

        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showContents();
        // The QPointer tells deletion from hiding. It has to be null as soon as closeAll()
        // returns, and the controller must drop its own pointer as well, or the next command would
        // reach for a deleted window.
        QPointer<HelpWindow> window = help.window();
        QVERIFY(window->isVisible());
        help.closeAll();
        QVERIFY(window.isNull());
        QVERIFY(help.window() == nullptr);
        // Help opens again after a close.
        help.showTopic(2000);
        QVERIFY(help.window() != nullptr && help.window()->isVisible());
    }

    void unreadableFileShowsNothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("broken.chm"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file exists and its extension is right, so the checks on the path pass and the
        // failure comes when the content is read. That failure gives neither a window nor a
        // message.
        out.write("not a help file");
        // Closing flushes the text to the disk before the controller opens the file.
        out.close();
        std::vector<Shown> shown;
        HelpController help(nullptr, path, Recorder(shown));
        help.showContents();
        QVERIFY(help.window() == nullptr);
        QCOMPARE(shown.size(), size_t{0});
    }

    // A screen reader meets a window named by its title, as the title
    // follows the topic shown.
    void theWindowIsAWindowNamedByItsTitle() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showContents();
        HelpWindow* window = help.window();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
        QVERIFY(a != nullptr);
        QCOMPARE(a->role(), QAccessible::Window);
        QCOMPARE(a->text(QAccessible::Name), window->windowTitle());
        window->showTopic(QStringLiteral("second.html"));
        QCOMPARE(window->browser()->source().path(), QStringLiteral("/second.html"));
        // The title must hold more than the help file's own name, which shows that the topic has
        // its part in it.
        QVERIFY(window->windowTitle() != QStringLiteral("Fixture Help"));
        // The same interface is asked again after the topic changed, so a name fixed when the
        // interface was made would fail here.
        QCOMPARE(a->text(QAccessible::Name), window->windowTitle());
    }

    void everyControlIsNamed() {
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        help.showContents();
        // findChild() also reaches the controls on the pane that is not in front, so one opened
        // window is enough for both panes.
        for (const char* name : {"treContents", "lstIndex", "tbIndexFind", "cmdDisplay", "cmdBack",
                                 "cmdForward", "cmdHome", "cmdClose", "brwTopic", "tabPanes"}) {
            QWidget* w = help.window()->findChild<QWidget*>(QString::fromLatin1(name));
            // The object name serves as the failure message and so tells which control was at
            // fault.
            QVERIFY2(w != nullptr, name);
            QVERIFY2(!w->accessibleName().isEmpty(), name);
        }
    }

    // Closed from the keyboard wherever the focus is, or by its button, as
    // a reader closes any window; the next Help command shows it again.
    void closesByKeyOrButton_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("focus");
        // The platform's own Close keys join the two fixed ones. A key already in the list is
        // skipped, or its rows would be made twice.
        QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
        for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Close)) {
            if (!keys.contains(k)) {
                keys.append(k);
            }
        }
        // One row for each key and each place of the focus: the two fixed keys alone make 2 x 3 =
        // 6 rows, and the button row after the loop makes 7.
        for (const QKeySequence& k : keys) {
            for (const char* focus : {"treContents", "tbIndexFind", "brwTopic"}) {
                QTest::addRow("%s in %s", qPrintable(k.toString()), focus)
                    << k << QString::fromLatin1(focus);
            }
        }
        // A row without a key takes the button branch of the test.
        QTest::newRow("Close button") << QKeySequence() << QString();
    }
    void closesByKeyOrButton() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, focus);
        std::vector<Shown> shown;
        HelpController help(nullptr, Fixture(), Recorder(shown));
        // A widget on a tab that is not in front cannot take the focus, so the rows that type in
        // the search box open the index pane.
        focus == QLatin1String("tbIndexFind") ? help.showIndex() : help.showContents();
        HelpWindow* window = help.window();
        window->activateWindow();
        // focusWidget() and the delivery of keys depend on an active window, and the window system
        // may take a moment to activate it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (key.isEmpty()) {
            auto* button = window->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            QVERIFY(button != nullptr && button->isVisible());
            QCOMPARE(button->text(), QStringLiteral("Close"));
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            auto* w = window->findChild<QWidget*>(focus);
            w->setFocus(Qt::OtherFocusReason);
            QCOMPARE(QApplication::focusWidget(), w);
            // The first chord of the sequence is sent, split into key and modifiers: Ctrl+W goes
            // as Key_W with the Control modifier.
            QTest::keyClick(w, key[0].key(), key[0].keyboardModifiers());
        }
        QVERIFY(!window->isVisible());
        help.showContents();
        // Closing by key or button only hides the window: the same object comes back, whereas
        // closeAll() deletes it.
        QCOMPARE(help.window(), window);
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
