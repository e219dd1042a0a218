#include "ui/common/chart_axes.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QXYSeries>
#include <cmath>

#include "output/screen_colours.h"

namespace hydrolark::ui {

namespace {

// The colours a series was given for a white page, kept on the series the
// first time it is coloured, so that each palette starts from them.
const char kPenInk[] = "hydrolarkPenInk";
const char kBrushInk[] = "hydrolarkBrushInk";
// An axis title's own colour for a white page, where it has one.
const char kTitleInk[] = "hydrolarkTitleInk";

template <typename Series>
void ColourSeries(Series* series, const QColor& page) {
    // Only the first call records the inks. A pen or brush colour set on the series later is
    // replaced at the next colouring by one worked out from the recorded ink.
    if (!series->property(kPenInk).isValid()) {
        series->setProperty(kPenInk, series->pen().color());
        series->setProperty(kBrushInk, series->brush().color());
    }
    QPen pen = series->pen();
    pen.setColor(InkOn(series->property(kPenInk).template value<QColor>(), page));
    series->setPen(pen);
    QBrush brush = series->brush();
    if (brush.style() != Qt::NoBrush) {
        brush.setColor(InkOn(series->property(kBrushInk).template value<QColor>(), page));
        series->setBrush(brush);
    }
}

// Colours its view's chart again when the view's palette changes.
class PaletteFollower : public QObject {
  public:
    // The view is also the parent, so the filter is deleted with it and view_ needs no check.
    explicit PaletteFollower(QChartView* view) : QObject(view), view_(view) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == view_ &&
            (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)) {
            ColourChart(view_->chart(), view_->palette());
        }
        // The event is passed on, so the view still handles its own palette change.
        return QObject::eventFilter(watched, e);
    }

  private:
    QChartView* view_;
};

}  // namespace

void ColourChart(QChart* chart, const QPalette& palette) {
    if (chart == nullptr) {
        return;
    }
    const QColor page = palette.color(QPalette::Active, QPalette::Base);
    // Every text on the page, the legend's included, by the windows' rule.
    const QColor text = ReadableOn(palette.color(QPalette::Active, QPalette::Text), page);
    chart->setBackgroundBrush(page);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setTitleBrush(text);
    chart->legend()->setLabelColor(text);
    const QColor grid = InkOn(QColor(0xdc, 0xdc, 0xdc), page);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsBrush(text);
        const QVariant ink = axis->property(kTitleInk);
        axis->setTitleBrush(ink.isValid() ? ReadableOn(InkOn(ink.value<QColor>(), page), page)
                                          : text);
        axis->setLinePenColor(text);
        axis->setGridLineColor(grid);
        axis->setMinorGridLineColor(InkOn(QColor(0xee, 0xee, 0xee), page));
    }
    for (QAbstractSeries* series : chart->series()) {
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            ColourSeries(area, page);
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            ColourSeries(xy, page);
        }
    }
}

void SetTitleInk(QAbstractAxis* axis, const QColor& onWhite) {
    // Setting an invalid QVariant removes a dynamic property, which is how the title goes back to
    // the text colour. The change shows at the next ColourChart.
    axis->setProperty(kTitleInk, onWhite.isValid() ? QVariant(onWhite) : QVariant());
}

void FollowPalette(QChartView* view) {
    ColourChart(view->chart(), view->palette());
    view->installEventFilter(new PaletteFollower(view));
}

QPalette PaperPalette() {
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    return paper;
}

void TakeNoFocus(QChartView* view) {
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
}

void KeepKeysInView(QWidget* view) {
    // Not a Tab stop either: only the window's own focus, taken now for when
    // it becomes active (it opens while a field elsewhere has the focus).
    view->setFocusPolicy(Qt::ClickFocus);
    view->setFocus(Qt::OtherFocusReason);
}

void SetRangeWithNiceTicks(QValueAxis* axis, double min, double max) {
    const double span = max - min;
    // A range with no extent would give the logarithm below a zero, so it is widened by one each
    // way and the tick interval is left alone.
    if (!(span > 0.0)) {
        axis->setRange(min - 1.0, max + 1.0);
        return;
    }
    // Aims at about four intervals and takes the first of 1, 2, 5 or 10 decades that is wide
    // enough. For 0 to 30, raw is 7.5 and decade 1, so 1, 2 and 5 fall short and the step is 10.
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
        // Anchored at zero, the ticks fall on multiples of the step and not on offsets from min.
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
    // Data from 100 to 112 gets a pad of 0.6, so the axis runs from 99.4 to 112.6 with ticks at
    // 100, 105 and 110. Flat data at 5 runs from 4 to 6 in steps of 0.5.
    const double pad = span > 0.0 ? 0.05 * span : 1.0;
    SetRangeWithNiceTicks(axis, min - pad, max + pad);
}

int TwipsToPixels(const QWidget* widget, int twips) {
    // At 96 dots an inch, 720 twips make 48 pixels.
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

}  // namespace hydrolark::ui
