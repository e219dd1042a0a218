#pragma once

#include <QDialog>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <vector>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "output/section_geometry.h"

namespace hydrolark::ui {

// A chart of a section drawing: the outline, and each wet stretch of the
// water surface as a line of its own. With uniform axes a unit has the same
// length across and upwards, whatever the chart's size.
class SectionChart : public QChartView {
    Q_OBJECT

  public:
    explicit SectionChart(const SectionGeometry& geometry, QWidget* parent = nullptr);

    QLineSeries* outline() const { return outline_; }
    const std::vector<QLineSeries*>& water() const { return water_; }
    QValueAxis* xAxis() const { return x_; }
    QValueAxis* yAxis() const { return y_; }
    bool uniformAxes() const { return uniform_; }

  private:
    void fitAxes();

    SectionExtent extent_;
    bool uniform_ = false;
    bool fitting_ = false;
    QLineSeries* outline_ = nullptr;
    std::vector<QLineSeries*> water_;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
};

// The cross-section view (frmSection): a fixed-size window filled by the chart.
class SectionView : public QDialog {
    Q_OBJECT

  public:
    explicit SectionView(const SectionGeometry& geometry, QWidget* parent = nullptr);
    SectionChart* chart() const { return chart_; }

  private:
    SectionChart* chart_;
};

// Opens the cross-section view of what the main window shows.
void ShowSection(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                 const NumberTexts& numbers);

}  // namespace hydrolark::ui
