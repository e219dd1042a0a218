#include "ui/common/chart_axes.h"

#include <QWidget>
#include <QtCharts/QChartView>
#include <cmath>

namespace hydrolark::ui {

void TakeNoFocus(QChartView* view) {
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
}

void SetRangeWithNiceTicks(QValueAxis* axis, double min, double max) {
    const double span = max - min;
    if (!(span > 0.0)) {
        axis->setRange(min - 1.0, max + 1.0);
        return;
    }
    const double raw = span / 4.0;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = decade;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * decade;
        if (step >= raw) {
            break;
        }
    }
    // The order keeps the ticks in between few: a wide range with the
    // previous, fine interval would make thousands of labels for a moment.
    if (step >= axis->tickInterval()) {
        axis->setTickInterval(step);
        axis->setTickAnchor(0.0);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setRange(min, max);
    } else {
        axis->setRange(min, max);
        axis->setTickInterval(step);
    }
}

void ScaleAxisToData(QValueAxis* axis, double min, double max) {
    if (max < min) {
        std::swap(min, max);
    }
    const double span = max - min;
    const double pad = span > 0.0 ? 0.05 * span : 1.0;
    SetRangeWithNiceTicks(axis, min - pad, max + pad);
}

int TwipsToPixels(const QWidget* widget, int twips) {
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

}  // namespace hydrolark::ui
