#include "ui/irregular/point_grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace hydrolark::ui {

PointGridView::PointGridView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
}

void PointGridView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Q_EMIT copyRequested();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Q_EMIT pasteRequested();
        return;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier) {
        if (event->key() == Qt::Key_Delete) {
            Q_EMIT deletePressed();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Q_EMIT editRequested();
            return;
        }
        const QString text = event->text();
        if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126) {
            Q_EMIT typed(text[0]);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void PointGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && (index.flags() & Qt::ItemIsSelectable)) {
        setCurrentIndex(index);
        Q_EMIT editRequested();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace hydrolark::ui
