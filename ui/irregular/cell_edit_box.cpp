/*
 * Turns key presses and focus changes in the edit box into what the grid has to know. A grid key
 * is offered to `onKey` and edits the text only when that is unset or refuses it; a lasting loss
 * of focus is announced by focusLeft().
 */
#include "ui/irregular/cell_edit_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <optional>

namespace hydrolark::ui {

namespace {

// No value marks a key that is for the text alone.
std::optional<EditorKey> GridKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EditorKey::Enter;
        case Qt::Key_Up:
            return EditorKey::Up;
        case Qt::Key_Down:
            return EditorKey::Down;
        case Qt::Key_PageUp:
            return EditorKey::PageUp;
        case Qt::Key_PageDown:
            return EditorKey::PageDown;
        case Qt::Key_Left:
            return EditorKey::Left;
        case Qt::Key_Right:
            return EditorKey::Right;
        case Qt::Key_Escape:
            return EditorKey::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

CellEditBox::CellEditBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("tbSel"));
    setAccessibleName(tr("Cell"));
    setFrame(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hide();
}

void CellEditBox::keyPressEvent(QKeyEvent* event) {
    const std::optional<EditorKey> key = GridKey(event->key());
    // The keypad's own keys carry the keypad flag, so it is disregarded. With any other modifier
    // the key stays with the text: Shift+Left still selects.
    const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier));
    if (key && plain && onKey && onKey(*key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellEditBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup menu or a switch to another window leaves the edit open.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        Q_EMIT focusLeft();
    }
}

}  // namespace hydrolark::ui
