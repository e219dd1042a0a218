#pragma once

#include <QtCharts/QValueAxis>

namespace hydrolark::ui {

// An axis range around data from `min` to `max`: a small margin each side,
// and a unit either side when the data has no extent, so that a flat profile
// or a single point still shows.
void ScaleAxisToData(QValueAxis* axis, double min, double max);

// Twips (1440 an inch) as device-independent pixels of `widget`'s screen.
int TwipsToPixels(const QWidget* widget, int twips);

}  // namespace hydrolark::ui
