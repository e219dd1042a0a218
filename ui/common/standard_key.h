#pragma once

#include <QAction>
#include <QKeySequence>

namespace hydrolark::ui {

// The desktop's keys for a command added to `a`'s keys, and `usual` beside
// them, so the key a user knows from elsewhere works whatever the desktop.
void AddStandardKey(QAction* a, QKeySequence::StandardKey key, const QKeySequence& usual);

}  // namespace hydrolark::ui
