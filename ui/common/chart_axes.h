#pragma once

#include <QtCharts/QValueAxis>

class QChart;
class QChartView;
class QPalette;

namespace hydrolark::ui {

// An axis range around data from `min` to `max`: a small margin each side
// with ticks at round values, and a unit either side when the data has no
// extent, so that a flat profile or a single point still shows.
void ScaleAxisToData(QValueAxis* axis, double min, double max);

// Exactly this range, with ticks at round values (1, 2 or 5 times a power
// of ten) inside it.
void SetRangeWithNiceTicks(QValueAxis* axis, double min, double max);

// The charts are pictures to read, with no keyboard commands: neither the
// view nor its drawing area is a stop of the Tab key, which goes from the
// grid or field straight to the buttons.
void TakeNoFocus(QChartView* view);
// A view that shows only a chart holds the keys itself: after a menu chosen
// by keys they come back to it, and Esc closes it. With nothing to focus,
// the menu bar would keep them and swallow Esc.
void KeepKeysInView(QWidget* view);

// Colours `chart` for `palette`: the page its Base, the labels, titles,
// legend and axis lines its Text (moved where it would not read on the page,
// ReadableOn), the grid a faint line; each series in the ink it was
// given for a white page, as drawn on that page (lightened on a dark one).
void ColourChart(QChart* chart, const QPalette& palette);

// Gives `axis` a title colour of its own, chosen for a white page, that
// ColourChart keeps (as drawn on each page) in place of the palette's text;
// an invalid colour gives the title back to the palette's text.
void SetTitleInk(QAbstractAxis* axis, const QColor& onWhite);

// The view's chart coloured for the view's palette, now and whenever the
// palette changes. Call it once the chart has its series.
void FollowPalette(QChartView* view);

// White paper and black text: printouts and copied pictures are drawn in these.
QPalette PaperPalette();

// Twips (1440 an inch) as device-independent pixels of `widget`'s screen.
int TwipsToPixels(const QWidget* widget, int twips);

}  // namespace hydrolark::ui
