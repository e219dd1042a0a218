// Built only by the core_refuses_widgets test, which expects this include to
// fail: the core links QtCore alone and must not see the widget headers.
#include <QWidget>

#include "core/calculation.h"

int main() {
    QWidget w;
    return 0;
}
