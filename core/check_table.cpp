/*
 * Checks the section editor's grid and copies its rows into the point table. CheckTable has a
 * Checker walk the rows from the top and stop at the first failure, with separate rules for rows 1
 * and 2 and a common rule for later ones. The order matters, because each ascending test relies on
 * the row above having passed. LoadArray checks nothing but blank stations, so the grid should
 * pass CheckTable first.
 */
#include "core/check_table.h"

#include <algorithm>

namespace hydrolark {

namespace {

const QString kTwoRows = QStringLiteral("Must have at least two rows of data.");
const QString kNumeric = QStringLiteral("All data must be numeric.");
const QString kOneN = QStringLiteral("Must have at least one Manning's n.");
const QString kAscending = QStringLiteral("Stations need to be in ascending order.");
const QString kGaps = QStringLiteral("Remove gaps in the data.");
const QString kPairs = QStringLiteral("Each station must have a corresponding elevation.");

// Holds references to the grid and the number reader, so it must not outlive them; CheckTable uses
// it as a temporary.
class Checker {
  public:
    Checker(const IrregTextTable& grid, const NumberTexts& numbers, int lastRow)
        : grid_(grid), numbers_(numbers), lastRow_(lastRow) {}

    std::optional<TableFailure> run() const {
        if (auto f = firstRow()) {
            return f;
        }
        if (auto f = secondRow()) {
            return f;
        }
        // These flags carry over from row to row: after a column's first blank cell, later text in
        // that column is a gap.
        bool stationEnded = false;
        bool elevationEnded = false;
        for (int r = 3; r <= lastRow_; ++r) {
            if (auto f = laterRow(r, stationEnded, elevationEnded)) {
                return f;
            }
        }
        return std::nullopt;
    }

  private:
    const QString& cell(int row, int col) const { return grid_[row][col]; }
    bool blank(int row, int col) const { return cell(row, col).isEmpty(); }
    bool numeric(int row, int col) const {
        return RangeCheck(numbers_, cell(row, col), NoBound(), NoBound());
    }
    bool nPasses(int row) const {
        return RangeCheck(numbers_, cell(row, 3), Above(0.0), NoBound());
    }
    // Equal stations fail: after 10, another 10 is refused and 10.5 passes.
    bool aboveStation(int row) const {
        // The row above has passed its own checks, so its station is a number.
        const double above = numbers_.read(cell(row - 1, 1)).value_or(0.0);
        return RangeCheck(numbers_, cell(row, 1), Above(above), NoBound());
    }
    static std::optional<TableFailure> fail(int row, const QString& message) {
        return TableFailure{row, message};
    }

    std::optional<TableFailure> firstRow() const {
        if (blank(1, 1) || blank(1, 2)) {
            return fail(1, kTwoRows);
        }
        if (!numeric(1, 1) || !numeric(1, 2)) {
            return fail(1, kNumeric);
        }
        // Row 1 has no exemption for a blank n, unlike the rows below it.
        if (!nPasses(1)) {
            return fail(1, kOneN);
        }
        return std::nullopt;
    }

    std::optional<TableFailure> secondRow() const {
        if (blank(2, 1)) {
            return fail(2, kTwoRows);
        }
        if (!numeric(2, 1)) {
            return fail(2, kNumeric);
        }
        // Tested before the elevation is looked at, so stations 5 and 3 with a blank second
        // elevation report the order, not the missing row.
        if (!aboveStation(2)) {
            return fail(2, kAscending);
        }
        if (blank(2, 2)) {
            return fail(2, kTwoRows);
        }
        if (!numeric(2, 2)) {
            return fail(2, kNumeric);
        }
        if (!blank(2, 3) && !nPasses(2)) {
            return fail(2, kNumeric);
        }
        return std::nullopt;
    }

    std::optional<TableFailure> laterRow(int r, bool& stationEnded, bool& elevationEnded) const {
        if (stationEnded) {
            if (!blank(r, 1)) {
                return fail(r, kGaps);
            }
        } else if (blank(r, 1)) {
            stationEnded = true;
        } else if (!aboveStation(r)) {
            // A station that is no number ends up here too, as later rows have no separate numeric
            // test for it.
            return fail(r, kAscending);
        }
        if (elevationEnded) {
            if (!blank(r, 2)) {
                return fail(r, kGaps);
            }
        } else if (blank(r, 2)) {
            elevationEnded = true;
        } else if (!numeric(r, 2)) {
            return fail(r, kNumeric);
        }
        // Also runs below the end of the data, so a stray n there must pass although LoadArray
        // will not copy it.
        if (!blank(r, 3) && !nPasses(r)) {
            return fail(r, kNumeric);
        }
        // Both columns must end in the same row: a station of 30 beside the first blank elevation
        // sets one flag alone and fails.
        if (stationEnded != elevationEnded) {
            return fail(r, kPairs);
        }
        return std::nullopt;
    }

    const IrregTextTable& grid_;
    const NumberTexts& numbers_;
    int lastRow_;
};

int LastRow(int lastRow) {
    // The upper limit keeps row indexes inside the point table, whatever the caller passes.
    return std::clamp(lastRow, 2, kMaxFilePoints);
}

}  // namespace

std::optional<TableFailure> CheckTable(const IrregTextTable& grid, const NumberTexts& numbers,
                                       int lastRow) {
    return Checker(grid, numbers, LastRow(lastRow)).run();
}

void LoadArray(const IrregTextTable& grid, FieldTexts& texts, int lastRow) {
    int count = 0;
    const int last = LastRow(lastRow);
    // The limit is tested first, so no cell beyond the last row is read. Stations in rows 1 to 4
    // give a count of 4, and a blank row 1 gives 0.
    for (int i = 1; i <= last && !grid[i][1].isEmpty(); ++i) {
        texts.IrregTable[i][1] = grid[i][1];
        texts.IrregTable[i][2] = grid[i][2];
        texts.IrregTable[i][3] = grid[i][3];
        count = i;
    }
    texts.IrregCount = count;
}

}  // namespace hydrolark
