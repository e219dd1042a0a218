/*
 * Turns keys, double clicks and text drops on the table into signals and leaves every change of a
 * cell to whoever is connected. Input it does not claim, such as the arrow keys, goes on to
 * QTableView, whose selection model then reports the move.
 */
#include "ui/irregular/point_grid_view.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace hydrolark::ui {

PointGridView::PointGridView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The editor keeps the selection as one rectangle, so scattered cells must not be selectable.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    // Points dragged in as text; the grid's own cells are never dragged.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

namespace {

// Text of points, not files: a file dragged from a file manager also
// carries its name as text, which is no point.
bool IsPointsDrag(const QMimeData* mime) {
    return mime != nullptr && mime->hasText() && !mime->hasUrls();
}

}  // namespace

void PointGridView::dragEnterEvent(QDragEnterEvent* event) {
    if (IsPointsDrag(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Overridden as well because the base class asks the model for drop-enabled cells, and
// SectionGridModel flags none.
void PointGridView::dragMoveEvent(QDragMoveEvent* event) {
    if (IsPointsDrag(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PointGridView::dropEvent(QDropEvent* event) {
    if (!IsPointsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT textDropped(indexAt(event->position().toPoint()), event->mimeData()->text());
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
    // Shift and the keypad flag do not make a key a command; with Ctrl, Alt or Meta it goes to the
    // base class.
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
        // Printable ASCII only: Escape (27) and Tab (9) also carry a text but fall outside the
        // range.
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
        // The cell becomes current before the signal, because the editor opens its box on the
        // grid's current cell.
        setCurrentIndex(index);
        Q_EMIT editRequested();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace hydrolark::ui
