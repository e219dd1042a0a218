#pragma once

#include <QTableView>

namespace hydrolark::ui {

// The section editor's grid view. It never edits by itself: printable keys,
// Delete, a double click, Enter and the copy and paste keys go to the editor
// window, which passes them to the core grid. Text dropped on it goes to
// the editor window too, with the cell it fell on.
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
    // `at` is the cell under the drop, invalid below the last row.
    void textDropped(const QModelIndex& at, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace hydrolark::ui
