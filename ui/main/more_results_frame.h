#pragma once

#include <QGroupBox>
#include <array>

#include "core/more_shown.h"

class QLabel;
class QLineEdit;

// "More Results": the more results beside Details, a caption, a read-only
// value and a unit per row, like Details; a row that does not belong to the
// channel type is hidden. It shows what ShowMoreResults gives.
namespace hydrolark::ui {

class MoreResultsFrame : public QGroupBox {
    Q_OBJECT

  public:
    explicit MoreResultsFrame(QWidget* parent = nullptr);

    void showRows(const MoreShown& more);

  private:
    struct Row {
        QLabel* caption = nullptr;
        QLineEdit* value = nullptr;
        QLabel* unit = nullptr;
    };
    std::array<Row, kMoreRows + kStandardSizeRows> rows_{};
};

}  // namespace hydrolark::ui
