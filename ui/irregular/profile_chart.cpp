/*
 * Draws points as one line with markers over two value axes. The constructor builds the chart
 * once; showPoints() then swaps the series' points and rescales both axes from their extremes.
 */
#include "ui/irregular/profile_chart.h"

#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "ui/common/chart_axes.h"

namespace hydrolark::ui {

ProfileChart::ProfileChart(const QString& stationTitle, const QString& elevationTitle,
                           QWidget* parent)
    : QChartView(parent), profile_(new QLineSeries), x_(new QValueAxis), y_(new QValueAxis) {
    setObjectName(QStringLiteral("MSChart1"));
    setAccessibleName(tr("Section profile"));
    TakeNoFocus(this);
    setRenderHint(QPainter::Antialiasing);
    auto* c = new QChart;
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    QPen pen(QColor(0x6b, 0x4a, 0x2b));
    pen.setWidthF(1.6);
    profile_->setPen(pen);
    profile_->setPointsVisible(true);
    profile_->setMarkerSize(5);
    // The chart takes ownership of the series, and of the axes below. Both must belong to it
    // before attachAxis() can join them.
    c->addSeries(profile_);
    x_->setTitleText(stationTitle);
    y_->setTitleText(elevationTitle);
    // The scales' numbers in the user's regional form, as the fields show
    // them. A localized "%g" draws no labels at all: "%.6g" is the same
    // number of digits spelled out.
    c->setLocalizeNumbers(true);
    x_->setLabelFormat(QStringLiteral("%.6g"));
    y_->setLabelFormat(QStringLiteral("%.6g"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    profile_->attachAxis(x_);
    profile_->attachAxis(y_);
    setChart(c);
    FollowPalette(this);
    // Starts with no points, which puts all four limits at 0.
    showPoints({});
}

void ProfileChart::showPoints(const std::vector<ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        list.append(QPointF(p.x, p.y));
        // The first point sets the limits, so the initial 0 does not count as data: stations 20
        // and 35 give 20 to 35, not 0 to 35.
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    // Replaces the points in one step, with one signal instead of one for each point.
    profile_->replace(list);
    ScaleAxisToData(x_, minX, maxX);
    ScaleAxisToData(y_, minY, maxY);
}

}  // namespace hydrolark::ui
