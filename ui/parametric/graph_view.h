#pragma once

#include <QChartView>
#include <QDialog>
#include <optional>
#include <vector>

#include "core/graph_model.h"
#include "core/number_texts.h"
#include "core/sweep_views.h"
#include "engine/channel_state.h"
#include "ui/parametric/view_menus.h"
#include "ui/parametric/view_print_hooks.h"

class QGraphicsPolygonItem;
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
    void paletteChanged();

  private:
    void placeCallout(const QPointF& at);
    // The hover box in the palette's colours: pale on a light page, deep on a dark one.
    void colourCallout();

    QLineSeries* line_;
    QScatterSeries* marker_;
    QGraphicsRectItem* callout_ = nullptr;
    QGraphicsSimpleTextItem* calloutText_ = nullptr;

  public:
    // The hover box and its text (for the tests of their colours).
    const QGraphicsRectItem* callout() const { return callout_; }
    const QGraphicsSimpleTextItem* calloutText() const { return calloutText_; }

  private:
    std::vector<QString> texts_;
    QString hoverText_;
};

// frmGraph: the result of a graph run as one line, modal and resizable,
// with Export Picture, Export Data, Copy (a picture), Settings, Print and
// Exit. The design point (the main window's inputs) is marked on the line
// when the run's range covers it; a second result, when one is chosen in
// the settings, is drawn against a right-hand axis.
class GraphView : public QDialog {
    Q_OBJECT

  public:
    GraphView(QWidget* parent, const ChannelState& state, RunDefinition& run,
              const NumberTexts& numbers, const ViewPrintHooks& hooks = {});
    ~GraphView() override;
    GraphView(const GraphView&) = delete;
    GraphView& operator=(const GraphView&) = delete;

    // Runs the graph's sweep of the current run definition and plots it.
    void loadGraph();
    const GraphSeries& series() const { return series_; }
    // The second line; no points without a second result.
    const GraphSeries& secondSeries() const { return secondSeries_; }
    // The second line's result column, 0 for none: the run's Second Y.
    int secondY() const { return run_.SecondY; }
    const std::optional<DesignPoint>& designPoint() const { return designPoint_; }
    // The design point's mark on the line (at the point's position in the
    // chart's scene, hidden when it is not shown), its mark on the second
    // line, and its label.
    QGraphicsPolygonItem* designMark() const { return designMark_; }
    QGraphicsPolygonItem* designSecondMark() const { return designSecondMark_; }
    QGraphicsSimpleTextItem* designLabel() const { return designText_; }
    QGraphicsRectItem* designBox() const { return designBox_; }
    GraphChartView* chartView() const { return chartView_; }
    // Draws the chart, without the hover mark, as vectors onto any painter.
    void paintChart(QPainter& painter, const QRectF& target);

    // File > Export Picture... (PNG, SVG, PDF) and Export Data... (CSV of
    // the plotted points). Each returns the path written, or empty.
    QString exportPicture();
    QString exportData();

  private:
    void copy();
    void editSettings();
    // The window's parts, built once.
    void buildChart();
    void buildDesignPoint();
    void buildChartView();
    void buildFileItems();
    // Round ticks for the data, as many as the chart has room for.
    void scaleAxes();
    // Puts the second line and its right-hand axis on the chart or takes
    // them off, so that without one the chart is the one line it always was.
    void showSecondLine(bool shown);
    // The design point's mark and label, placed on the chart as it is now.
    void placeDesignPoint();
    // The chart and the design point's marks and box in `palette`'s colours.
    void colourChart(const QPalette& palette);

    const ChannelState& state_;
    RunDefinition& run_;
    NumberTexts numbers_;
    ViewPrintHooks hooks_;
    ViewMenus menus_;
    std::vector<SweepPoint> points_;
    GraphSeries series_;
    GraphSeries secondSeries_;
    std::optional<DesignPoint> designPoint_;
    QChart* chart_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* marker_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
    // The chart owns these while they are on it, the view while they are off.
    QLineSeries* second_ = nullptr;
    QValueAxis* y2Axis_ = nullptr;
    bool secondShown_ = false;
    QGraphicsPolygonItem* designMark_ = nullptr;
    QGraphicsPolygonItem* designSecondMark_ = nullptr;
    QGraphicsRectItem* designBox_ = nullptr;
    QGraphicsSimpleTextItem* designText_ = nullptr;
    GraphChartView* chartView_ = nullptr;
};

}  // namespace hydrolark::ui
