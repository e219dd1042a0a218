#pragma once

#include <QDialog>
#include <functional>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/section_grid.h"
#include "engine/channel_state.h"
#include "ui/common/message_box.h"

class QLabel;
class QPushButton;

class QHBoxLayout;

namespace hydrolark::ui {

class CellEditBox;
class PointGridView;
class ProfileChart;
class SectionGridModel;

// The irregular section editor (frmIrreg): the grid of points, its preview,
// the row, copy and paste commands. It edits its own copy of the points;
// the caller stores them only when the window was accepted.
class IrregularEditor : public QDialog {
    Q_OBJECT

  public:
    IrregularEditor(const FieldTexts& texts, int unitsEorM, const NumberTexts& numbers,
                    ShowMessage message, QWidget* parent = nullptr);
    ~IrregularEditor() override;

    const SectionGrid& grid() const { return grid_; }
    // The accepted grid into the point table (after exec() gave Accepted).
    void storeInto(FieldTexts& texts) const { grid_.store(texts); }

    PointGridView* gridView() const { return view_; }
    ProfileChart* chart() const { return chart_; }
    CellEditBox* editBox() const { return box_; }

  private:
    void buildWindow(int unitsEorM);
    // The point grid with its column widths and the edit box over it.
    void buildGrid();
    // The row of buttons, each connected to its command.
    QHBoxLayout* buildButtons();
    // The grid's keys, selection and scrolling to the editor's commands.
    void connectGrid();
    void startEdit(const QString* replacement);
    bool editKey(EditorKey key);
    void editBoxLeft();
    // A button pressed during an edit sees the edited text.
    void finishEdit();
    void insertRow();
    void deleteRow();
    void copy();
    void paste();
    // Points dropped on the grid: pasted as Paste would, from the cell they
    // fell on.
    void pasteDropped(const QModelIndex& at, const QString& text);
    void deleteCell();
    void accept() override;
    void loadChart();
    void cellsChanged();
    void syncFromView();
    void showCurrent();

    SectionGrid grid_;
    const NumberTexts& numbers_;
    ShowMessage message_;
    SectionGridModel* model_ = nullptr;
    PointGridView* view_ = nullptr;
    CellEditBox* box_ = nullptr;
    ProfileChart* chart_ = nullptr;
    QPushButton* insert_ = nullptr;
    bool syncing_ = false;
    bool editingScroll_ = false;  // the editor's own scroll to the cell it opens on
};

// The section editor over the main window's point table. True when "OK"
// stored the points (the caller marks the project changed); "Cancel" and
// closing the window store nothing.
bool EditIrregularSection(QWidget* parent, FieldTexts& texts, const ChannelState& state,
                          const NumberTexts& numbers);

}  // namespace hydrolark::ui
