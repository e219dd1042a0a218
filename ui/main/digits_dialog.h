#pragma once

#include <QDialog>

#include "engine/channel_state.h"

class QButtonGroup;

// frmDigits: significant digits of results and decimals of depths.
namespace hydrolark::ui {

class DigitsDialog : public QDialog {
    Q_OBJECT

  public:
    // Shows the state's digits; reads nothing back into it (the caller
    // stores sigDigs() and engDigs() when the dialog is accepted).
    explicit DigitsDialog(const ChannelState& state, QWidget* parent = nullptr);

    int sigDigs() const;
    int engDigs() const;

  private:
    QButtonGroup* sig_ = nullptr;
    QButtonGroup* eng_ = nullptr;
};

}  // namespace hydrolark::ui
