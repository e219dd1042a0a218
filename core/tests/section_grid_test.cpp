/*
 * Drives SectionGrid, the editable table of an irregular section, through its whole life without a
 * window. Stored texts come in through Points, are edited by keys, row operations or paste, and
 * are read back as cell texts, chart points or a stored section. Table-driven tests build a fresh
 * grid for each case and compare short text renderings of it. Row 0 holds the headers and column 0
 * the row numbers, so data starts at (1, 1). Order matters in two places: beginEdit fixes the cell
 * that editKey or endEdit writes to, and setSelection must follow setCurrent, which shrinks the
 * selection to one cell.
 */
#include "core/section_grid.h"

#include <gtest/gtest.h>

#include "core/tests/qt_print.h"

#include <ostream>

namespace hydrolark {

// GoogleTest finds these printers by argument-dependent lookup, so they must stay directly in
// hydrolark. Moved into the unnamed namespace below, they would no longer be found for these
// types.
void PrintTo(const GridCell& c, std::ostream* os) {
    *os << "(row " << c.row << ", col " << c.col << ")";
}
// Both ends are inclusive. The braces in the tests list top, left, bottom, right, so {99, 1, 100,
// 2} prints as rows 99..100, cols 1..2.
void PrintTo(const GridBlock& b, std::ostream* os) {
    *os << "rows " << b.top << ".." << b.bottom << ", cols " << b.left << ".." << b.right;
}
// The stream's default six digits apply, so two points that differ only beyond them fail a
// comparison yet print alike.
void PrintTo(const ChartPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// A fixed locale makes the point the decimal symbol and the comma the group separator, whatever
// the machine's own settings are. The chart test with "1,234.5" depends on it.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// A stored section of `count` points: station 10 i, elevation 100 + i, n
// "0.03" on the first point only.
FieldTexts Points(int count) {
    FieldTexts texts;
    // Both table indices start at 1 like the grid's own, so IrregTable[3][1] = "30" shows up at
    // cell (3, 1). Points(101) writes index 101, the highest the tests use.
    for (int i = 1; i <= count; ++i) {
        texts.IrregTable[i][1] = QString::number(10 * i);
        texts.IrregTable[i][2] = QString::number(100 + i);
        texts.IrregTable[i][3] = i == 1 ? Q("0.03") : QString();
    }
    texts.IrregCount = count;
    return texts;
}

TEST(SectionGrid, OpensWithHeadersRowNumbersAndTheStoredPoints) {
    const SectionGrid english(Points(3), kEnglish);
    // The count includes the header: 100 point rows plus row 0, although only three points are
    // stored.
    EXPECT_EQ(english.rowCount(), 101);
    EXPECT_EQ(english.text(0, 0), Q("#"));
    EXPECT_EQ(english.text(0, 1), Q("Sta, ft"));
    EXPECT_EQ(english.text(0, 2), Q("Elev, ft"));
    EXPECT_EQ(english.text(0, 3), Q("n"));
    EXPECT_EQ(english.text(100, 0), Q("100"));
    EXPECT_EQ(english.text(3, 1), Q("30"));
    EXPECT_EQ(english.text(1, 3), Q("0.03"));
    EXPECT_EQ(english.text(4, 1), QString());

    const SectionGrid metric(Points(3), kMetric);
    EXPECT_EQ(metric.text(0, 1), Q("Sta, m"));
    EXPECT_EQ(metric.text(0, 2), Q("Elev, m"));
}

TEST(SectionGrid, KeepsAll101PointsAFileBrought) {
    SectionGrid grid(Points(101), kEnglish);
    // A section normally opens with 100 point rows, so the 101st point needs a row more. The
    // assertion stops the test before row 101 is read from a grid that lacks it.
    ASSERT_EQ(grid.pointRows(), 101);
    EXPECT_EQ(grid.text(101, 0), Q("101"));
    EXPECT_EQ(grid.text(101, 1), Q("1010"));
    EXPECT_EQ(grid.chartPoints(kNumbers).size(), 101u);
    ASSERT_FALSE(grid.check(kNumbers).has_value());
    FieldTexts stored;
    grid.store(stored);
    EXPECT_EQ(stored.IrregCount, 101);
    EXPECT_EQ(stored.IrregTable[101][2], Q("201"));
    // Inserting pushes the rows below down by one, and here the last row is filled and would have
    // nowhere to go.
    EXPECT_FALSE(grid.canInsertRow());
}

// One key press in an open editor. Ending the edit and storing are separate results: Escape ends
// it without storing, while Left or Right inside the text does neither.
struct KeyCase {
    const char* name;
    GridCell start;
    EditorKey key;
    Caret caret;
    bool ends;       // the key ends the edit
    GridCell moved;  // the current cell afterwards
    bool stored;     // the box's text reached the edited cell
};

TEST(SectionGrid, EditorKeysStoreIntoTheEditedCellAndMove) {
    // The first flag says the caret is at the start of the text, the second that it is at the end.
    // Left leaves the cell only with the first set, Right only with the second.
    const Caret middle{false, false};
    const Caret start{true, false};
    const Caret end{false, true};
    // Page moves go ten rows or not at all. Page Up from 11 lands on 1, but from 10 it would reach
    // the header row 0, so the cell stays instead of stopping at 1. Page Down goes from 89 to 99
    // and stays at 90, although Down does reach row 100.
    const KeyCase cases[] = {
        {"Enter stores and stays", {5, 2}, EditorKey::Enter, middle, true, {5, 2}, true},
        {"Up moves up", {5, 2}, EditorKey::Up, middle, true, {4, 2}, true},
        {"Up at row 1 stays", {1, 2}, EditorKey::Up, middle, true, {1, 2}, true},
        {"Down moves down", {5, 2}, EditorKey::Down, middle, true, {6, 2}, true},
        {"Down at row 100 stays", {100, 2}, EditorKey::Down, middle, true, {100, 2}, true},
        {"Down at row 99 reaches 100", {99, 2}, EditorKey::Down, middle, true, {100, 2}, true},
        {"Page Up by ten", {11, 1}, EditorKey::PageUp, middle, true, {1, 1}, true},
        {"Page Up at row 10 stays", {10, 1}, EditorKey::PageUp, middle, true, {10, 1}, true},
        {"Page Down by ten", {89, 1}, EditorKey::PageDown, middle, true, {99, 1}, true},
        {"Page Down at row 90 stays", {90, 1}, EditorKey::PageDown, middle, true, {90, 1}, true},
        {"Left with caret at start", {5, 2}, EditorKey::Left, start, true, {5, 1}, true},
        {"Left at column 1 stays", {5, 1}, EditorKey::Left, start, true, {5, 1}, true},
        {"Left inside the text edits", {5, 2}, EditorKey::Left, end, false, {5, 2}, false},
        {"Right with caret at end", {5, 2}, EditorKey::Right, end, true, {5, 3}, true},
        {"Right at column 3 stays", {5, 3}, EditorKey::Right, end, true, {5, 3}, true},
        {"Right inside the text edits", {5, 2}, EditorKey::Right, start, false, {5, 2}, false},
        {"Escape drops the edit", {5, 2}, EditorKey::Escape, middle, true, {5, 2}, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid starts blank and only the start cell gets a text, so anything found later in
        // the moved-to cell was put there by mistake.
        SectionGrid grid(Points(0), kEnglish);
        grid.setText(c.start.row, c.start.col, Q("old"));
        grid.setCurrent(c.start);
        EXPECT_EQ(grid.beginEdit(), Q("old"));
        EXPECT_EQ(grid.editKey(c.key, Q("7"), c.caret), c.ends);
        EXPECT_EQ(grid.current(), c.moved);
        EXPECT_EQ(grid.editing(), !c.ends);
        // This reads the cell the edit began in, not the current one, so a grid that moved first
        // and stored afterwards would fail here.
        EXPECT_EQ(grid.text(c.start.row, c.start.col), c.stored ? Q("7") : Q("old"));
        // Where the key does not move, both cells are the same one and hold text, so the blank
        // check must be skipped.
        if (!(c.moved == c.start)) {
            EXPECT_EQ(grid.text(c.moved.row, c.moved.col), QString()) << "the moved-to cell";
        }
    }
}

TEST(SectionGrid, LeavingTheEditorByTheMouseStoresIntoTheEditedCell) {
    SectionGrid grid(Points(2), kEnglish);
    grid.setCurrent({2, 2});
    grid.beginEdit();
    // The click changes the current cell before the loss of focus ends the edit. The grid must
    // therefore remember (2, 2) from beginEdit; writing to the current cell would put "55" into
    // (7, 3).
    grid.setCurrent({7, 3});  // the click that took the focus away
    grid.endEdit(Q("55"));
    EXPECT_EQ(grid.text(2, 2), Q("55"));
    EXPECT_EQ(grid.text(7, 3), QString());
    EXPECT_FALSE(grid.editing());
}

TEST(SectionGrid, DeleteEmptiesOnlyTheCurrentCell) {
    SectionGrid grid(Points(3), kEnglish);
    grid.setCurrent({2, 1});
    // Emptying a cell shifts nothing: the elevation 102 stays in row 2 beside a blank station.
    grid.clearCurrent();
    EXPECT_EQ(grid.text(2, 1), QString());
    EXPECT_EQ(grid.text(2, 2), Q("102"));
}

// One insertion or deletion. Two measures are needed because an inserted blank row cuts the
// station list short: inserting at row 2 of 10, 20, 30 leaves the list "10", while lastFilled 4
// shows that 20 and 30 moved down and survived.
struct RowCase {
    const char* name;
    int points;            // stored points
    int row;               // the current row
    bool insert;           // Ins Row, else DelRow
    bool done;             // Ins Row accepted
    // Null skips the comparison, used for the full grids where about a hundred stations would have
    // to be listed.
    const char* stations;  // rows 1.. up to the first blank, joined by commas
    int lastFilled;        // the last row with a station afterwards
};

QString Stations(const SectionGrid& grid) {
    QStringList out;
    // The row bound is tested first, so on a full grid no text is asked for past the last row.
    for (int r = 1; r <= grid.pointRows() && !grid.text(r, 1).isEmpty(); ++r) {
        out << grid.text(r, 1);
    }
    return out.join(QLatin1Char(','));
}

// Unlike Stations this scans past blank rows to the end, and gives 0 when no station is filled.
int LastFilled(const SectionGrid& grid) {
    int last = 0;
    for (int r = 1; r <= grid.pointRows(); ++r) {
        if (!grid.text(r, 1).isEmpty()) {
            last = r;
        }
    }
    return last;
}

TEST(SectionGrid, InsertAndDeleteRowsAtTheEnds) {
    const RowCase cases[] = {
        {"insert at the first row", 3, 1, true, true, "", 4},
        {"insert in the middle", 3, 2, true, true, "10", 4},
        {"insert at row 100 of a short section", 3, 100, true, true, "10,20,30", 3},
        {"insert refused with row 100 filled", 100, 1, true, false, nullptr, 100},
        {"insert refused with row 101 filled", 101, 50, true, false, nullptr, 101},
        {"delete the first row", 3, 1, false, true, "20,30", 2},
        {"delete a middle row", 10, 5, false, true, "10,20,30,40,60,70,80,90,100", 9},
        {"delete row 100 of a full grid", 100, 100, false, true, nullptr, 99},
        {"delete an empty row past the points", 3, 50, false, true, "10,20,30", 3},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        SectionGrid grid(Points(c.points), kEnglish);
        grid.setCurrent({c.row, 2});
        if (c.insert) {
            // The question comes before the insertion because a successful one may fill the last
            // row and change the answer.
            EXPECT_EQ(grid.canInsertRow(), c.done);
            EXPECT_EQ(grid.insertRow(), c.done);
        } else {
            grid.deleteRow();
        }
        if (c.stations) {
            EXPECT_EQ(Stations(grid), Q(c.stations));
        }
        EXPECT_EQ(LastFilled(grid), c.lastFilled);
        EXPECT_EQ(grid.text(c.row, 0), QString::number(c.row)) << "row numbers never move";
        // After a refused insertion the row still holds its point, so only an accepted one must
        // leave it blank.
        if (c.insert && c.done) {
            EXPECT_EQ(grid.text(c.row, 1), QString());
            EXPECT_EQ(grid.text(c.row, 3), QString());
        }
    }
}

TEST(SectionGrid, InsertMovesTheWholeRowDown) {
    SectionGrid grid(Points(2), kEnglish);
    // The current column is 3, yet all three cells must move. The n value, present on the first
    // point only, shows that the last column travels too.
    grid.setCurrent({1, 3});
    ASSERT_TRUE(grid.insertRow());
    EXPECT_EQ(grid.text(2, 1), Q("10"));
    EXPECT_EQ(grid.text(2, 2), Q("101"));
    EXPECT_EQ(grid.text(2, 3), Q("0.03"));
    EXPECT_EQ(grid.text(3, 1), Q("20"));
}

TEST(SectionGrid, CopiesTheSelectedBlockWithTabsAndLineFeeds) {
    SectionGrid grid(Points(4), kEnglish);
    grid.setCurrent({1, 1});
    grid.setSelection({3, 3, 1, 1});  // corners in any order
    // Each row ends with a line feed, the last one included, and an empty n still keeps its tab,
    // so columns line up when pasted back.
    EXPECT_EQ(grid.copyText(), Q("10\t101\t0.03\n20\t102\t\n30\t103\t\n"));
    grid.setCurrent({2, 2});
    EXPECT_EQ(grid.copyText(), Q("102\n"));
}

// The selection decides how far a paste reaches. From one cell it spreads over as many cells as
// the text has, cut at the grid's edge: "1, 2, 3" pasted at column 2 fills columns 2 and 3 and
// drops the 3. A larger block takes only what fits inside it.
struct PasteCase {
    const char* name;
    GridBlock selection;
    const char* clip;
    // rows 1..4, columns 1..3 afterwards, "." for blank, rows by "|"
    const char* expected;
};

QString Block(const SectionGrid& grid) {
    QStringList rows;
    for (int r = 1; r <= 4; ++r) {
        QStringList cells;
        for (int c = 1; c <= 3; ++c) {
            const QString t = grid.text(r, c);
            cells << (t.isEmpty() ? Q(".") : t);
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('|'));
}

TEST(SectionGrid, PastesLineEndsOfEveryKindIntoOneCellAndIntoABlock) {
    const GridBlock a1{1, 1, 1, 1};
    const GridBlock b2{2, 2, 2, 2};
    const GridBlock twoByThree{1, 1, 2, 3};
    const GridBlock twoByTwo{1, 1, 2, 2};
    // The first row counts as a header when none of its cells holds a number and another row
    // follows. So "x1" beside "5" is data, and a lone line of words is pasted. A line with too few
    // values leaves the remaining cells alone, whereas an empty value between tabs, or an empty
    // line, blanks its cell.
    const PasteCase cases[] = {
        {"LF rows into one cell", a1, "1\t2\t3\n4\t5\t6\n", "1 2 3|4 5 6|x x x|x x x"},
        {"CR LF rows into one cell", a1, "1\t2\t3\r\n4\t5\t6\r\n", "1 2 3|4 5 6|x x x|x x x"},
        {"CR rows into one cell", a1, "1\t2\t3\r4\t5\t6", "1 2 3|4 5 6|x x x|x x x"},
        {"only the last line end is ignored", a1, "1\n\n2\n", "1 x x|. x x|2 x x|x x x"},
        {"one cell cut at the right edge", b2, "1\t2\t3\r\n4\t5\t6", "x x x|x 1 2|x 4 5|x x x"},
        {"a single value", b2, "9", "x x x|x 9 x|x x x|x x x"},
        {"CR LF into a 2 x 3 block", twoByThree, "1\t2\t3\r\n4\t5\t6\r\n",
         "1 2 3|4 5 6|x x x|x x x"},
        {"LF into a 2 x 3 block", twoByThree, "1\t2\t3\n4\t5\t6", "1 2 3|4 5 6|x x x|x x x"},
        {"text beyond the block is ignored", twoByTwo, "1\t2\t3\n4\t5\t6\n7\t8\t9",
         "1 2 x|4 5 x|x x x|x x x"},
        {"cells without a value keep their text", twoByThree, "1\n4\t5", "1 x x|4 5 x|x x x|x x x"},
        {"an empty value empties its cell", a1, "1\t\t3", "1 . 3|x x x|x x x|x x x"},
        {"empty clipboard changes nothing", a1, "", "x x x|x x x|x x x|x x x"},
        // A spreadsheet's block copied with its header row.
        {"a header row is skipped", a1, "station\televation\tn\n1\t2\t3\n4\t5\t6\n",
         "1 2 3|4 5 6|x x x|x x x"},
        {"a header row ended by CR LF", a1, "station\televation\r\n1\t2\r\n",
         "1 2 x|x x x|x x x|x x x"},
        {"a header row with an empty cell", b2, "Station, ft\t\n1\t2\n", "x x x|x 1 2|x x x|x x x"},
        {"a first row with a number is data", a1, "x1\t5\n1\t2", "x1 5 x|1 2 x|x x x|x x x"},
        {"a single line of words is pasted as it stands", a1, "station\televation",
         "station elevation x|x x x|x x x|x x x"},
        {"only the first row can be a header", a1, "1\t2\nstation\televation",
         "1 2 x|station elevation x|x x x|x x x"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SectionGrid grid(Points(0), kEnglish);
        // Filling with "x" tells an untouched cell from one the paste emptied, which Block shows
        // as a point.
        for (int r = 1; r <= 4; ++r) {
            for (int col = 1; col <= 3; ++col) {
                grid.setText(r, col, Q("x"));
            }
        }
        grid.setCurrent({c.selection.top, c.selection.left});
        grid.setSelection(c.selection);
        grid.paste(Q(c.clip), kNumbers);
        EXPECT_EQ(Block(grid), Q(c.expected));
    }
}

TEST(SectionGrid, OneCellPasteSelectsWhatItFilledAndStopsAtTheLastRow) {
    SectionGrid grid(Points(0), kEnglish);
    grid.setCurrent({99, 1});
    // Three lines are pasted at row 99, so the third would need row 101 and is dropped. The
    // selection then covers the two rows filled, not the three offered.
    grid.paste(Q("1\t2\n3\t4\n5\t6\n"), kNumbers);
    EXPECT_EQ(grid.selection(), (GridBlock{99, 1, 100, 2}));
    EXPECT_EQ(grid.text(100, 2), Q("4"));
    EXPECT_EQ(grid.text(99, 3), QString());
}

TEST(SectionGrid, ChartPointsStopAtTheFirstBlankStationAndLeaveOutCellsWithoutANumber) {
    SectionGrid grid(Points(0), kEnglish);
    // A pasted header, text after a number, and cells with no number at all:
    // those rows are no point at 0, they are no point.
    const char* rows[][2] = {
        {"station", "elevation"},
        {"0", "12.5"},
        {"1,234.5", "10"},
        {"1300 ft", "9.5 m"},
        {"1350", "abc"},
        {"x", "4"},
        {"1375", ""},
        {"", "7"},
        {"1400", "6"},
    };
    // The bound 9 must be kept equal to the number of rows listed above.
    for (int i = 0; i < 9; ++i) {
        grid.setText(i + 1, 1, Q(rows[i][0]));
        grid.setText(i + 1, 2, Q(rows[i][1]));
    }
    // Rows 2 to 4 remain, the units after "1300" and "9.5" being ignored. A row lacking a number
    // in either column is passed over and reading goes on, but the blank station in row 8 ends it,
    // so 1400 is not reached.
    const std::vector<ChartPoint> expected = {{0, 12.5}, {1234.5, 10}, {1300, 9.5}};
    EXPECT_EQ(grid.chartPoints(kNumbers), expected);
}

TEST(SectionGrid, ChartPointsOfAHugeExponentAreNoInfinity) {
    SectionGrid grid(Points(0), kEnglish);
    // 1e999 is beyond the range of a double, and the trailing x makes it a text that only starts
    // with a number.
    grid.setText(1, 1, Q("1e999x"));
    grid.setText(1, 2, Q("2"));
    grid.setText(2, 1, Q("3"));
    grid.setText(2, 2, Q("4"));
    // The station's number is no finite one: that row is left out.
    const std::vector<ChartPoint> expected = {{3, 4}};
    EXPECT_EQ(grid.chartPoints(kNumbers), expected);
}

TEST(SectionGrid, CheckAndStoreUseTheCellTextsAsTheyStand) {
    SectionGrid grid(Points(10), kEnglish);
    grid.setCurrent({5, 1});
    grid.deleteRow();
    ASSERT_FALSE(grid.check(kNumbers).has_value());
    // The target already holds ten points, so the count of 9 and "60" in place of "50" prove that
    // old contents are overwritten.
    FieldTexts stored = Points(10);
    grid.store(stored);
    EXPECT_EQ(stored.IrregCount, 9);
    EXPECT_EQ(stored.IrregTable[5][1], Q("60"));

    // Row 7 becomes a gap while rows 8 and 9 stay filled. The failure names row 8, the first
    // filled row after the gap, not the blank one.
    grid.setText(7, 1, QString());
    grid.setText(7, 2, QString());
    const std::optional<TableFailure> f = grid.check(kNumbers);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, Q("Remove gaps in the data."));
    EXPECT_EQ(f->row, 8);
}

}  // namespace
}  // namespace hydrolark
