/*
 * Keeps the texts of an irregular section's points in one table whose rows and columns count from
 * 1, while row 0 and column 0 are produced on demand by text(). The current cell, the selected
 * block and the cell under edit are three separate states: row commands act on the first, copy and
 * paste on the second, and the editor's text goes to the third. Clipboard text passes through
 * ClipRows() before paste() writes it. Numbers are read only for the preview, for header detection
 * and in check(), which must find nothing before store() is called.
 */
#include "core/section_grid.h"

#include <algorithm>
#include <cmath>

#include "core/leading_value.h"

namespace hydrolark {

namespace {

constexpr int kLastColumn = SectionGrid::kColumnCount - 1;

}  // namespace

// The row limit is settled here for the object's lifetime, and later loops and clamps rely on it.
// The unit choice affects only the header texts; no cell is converted.
SectionGrid::SectionGrid(const FieldTexts& texts, int unitsEorM)
    : pointRows_(texts.IrregCount > kMaxEditorPoints ? kMaxFilePoints : kMaxEditorPoints),
      metric_(unitsEorM != kEnglish) {
    // A negative count loads nothing, and a count beyond the grid is cut to its rows, so the copy
    // stays inside the table.
    const int count = std::clamp(texts.IrregCount, 0, pointRows_);
    for (int i = 1; i <= count; ++i) {
        for (int c = 1; c <= kLastColumn; ++c) {
            cells_[i][c] = texts.IrregTable[i][c];
        }
    }
}

QString SectionGrid::text(int row, int col) const {
    if (row < 0 || row > pointRows_ || col < 0 || col > kLastColumn) {
        return {};
    }
    if (row == 0) {
        switch (col) {
            case 0:
                return QStringLiteral("#");
            case 1:
                return metric_ ? QStringLiteral("Sta, m") : QStringLiteral("Sta, ft");
            case 2:
                return metric_ ? QStringLiteral("Elev, m") : QStringLiteral("Elev, ft");
            default:
                return QStringLiteral("n");
        }
    }
    if (col == 0) {
        return QString::number(row);
    }
    return cells_[row][col];
}

bool SectionGrid::isPointCell(int row, int col) const {
    return row >= 1 && row <= pointRows_ && col >= 1 && col <= kLastColumn;
}

void SectionGrid::setText(int row, int col, const QString& text) {
    if (isPointCell(row, col)) {
        cells_[row][col] = text;
    }
}

// Clamping here lets the row commands and the editor index the table with current_ unchecked. An
// open edit is not ended or moved.
void SectionGrid::setCurrent(GridCell cell) {
    current_ = {std::clamp(cell.row, 1, pointRows_), std::clamp(cell.col, 1, kLastColumn)};
    selection_ = {current_.row, current_.col, current_.row, current_.col};
}

// Corners are sorted before clamping, so a drag from row 5, column 3 up to row 2, column 1 gives
// top 2, left 1, bottom 5, right 3. Copy and paste rely on that order.
void SectionGrid::setSelection(GridBlock block) {
    const auto row = [this](int r) { return std::clamp(r, 1, pointRows_); };
    const auto col = [](int c) { return std::clamp(c, 1, kLastColumn); };
    selection_ = {row(std::min(block.top, block.bottom)), col(std::min(block.left, block.right)),
                  row(std::max(block.top, block.bottom)), col(std::max(block.left, block.right))};
}

// The cell is remembered apart from current_, because setCurrent() may move the current cell
// before the edit is closed.
QString SectionGrid::beginEdit() {
    editCell_ = current_;
    return cells_[current_.row][current_.col];
}

// Without an open edit this does nothing, so a second call after a key has already ended the edit
// cannot overwrite a cell.
void SectionGrid::endEdit(const QString& boxText) {
    if (editCell_) {
        cells_[editCell_->row][editCell_->col] = boxText;
        editCell_.reset();
    }
}

bool SectionGrid::editKey(EditorKey key, const QString& boxText, Caret caret) {
    if (!editCell_) {
        return false;
    }
    // Left and Right leave the cell only when the caret is already at that end of the text; before
    // that they belong to the box and the edit stays open.
    if ((key == EditorKey::Left && !caret.atStart) || (key == EditorKey::Right && !caret.atEnd)) {
        return false;
    }
    if (key == EditorKey::Escape) {
        // Escape leaves the cell as it was before the edit.
        editCell_.reset();
        return true;
    }
    // The text is stored before the move, and even when the grid's edge keeps the current cell
    // where it is.
    endEdit(boxText);
    GridCell to = current_;
    switch (key) {
        case EditorKey::Up:
            to.row -= to.row >= 2 ? 1 : 0;
            break;
        case EditorKey::Down:
            to.row += to.row < pointRows_ ? 1 : 0;
            break;
        case EditorKey::PageUp:
            // A page up needs ten full rows above: row 11 goes to row 1, while row 10 stays.
            to.row -= to.row >= 11 ? 10 : 0;
            break;
        case EditorKey::PageDown:
            to.row += to.row < pointRows_ - 10 ? 10 : 0;
            break;
        case EditorKey::Left:
            to.col -= to.col >= 2 ? 1 : 0;
            break;
        case EditorKey::Right:
            to.col += to.col < kLastColumn ? 1 : 0;
            break;
        case EditorKey::Enter:
        case EditorKey::Escape:
            break;
    }
    // Going through setCurrent() also shrinks the selection to the cell reached, even after Enter,
    // which moves nowhere.
    setCurrent(to);
    return true;
}

void SectionGrid::clearCurrent() {
    cells_[current_.row][current_.col].clear();
}

void SectionGrid::moveRows(int to, int from) {
    for (int c = 1; c <= kLastColumn; ++c) {
        cells_[to][c] = cells_[from][c];
    }
}

void SectionGrid::clearRow(int row) {
    for (int c = 1; c <= kLastColumn; ++c) {
        cells_[row][c].clear();
    }
}

bool SectionGrid::canInsertRow() const {
    for (int c = 1; c <= kLastColumn; ++c) {
        if (!cells_[pointRows_][c].isEmpty()) {
            return false;
        }
    }
    return true;
}

bool SectionGrid::insertRow() {
    if (!canInsertRow()) {
        return false;
    }
    // Rows move from the bottom up, so each is copied before it is overwritten. With the current
    // row at 98 of 100, row 99 goes to 100, then 98 to 99, and row 98 is emptied.
    for (int k = pointRows_ - 1; k >= current_.row; --k) {
        moveRows(k + 1, k);
    }
    clearRow(current_.row);
    return true;
}

void SectionGrid::deleteRow() {
    // Here the order is top down, for the same reason: each row takes the one below it before that
    // one changes.
    for (int k = current_.row; k < pointRows_; ++k) {
        moveRows(k, k + 1);
    }
    // The last row has nothing below to take, and without this it would stay as a duplicate of the
    // row above.
    clearRow(pointRows_);
}

QString SectionGrid::copyText() const {
    QString out;
    for (int r = selection_.top; r <= selection_.bottom; ++r) {
        for (int c = selection_.left; c <= selection_.right; ++c) {
            if (c > selection_.left) {
                out += QLatin1Char('\t');
            }
            out += cells_[r][c];
        }
        out += QLatin1Char('\n');
    }
    return out;
}

std::vector<std::vector<QString>> ClipRows(const QString& clip) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> row;
    QString cell;
    const qsizetype n = clip.size();
    // Closes the open cell first, so a blank line yields a row of one empty cell, never a row
    // without cells. The clear() after the move puts the row back into a known state for reuse.
    const auto endRow = [&] {
        row.push_back(cell);
        rows.push_back(std::move(row));
        row.clear();
        cell.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = clip[i];
        if (ch == QLatin1Char('\t')) {
            row.push_back(cell);
            cell.clear();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as one line end; without the skip, each such line would be followed by
            // an extra blank row.
            if (ch == QLatin1Char('\r') && i + 1 < n && clip[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            endRow();
        } else {
            cell += ch;
        }
    }
    // Text that ends with a line end has no further row; the empty text has
    // no row at all.
    if (!cell.isEmpty() || !row.empty()) {
        endRow();
    }
    return rows;
}

namespace {

// A cell's number as the preview reads it: by the regional reading, else by
// its leading number; nothing for a text without one.
std::optional<double> CellNumber(const QString& text, const NumberTexts& numbers) {
    // A regional reading that gives an infinity or NaN is passed over too, and the leading number
    // is tried instead.
    if (const std::optional<double> v = numbers.read(text); v && std::isfinite(*v)) {
        return v;
    }
    return LeadingNumber(text);
}

// A spreadsheet's header row: some text, and no number in any of its cells.
bool IsHeaderRow(const std::vector<QString>& cells, const NumberTexts& numbers) {
    // A blank first line is no header, so it is pasted like any other row.
    const bool anyText = std::any_of(cells.begin(), cells.end(),
                                     [](const QString& c) { return !c.trimmed().isEmpty(); });
    return anyText && std::none_of(cells.begin(), cells.end(), [&numbers](const QString& c) {
               return CellNumber(c, numbers).has_value();
           });
}

}  // namespace

void SectionGrid::paste(const QString& clip, const NumberTexts& numbers) {
    std::vector<std::vector<QString>> rows = ClipRows(clip);
    // A single line is pasted even when it holds only words, since dropping it would leave nothing
    // to paste.
    if (rows.size() > 1 && IsHeaderRow(rows.front(), numbers)) {
        rows.erase(rows.begin());
    }
    if (rows.empty()) {
        return;
    }
    GridBlock block = selection_;
    const bool oneCell = block.top == block.bottom && block.left == block.right;
    if (oneCell) {
        std::size_t widest = 0;
        for (const auto& r : rows) {
            widest = std::max(widest, r.size());
        }
        // The block is as wide as the longest row and is cut at the edges: five rows pasted at row
        // 99 of 100 would reach row 103, so only the first two are written.
        block.bottom = std::min<int>(pointRows_, block.top + static_cast<int>(rows.size()) - 1);
        block.right = std::min<int>(kLastColumn, block.left + static_cast<int>(widest) - 1);
    }
    for (int r = block.top; r <= block.bottom; ++r) {
        const std::size_t ri = static_cast<std::size_t>(r - block.top);
        if (ri >= rows.size()) {
            break;
        }
        const std::vector<QString>& values = rows[ri];
        for (int c = block.left; c <= block.right; ++c) {
            const std::size_t ci = static_cast<std::size_t>(c - block.left);
            // A short row leaves the remaining cells alone, but an empty value that is present, as
            // between two TABs, does empty its cell.
            if (ci >= values.size()) {
                break;
            }
            cells_[r][c] = values[ci];
        }
    }
    if (oneCell) {
        selection_ = block;
    }
}

std::vector<ChartPoint> SectionGrid::chartPoints(const NumberTexts& numbers) const {
    std::vector<ChartPoint> points;
    // Only a truly empty station ends the list. A station that holds text without a number is
    // skipped, and the rows after it are still read.
    for (int i = 1; i <= pointRows_ && !cells_[i][1].isEmpty(); ++i) {
        const std::optional<double> x = CellNumber(cells_[i][1], numbers);
        const std::optional<double> y = CellNumber(cells_[i][2], numbers);
        if (x && y) {
            points.push_back({*x, *y});
        }
    }
    return points;
}

std::optional<TableFailure> SectionGrid::check(const NumberTexts& numbers) const {
    // Checks the same table and row limit that store() hands on, so what was accepted is what gets
    // stored.
    return CheckTable(cells_, numbers, pointRows_);
}

void SectionGrid::store(FieldTexts& texts) const {
    LoadArray(cells_, texts, pointRows_);
}

}  // namespace hydrolark
