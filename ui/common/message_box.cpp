/*
 * Shows a modal message box with the Qt icon that matches the caller's MessageIcon, and returns
 * only once the user has dismissed it; with OK as the one button, the result of exec() is not
 * needed.
 */
#include "ui/common/message_box.h"

#include <QMessageBox>

namespace hydrolark::ui {

void ShowMessageBox(QWidget* parent, MessageIcon icon, const QString& title, const QString& text) {
    QMessageBox::Icon shown = QMessageBox::Information;
    switch (icon) {
        case MessageIcon::Information:
            shown = QMessageBox::Information;
            break;
        case MessageIcon::Warning:
            shown = QMessageBox::Warning;
            break;
        case MessageIcon::Critical:
            shown = QMessageBox::Critical;
            break;
    }
    QMessageBox box(shown, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace hydrolark::ui
