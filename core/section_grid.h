#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/check_table.h"
#include "core/field_texts.h"
#include "core/number_texts.h"

// The section editor's grid without the window: its cell texts, the current
// cell and selected block, the cell editor's keys, the row commands, copy and
// paste, and the preview's points. The window shows this model and passes
// every key and button to it.
namespace hydrolark {

struct GridCell {
    int row = 1;
    int col = 1;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// A block of point cells, corners included.
struct GridBlock {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    friend bool operator==(const GridBlock&, const GridBlock&) = default;
};

// The keys that the cell editor handles itself; every other key edits the
// box's text.
enum class EditorKey { Enter, Up, Down, PageUp, PageDown, Left, Right, Escape };

// Where the caret stands in the cell editor's text.
struct Caret {
    bool atStart = true;
    bool atEnd = true;
};

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

class SectionGrid {
  public:
    // Column 0 holds the row numbers and row 0 the headers; columns 1 to 3
    // are station, elevation and n.
    static constexpr int kColumnCount = 4;

    // The grid of the stored points. It has 100 point rows, or 101 when a
    // project file brought 101 points, so that no point is ever dropped.
    SectionGrid(const FieldTexts& texts, int unitsEorM);

    int rowCount() const { return pointRows_ + 1; }
    int pointRows() const { return pointRows_; }

    // Any cell's text: the header texts in row 0, the row numbers in column 0.
    QString text(int row, int col) const;
    // Sets a point cell (rows 1.., columns 1..3); other cells do not change.
    void setText(int row, int col, const QString& text);
    const IrregTextTable& cells() const { return cells_; }

    GridCell current() const { return current_; }
    // Moves the current cell (kept inside the point cells); the selection
    // becomes that one cell.
    void setCurrent(GridCell cell);
    GridBlock selection() const { return selection_; }
    // The block is put in corner order and kept inside the point cells; the
    // current cell stays where it is (a drag keeps it at its anchor).
    void setSelection(GridBlock block);

    // The cell editor opens on the current cell and shows its text; only
    // that cell ever receives the editor's text.
    QString beginEdit();
    bool editing() const { return editCell_.has_value(); }
    std::optional<GridCell> editCell() const { return editCell_; }
    // A key of the cell editor: true when it ends the edit (the text stored
    // where the key says so, the current cell moved), false when the key
    // only moves the caret in the box.
    bool editKey(EditorKey key, const QString& boxText, Caret caret);
    // Leaving the editor any other way (a click elsewhere): the edited cell
    // receives the box's text.
    void endEdit(const QString& boxText);

    // The Delete key: empties the current cell.
    void clearCurrent();

    // "Ins Row" is refused while the last row holds anything, so that no
    // point falls off the end of the grid.
    bool canInsertRow() const;
    bool insertRow();
    void deleteRow();

    // The selected block as clipboard text, as spreadsheets copy: TAB
    // between cells, LF after every row, the last included.
    QString copyText() const;
    // Writes clipboard text into the grid. CR, LF and CR LF each end a row,
    // and one line end at the very end is no extra row. A first line none of
    // whose cells holds a number is a spreadsheet's header row and is
    // skipped when more lines follow. With one cell
    // selected the text fills a block of its own size from that cell, cut at
    // the grid's edge, and that block becomes the selection; a larger
    // selected block takes the text from its top-left cell and nothing
    // beyond its edges. Cells for which the text has no value keep theirs.
    void paste(const QString& clip, const NumberTexts& numbers);

    // The preview's points in row order, up to the first blank station; a
    // text is read by the regional number reading, else by its leading
    // number. A row whose station or elevation holds no number is left out
    // rather than drawn at 0.
    std::vector<ChartPoint> chartPoints(const NumberTexts& numbers) const;

    // "OK": the first failed check, or nothing when the grid is acceptable.
    std::optional<TableFailure> check(const NumberTexts& numbers) const;
    // Stores the accepted points; call only after check() found nothing.
    void store(FieldTexts& texts) const;

  private:
    bool isPointCell(int row, int col) const;
    void moveRows(int to, int from);
    void clearRow(int row);

    IrregTextTable cells_{};
    int pointRows_ = kMaxEditorPoints;
    bool metric_ = false;
    GridCell current_;
    GridBlock selection_;
    std::optional<GridCell> editCell_;
};

// The rows and cells of clipboard text: CR, LF and CR LF each end a row, one
// line end at the end of the text is ignored, TAB separates the cells.
std::vector<std::vector<QString>> ClipRows(const QString& clip);

}  // namespace hydrolark
