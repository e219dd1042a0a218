#pragma once

#include <QAction>
#include <QDialog>
#include <QMenuBar>

namespace hydrolark::ui {

// The menu bar the table and graph views share: File (Print, Exit) and Edit
// (Copy Ctrl+C, Settings Ctrl+S).
struct ViewMenus {
    QMenuBar* bar = nullptr;
    QAction* print = nullptr;
    QAction* exit = nullptr;
    QAction* copy = nullptr;
    QAction* settings = nullptr;
};

// Builds the menus on `view`; the actions are the view's own, so their
// shortcuts work wherever the focus is inside it.
ViewMenus BuildViewMenus(QDialog* view);

}  // namespace hydrolark::ui
