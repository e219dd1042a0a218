#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "core/project_document.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

using hydrolark::ChannelType;
using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::Answer;
using hydrolark::ui::MainWindow;
using hydrolark::ui::Prompts;

namespace {

// Answers the window's questions from a script and records what it asked.
class ScriptedPrompts : public Prompts {
  public:
    struct Asked {
        QString kind;  // "warn", "ask", "open", "save"
        QString title;
        QString text;   // the message, or the dialog's folder
        QString extra;  // the save dialog's initial name, or the filter
    };

    void warn(QWidget*, const QString& title, const QString& text) override {
        asked.push_back({QStringLiteral("warn"), title, text, {}});
    }
    Answer askYesNoCancel(QWidget*, const QString& title, const QString& text) override {
        asked.push_back({QStringLiteral("ask"), title, text, {}});
        if (answers.empty()) {
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFileName(QWidget*, const QString& title, const QString& folder,
                         const QString& filter) override {
        asked.push_back({QStringLiteral("open"), title, folder, filter});
        return nextFile();
    }
    QString saveFileName(QWidget*, const QString& title, const QString& folder,
                         const QString& initialName, const QString& filter) override {
        asked.push_back({QStringLiteral("save"), title, folder, initialName + u'|' + filter});
        return nextFile();
    }

    std::deque<Answer> answers;
    std::deque<QString> files;  // an empty text cancels the dialog
    std::vector<Asked> asked;

  private:
    QString nextFile() {
        if (files.empty()) {
            return {};
        }
        const QString f = files.front();
        files.pop_front();
        return f;
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    QLineEdit* field(const char* name) const {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (e == nullptr) {
            qFatal("no field %s", name);
        }
        return e;
    }
    QAction* action(const char* name) const {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        if (a == nullptr) {
            qFatal("no action %s", name);
        }
        return a;
    }
    QWidget* widget(const char* name) const {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no widget %s", name);
        }
        return w;
    }
    // Clicks into a field, selects what it holds and types `text` over it.
    void type(const char* name, const QString& text) {
        QLineEdit* e = field(name);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // A trapezoid 10 ft wide with 2:1 side slopes, solving for flow at 2 ft.
    void typeTrapezoid() {
        action("mnuTrapezoidal")->trigger();
        action("mnuSolveForFlow")->trigger();
        type("tbDepth", QStringLiteral("2"));
        type("tbSlope", QStringLiteral("0.001"));
        type("tbMann", QStringLiteral("0.013"));
        type("tbBaseWidth", QStringLiteral("10"));
        type("tbSSL", QStringLiteral("2"));
        type("tbSSR", QStringLiteral("2"));
    }

  private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(dir.isValid());
    }

    void init() {
        document = std::make_unique<ProjectDocument>(
            NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        document->setUserPath(dir.path() + u'/');
        prompts = std::make_unique<ScriptedPrompts>();
        window = std::make_unique<MainWindow>(*document, *prompts);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() {
        // Nothing unsaved stops the window from going.
        document->state().DataChanged = false;
        window.reset();
        prompts.reset();
        document.reset();
    }

    void startsUntitledWithTheLoadedChannelType() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Hydrolark - Untitled"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblChanType"))->text(),
                 QStringLiteral("Circular Channel"));
        QVERIFY(action("mnuCircular")->isChecked());
        QVERIFY(action("mnuSolveForDepth")->isChecked());
        QVERIFY(field("tbDepth")->isReadOnly());
        QVERIFY(!action("mnuPrint")->isEnabled());
        QVERIFY(!action("mnuGraph")->isEnabled());
    }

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
        QTest::keyClicks(field("tbDepth"), QStringLiteral("5"));
        QCOMPARE(field("tbArea")->text(), QStringLiteral("5.50"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
