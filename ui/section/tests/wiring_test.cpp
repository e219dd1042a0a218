/*
 * Drives a real main window through an irregular channel edit and checks that the result reaches
 * both the project and the section drawing. One test runs in sequence: points pasted into the
 * modal editor are stored in the document, then the section view is opened by menu action and by
 * toolbar button. Each modal window blocks the call that opens it, so the work inside it is queued
 * beforehand through a timer.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QtTest>

#include "core/project_document.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/irregular/point_grid_view.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"
#include "ui/main/tests/silent_prompts.h"
#include "ui/section/section_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

// Runs `inside` on the modal window of type W once it is open.
template <typename W, typename F>
void WhenOpen(F inside) {
    // Must be queued before the click or trigger that opens the window: the zero timer fires in
    // the modal event loop, while the opening call is still waiting. The callback has to close the
    // window, or that call does not return.
    QTimer::singleShot(0, [inside] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        inside(*w);
    });
}

}  // namespace

// The main window's section editor button, Section menu item and toolbar
// button open these windows on the project.
class SectionWiringTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Points standard paths at Qt's test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void editorStoresIntoTheProjectAndTheViewDrawsIt() {
        ProjectDocument document(NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
        SilentPrompts prompts;
        MainWindow window(document, prompts);
        document.setChannelType(ChannelType::Irregular);
        document.setSolveForFlow(true);
        window.refresh();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QGuiApplication::clipboard()->setText(
            QStringLiteral("0\t10\t0.035\r\n10\t2\t\r\n20\t8\t\r\n30\t3\t\r\n40\t12\t\r\n"));
        WhenOpen<IrregularEditor>([](IrregularEditor& editor) {
            editor.findChild<QPushButton*>(QStringLiteral("cmdPaste"))->click();
            QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        });
        auto* irreg = window.findChild<QPushButton*>(QStringLiteral("cmdIrreg"));
        QVERIFY(irreg);
        QTest::mouseClick(irreg, Qt::LeftButton);
        QCOMPARE(document.texts().IrregCount, 5);
        // Rows and columns count from 1 here: row 4 is the pasted point 30, 3, and column 2 holds
        // its 3.
        QCOMPARE(document.texts().IrregTable[4][2], QStringLiteral("3"));
        QVERIFY(document.isChanged());

        document.setInputText(InputField::Depth, QStringLiteral("5"));
        document.setInputText(InputField::Slope, QStringLiteral("0.001"));
        window.refresh();
        QAction* section = nullptr;
        for (QAction* a : window.findChildren<QAction*>()) {
            if (a->objectName() == QStringLiteral("mnuSection")) {
                section = a;
            }
        }
        QVERIFY(section);
        QVERIFY(section->isEnabled());
        std::size_t stretches = 0;
        int outline = 0;
        // Capturing locals by reference works because the opening call returns only after the view
        // closes.
        const auto look = [&](SectionView& view) {
            const SectionGeometry& g = view.canvas()->drawing().geometry;
            outline = static_cast<int>(g.outline.front().size());
            stretches = g.water.size();
            view.close();
        };
        WhenOpen<SectionView>(look);
        section->trigger();
        QCOMPARE(outline, 5);
        // Depth 5 above the lowest point, 2, puts the water at 7. The point of height 8 at 20
        // stands above it and splits the water in two.
        QCOMPARE(stretches, std::size_t{2});

        // Cleared so the menu run's 5 cannot satisfy the toolbar check.
        outline = 0;
        auto* button = window.findChild<QToolButton*>(QStringLiteral("tlbSection"));
        QVERIFY(button);
        WhenOpen<SectionView>(look);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(outline, 5);
        document.newProject();
    }
};

QTEST_MAIN(SectionWiringTest)
#include "wiring_test.moc"
