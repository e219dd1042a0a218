/*
 * Checks that CheckTable names the first thing wrong with a grid of channel points, and in which
 * row, and that LoadArray copies a grid into FieldTexts. The cases are short literal rows that
 * Grid spreads over an IrregTextTable; a loop hands each table to CheckTable and compares message
 * and row. A grid can break several rules at once, so the expected texts also pin the order in
 * which the rules are applied.
 */
#include "core/check_table.h"

#include <gtest/gtest.h>

#include "core/tests/qt_print.h"

#include <initializer_list>

namespace hydrolark {
namespace {

// US English, so that the comma in "1,000" groups digits and the text reads as one thousand.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

struct Row {
    // Index into the grid, counted from 1; a number that is left out leaves that row blank.
    int row;
    const char* station;
    const char* elevation;
    const char* n;
};

// Starts from a table of null texts and fills columns 1 to 3 of the listed rows. Listing rows 1 to
// 4 and then 6 therefore makes a gap at row 5. The row number indexes the table directly, so it
// must lie within the table.
IrregTextTable Grid(std::initializer_list<Row> rows) {
    IrregTextTable grid{};
    for (const Row& r : rows) {
        grid[r.row][1] = QString::fromUtf8(r.station);
        grid[r.row][2] = QString::fromUtf8(r.elevation);
        grid[r.row][3] = QString::fromUtf8(r.n);
    }
    return grid;
}

struct CheckCase {
    const char* name;
    IrregTextTable grid;
    const char* message;  // nullptr: accepted
    // Row the failure must carry; accepted cases put 0 here, which the loop does not compare.
    int row;
};

// The row decides which message a bad cell gets. A station "x" is "not numeric" in row 2 below but
// "not ascending" in row 4, and an n of "0" counts as a missing n in row 1 but as non-numeric in
// row 2. For missing data the row is the first one lacking it: 2 for a single point, 1 for none.
// For a gap it is the filled row after it, 6 and not 5.
TEST(CheckTable, ReportsTheFirstFailureWithItsRow) {
    const CheckCase cases[] = {
        {"two points, the second without n", Grid({{1, "0", "10", "0.035"}, {2, "10", "0", ""}}),
         nullptr, 0},
        {"a single point", Grid({{1, "0", "10", "0.035"}}), "Must have at least two rows of data.",
         2},
        {"no points at all", Grid({}), "Must have at least two rows of data.", 1},
        {"first station not numeric", Grid({{1, "a", "10", "0.03"}, {2, "10", "0", ""}}),
         "All data must be numeric.", 1},
        {"first row without n although later rows have one",
         Grid({{1, "0", "10", ""}, {2, "10", "0", "0.03"}}), "Must have at least one Manning's n.",
         1},
        {"first n of zero", Grid({{1, "0", "10", "0"}, {2, "10", "0", ""}}),
         "Must have at least one Manning's n.", 1},
        {"second station equal to the first", Grid({{1, "5", "10", "0.03"}, {2, "5", "0", ""}}),
         "Stations need to be in ascending order.", 2},
        {"second row without elevation", Grid({{1, "0", "10", "0.03"}, {2, "10", "", ""}}),
         "Must have at least two rows of data.", 2},
        {"second n of zero", Grid({{1, "0", "10", "0.03"}, {2, "10", "0", "0"}}),
         "All data must be numeric.", 2},
        {"later station equal to the one above",
         Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}, {3, "10", "5", ""}}),
         "Stations need to be in ascending order.", 3},
        {"gap at row 5 with row 6 filled",
         Grid({{1, "0", "10", "0.03"},
               {2, "10", "0", ""},
               {3, "20", "0", ""},
               {4, "30", "5", ""},
               {6, "50", "9", ""}}),
         "Remove gaps in the data.", 6},
        {"station without elevation from row 3 on",
         Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}, {3, "20", "", ""}}),
         "Each station must have a corresponding elevation.", 3},
        {"non-numeric station in row 4",
         Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}, {3, "20", "1", ""}, {4, "x", "5", ""}}),
         "Stations need to be in ascending order.", 4},
        {"non-numeric elevation in row 4",
         Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}, {3, "20", "1", ""}, {4, "30", "x", ""}}),
         "All data must be numeric.", 4},
        {"negative n in row 3",
         Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}, {3, "20", "1", "-0.1"}}),
         "All data must be numeric.", 3},
        {"grouped numbers are numbers",
         Grid({{1, "0", "10", "0.03"}, {2, "1,000", "0", ""}, {3, "2,000.5", "10", "0.05"}}),
         nullptr, 0},
    };
    for (const CheckCase& c : cases) {
        const std::optional<TableFailure> f = CheckTable(c.grid, kNumbers);
        if (c.message == nullptr) {
            // The streamed text is evaluated only when the expectation fails, that is when f holds
            // a failure, so f-> is not reached on an empty optional.
            EXPECT_FALSE(f.has_value()) << c.name << ": " << f->message.toStdString();
            continue;
        }
        ASSERT_TRUE(f.has_value()) << c.name;
        EXPECT_EQ(f->message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(f->row, c.row) << c.name;
    }
}

// Together the pairs fix this order for row 2: station blank, station not numeric, station not
// ascending, elevation blank, then n. Reordering the checks in CheckTable changes what the user is
// told first.
TEST(CheckTable, RowTwoChecksRunInTheirOrder) {
    // Each row 2 fails two checks; the message shows which of them runs first.
    const CheckCase cases[] = {
        {"blank station before a non-numeric elevation",
         Grid({{1, "0", "10", "0.03"}, {2, "", "x", ""}}), "Must have at least two rows of data.",
         2},
        {"non-numeric station before a blank elevation",
         Grid({{1, "0", "10", "0.03"}, {2, "x", "", ""}}), "All data must be numeric.", 2},
        {"descending station before a blank elevation",
         Grid({{1, "5", "10", "0.03"}, {2, "1", "", ""}}),
         "Stations need to be in ascending order.", 2},
        {"descending station before a non-numeric elevation",
         Grid({{1, "5", "10", "0.03"}, {2, "1", "x", ""}}),
         "Stations need to be in ascending order.", 2},
        {"blank elevation before a bad n", Grid({{1, "0", "10", "0.03"}, {2, "10", "", "0"}}),
         "Must have at least two rows of data.", 2},
        {"descending station before a bad n", Grid({{1, "5", "10", "0.03"}, {2, "1", "0", "0"}}),
         "Stations need to be in ascending order.", 2},
    };
    for (const CheckCase& c : cases) {
        const std::optional<TableFailure> f = CheckTable(c.grid, kNumbers);
        ASSERT_TRUE(f.has_value()) << c.name;
        EXPECT_EQ(f->message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(f->row, c.row) << c.name;
    }
}

TEST(CheckTable, AcceptsAllHundredRows) {
    IrregTextTable grid{};
    // Fills the table up to its last editable row, so no blank station marks the end. The
    // elevations run 1 to 6, then 0, and repeat, since only stations have to ascend.
    for (int i = 1; i <= kMaxEditorPoints; ++i) {
        grid[i][1] = QString::number(i);
        grid[i][2] = QString::number(i % 7);
    }
    grid[1][3] = QStringLiteral("0.03");
    EXPECT_FALSE(CheckTable(grid, kNumbers).has_value());

    FieldTexts texts;
    LoadArray(grid, texts);
    // The literal 100 also pins kMaxEditorPoints; changing that constant makes these two lines
    // fail.
    EXPECT_EQ(texts.IrregCount, 100);
    EXPECT_EQ(texts.IrregTable[100][1], QStringLiteral("100"));
}

// Rows past the new count keep their old texts, so whoever reads IrregTable must stop at
// IrregCount.
TEST(LoadArray, StopsAtTheFirstBlankStationAndLeavesLaterRows) {
    FieldTexts texts;
    texts.IrregTable[3][1] = QStringLiteral("old");
    LoadArray(Grid({{1, "0", "10", "0.03"}, {2, "10", "0", ""}}), texts);
    EXPECT_EQ(texts.IrregCount, 2);
    EXPECT_EQ(texts.IrregTable[2][3], QString());
    EXPECT_EQ(texts.IrregTable[3][1], QStringLiteral("old"));
}

}  // namespace
}  // namespace hydrolark
