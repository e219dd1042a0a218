#pragma once

#include <QTableView>

namespace hydrolark::ui {

// The section editor's grid view. It never edits by itself: printable keys,
// Delete, a double click, Enter and the copy and paste keys go to the editor
// window, which passes them to the core grid.
class PointGridView : public QTableView {
    Q_OBJECT

  public:
    explicit PointGridView(QWidget* parent = nullptr);

  Q_SIGNALS:
    void typed(QChar ch);
    void deletePressed();
    void editRequested();
    void copyRequested();
    void pasteRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace hydrolark::ui
