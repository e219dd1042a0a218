/*
 * Drives the irregular section editor as a user would, with keys, clicks, drops and buttons, then
 * reads the results back from its grid, chart and stored texts. Most tests start from a small
 * point table and call open(), which shows an editor with a message hook that records texts
 * instead of showing boxes. The free helpers send input to the focused widget or to a cell, so the
 * editor window must be active before they are used. Storing is checked separately from editing:
 * storeInto() or the entry point writes the caller's table, while grid() shows the editor's own
 * copy.
 */
#include <QApplication>
#include <QClipboard>
#include <QGraphicsTextItem>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

#include "ui/common/window_geometry.h"
#include "ui/irregular/cell_edit_box.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/irregular/point_grid_view.h"
#include "ui/irregular/profile_chart.h"

using namespace hydrolark;
using namespace hydrolark::ui;

// QTest::addColumn and QFETCH accept only types known to Qt's meta-object system. The macro
// specialises a Qt template, so it has to stand at global scope, ahead of the first use as a
// column.
Q_DECLARE_METATYPE(hydrolark::GridBlock)

namespace {

// The editor keeps a reference to its number texts, not a copy, so the object is static and
// outlives every editor the tests make. The fixed US locale keeps the expected "0.035" independent
// of the machine.
const NumberTexts& Numbers() {
    static const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};
    return numbers;
}

// Rows and value columns both count from 1: element 0 of a row belongs to the number column and
// stays empty. The points are (0, 10) with n 0.035 and (10, 0) with no n of its own.
FieldTexts TwoPoints() {
    FieldTexts texts;
    texts.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("10"),
                           QStringLiteral("0.035")};
    texts.IrregTable[2] = {QString(), QStringLiteral("10"), QStringLiteral("0"), QString()};
    texts.IrregCount = 2;
    return texts;
}

// Keys go to whatever has the focus, as the user's keyboard does.
void Key(Qt::Key key) {
    // Looked up at the time of the key, since an earlier key may have moved the focus between the
    // grid and the edit box.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

// The focus is asked for again before each character because the first one changes it: of "0.035",
// the "0" goes to the grid, which opens the edit box, and ".035" goes to the box. Only Latin-1
// characters can be sent this way.
void Type(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, ch.toLatin1());
    }
}

// Finds the button by its object name, not its caption, so the tests do not depend on the language
// of the window.
void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Takes the grid's row, counted from 1, so grid row 2 is model row 1; columns need no shift
// because column 0 holds the row numbers. visualRect() answers in viewport coordinates, hence the
// click goes to the viewport. The cell has to be scrolled into view.
void ClickCell(IrregularEditor& editor, int row, int col) {
    PointGridView* view = editor.gridView();
    const QRect r = view->visualRect(view->model()->index(row - 1, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class IrregularEditorTest : public QObject {
    Q_OBJECT

  private:
    // Message texts in the order shown, from the editor opened last; open() empties the list, so a
    // test compares it with its own messages only.
    QStringList warnings_;
    QStringList wrongBoxes_;  // messages shown without the "Warning" title and information icon

    // The editor is returned shown and, normally, active: without an active window there is no
    // focus widget for Key() and Type() to send to. A timeout is only logged, and the checks that
    // need the focus then fail by themselves.
    std::unique_ptr<IrregularEditor> open(const FieldTexts& texts) {
        warnings_.clear();
        wrongBoxes_.clear();
        auto editor = std::make_unique<IrregularEditor>(
            texts, kEnglish, Numbers(),
            [this](QWidget*, MessageIcon icon, const QString& title, const QString& message) {
                warnings_ << message;
                // The box's look is recorded apart from its text, so a test can compare the two
                // separately.
                if (icon != MessageIcon::Information || title != QStringLiteral("Warning")) {
                    wrongBoxes_ << title;
                }
            });
        editor->show();
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) {
            qWarning("editor window did not become active");
        }
        return editor;
    }

  private Q_SLOTS:
    // Points QStandardPaths at its test locations, away from the user's own. It runs once, before
    // the first test.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The preview's scales write their numbers as the grid does: "0,5"
    // where the decimal symbol is a comma, and every tick has its label.
    void thePreviewsScalesShowRegionalNumbers() {
        // A default-constructed QLocale takes the default in force now. The guard below puts it
        // back even when a failed QVERIFY returns early, so the later tests do not inherit the
        // German locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        ProfileChart chart(QStringLiteral("Station, ft"), QStringLiteral("Elevation, ft"));
        chart.resize(400, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Both ranges run from 0 to 1, so tick values between the ends need a decimal symbol.
        chart.showPoints({{0.0, 1.0}, {0.5, 0.0}, {1.0, 1.0}});
        // Collects the scene's texts and keeps only numbers with a decimal part, which drops the
        // axis titles. The pattern takes a point as well as a comma on purpose: a wrong "0.5" must
        // be collected to fail the check below.
        const auto labels = [&chart] {
            QStringList texts;
            for (QGraphicsItem* item : chart.scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
                    texts << text->toPlainText();
                }
            }
            return texts.filter(QRegularExpression(QStringLiteral("^-?\\d+[.,]\\d+$")));
        };
        // The labels may appear only after further events, so this waits for them. It also keeps
        // the loop below from passing on an empty list.
        QTRY_VERIFY(!labels().isEmpty());
        for (const QString& l : labels()) {
            QVERIFY2(l.contains(u','), qPrintable(l));
        }
    }

    void typedPointsAreStoredByOk() {
        auto editor = open(FieldTexts{});
        ClickCell(*editor, 1, 1);
        Type(QStringLiteral("0"));
        QVERIFY(editor->editBox()->isVisible());
        QCOMPARE(editor->editBox()->text(), QStringLiteral("0"));
        Key(Qt::Key_Right);  // caret at the end: store, next column
        Type(QStringLiteral("10"));
        Key(Qt::Key_Right);
        Type(QStringLiteral("0.035"));
        Key(Qt::Key_Enter);  // stores and keeps the current cell
        QCOMPARE(editor->grid().current(), (GridCell{1, 3}));
        QVERIFY(!editor->editBox()->isVisible());
        // One complete row is already drawn as a point, before there is a line to join.
        QCOMPARE(editor->chart()->profile()->count(), 1);
        Key(Qt::Key_Down);  // the grid's own arrow keys move the current cell
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        Type(QStringLiteral("10"));
        Key(Qt::Key_Right);
        Type(QStringLiteral("0"));
        Key(Qt::Key_Down);  // stores into row 2 and moves to row 3
        QCOMPARE(editor->grid().current(), (GridCell{3, 2}));
        // The edit belonged to row 2; moving on to row 3 must not carry its text along.
        QCOMPARE(editor->grid().text(3, 2), QString());
        QCOMPARE(editor->chart()->profile()->count(), 2);
        Click(editor.get(), "cmdOK");
        QCOMPARE(warnings_, QStringList());
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        // Storing into an empty table shows that the values come from the editor's grid and not
        // from the texts it was opened with.
        FieldTexts stored;
        editor->storeInto(stored);
        QCOMPARE(stored.IrregCount, 2);
        QCOMPARE(stored.IrregTable[2][1], QStringLiteral("10"));
        QCOMPARE(stored.IrregTable[1][3], QStringLiteral("0.035"));
    }

    void okShowsTheFirstFailureAndStaysOpen() {
        FieldTexts one = TwoPoints();
        // The table's second row stays filled; the count alone must make this a section of one
        // point.
        one.IrregCount = 1;
        auto editor = open(one);
        Click(editor.get(), "cmdOK");
        QCOMPARE(warnings_, QStringList{QStringLiteral("Must have at least two rows of data.")});
        QCOMPARE(wrongBoxes_, QStringList());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->grid().text(1, 1), QStringLiteral("0"));
    }

    void aButtonPressedDuringAnEditSeesTheEditedText() {
        auto editor = open(TwoPoints());
        ClickCell(*editor, 2, 1);
        Type(QStringLiteral("0"));  // row 2's station becomes 0: not ascending
        QVERIFY(editor->editBox()->hasFocus());
        Click(editor.get(), "cmdOK");
        // Row 1's station is 0 too, so equal stations count as not ascending. The message can only
        // come from the edited text, since the 10 that was there before would have passed.
        QCOMPARE(warnings_, QStringList{QStringLiteral("Stations need to be in ascending order.")});
        QCOMPARE(editor->grid().text(2, 1), QStringLiteral("0"));
        QVERIFY(!editor->editBox()->isVisible());
    }

    void escapeDropsTheEditAndDeleteEmptiesTheCell() {
        auto editor = open(TwoPoints());
        ClickCell(*editor, 1, 2);
        Type(QStringLiteral("77"));
        Key(Qt::Key_Escape);
        QVERIFY(editor->isVisible());  // Escape in the box does not close the window
        QCOMPARE(editor->grid().text(1, 2), QStringLiteral("10"));
        // The next key goes to whatever has the focus, so the grid must have it back: Delete then
        // empties the whole cell instead of removing one character in the box.
        QVERIFY(editor->gridView()->hasFocus());
        Key(Qt::Key_Delete);
        QCOMPARE(editor->grid().text(1, 2), QString());
    }

    void scrollingTheGridEndsTheEditIntoItsCell() {
        auto editor = open(TwoPoints());
        ClickCell(*editor, 1, 1);
        Type(QStringLiteral("4"));
        // Moved directly, as by the user. The editor's own scroll to the cell it opens on is a
        // different case, which it marks with editingScroll_ and which must not end the edit.
        editor->gridView()->verticalScrollBar()->setValue(50);
        QVERIFY(!editor->editBox()->isVisible());
        QCOMPARE(editor->grid().text(1, 1), QStringLiteral("4"));
        // The box being hidden is not enough: the core grid must have left its editing state as
        // well.
        QVERIFY(!editor->grid().editing());
    }

    void doubleClickEditsTheCellText() {
        auto editor = open(TwoPoints());
        PointGridView* view = editor->gridView();
        // Model row 1 is grid row 2, whose elevation is "0".
        const QRect r = view->visualRect(view->model()->index(1, 2));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(editor->editBox()->isVisible());
        // A double click opens the box on the cell's existing text, whereas a typed character
        // replaces it.
        QCOMPARE(editor->editBox()->text(), QStringLiteral("0"));
        Key(Qt::Key_Left);  // caret at the end: moves the caret only... then at start
        QVERIFY(editor->editBox()->isVisible());
        Key(Qt::Key_Left);  // now at the start: store, move left
        QCOMPARE(editor->grid().current(), (GridCell{2, 1}));
    }

    void pasteFillsABlockFromOneCellAndRedrawsThePreview() {
        auto editor = open(FieldTexts{});
        ClickCell(*editor, 1, 1);
        // Four lines of three fields pasted at one cell fill rows 1 to 4 and columns 1 to 3. The
        // line break at the end must not add a fifth row.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("0\t10\t0.035\r\n5\t2\t\r\n9\t1\t\r\n12\t9\t\r\n"));
        Click(editor.get(), "cmdPaste");
        QCOMPARE(editor->grid().text(4, 2), QStringLiteral("9"));
        QCOMPARE(editor->chart()->profile()->count(), 4);
        QCOMPARE(editor->chart()->profile()->at(3), QPointF(12, 9));
        // A block is written top, left, bottom, right. The paste leaves it selected, so Copy below
        // takes the same cells.
        QCOMPARE(editor->grid().selection(), (GridBlock{1, 1, 4, 3}));
        Click(editor.get(), "cmdCopy");
        // Copy ends its lines with a line feed alone, though the pasted text had carriage returns,
        // and keeps the tab before an empty n so that each line has three fields.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("0\t10\t0.035\n5\t2\t\n9\t1\t\n12\t9\t\n"));
    }

    void pasteOfASpreadsheetBlockSkipsItsHeaderRow() {
        auto editor = open(FieldTexts{});
        ClickCell(*editor, 1, 1);
        QGuiApplication::clipboard()->setText(
            QStringLiteral("station\televation\tn\n0\t10\t0.035\n5\t2\t\n9\t1\t\n"));
        Click(editor.get(), "cmdPaste");
        QCOMPARE(editor->grid().text(1, 1), QStringLiteral("0"));
        // Four lines came in but three rows are selected: the header line takes up no row.
        QCOMPARE(editor->grid().selection(), (GridBlock{1, 1, 3, 3}));
        // No false point at (0, 0) ahead of the section.
        QCOMPARE(editor->chart()->profile()->count(), 3);
        QCOMPARE(editor->chart()->profile()->at(0), QPointF(0, 10));
    }

    void rowCommandsRedrawThePreviewAndInsertNeverDropsAPoint() {
        FieldTexts full;
        for (int i = 1; i <= 100; ++i) {
            full.IrregTable[i][1] = QString::number(i);
            full.IrregTable[i][2] = QString::number(i % 7);
        }
        full.IrregTable[1][3] = QStringLiteral("0.03");
        full.IrregCount = 100;
        auto editor = open(full);
        auto* insert = editor->findChild<QPushButton*>(QStringLiteral("cmdIns"));
        // Insert is off while row 100 holds a point, comes on when the deletion leaves 99, and
        // goes off again after the insertion. Then only 99 rows are filled, but the last point is
        // back in row 100, so the last row decides and not the number of points.
        QVERIFY(!insert->isEnabled());
        QCOMPARE(editor->chart()->profile()->count(), 100);
        // Row 3 stays the current row for both commands: Delete moves the rows below it up by one,
        // and Insert moves them down again, leaving row 3 blank.
        ClickCell(*editor, 3, 1);
        Click(editor.get(), "cmdDel");
        QCOMPARE(editor->chart()->profile()->count(), 99);
        QVERIFY(insert->isEnabled());
        Click(editor.get(), "cmdIns");
        QCOMPARE(editor->grid().text(3, 1), QString());
        QCOMPARE(editor->grid().text(100, 1), QStringLiteral("100"));
        QCOMPARE(editor->chart()->profile()->count(), 2);  // up to the new blank row
        QVERIFY(!insert->isEnabled());
    }

    void entryPointStoresOnOkAndNothingOnCancelOrClose() {
        FieldTexts texts = TwoPoints();
        ChannelState state;
        // EditIrregularSection() blocks until its window closes, so the user's steps are queued
        // first and run inside the dialog's own event loop. The function does not hand out the
        // editor, which is why it is looked up as the active modal widget.
        QWidget parent;
        // OK after changing the second elevation.
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<IrregularEditor*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            editor->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(editor));
            ClickCell(*editor, 2, 2);
            Type(QStringLiteral("3"));
            Key(Qt::Key_Return);
            Click(editor, "cmdOK");
        });
        QVERIFY(EditIrregularSection(&parent, texts, state, Numbers()));
        QCOMPARE(texts.IrregTable[2][2], QStringLiteral("3"));

        for (const char* leave : {"cmdCancel", "close"}) {
            QTimer::singleShot(0, [leave] {
                auto* editor = qobject_cast<IrregularEditor*>(QApplication::activeModalWidget());
                QVERIFY(editor);
                editor->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(editor));
                ClickCell(*editor, 1, 1);
                // Return puts the 99 into the editor's grid, so there is a real change to throw
                // away. The checks after the call show that it never reached the caller's table.
                Type(QStringLiteral("99"));
                Key(Qt::Key_Return);
                // The comparison goes through QByteArray because two plain char pointers would be
                // compared by address.
                if (QByteArray(leave) == "close") {
                    editor->close();
                } else {
                    Click(editor, leave);
                }
            });
            QVERIFY(!EditIrregularSection(&parent, texts, state, Numbers()));
            QCOMPARE(texts.IrregTable[1][1], QStringLiteral("0"));
            QCOMPARE(texts.IrregCount, 2);
        }
    }

    void all101PointsOfAFileAreShownAndStored() {
        FieldTexts file;
        // One point more than the 100 at which Insert is already off. Such a section must still
        // get its last row, be drawn, and pass OK without a message.
        for (int i = 1; i <= 101; ++i) {
            file.IrregTable[i][1] = QString::number(i);
            file.IrregTable[i][2] = QString::number(i % 5);
        }
        file.IrregTable[1][3] = QStringLiteral("0.03");
        file.IrregCount = 101;
        auto editor = open(file);
        QCOMPARE(editor->gridView()->model()->rowCount(), 101);
        QCOMPARE(editor->chart()->profile()->count(), 101);
        Click(editor.get(), "cmdOK");
        QCOMPARE(warnings_, QStringList());
        FieldTexts stored;
        editor->storeInto(stored);
        QCOMPARE(stored.IrregCount, 101);
        QCOMPARE(stored.IrregTable[101][1], QStringLiteral("101"));
    }

    void deletingAStationRedrawsThePreview() {
        FieldTexts texts = TwoPoints();
        texts.IrregTable[3] = {QString(), QStringLiteral("20"), QStringLiteral("4"), QString()};
        texts.IrregCount = 3;
        auto editor = open(texts);
        QCOMPARE(editor->chart()->profile()->count(), 3);
        ClickCell(*editor, 2, 1);
        Key(Qt::Key_Delete);
        QCOMPARE(editor->grid().text(2, 1), QString());
        // The preview stops at the first row without a complete point. Row 3 still holds (20, 4),
        // but with row 2's station empty only the point of row 1 is drawn.
        QCOMPARE(editor->chart()->profile()->count(), 1);
    }

    void headersFollowTheUnits() {
        // Built directly because open() always uses English units. The window is never shown: the
        // checks only ask the model.
        IrregularEditor metric(FieldTexts{}, kMetric, Numbers(),
                               [](QWidget*, MessageIcon, const QString&, const QString&) {});
        // The base class pointer matters: its data() and headerData() supply the display role by
        // default, while the overrides in SectionGridModel declare no default.
        QAbstractItemModel* m = metric.gridView()->model();
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sta, m"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Elev, m"));
        // The number column is filled even in an empty grid, and model row 99 shows 100.
        QCOMPARE(m->data(m->index(99, 0)).toString(), QStringLiteral("100"));
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsSelectable));
    }

    // Row and column are the grid's, counted as in ClickCell(). The pasted block is the expected
    // selection: two lines of three fields dropped at row 3, column 1 give {3, 1, 4, 3}.
    void droppedPointsTextPastesFromTheCellItFellOn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");  // 0: the number column
        QTest::addColumn<GridBlock>("pasted");
        QTest::newRow("TAB text") << QStringLiteral("0\t10\t0.035\n5\t2\t\n") << 3 << 1
                                  << GridBlock{3, 1, 4, 3};
        QTest::newRow("comma CSV")
            << QStringLiteral("0,10,0.035\r\n5,2,\r\n") << 3 << 1 << GridBlock{3, 1, 4, 3};
        // The number column cannot take text, so the paste starts at column 1 of the same row: two
        // fields per line then end at column 2.
        QTest::newRow("CSV on the number column")
            << QStringLiteral("0,10\n5,2\n") << 2 << 0 << GridBlock{2, 1, 3, 2};
        QTest::newRow("a spreadsheet's header row")
            << QStringLiteral("station;elevation\n0;10\n5;2\n") << 1 << 1 << GridBlock{1, 1, 2, 2};
    }

    void droppedPointsTextPastesFromTheCellItFellOn() {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(GridBlock, pasted);
        auto editor = open(TwoPoints());
        PointGridView* view = editor->gridView();
        const QPoint at = view->visualRect(view->model()->index(row - 1, col)).center();
        // The drag and drop events hold only a pointer to the data, so it has to outlive both of
        // them.
        QMimeData mime;
        mime.setText(text);
        // The events are sent by hand, in the order of a real drag, to the viewport, which passes
        // them on to the view's handlers.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(editor->grid().selection(), pasted);
        QCOMPARE(editor->grid().text(pasted.top, pasted.left), QStringLiteral("0"));
        // Each data row's second point is (5, 2), so the cell one down and one right of the corner
        // shows that both lines and fields were split.
        QCOMPARE(editor->grid().text(pasted.top + 1, pasted.left + 1), QStringLiteral("2"));
        // The preview follows, as after Paste.
        const int points = editor->chart()->profile()->count();
        // The number of points depends on the row of the drop, so only a lower bound common to the
        // data rows is checked; the drop at row 1 leaves exactly two rows of points.
        QVERIFY2(points >= 2, qPrintable(QString::number(points)));
        if (pasted.top > 1) {
            // The points above the drop are kept.
            QCOMPARE(editor->grid().text(1, 1), QStringLiteral("0"));
            QCOMPARE(editor->grid().text(1, 2), QStringLiteral("10"));
        }
    }

    void aDraggedFileIsNoPointsText() {
        auto editor = open(TwoPoints());
        PointGridView* view = editor->gridView();
        const QPoint at = view->visualRect(view->model()->index(2, 1)).center();
        QMimeData mime;
        // A dragged file may offer its path as text besides the URL. The URL has to win, or the
        // path would be pasted into a cell.
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/points.csv"))});
        mime.setText(QStringLiteral("/tmp/points.csv"));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        // Sent although the enter event was refused, to check that the drop handler refuses by
        // itself.
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &drop);
        QCOMPARE(editor->grid().text(3, 1), QString());
        QCOMPARE(editor->grid().text(2, 1), QStringLiteral("10"));
    }

    void theTitleNamesTheProject_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << "Mill race"
                               << "Hydrolark - Irregular Section Editor - Mill race";
        // With no project name the title ends after the window's name, with no separator left
        // hanging.
        QTest::newRow("no name") << ""
                                 << "Hydrolark - Irregular Section Editor";
    }

    // The editor says what it is and whose section it edits.
    void theTitleNamesTheProject() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        FieldTexts texts = TwoPoints();
        texts.tbProjName = name;
        QCOMPARE(open(texts)->windowTitle(), title);
    }

    // Two runs in turn over one settings store: the second editor opens at
    // the size and place the first was left at.
    void theEditorReopensWhereItWasLeft() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // Declared outside the blocks because it must outlast the first run.
        QRect left;
        {
            // The keeper is there before the editor is shown and, being declared first, is
            // destroyed after it. The block ends the first run completely, so the second can learn
            // the geometry only from the store.
            WindowGeometryKeeper keeper(store, {QStringLiteral("frmIrreg")});
            auto editor = open(TwoPoints());
            const QSize first = editor->size();
            // Larger than the editor's own size by 120 by 90, so that reopening at the default
            // size could not pass for a restored one. The last check relies on the same
            // difference.
            editor->setGeometry(QRect(QPoint(60, 70), first + QSize(120, 90)));
            left = editor->geometry();
            editor->reject();
        }
        QVERIFY(store.contains(QStringLiteral("Windows/frmIrreg/Geometry")));
        {
            WindowGeometryKeeper keeper(store, {QStringLiteral("frmIrreg")});
            auto editor = open(TwoPoints());
            QCOMPARE(editor->geometry(), left);
        }
        // Without the keeper the editor takes its own size again.
        auto editor = open(TwoPoints());
        QVERIFY(editor->size() != left.size());
    }
};

// Makes the QApplication and runs the private slots; those ending in _data only supply rows to
// their test. The class is declared in a source file, so its moc output has to be included here,
// after it.
QTEST_MAIN(IrregularEditorTest)
#include "irregular_editor_test.moc"
