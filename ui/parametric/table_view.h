#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/sweep_views.h"
#include "engine/channel_state.h"
#include "ui/parametric/view_menus.h"
#include "ui/parametric/view_print_hooks.h"

class QTableView;

namespace hydrolark::ui {

// The table's points for a QTableView: 14 columns with the sweep's headers,
// one row a point; a cell's text is made when the view shows it.
class SweepTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(SweepTable table);
    const SweepTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    SweepTable table_;
};

// frmTable: the result of a table run, modal and resizable, with Export
// (CSV or JSON), Copy, Settings, Print and Exit.
class TableView : public QDialog {
    Q_OBJECT

  public:
    TableView(QWidget* parent, const ChannelState& state, RunDefinition& run,
              const NumberTexts& numbers, const ViewPrintHooks& hooks = {});

    // Runs the sweep of the current run definition and shows its rows.
    void loadTable();
    const SweepTableModel& model() const { return *model_; }
    // The Copy text of the current selection; empty without one.
    QString selectionText() const;

    // File > Export...: the table as a CSV or JSON file, the bytes the
    // command line's table writes for the same run. Returns the path
    // written, or empty.
    QString exportTable();

  private:
    void copy();
    void editSettings();

    const ChannelState& state_;
    RunDefinition& run_;
    NumberTexts numbers_;
    ViewPrintHooks hooks_;
    ViewMenus menus_;
    SweepTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace hydrolark::ui
