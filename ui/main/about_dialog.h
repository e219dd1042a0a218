#pragma once

#include <QDialog>

// frmAbout: the program's title, version and legal notice.
namespace hydrolark::ui {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace hydrolark::ui
