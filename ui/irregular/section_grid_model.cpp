/*
 * Presents the core grid to Qt's views without keeping any cell text itself: each request is
 * answered from grid_, and cellsChanged() makes the views ask again. The grid must therefore
 * outlive the model.
 */
#include "ui/irregular/section_grid_model.h"

namespace hydrolark::ui {

SectionGridModel::SectionGridModel(SectionGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

int SectionGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : grid_.pointRows();
}

int SectionGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SectionGrid::kColumnCount;
}

QVariant SectionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return grid_.text(GridRow(index), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(
            index.column() == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant SectionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        // Row 0 of the grid holds the header texts, which is why the points start at grid row 1.
        return grid_.text(0, section);
    }
    return section + 1;
}

Qt::ItemFlags SectionGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SectionGridModel::cellsChanged() {
    // Starts at column 1, as the row numbers stay the same; the last view row is one less than the
    // grid's.
    Q_EMIT dataChanged(index(0, 1), index(grid_.pointRows() - 1, SectionGrid::kColumnCount - 1),
                       {Qt::DisplayRole});
}

}  // namespace hydrolark::ui
