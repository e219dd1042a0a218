/*
 * Filters the events of the whole application and, for the windows named in its list, restores the
 * geometry at the first show and saves it when the program hides them. The store is held by
 * reference and must outlive the keeper, and the application object must exist before the keeper
 * is made. The filter lets each event go on to its window.
 */
#include "ui/common/window_geometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QWidget>

namespace hydrolark::ui {

namespace {

// Set on a window once its geometry was put back: it is shown again (a
// dialog run twice) where the user last left it during this run.
const char kRestored[] = "hydrolarkGeometryRestored";

QString Key(const QWidget* window) {
    return QStringLiteral("Windows/") + window->objectName() + QStringLiteral("/Geometry");
}

}  // namespace

QStringList KeptWindows() {
    return {QStringLiteral("frmMain"),  QStringLiteral("frmTable"),   QStringLiteral("frmGraph"),
            QStringLiteral("frmIrreg"), QStringLiteral("frmSection"), QStringLiteral("frmHelp")};
}

WindowGeometryKeeper::WindowGeometryKeeper(QSettings& store, QStringList names, QObject* parent)
    : QObject(parent), store_(store), names_(std::move(names)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool WindowGeometryKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !names_.contains(window->objectName())) {
        return false;
    }
    if (type == QEvent::Show && !window->property(kRestored).toBool()) {
        // Marked even when the store holds nothing, so that a geometry saved at the first hide is
        // not put back during this run.
        window->setProperty(kRestored, true);
        const QByteArray kept = store_.value(Key(window)).toByteArray();
        if (!kept.isEmpty()) {
            window->restoreGeometry(kept);
        }
    } else if (type == QEvent::Hide && !event->spontaneous()) {
        store_.setValue(Key(window), window->saveGeometry());
        store_.sync();
    }
    return false;
}

}  // namespace hydrolark::ui
