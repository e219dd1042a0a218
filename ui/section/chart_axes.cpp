/*
 * Pads chart axis ranges and converts lengths in twips to pixels.
 */
#include "ui/section/chart_axes.h"

#include <QWidget>

namespace hydrolark::ui {

void ScaleAxisToData(QValueAxis* axis, double min, double max) {
    if (max < min) {
        std::swap(min, max);
    }
    const double span = max - min;
    // Data from 0 to 10 gets the range -0.5 to 10.5.
    const double pad = span > 0.0 ? 0.05 * span : 1.0;
    axis->setRange(min - pad, max + pad);
}

int TwipsToPixels(const QWidget* widget, int twips) {
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

}  // namespace hydrolark::ui
