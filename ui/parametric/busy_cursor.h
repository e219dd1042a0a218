#pragma once

#include <QGuiApplication>

namespace hydrolark::ui {

// A sweep runs on the window's thread without yielding (a 10,000-step table
// of a large section takes a second or more): the busy cursor shows while it
// runs, so the window never looks frozen without one.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace hydrolark::ui
