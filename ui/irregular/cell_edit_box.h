#pragma once

#include <QLineEdit>
#include <functional>

#include "core/section_grid.h"

namespace hydrolark::ui {

// The single-line box that edits one grid cell, laid over it. The keys the
// grid handles (Enter, arrows, Page Up/Down, Escape) go to `onKey` first;
// when it answers false the key edits the text as usual.
class CellEditBox : public QLineEdit {
    Q_OBJECT

  public:
    explicit CellEditBox(QWidget* parent = nullptr);

    std::function<bool(EditorKey)> onKey;

    Caret caret() const { return {cursorPosition() == 0, cursorPosition() == text().size()}; }

  Q_SIGNALS:
    // The focus went elsewhere in the window (a click, a key that ended the
    // edit); not when the whole window loses the focus.
    void focusLeft();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace hydrolark::ui
