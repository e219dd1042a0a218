#pragma once

#include <QAbstractTableModel>

#include "core/section_grid.h"

namespace hydrolark::ui {

// The section editor's grid as a Qt table model: column 0 shows the row
// numbers and is neither editable nor selectable, the header row shows the
// grid's header texts. Every edit goes through the core grid; the model only
// tells the view what changed.
class SectionGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    SectionGridModel(SectionGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The view's row r is the grid's point row r + 1.
    static int GridRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex indexOf(GridCell cell) const { return index(cell.row - 1, cell.col); }

    // The grid's cells changed (any of them).
    void cellsChanged();

  private:
    SectionGrid& grid_;
};

}  // namespace hydrolark::ui
