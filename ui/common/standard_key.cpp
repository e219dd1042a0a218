/*
 * Merges the desktop's bindings for a standard key and one fixed key into an action's shortcuts,
 * leaving out keys it already has.
 */
#include "ui/common/standard_key.h"

namespace hydrolark::ui {

void AddStandardKey(QAction* a, QKeySequence::StandardKey key, const QKeySequence& usual) {
    QList<QKeySequence> keys = a->shortcuts();
    for (const QKeySequence& k : QKeySequence::keyBindings(key)) {
        if (!keys.contains(k)) {
            keys << k;
        }
    }
    if (!keys.contains(usual)) {
        keys << usual;
    }
    a->setShortcuts(keys);
}

}  // namespace hydrolark::ui
