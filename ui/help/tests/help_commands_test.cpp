/*
 * Drives the main window's Help commands from end to end. Each test builds a MainWindow on a fresh
 * document, triggers menu actions by object name and then finds the help window among the
 * application's top-level widgets. One test walks the contents tree under two dark palettes and
 * measures the contrast of the text fragments; the other takes Contents, Index and the licence
 * through a single help window and checks that it goes away with the main window. Warnings and
 * yes/no questions go to a recorder, so they cannot block the run.
 */
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "core/project_document.h"
#include "output/screen_colours.h"
#include "ui/help/help_browser.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

// The main window's Help menu, with the program's own help file: this test
// runs from build/bin/, beside hydrolark.chm, as the program does.
using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::Answer;
using hydrolark::ui::HelpWindow;
using hydrolark::ui::MainWindow;
using hydrolark::ui::Prompts;

namespace {

// No question is expected: an unchanged project closes without one.
class NoPrompts : public Prompts {
  public:
    void warn(QWidget*, const QString&, const QString& text) override { asked.append(text); }
    // Returns at once, so a question does not stall the run in a modal box. The text stays in
    // `asked`, which the menu test compares with an empty list at its end.
    Answer askYesNoCancel(QWidget*, const QString&, const QString& text) override {
        asked.append(text);
        return Answer::No;
    }
    // An empty name is what QFileDialog gives for a cancelled dialog. The two file name calls
    // leave no trace in `asked`.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QStringList asked;
};

// Searches the top-level widgets, since the tests hold only the main window. Hidden help windows
// are passed over, so null means that none is on screen.
HelpWindow* OpenHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(w); help != nullptr && help->isVisible()) {
            return help;
        }
    }
    return nullptr;
}

}  // namespace

class HelpCommandsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Test mode redirects Qt's standard locations, so whatever is stored through them stays apart
    // from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void thePagesReadInADarkPalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("link");
        QTest::newRow("pale links")
            << QColor(42, 42, 42) << QColor(255, 255, 255) << QColor(0x8a, 0xb4, 0xf8);
        // A desktop's dark scheme whose links are a deep blue on its grey.
        QTest::newRow("deep links")
            << QColor(0x3d, 0x3d, 0x3d) << QColor(255, 255, 255) << QColor(0x09, 0x86, 0xd3);
    }

    // The pages' style sheet is written for white paper: in a dark palette
    // its headings and shaded boxes are taken to the dark page, and its
    // links read there whatever the palette's own link colour.
    void thePagesReadInADarkPalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QColor, link);
        // Kept for the scope guard: the palette belongs to the whole application and would
        // otherwise carry over into the next data row and test.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::Text, text);
        dark.setColor(QPalette::Link, link);  // the dark palette's own
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        // Declared before the window, so it runs after the window is destroyed, also when a
        // QVERIFY returns early from the test.
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        ProjectDocument document(NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        NoPrompts prompts;
        auto window = std::make_unique<MainWindow>(document, prompts);
        window->show();
        window->findChild<QAction*>(QStringLiteral("mnuContents"))->trigger();
        QPointer<HelpWindow> help = OpenHelpWindow();
        QVERIFY(help != nullptr);
        // Every text of every page against what lies under it: the page, or
        // the shading of its box.
        int checked = 0;
        // The iterator goes down into child entries too, and gives null past the last one.
        for (QTreeWidgetItemIterator item(help->contents()); *item; ++item) {
            help->showTopic((*item)->data(0, Qt::UserRole).toString());
            const QString topic = help->browser()->source().path();
            for (QTextBlock b = help->browser()->document()->begin(); b.isValid(); b = b.next()) {
                // A block's own shading wins. Only a block without any takes the colour of the
                // table cell around it, and with neither the page's base colour counts.
                QBrush shading = b.blockFormat().background();
                if (QTextTable* table = QTextCursor(b).currentTable()) {
                    const QBrush cell = table->cellAt(QTextCursor(b)).format().background();
                    if (shading.style() == Qt::NoBrush) {
                        shading = cell;
                    }
                }
                const QColor under = shading.style() == Qt::NoBrush ? base : shading.color();
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    // A fragment that sets no colour of its own counts as drawn in the palette's
                    // text colour, here the row's `text`.
                    const QColor ink =
                        f.foreground().style() == Qt::NoBrush ? text : f.foreground().color();
                    const QColor back =
                        f.background().style() == Qt::NoBrush ? under : f.background().color();
                    // 4.5 to 1 is the WCAG AA minimum for body text. By that formula the link
                    // colour of the "deep links" row on its own base gives only about 2.8, so a
                    // link left in that colour would fail here.
                    QVERIFY2(hydrolark::ContrastRatio(ink, back) >= 4.5,
                             qPrintable(QStringLiteral("%1 \"%2\": %3 on %4")
                                            .arg(topic, it.fragment().text().left(40), ink.name(),
                                                 back.name())));
                    ++checked;
                }
            }
        }
        // An empty contents tree or blank pages would give the loop nothing to compare and let the
        // test pass; the count rules that out.
        QVERIFY(checked > 10);
        help->close();
        window->close();
    }

    void helpMenuOpensEachPaneAndTheLicence() {
        ProjectDocument document(NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        NoPrompts prompts;
        auto window = std::make_unique<MainWindow>(document, prompts);
        window->show();
        // qFatal ends the whole run with the action's name, rather than letting a null pointer be
        // triggered.
        auto action = [&](const char* name) {
            auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
            if (a == nullptr) {
                qFatal("no action %s", name);
            }
            return a;
        };

        action("mnuContents")->trigger();
        // A QPointer turns null when its window is deleted, which the end of this test relies on.
        QPointer<HelpWindow> help = OpenHelpWindow();
        QVERIFY(help != nullptr);
        QCOMPARE(help->panes()->currentWidget(), help->contents());
        QCOMPARE(help->browser()->source().path(), QStringLiteral("/index.html"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Getting started")));
        // Not modal: the main window still takes commands.
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        action("mnuIndex")->trigger();
        QCOMPARE(OpenHelpWindow(), help.data());
        // The tab's page is the widget that holds the list, not the list itself; in the contents
        // pane the tree is the page.
        QCOMPARE(help->panes()->currentWidget(), help->index()->parentWidget());

        action("mnuLicense")->trigger();
        QCOMPARE(help->browser()->source().path(), QStringLiteral("/licence.html"));
        QVERIFY(help->browser()->toPlainText().contains(
            QStringLiteral("Copyright (c) 2026 Hydrolark Developers")));

        // Closing the main window closes the help window with it.
        QVERIFY(window->close());
        // Null and not merely hidden: the help window has to be deleted by the time close()
        // returns.
        QVERIFY(help.isNull());
        QCOMPARE(prompts.asked, QStringList());
    }
};

QTEST_MAIN(HelpCommandsTest)
#include "help_commands_test.moc"
