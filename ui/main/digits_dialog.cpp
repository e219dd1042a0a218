/*
 * Asks for two digit counts with two rows of numbered radio buttons. The constructor checks the
 * buttons that OfferedDigits picks for the state. A button's number is also its group id, so
 * sigDigs and engDigs read the choice straight from the groups.
 */
#include "ui/main/digits_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/digits_choice.h"
#include "ui/main/dialog_buttons.h"

namespace hydrolark::ui {

namespace {

// Numbers the buttons from 1 to count. A selected value outside that range checks none of them,
// and the group's checkedId is then -1.
QButtonGroup* AddButtons(QWidget* dialog, QVBoxLayout* layout, const QString& caption,
                         const char* frameName, const char* name, int count, int selected) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* row = new QHBoxLayout(frame);
    // A button group is no widget and no layout adopts it, so the dialog is made its parent and
    // deletes it.
    auto* group = new QButtonGroup(dialog);
    for (int i = 1; i <= count; ++i) {
        auto* b = new QRadioButton(QString::number(i));
        b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        b->setAccessibleName(QStringLiteral("%1 %2").arg(caption).arg(i));
        b->setChecked(i == selected);
        group->addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch(1);
    layout->addWidget(frame);
    return group;
}

}  // namespace

DigitsDialog::DigitsDialog(const ChannelState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDigits"));
    setWindowTitle(QStringLiteral("Hydrolark"));
    const DigitsChoice offered = OfferedDigits(state);
    auto* layout = new QVBoxLayout(this);
    sig_ = AddButtons(this, layout, tr("Significant digits for computed results."), "fraSigDigs",
                      "optSigDigs", kSigDigitButtons, offered.sigDigs);
    eng_ = AddButtons(this, layout, tr("Digits right of decimal for WSElev and depth."),
                      "fraEngDigs", "optEngDigs", kEngDigitButtons, offered.engDigs);
    layout->addWidget(OkCancelButtons(this));
    setFixedSize(sizeHint());
}

int DigitsDialog::sigDigs() const {
    return sig_->checkedId();
}

int DigitsDialog::engDigs() const {
    return eng_->checkedId();
}

}  // namespace hydrolark::ui
