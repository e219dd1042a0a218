/*
 * Gives a view's dialog its title, window flags and modality, and builds its menu bar. SetUpView
 * prepares the window, then hands over to BuildViewMenus, which returns plain pointers to objects
 * their Qt parents delete. AddFileItem must come later, as it places items relative to the Print
 * action. Only Exit is connected here.
 */
#include "ui/parametric/view_menus.h"

#include <QCoreApplication>
#include <QMenu>

#include "ui/common/translations.h"

namespace hydrolark::ui {

namespace {

QAction* Item(QDialog* view, QMenu* menu, const QString& name, const QString& caption,
              const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The menu stays the owner; this only associates the action with the view as well.
    view->addAction(action);
    return action;
}

QMenu* Menu(QMenuBar* bar, const QString& name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    // Drops the mnemonic mark, so "&File" is announced as "File".
    menu->setAccessibleName(QString(caption).remove(u'&'));
    menu->menuAction()->setObjectName(name);
    return menu;
}

}  // namespace

ViewMenus BuildViewMenus(QDialog* view) {
    ViewMenus m;
    // Each call makes a new bar, so call this once per view.
    m.bar = new QMenuBar(view);
    m.bar->setObjectName(QStringLiteral("menuBar"));
    m.bar->setAccessibleName(QCoreApplication::translate("ViewMenus", "Menu bar"));
    QMenu* file =
        Menu(m.bar, QStringLiteral("mnuFile"), QCoreApplication::translate("ViewMenus", "&File"));
    m.file = file;
    m.print = Item(view, file, QStringLiteral("mnuPrint"),
                   QCoreApplication::translate("ViewMenus", "&Print"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSeparator"));
    m.exit = Item(view, file, QStringLiteral("mnuFileExit"),
                  QCoreApplication::translate("ViewMenus", "E&xit"));
    QMenu* edit =
        Menu(m.bar, QStringLiteral("mnuEdit"), QCoreApplication::translate("ViewMenus", "&Edit"));
    m.copy =
        Item(view, edit, QStringLiteral("mnuEditCopy"),
             QCoreApplication::translate("ViewMenus", "&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditSeparator"));
    m.settings = Item(view, edit, QStringLiteral("mnuEditSettings"),
                      QCoreApplication::translate("ViewMenus", "&Settings"),
                      QKeySequence(Qt::CTRL | Qt::Key_S));
    // Goes through close(), so the view gets the same close event as from its title bar.
    QObject::connect(m.exit, &QAction::triggered, view, &QDialog::close);
    return m;
}

QAction* AddFileItem(QDialog* view, ViewMenus& menus, const QString& name, const QString& caption) {
    auto* action = new QAction(caption, view);
    action->setObjectName(name);
    view->addAction(action);
    const QString separator = QStringLiteral("mnuExportSeparator");
    // The separator is found by name, so the menu itself remembers earlier calls. Adding A gives
    // A, separator, Print; adding B then gives A, B, separator, Print.
    QAction* before = nullptr;
    for (QAction* a : menus.file->actions()) {
        if (a->objectName() == separator) {
            before = a;
        }
    }
    if (before == nullptr) {
        before = menus.file->insertSeparator(menus.print);
        before->setObjectName(separator);
    }
    menus.file->insertAction(before, action);
    return action;
}

ViewMenus SetUpView(QDialog* view, const QString& objectName, ChannelType type) {
    view->setObjectName(objectName);
    const QString caption = QStringLiteral("Hydrolark - ") + ShownCaption(ChannelTypeName(type));
    view->setWindowTitle(caption);
    view->setAccessibleName(caption);
    // Replaces the whole set of flags, and Qt hides a visible widget when they change, so do this
    // before showing the view.
    view->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    view->setModal(true);
    view->setSizeGripEnabled(true);
    return BuildViewMenus(view);
}

}  // namespace hydrolark::ui
