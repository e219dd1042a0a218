#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/project_document.h"
#include "core/run_definition.h"
#include "help/chm_file.h"
#include "output/section_geometry.h"
#include "ui/common/translations.h"
#include "ui/help/help_window.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/main/main_window.h"
#include "ui/main/tests/silent_prompts.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/table_view.h"
#include "ui/section/section_view.h"

using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::MainWindow;
using hydrolark::ui::SilentPrompts;

namespace {

// Every access key chosen twice among `items`, named by `where`: Alt and
// that key (or the key alone in an open menu) then only moves between
// them, and the item the user meant is not chosen.
void AddRepeated(const QString& where, const QStringList& items, QStringList& repeated) {
    QMap<QString, QString> taken;
    for (const QString& text : items) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) {
            continue;
        }
        const QString k = key.toString();
        if (taken.contains(k)) {
            repeated.append(
                QStringLiteral("%1: \"%2\" and \"%3\"").arg(where, taken.value(k), text));
        }
        taken.insert(k, text);
    }
}

// One menu and, each in turn, the submenus of its items.
void WalkMenu(const QString& where, const QList<QAction*>& actions, QStringList& repeated) {
    QStringList items;
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) {
            continue;
        }
        items.append(a->text());
        if (a->menu() != nullptr) {
            WalkMenu(where + QStringLiteral(" > ") + QString(a->text()).remove(u'&'),
                     a->menu()->actions(), repeated);
        }
    }
    AddRepeated(where, items, repeated);
}

// The window's own level is its menu bar's titles together with the
// buttons, tabs, frames and labelled fields shown in it: Alt and a key
// goes to whichever of them has that key. Then each menu, recursively.
QStringList RepeatedAccessKeys(const QWidget& window) {
    QStringList repeated;
    QStringList level;
    const QMenuBar* bar = window.findChild<QMenuBar*>();
    if (bar != nullptr) {
        for (const QAction* a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible()) {
                continue;
            }
            level.append(a->text());
            if (a->menu() != nullptr) {
                WalkMenu(
                    window.objectName() + QStringLiteral(" > ") + QString(a->text()).remove(u'&'),
                    a->menu()->actions(), repeated);
            }
        }
    }
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) {
            continue;
        }
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            level.append(b->text());
        } else if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy()) {
            level.append(l->text());
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            level.append(g->title());
        } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                level.append(t->tabText(i));
            }
        }
    }
    AddRepeated(window.objectName(), level, repeated);
    return repeated;
}

}  // namespace

// Every window's menus, each level walked for an access key chosen twice:
// in English here, and in German when the program runs under a German
// locale (this test's second entry), with the translation loaded as the
// program loads it.
class AccessKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProjectDocument> document;
    SilentPrompts prompts;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<hydrolark::help::ChmFile> help;

  private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        const bool german = QLocale().language() == QLocale::German;
        QCOMPARE(hydrolark::ui::InstallTranslations(*QCoreApplication::instance(), QLocale()),
                 german);
        document = std::make_unique<ProjectDocument>(NumberTexts(QLocale()));
        main = std::make_unique<MainWindow>(*document, prompts);
        main->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        help = hydrolark::help::ChmFile::Open(QStringLiteral(HYDROLARK_HELP_CHM));
        QVERIFY(help != nullptr);
    }

    void cleanupTestCase() {
        main.reset();
        document.reset();
    }

    void eachKeyOnceInEachMenuLevel_data() {
        QTest::addColumn<int>("window");
        const char* const names[] = {"main window",  "table view",     "graph view",
                                     "section view", "section editor", "help window"};
        for (int i = 0; i < 6; ++i) {
            QTest::newRow(names[i]) << i;
        }
    }
    void eachKeyOnceInEachMenuLevel() {
        QFETCH(int, window);
        const std::function<std::unique_ptr<QWidget>()> make[] = {
            [] { return nullptr; },
            [this] {
                return std::make_unique<hydrolark::ui::TableView>(
                    nullptr, document->state(), document->run(), document->numbers());
            },
            [this] {
                return std::make_unique<hydrolark::ui::GraphView>(
                    nullptr, document->state(), document->run(), document->numbers());
            },
            [] {
                return std::make_unique<hydrolark::ui::SectionView>(
                    hydrolark::TrapezoidSection(10, 1, 1, 2));
            },
            [this] {
                return std::make_unique<hydrolark::ui::IrregularEditor>(
                    document->texts(), document->state().UnitsEorM, document->numbers(),
                    [](QWidget*, hydrolark::ui::MessageIcon, const QString&, const QString&) {});
            },
            [this] { return std::make_unique<hydrolark::ui::HelpWindow>(*help); },
        };
        const std::unique_ptr<QWidget> made = make[window]();
        const QWidget& shown = made ? *made : *main;
        const QStringList repeated = RepeatedAccessKeys(shown);
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(AccessKeysTest)
#include "access_keys_test.moc"
