#pragma once

#include <QString>

namespace hydrolark::ui {

// A window's title: the program's name, the window's own name, then what it
// shows when it has one ("Hydrolark - Cross-section - Mill race"), so that
// the desktop's window list tells the windows apart.
QString WindowTitle(const QString& window, const QString& subject = QString());

}  // namespace hydrolark::ui
