#pragma once

#include <QChartView>
#include <QDialog>
#include <vector>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/sweep_views.h"
#include "engine/channel_state.h"
#include "ui/parametric/view_menus.h"
#include "ui/parametric/view_print_hooks.h"

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace hydrolark::ui {

// The chart of the graph view. Hovering anywhere over the plot marks the
// point of the line nearest the pointer and shows its two values beside it.
class GraphChartView : public QChartView {
    Q_OBJECT

  public:
    GraphChartView(QChart* chart, QLineSeries* line, QScatterSeries* marker);
    // Sets the texts the hover shows, for the points of the line.
    void setPointTexts(std::vector<QString> texts) { texts_ = std::move(texts); }
    // The text shown for the point nearest `viewPos`; empty without points.
    QString hoverTextAt(const QPoint& viewPos);
    void clearHover();
    const QString& hoverText() const { return hoverText_; }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  Q_SIGNALS:
    void resized();

  private:
    void placeCallout(const QPointF& at);
    // The hover box in the palette's colours: pale on a light page, deep on a dark one.
    void colourCallout();

    QLineSeries* line_;
    QScatterSeries* marker_;
    QGraphicsRectItem* callout_ = nullptr;
    QGraphicsSimpleTextItem* calloutText_ = nullptr;
    std::vector<QString> texts_;
    QString hoverText_;
};

// frmGraph: the result of a graph run as one line, modal and resizable,
// with Copy (a picture), Settings, Print and Exit.
class GraphView : public QDialog {
    Q_OBJECT

  public:
    GraphView(QWidget* parent, const ChannelState& state, RunDefinition& run,
              const NumberTexts& numbers, const ViewPrintHooks& hooks = {});

    // Runs the graph's sweep of the current run definition and plots it.
    void loadGraph();
    const GraphSeries& series() const { return series_; }
    GraphChartView* chartView() const { return chartView_; }
    // Draws the chart, without the hover mark, as vectors onto any painter.
    void paintChart(QPainter& painter, const QRectF& target);

  private:
    void copy();
    void editSettings();
    // Round ticks for the data, as many as the chart has room for.
    void scaleAxes();

    const ChannelState& state_;
    RunDefinition& run_;
    NumberTexts numbers_;
    ViewPrintHooks hooks_;
    ViewMenus menus_;
    GraphSeries series_;
    QChart* chart_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* marker_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
    GraphChartView* chartView_ = nullptr;
};

}  // namespace hydrolark::ui
