#pragma once

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include "core/field_texts.h"

namespace hydrolark::ui {

// The menu bar the table and graph views share: File (Print, Exit) and Edit
// (Copy Ctrl+C, Settings Ctrl+S).
struct ViewMenus {
    QMenuBar* bar = nullptr;
    QMenu* file = nullptr;
    QAction* print = nullptr;
    QAction* exit = nullptr;
    QAction* copy = nullptr;
    QAction* settings = nullptr;
};

// Builds the menus on `view`; the actions are the view's own, so their
// shortcuts work wherever the focus is inside it.
ViewMenus BuildViewMenus(QDialog* view);

// A view's own File item (its exports), placed above Print, with the
// separator that sets the exports apart from printing after the last one.
QAction* AddFileItem(QDialog* view, ViewMenus& menus, const QString& name, const QString& caption);

// What the two views share as windows: the object name, the caption
// "Hydrolark - " and the channel type, a resizable modal window with
// minimise and maximise buttons, and the menus above.
ViewMenus SetUpView(QDialog* view, const QString& objectName, ChannelType type);

}  // namespace hydrolark::ui
