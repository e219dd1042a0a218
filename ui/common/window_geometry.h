#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

namespace hydrolark::ui {

// Keeps the size and position of the program's windows between runs (and
// whether one is maximised), each under "Windows/<its object name>" of
// `store`, apart from the start-up preferences. Watching the application,
// it puts a named window's geometry back as the window is first shown and
// writes it each time the program hides it (closing, OK, Cancel); a window
// minimised by the desktop is not written. Windows not in `names` are left
// alone.
// The windows the program puts back where they were left: the main window,
// the table and graph views, the section editor, the cross-section view
// and the help window.
QStringList KeptWindows();

class WindowGeometryKeeper : public QObject {
    Q_OBJECT

  public:
    WindowGeometryKeeper(QSettings& store, QStringList names, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSettings& store_;
    QStringList names_;
};

}  // namespace hydrolark::ui
