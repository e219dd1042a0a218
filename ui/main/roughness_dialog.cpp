/*
 * Lists the entries of kRoughnessValues and gives back the roughness of the picked one as text in
 * the caller's number format. The list opens on the entry that matches the field's text; OK or a
 * double click accepts, and the caller then reads chosenText. The dialog keeps a reference to the
 * NumberTexts it is given, so that object must outlive it.
 */
#include "ui/main/roughness_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/roughness_values.h"
#include "ui/common/translations.h"
#include "ui/main/dialog_buttons.h"

namespace hydrolark::ui {

RoughnessDialog::RoughnessDialog(const QString& mann, const NumberTexts& numbers, QWidget* parent)
    : QDialog(parent), numbers_(numbers) {
    setObjectName(QStringLiteral("frmMannParam"));
    setWindowTitle(tr("Manning Roughness Values"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("lstMannParam"));
    list_->setAccessibleName(tr("Manning Roughness Values"));
    for (std::size_t i = 0; i < kRoughnessValues.size(); ++i) {
        auto* item =
            new QListWidgetItem(ShownCaption(QString::fromLatin1(kRoughnessValues[i].text)), list_);
        // The choice is found by this index, not by the item's position.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    list_->setCurrentRow(InitialRoughnessIndex(mann, numbers));
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 24);
    list_->setMinimumHeight(list_->sizeHintForRow(0) * static_cast<int>(kRoughnessValues.size()) +
                            2 * list_->frameWidth() + 4);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(list_);

    layout->addWidget(OkCancelButtons(this));
}

QString RoughnessDialog::chosenText() const {
    const QListWidgetItem* item = list_->currentItem();
    // Without a current item this falls back to entry 0. The index comes from the item's data and
    // not from its caption, which may be translated.
    return RoughnessText(item != nullptr ? item->data(Qt::UserRole).toInt() : 0, numbers_);
}

}  // namespace hydrolark::ui
