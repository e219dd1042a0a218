#include "ui/main/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/common/message_box.h"

namespace hydrolark::ui {

void DialogPrompts::warn(QWidget* parent, const QString& title, const QString& text) {
    ShowMessageBox(parent, MessageIcon::Warning, title, text);
}

Answer DialogPrompts::askYesNoCancel(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

QString DialogPrompts::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString DialogPrompts::saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& initialName, const QString& filter) {
    // No default suffix: a typed name is taken as it is.
    return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(initialName), filter);
}

}  // namespace hydrolark::ui
