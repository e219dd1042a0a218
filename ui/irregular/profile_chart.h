#pragma once

#include <QtCharts/QChartView>
#include <vector>

#include "core/section_grid.h"

#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace hydrolark::ui {

// The editor's preview: the ground profile joined in row order, the axes
// scaled to the points, not to equal scales.
class ProfileChart : public QChartView {
    Q_OBJECT

  public:
    ProfileChart(const QString& stationTitle, const QString& elevationTitle,
                 QWidget* parent = nullptr);

    void showPoints(const std::vector<ChartPoint>& points);
    QLineSeries* profile() const { return profile_; }
    QValueAxis* stationAxis() const { return x_; }
    QValueAxis* elevationAxis() const { return y_; }

  private:
    QLineSeries* profile_;
    QValueAxis* x_;
    QValueAxis* y_;
};

}  // namespace hydrolark::ui
