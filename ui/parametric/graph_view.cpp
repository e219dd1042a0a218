#include "ui/parametric/graph_view.h"

#include <QBuffer>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMimeData>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "output/screen_colours.h"
#include "ui/common/chart_axes.h"
#include "ui/common/translations.h"
#include "ui/parametric/busy_cursor.h"
#include "ui/parametric/run_settings_dialog.h"

namespace hydrolark::ui {

GraphChartView::GraphChartView(QChart* chart, QLineSeries* line, QScatterSeries* marker)
    : QChartView(chart), line_(line), marker_(marker) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    TakeNoFocus(this);
    callout_ = new QGraphicsRectItem(chart);
    callout_->setZValue(20.0);
    callout_->setVisible(false);
    calloutText_ = new QGraphicsSimpleTextItem(callout_);
    colourCallout();
}

void GraphChartView::colourCallout() {
    const QColor page = palette().color(QPalette::Active, QPalette::Base);
    callout_->setBrush(InkOn(QColor(255, 255, 238), page));
    callout_->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    calloutText_->setBrush(palette().color(QPalette::Active, QPalette::Text));
}

void GraphChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        colourCallout();
    }
    QChartView::changeEvent(event);
}

void GraphChartView::placeCallout(const QPointF& at) {
    calloutText_->setText(hoverText_);
    const QRectF text = calloutText_->boundingRect();
    const QRectF plot = chart()->plotArea();
    const double pad = 4.0;
    const QSizeF size(text.width() + 2 * pad, text.height() + 2 * pad);
    // Above the point, on the side with more room, and inside the plot.
    double x = at.x() < plot.center().x() ? at.x() + 10.0 : at.x() - 10.0 - size.width();
    double y = at.y() - 10.0 - size.height();
    if (y < plot.top()) {
        y = at.y() + 10.0;
    }
    x = std::clamp(x, plot.left(), std::max(plot.left(), plot.right() - size.width()));
    y = std::clamp(y, plot.top(), std::max(plot.top(), plot.bottom() - size.height()));
    callout_->setRect(QRectF(QPointF(0, 0), size));
    callout_->setPos(x, y);
    calloutText_->setPos(pad, pad);
    callout_->setVisible(true);
}

QString GraphChartView::hoverTextAt(const QPoint& viewPos) {
    const QList<QPointF> points = line_->points();
    if (points.isEmpty() || !chart()->plotArea().contains(mapToScene(viewPos))) {
        clearHover();
        return {};
    }
    // Nearest on screen, so a steep line and a flat one both answer to the
    // point under the pointer.
    const QPointF pointer = mapToScene(viewPos);
    qsizetype best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at = chart()->mapToPosition(points[i], line_);
        const double d = std::hypot(at.x() - pointer.x(), at.y() - pointer.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    marker_->replace(QList<QPointF>{points[best]});
    marker_->setVisible(true);
    hoverText_ = static_cast<std::size_t>(best) < texts_.size()
                     ? texts_[static_cast<std::size_t>(best)]
                     : QString();
    placeCallout(chart()->mapToPosition(points[best], line_));
    return hoverText_;
}

void GraphChartView::clearHover() {
    hoverText_.clear();
    marker_->setVisible(false);
    callout_->setVisible(false);
}

void GraphChartView::mouseMoveEvent(QMouseEvent* event) {
    hoverTextAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

void GraphChartView::leaveEvent(QEvent* event) {
    clearHover();
    QChartView::leaveEvent(event);
}

void GraphChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    Q_EMIT resized();
}

GraphView::GraphView(QWidget* parent, const ChannelState& state, RunDefinition& run,
                     const NumberTexts& numbers, const ViewPrintHooks& hooks)
    : QDialog(parent), state_(state), run_(run), numbers_(numbers), hooks_(hooks) {
    menus_ = SetUpView(this, QStringLiteral("frmGraph"), state.ChanType);
    menus_.print->setEnabled(static_cast<bool>(hooks_.printGraph));

    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(numbers_.locale());
    chart_->setMargins(QMargins(8, 8, 16, 8));
    line_ = new QLineSeries;
    line_->setName(QStringLiteral("Graph"));
    QPen pen(QColor(0x1f, 0x4e, 0x9a));
    pen.setWidthF(2.0);
    line_->setPen(pen);
    marker_ = new QScatterSeries;
    marker_->setMarkerSize(9.0);
    marker_->setColor(QColor(0xc0, 0x30, 0x20));
    marker_->setBorderColor(Qt::white);
    marker_->setVisible(false);
    chart_->addSeries(line_);
    chart_->addSeries(marker_);
    xAxis_ = new QValueAxis;
    yAxis_ = new QValueAxis;
    for (QValueAxis* axis : {xAxis_, yAxis_}) {
        axis->setMinorTickCount(1);
        QFont title = axis->titleFont();
        title.setBold(true);
        axis->setTitleFont(title);
    }
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(line_), static_cast<QAbstractSeries*>(marker_)}) {
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
    }

    chartView_ = new GraphChartView(chart_, line_, marker_);
    chartView_->setObjectName(QStringLiteral("MSChart1"));
    chartView_->setAccessibleName(tr("Graph"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(0, 0);
    connect(chartView_, &GraphChartView::resized, this, &GraphView::scaleAxes);
    FollowPalette(chartView_);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus_.bar);
    layout->setContentsMargins(16, 16, 14, 16);
    layout->addWidget(chartView_);

    connect(menus_.copy, &QAction::triggered, this, &GraphView::copy);
    connect(menus_.settings, &QAction::triggered, this, &GraphView::editSettings);
    connect(menus_.print, &QAction::triggered, this, [this] {
        if (hooks_.printGraph) {
            hooks_.printGraph(this, [this](QPainter& painter, const QRectF& target) {
                paintChart(painter, target);
            });
        }
    });

    loadGraph();
    resize(820, 580);
}

void GraphView::loadGraph() {
    {
        BusyCursor busy;
        series_ = GraphSeriesOf(RunGraphSweep(state_, run_, numbers_), state_, run_);
    }
    chartView_->clearHover();
    line_->replace(series_.points);
    xAxis_->setTitleText(ShownHeader(series_.xTitle));
    yAxis_->setTitleText(ShownHeader(series_.yTitle));
    chartView_->setPointTexts(GraphPointTexts(series_, state_, numbers_));
    scaleAxes();
}

void GraphView::scaleAxes() {
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    if (!series_.points.isEmpty()) {
        xMin = yMin = std::numeric_limits<double>::infinity();
        xMax = yMax = -std::numeric_limits<double>::infinity();
        for (const QPointF& p : series_.points) {
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
            yMin = std::min(yMin, p.y());
            yMax = std::max(yMax, p.y());
        }
    }
    // About one tick label per 90 pixels across and 45 pixels up. The plot
    // area is laid out after a resize, so its size is taken from the view's
    // less the room of the axes' labels and titles.
    const QSizeF plot(std::max(0, chartView_->width() - 120),
                      std::max(0, chartView_->height() - 90));
    const int xTicks = std::clamp(static_cast<int>(plot.width() / 90.0) + 1, 3, 11);
    const int yTicks = std::clamp(static_cast<int>(plot.height() / 45.0) + 1, 3, 11);
    const auto apply = [](QValueAxis* axis, const AxisTicks& t) {
        axis->setRange(t.lo, t.hi);
        axis->setTickCount(t.ticks);
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(t.decimals));
    };
    apply(xAxis_, NiceAxis(xMin, xMax, xTicks));
    apply(yAxis_, NiceAxis(yMin, yMax, yTicks));
}

void GraphView::paintChart(QPainter& painter, const QRectF& target) {
    chartView_->clearHover();
    // On paper, whatever the window's palette.
    ColourChart(chart_, PaperPalette());
    chart_->scene()->render(&painter, target, chart_->sceneBoundingRect(), Qt::KeepAspectRatio);
    ColourChart(chart_, chartView_->palette());
}

void GraphView::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QSize size = chartView_->size().expandedTo(QSize(1, 1));
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    auto* mime = new QMimeData;
    mime->setImageData(image);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    mime->setData(QStringLiteral("image/png"), png.data());
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(windowTitle());
        QPainter painter(&generator);
        paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    mime->setData(QStringLiteral("image/svg+xml"), svg.data());
    clipboard->setMimeData(mime);
}

void GraphView::editSettings() {
    if (EditRunSettings(this, RunKind::Graph, state_, run_, numbers_)) {
        loadGraph();
    }
}

}  // namespace hydrolark::ui
