#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "core/project_document.h"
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
    Answer askYesNoCancel(QWidget*, const QString&, const QString& text) override {
        asked.append(text);
        return Answer::No;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QStringList asked;
};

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
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void helpMenuOpensEachPaneAndTheLicence() {
        ProjectDocument document(NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        NoPrompts prompts;
        auto window = std::make_unique<MainWindow>(document, prompts);
        window->show();
        auto action = [&](const char* name) {
            auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
            if (a == nullptr) {
                qFatal("no action %s", name);
            }
            return a;
        };

        action("mnuContents")->trigger();
        QPointer<HelpWindow> help = OpenHelpWindow();
        QVERIFY(help != nullptr);
        QCOMPARE(help->panes()->currentWidget(), help->contents());
        QCOMPARE(help->browser()->source().path(), QStringLiteral("/index.html"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Getting started")));
        // Not modal: the main window still takes commands.
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        action("mnuIndex")->trigger();
        QCOMPARE(OpenHelpWindow(), help.data());
        QCOMPARE(help->panes()->currentWidget(), help->index()->parentWidget());

        action("mnuLicense")->trigger();
        QCOMPARE(help->browser()->source().path(), QStringLiteral("/licence.html"));
        QVERIFY(help->browser()->toPlainText().contains(
            QStringLiteral("Copyright (c) 2026 Hydrolark Developers")));

        // Closing the main window closes the help window with it.
        QVERIFY(window->close());
        QVERIFY(help.isNull());
        QCOMPARE(prompts.asked, QStringList());
    }
};

QTEST_MAIN(HelpCommandsTest)
#include "help_commands_test.moc"
