#pragma once

#include <QDialog>
#include <QString>

#include "core/number_texts.h"

class QListWidget;

// frmMannParam: typical values of Manning's n to pick from.
namespace hydrolark::ui {

class RoughnessDialog : public QDialog {
    Q_OBJECT

  public:
    // Opens with the entry of `mann` selected (the first when none matches).
    RoughnessDialog(const QString& mann, const NumberTexts& numbers, QWidget* parent = nullptr);

    // The roughness text of the chosen entry ("0.030").
    QString chosenText() const;

  private:
    QListWidget* list_ = nullptr;
    const NumberTexts& numbers_;
};

}  // namespace hydrolark::ui
