/*
 * Builds the button box for a small dialog and ties its two roles to accept and reject, so the
 * dialog only has to lay the box out and read the result of exec.
 */
#include "ui/main/dialog_buttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace hydrolark::ui {

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox;
    // The captions are given as texts, not as standard buttons, so they come from the program's
    // own translations under the context OkCancelButtons.
    QPushButton* ok = buttons->addButton(QCoreApplication::translate("OkCancelButtons", "OK"),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAccessibleName(QCoreApplication::translate("OkCancelButtons", "OK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(
        QCoreApplication::translate("OkCancelButtons", "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAccessibleName(QCoreApplication::translate("OkCancelButtons", "Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace hydrolark::ui
