/*
 * Shows the points of a sweep as a grid in a modal window and hands them on as clipboard text, as
 * a file or to the print hook. The constructor builds the window and ends by running the sweep;
 * accepting the settings runs it again. Each run replaces the whole SweepTable inside the model,
 * and copying, exporting and printing read that same table, so they agree with the grid. The
 * channel state and the run are held by reference and must outlive the window.
 */
#include "ui/parametric/table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/translations.h"
#include "ui/parametric/busy_cursor.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/view_exports.h"

namespace hydrolark::ui {

void SweepTableModel::setTable(SweepTable table) {
    // The reset makes attached views drop their old indexes and read the row count again;
    // replacing table_ outside it would leave the grid with stale rows.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int SweepTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children, so the answer
    // there must be 0.
    return parent.isValid() ? 0 : table_.rowCount();
}

int SweepTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSweepColumns;
}

QVariant SweepTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            // Model columns count from 0, the table's from 1: model column 0 asks for cell text 1.
            return table_.cellText(index.row(), index.column() + 1);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant SweepTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal && section >= 0 && section < kSweepColumns) {
        return ShownHeader(table_.header(section + 1));
    }
    // The narrow fixed column left of the data stays empty; a click on it
    // selects the row.
    return QString();
}

TableView::TableView(QWidget* parent, const ChannelState& state, RunDefinition& run,
                     const NumberTexts& numbers, const ViewPrintHooks& hooks)
    : QDialog(parent), state_(state), run_(run), numbers_(numbers), hooks_(hooks) {
    menus_ = SetUpView(this, QStringLiteral("frmTable"), state.ChanType);
    // Without a print hook the item stays in the menu, greyed out.
    menus_.print->setEnabled(static_cast<bool>(hooks_.printTable));

    model_ = new SweepTableModel(this);
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setAccessibleName(tr("Table"));
    grid_->setModel(model_);
    // One block of cells, rows or columns, as the grid of a spreadsheet.
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setWordWrap(false);
    grid_->setCornerButtonEnabled(true);
    // Rows of one fixed height: the view never measures 10,000 rows.
    QHeaderView* rows = grid_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    rows->setMinimumWidth(14);
    rows->setMaximumWidth(14);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(true);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus_.bar);
    layout->setContentsMargins(16, 16, 14, 16);
    layout->addWidget(grid_);

    QAction* exportItem = AddFileItem(this, menus_, QStringLiteral("mnuExport"), tr("&Export..."));
    connect(exportItem, &QAction::triggered, this, &TableView::exportTable);
    connect(menus_.copy, &QAction::triggered, this, &TableView::copy);
    connect(menus_.settings, &QAction::triggered, this, &TableView::editSettings);
    connect(menus_.print, &QAction::triggered, this, [this] {
        if (hooks_.printTable) {
            hooks_.printTable(this, model_->table().points());
        }
    });

    loadTable();
    // 16 + 14 + 14 + 1344 + 24 is 1412, so the cap of 1200 decides the opening width.
    resize(std::min(16 + 14 + 14 + 14 * 96 + 24, 1200), 560);
}

void TableView::loadTable() {
    {
        // The inner block ends the busy cursor's life once the sweep is stored, before the columns
        // are measured.
        BusyCursor busy;
        model_->setTable(BuildSweepTable(state_, run_, numbers_));
    }
    const QFontMetrics metrics = grid_->horizontalHeader()->fontMetrics();
    for (int c = 0; c < kSweepColumns; ++c) {
        // 1200 twips, or wider where a header needs it.
        const int width =
            metrics.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + 20;
        grid_->setColumnWidth(c, std::max(80, width));
    }
}

QString TableView::selectionText() const {
    const QItemSelection selection = grid_->selectionModel()->selection();
    if (selection.isEmpty()) {
        return {};
    }
    // Start values lie beyond the grid on the wrong side, so the first range replaces all four;
    // several ranges end up as the one block that encloses them.
    int top = model_->rowCount();
    int bottom = -1;
    int left = kSweepColumns;
    int right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // Selected columns 0 and 1 become 1 and 2 for the table; the rows are passed on as they are.
    return CopyText(model_->table(), CellBlock{top, left + 1, bottom, right + 1});
}

void TableView::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Nothing selected (a table without rows has no cells to select) leaves
    // the clipboard empty.
    clipboard->setText(selectionText());
}

QString TableView::exportTable() {
    // As the table shows it: its headers and numbers; for other programs
    // the command line's --plain-numbers bytes.
    return ExportFromView(
        this, hooks_.exports, tr("Export Table"), TableFileKinds(), [this](int kind) {
            const SweepTable& table = model_->table();
            // The plain form passes its own number texts and no shown headers, so it returns
            // before the headers of the grid are collected.
            if (static_cast<TableFileKind>(kind) == TableFileKind::PlainCsv) {
                const NumberTexts plain = NumberTexts::Plain();
                return table.fileBytes(TableFileFormat::Csv, &plain);
            }
            ColumnTexts headers;
            for (int c = 1; c <= kSweepColumns; ++c) {
                headers[c] = ShownHeader(table.header(c));
            }
            return table.fileBytes(static_cast<TableFileKind>(kind) == TableFileKind::Json
                                       ? TableFileFormat::Json
                                       : TableFileFormat::Csv,
                                   nullptr, &headers);
        });
}

void TableView::editSettings() {
    // After a cancel the dialog has put the run back, so the rows on show still belong to it and
    // no sweep is needed.
    if (EditRunSettings(this, RunKind::Table, state_, run_, numbers_)) {
        loadTable();
    }
}

}  // namespace hydrolark::ui
