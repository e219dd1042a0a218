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
    QFileDialog dialog(parent, title, QDir(folder).filePath(initialName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A project saved as "proj1" under the project filter would be missing
    // from the Open dialog, which lists "*.hyk": while that filter is
    // chosen a name without an extension gets one; "All Files" takes the
    // name as typed.
    const auto suffixFor = [&dialog](const QString& chosen) {
        dialog.setDefaultSuffix(chosen.contains(QLatin1String("(*.hyk)")) ? QStringLiteral("hyk")
                                                                          : QString());
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
    suffixFor(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace hydrolark::ui
