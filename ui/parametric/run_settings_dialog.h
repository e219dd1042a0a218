#pragma once

#include <QDialog>
#include <array>

#include "core/number_texts.h"
#include "core/run_definition.h"
#include "core/sweep_views.h"
#include "engine/channel_state.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hydrolark::ui {

// frmTableSettings and frmGraphSettings: a thin view of RunSettingsModel.
// Every rule lives in the model; the dialog copies texts between the model
// and its controls. OK stores the range; Cancel, Esc and the close button
// all cancel, and put back a Vary or Y choice made meanwhile.
class RunSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    RunSettingsDialog(RunKind kind, const ChannelState& channel, RunDefinition& run,
                      const NumberTexts& numbers, QWidget* parent = nullptr);

    // The Second Y chosen (graph): a result column, or 0 for "(none)".
    int secondY() const { return model_.secondY(); }

  protected:
    void done(int result) override;

  private:
    // The controls in their layout: the solve-for caption, the range (in the
    // X-Axis frame of a graph, with its Y-Axis frame), then the buttons.
    void buildControls();
    // The Vary list, the range's text boxes and their unit labels.
    QGridLayout* buildRangeControls();
    void addGraphFrames(QVBoxLayout* layout, QGridLayout* range);
    QHBoxLayout* buildButtons();
    // Every control's change reaches the model.
    void connectControls();
    // Copies the model's lists and texts into the controls.
    void showModel();
    void enableOK();

    RunDefinition& run_;
    // Taken before the model loads: loading selects an item too.
    RunChoiceUndo undo_;
    RunSettingsModel model_;
    bool filling_ = false;

    QLabel* lblSolveFor_ = nullptr;
    QComboBox* cbxVary_ = nullptr;
    QComboBox* cbxY_ = nullptr;
    QComboBox* cbxSecondY_ = nullptr;
    QLineEdit* tbMin_ = nullptr;
    QLineEdit* tbMax_ = nullptr;
    QLineEdit* tbIncrement_ = nullptr;
    std::array<QLabel*, 3> lblunits_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// Shows the settings of a run modally over `parent`; true when the user
// pressed OK (the range is then stored in `run`).
bool EditRunSettings(QWidget* parent, RunKind kind, const ChannelState& channel, RunDefinition& run,
                     const NumberTexts& numbers);

}  // namespace hydrolark::ui
