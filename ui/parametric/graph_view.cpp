/*
 * Shows a parametric run as a graph in a dialog, with an optional second line on a right-hand
 * axis, a marked design point and a callout for the point under the pointer. Loading runs the
 * sweep, fills the line series from its stored points, then scales the axes and places the design
 * mark. Callout, marks and boxes are plain scene items at pixel positions, so a change of axis
 * range or plot area has to place the design items again. Printing, copying and picture export
 * share one painting path, which switches to paper colours and back; data export reuses the stored
 * points.
 */
#include "ui/parametric/graph_view.h"

#include <QClipboard>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMimeData>
#include <QMouseEvent>
#include <QScatterSeries>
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
#include "ui/parametric/view_exports.h"

namespace hydrolark::ui {

namespace {

// A label of the graph's (the design point's, a point's under the pointer)
// as the window shows it: a heading translated, and each line's name before
// its unit ("Depth, ft: 2.500"), the numbers kept.
QString ShownLabel(const QString& coreLabel) {
    QStringList lines = coreLabel.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The last ": " is the split, so a name with a colon of its own stays whole. In "Depth,
        // ft: 2.500" the split is at 9: "Depth, ft" goes to ShownHeader and ": 2.500" is put back
        // untouched. A line without the separator is treated as a heading.
        const qsizetype colon = lines[i].lastIndexOf(QLatin1String(": "));
        lines[i] = colon < 0 ? ShownCaption(lines[i])
                             : ShownHeader(lines[i].left(colon)) + lines[i].mid(colon);
    }
    return lines.join(u'\n');
}

}  // namespace

GraphChartView::GraphChartView(QChart* chart, QLineSeries* line, QScatterSeries* marker)
    : QChartView(chart), line_(line), marker_(marker) {
    // Without tracking, Qt sends move events only while a button is held, and the callout would
    // not follow a plain hover.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    TakeNoFocus(this);
    callout_ = new QGraphicsRectItem(chart);
    // Above the design point's marks (14) and its box (15), so the callout is readable where they
    // overlap.
    callout_->setZValue(20.0);
    callout_->setVisible(false);
    // As a child of the box, the text moves, hides and stacks with it; only its offset inside the
    // box has to be set.
    calloutText_ = new QGraphicsSimpleTextItem(callout_);
    colourCallout();
}

void GraphChartView::colourCallout() {
    const QColor page = palette().color(QPalette::Active, QPalette::Base);
    const QColor box = InkOn(QColor(255, 255, 238), page);
    callout_->setBrush(box);
    callout_->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    // The text's ink is worked out against the callout's own box, not against the page behind it.
    calloutText_->setBrush(ReadableOn(palette().color(QPalette::Active, QPalette::Text), box));
}

void GraphChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // Only the callout is recoloured here. The rest of the chart is coloured by GraphView,
        // which listens for this signal.
        colourCallout();
        Q_EMIT paletteChanged();
    }
    QChartView::changeEvent(event);
}

// Takes the point in the chart's coordinates, as mapToPosition gives them. hoverText_ has to be
// set first, because the box is sized from it.
void GraphChartView::placeCallout(const QPointF& at) {
    calloutText_->setText(hoverText_);
    const QRectF text = calloutText_->boundingRect();
    const QRectF plot = chart()->plotArea();
    const double pad = 4.0;
    const QSizeF size(text.width() + 2 * pad, text.height() + 2 * pad);
    // Above the point, on the side with more room, and inside the plot.
    double x = at.x() < plot.center().x() ? at.x() + 10.0 : at.x() - 10.0 - size.width();
    double y = at.y() - 10.0 - size.height();
    // Too near the top, the box goes below the point instead. With the plot's top at 20, a point
    // at 40 and a box 30 high, y would be 0, so it becomes 50.
    if (y < plot.top()) {
        y = at.y() + 10.0;
    }
    // std::clamp needs its upper bound not below its lower one. The inner max sees to that when
    // the box is wider than the plot, which then pins the box to the left edge.
    x = std::clamp(x, plot.left(), std::max(plot.left(), plot.right() - size.width()));
    y = std::clamp(y, plot.top(), std::max(plot.top(), plot.bottom() - size.height()));
    callout_->setRect(QRectF(QPointF(0, 0), size));
    callout_->setPos(x, y);
    calloutText_->setPos(pad, pad);
    callout_->setVisible(true);
}

// Finds the point nearest the pointer, moves the marker and callout to it and returns its text.
// With no points, or with the pointer outside the plot area, it hides both and returns an empty
// string. The scene position is compared with the plot area directly, which holds while the chart
// sits at the scene's origin.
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
        // The strict comparison keeps the earlier of two points equally far away, so points at 100
        // and 200 pixels with the pointer midway give the first.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    marker_->replace(QList<QPointF>{points[best]});
    marker_->setVisible(true);
    // texts_ runs parallel to the line's points, by index. The bounds check covers a list shorter
    // than the line, whose remaining points get an empty text.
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
    // The base class goes first, so that the chart has its new size before listeners of resized()
    // work from it.
    QChartView::resizeEvent(event);
    Q_EMIT resized();
}

namespace {

// The two line colours serve both the line's pen and the title of its axis, which is how a reader
// matches them.
const QColor kLineColour(0x1f, 0x4e, 0x9a);
const QColor kSecondColour(0xb8, 0x5c, 0x00);
const QColor kDesignColour(0x1b, 0x7a, 0x2e);

}  // namespace

// The build order matters: the design items need the chart as their parent, and buildChartView
// colours those items, so they must exist by then. loadGraph comes after the builders because it
// fills what they made.
GraphView::GraphView(QWidget* parent, const ChannelState& state, RunDefinition& run,
                     const NumberTexts& numbers, const ViewPrintHooks& hooks)
    : QDialog(parent), state_(state), run_(run), numbers_(numbers), hooks_(hooks) {
    menus_ = SetUpView(this, QStringLiteral("frmGraph"), state.ChanType);
    menus_.print->setEnabled(static_cast<bool>(hooks_.printGraph));
    KeepKeysInView(this);
    buildChart();
    buildDesignPoint();
    buildChartView();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus_.bar);
    layout->setContentsMargins(16, 16, 14, 16);
    layout->addWidget(chartView_);
    buildFileItems();
    loadGraph();
    resize(820, 580);
}

void GraphView::buildChart() {
    chart_ = new QChart;
    // One line needs no legend; showSecondLine turns it on when there are two.
    chart_->legend()->hide();
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(numbers_.locale());
    chart_->setMargins(QMargins(8, 8, 16, 8));
    line_ = new QLineSeries;
    line_->setName(tr("Graph"));
    QPen pen(kLineColour);
    pen.setWidthF(2.0);
    line_->setPen(pen);
    marker_ = new QScatterSeries;
    marker_->setMarkerSize(9.0);
    marker_->setColor(QColor(0xc0, 0x30, 0x20));
    marker_->setBorderColor(Qt::white);
    marker_->setVisible(false);
    // A series and an axis have to belong to the chart before attachAxis can join them, hence
    // series, then axes, then the attaching below.
    chart_->addSeries(line_);
    chart_->addSeries(marker_);
    xAxis_ = new QValueAxis;
    yAxis_ = new QValueAxis;
    y2Axis_ = new QValueAxis;
    for (QValueAxis* axis : {xAxis_, yAxis_, y2Axis_}) {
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
    // The second line and its axis are made here but not added to the chart. Until showSecondLine
    // adds them they belong to this dialog, and the destructor relies on that.
    second_ = new QLineSeries;
    QPen secondPen(kSecondColour);
    secondPen.setWidthF(2.0);
    secondPen.setStyle(Qt::DashLine);
    second_->setPen(secondPen);
}

// The design point: a diamond on each line, drawn over the plot's edge
// rather than cut by it (the run often ends on the design value), and its
// values in a box beside it.
void GraphView::buildDesignPoint() {
    // Centred on its own origin, so setPos with a mapped point puts the diamond's middle exactly
    // on that point.
    const QPolygonF diamond{QPointF(0, -7), QPointF(7, 0), QPointF(0, 7), QPointF(-7, 0)};
    designMark_ = new QGraphicsPolygonItem(diamond, chart_);
    designMark_->setZValue(14.0);
    designMark_->setVisible(false);
    designSecondMark_ = new QGraphicsPolygonItem(diamond, chart_);
    designSecondMark_->setZValue(14.0);
    designSecondMark_->setVisible(false);
    designBox_ = new QGraphicsRectItem(chart_);
    designBox_->setZValue(15.0);
    designBox_->setVisible(false);
    designText_ = new QGraphicsSimpleTextItem(designBox_);
}

void GraphView::buildChartView() {
    chartView_ = new GraphChartView(chart_, line_, marker_);
    chartView_->setObjectName(QStringLiteral("MSChart1"));
    chartView_->setAccessibleName(tr("Graph"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(0, 0);
    // The number of ticks depends on the view's size, so each resize scales the axes again.
    connect(chartView_, &GraphChartView::resized, this, &GraphView::scaleAxes);
    FollowPalette(chartView_);
    colourChart(chartView_->palette());
    connect(chartView_, &GraphChartView::paletteChanged, this,
            [this] { colourChart(chartView_->palette()); });
    // The marks do not follow the axes by themselves. The plot area can also move without a
    // resize, for example when wider labels take more room.
    connect(chart_, &QChart::plotAreaChanged, this, &GraphView::placeDesignPoint);
}

void GraphView::buildFileItems() {
    QAction* picture =
        AddFileItem(this, menus_, QStringLiteral("mnuExportPicture"), tr("&Export Picture..."));
    QAction* data =
        AddFileItem(this, menus_, QStringLiteral("mnuExportData"), tr("Export &Data..."));
    connect(picture, &QAction::triggered, this, &GraphView::exportPicture);
    connect(data, &QAction::triggered, this, &GraphView::exportData);
    connect(menus_.copy, &QAction::triggered, this, &GraphView::copy);
    connect(menus_.settings, &QAction::triggered, this, &GraphView::editSettings);
    connect(menus_.print, &QAction::triggered, this, [this] {
        if (hooks_.printGraph) {
            // The painting callback draws through this dialog, so it may be called only while the
            // dialog exists.
            hooks_.printGraph(this, [this](QPainter& painter, const QRectF& target) {
                paintChart(painter, target);
            });
        }
    });
}

GraphView::~GraphView() {
    // The chart owns a series or axis only while it is added, and removing one hands it back. The
    // pair is therefore deleted here only when it is not in the chart; otherwise the chart deletes
    // it.
    if (!secondShown_) {
        delete second_;
        delete y2Axis_;
    }
}

void GraphView::showSecondLine(bool shown) {
    // Adding or removing the pair twice would go against the chart's ownership, so a call that
    // changes nothing stops here. secondShown_ has to match what the chart holds.
    if (shown == secondShown_) {
        return;
    }
    if (shown) {
        chart_->addAxis(y2Axis_, Qt::AlignRight);
        chart_->addSeries(second_);
        second_->attachAxis(xAxis_);
        second_->attachAxis(y2Axis_);
    } else {
        chart_->removeSeries(second_);
        chart_->removeAxis(y2Axis_);
    }
    secondShown_ = shown;
    // Two lines need telling apart: a legend of the lines alone, and each
    // result's axis title in its line's colour.
    chart_->legend()->setVisible(shown);
    // Showing the legend brings in an entry for each series, including the hover marker's, so that
    // one is hidden again.
    for (QLegendMarker* m : chart_->legend()->markers()) {
        m->setVisible(m->series() == line_ || m->series() == second_);
    }
    SetTitleInk(yAxis_, shown ? kLineColour : QColor());
    SetTitleInk(y2Axis_, kSecondColour);
    // The second line and the titles in the palette's inks, as the first.
    colourChart(chartView_->palette());
}

void GraphView::loadGraph() {
    {
        // The block ends the busy cursor as soon as the calculations are done, before the widgets
        // are updated.
        BusyCursor busy;
        points_ = RunGraphSweep(state_, run_, numbers_);
        series_ = GraphSeriesOf(points_, state_, run_);
        secondSeries_ = GraphSeriesOf(points_, state_, run_, run_.SecondY);
        designPoint_ = DesignPointOf(state_, run_, numbers_, run_.SecondY);
    }
    // The marker and callout still describe a point of the old line, so they go before its points
    // are replaced.
    chartView_->clearHover();
    line_->replace(series_.points);
    line_->setName(ShownHeader(series_.yTitle));
    xAxis_->setTitleText(ShownHeader(series_.xTitle));
    yAxis_->setTitleText(ShownHeader(series_.yTitle));
    // A second result of 0 means none was chosen, and one without a title is not shown either.
    const bool second = run_.SecondY != 0 && !secondSeries_.yTitle.isEmpty();
    second_->replace(secondSeries_.points);
    second_->setName(ShownHeader(secondSeries_.yTitle));
    y2Axis_->setTitleText(ShownHeader(secondSeries_.yTitle));
    // Must come before scaleAxes, which reads secondShown_ to decide whether the right-hand axis
    // counts.
    showSecondLine(second);
    designText_->setText(designPoint_ ? ShownLabel(designPoint_->label) : QString());
    std::vector<QString> pointTexts = GraphPointTexts(series_, state_, numbers_);
    for (QString& text : pointTexts) {
        text = ShownLabel(text);
    }
    // The texts come from the same series_ as the line's points; hoverTextAt looks them up by the
    // point's index.
    chartView_->setPointTexts(std::move(pointTexts));
    scaleAxes();
    placeDesignPoint();
}

void GraphView::placeDesignPoint() {
    if (!designPoint_) {
        designMark_->setVisible(false);
        designSecondMark_->setVisible(false);
        designBox_->setVisible(false);
        return;
    }
    const QPointF at = chart_->mapToPosition(designPoint_->at, line_);
    designMark_->setPos(at);
    designMark_->setVisible(true);
    const bool second = secondShown_ && designPoint_->second.has_value();
    if (second) {
        // Mapped through the second series, so that the value is read on the right-hand axis.
        // Through line_ it would land at the left axis's height for that number.
        designSecondMark_->setPos(
            chart_->mapToPosition(QPointF(designPoint_->at.x(), *designPoint_->second), second_));
    }
    designSecondMark_->setVisible(second);
    const QRectF plot = chart_->plotArea();
    const QRectF text = designText_->boundingRect();
    const double pad = 4.0;
    const QSizeF size(text.width() + 2 * pad, text.height() + 2 * pad);
    // Below and beside the mark, towards the middle of the plot, inside it.
    double x = at.x() < plot.center().x() ? at.x() + 12.0 : at.x() - 12.0 - size.width();
    double y = at.y() + 12.0;
    if (y + size.height() > plot.bottom()) {
        y = at.y() - 12.0 - size.height();
    }
    x = std::clamp(x, plot.left(), std::max(plot.left(), plot.right() - size.width()));
    y = std::clamp(y, plot.top(), std::max(plot.top(), plot.bottom() - size.height()));
    designBox_->setRect(QRectF(QPointF(0, 0), size));
    designBox_->setPos(x, y);
    designText_->setPos(pad, pad);
    designBox_->setVisible(true);
}

void GraphView::scaleAxes() {
    const auto range = [](const QList<QPointF>& points, double& lo, double& hi, bool yValues) {
        for (const QPointF& p : points) {
            const double v = yValues ? p.y() : p.x();
            // The running bound stays the first argument on purpose: comparisons with NaN are
            // false, so a NaN value leaves the bound as it was.
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double xMin = kNone;
    double xMax = -kNone;
    double yMin = kNone;
    double yMax = -kNone;
    double y2Min = kNone;
    double y2Max = -kNone;
    range(series_.points, xMin, xMax, false);
    range(series_.points, yMin, yMax, true);
    if (secondShown_) {
        range(secondSeries_.points, xMin, xMax, false);
        range(secondSeries_.points, y2Min, y2Max, true);
    }
    // Counting the design point in keeps its mark within the axes even when the sweep stops short
    // of it.
    if (designPoint_) {
        range({designPoint_->at}, xMin, xMax, false);
        range({designPoint_->at}, yMin, yMax, true);
    }
    const auto orUnit = [](double& lo, double& hi) {
        // A range that met no values is still infinity to minus infinity, so lo > hi marks it as
        // empty and it becomes 0 to 1. A single value gives lo equal to hi and is passed on
        // unchanged.
        if (lo > hi) {
            lo = 0.0;
            hi = 1.0;
        }
    };
    orUnit(xMin, xMax);
    orUnit(yMin, yMax);
    orUnit(y2Min, y2Max);
    // About one tick label per 90 pixels across and 45 pixels up. The plot
    // area is laid out after a resize, so its size is taken from the view's
    // less the room of the axes' labels and titles.
    const int axesRoom = secondShown_ ? 200 : 120;
    const QSizeF plot(std::max(0, chartView_->width() - axesRoom),
                      std::max(0, chartView_->height() - 90));
    // With one line and a view 820 wide, 700 pixels remain, and 700 / 90 gives 7 + 1 = 8 ticks.
    // The clamp keeps at least 3 on a tiny window and at most 11 on a large one.
    const int xTicks = std::clamp(static_cast<int>(plot.width() / 90.0) + 1, 3, 11);
    const int yTicks = std::clamp(static_cast<int>(plot.height() / 45.0) + 1, 3, 11);
    const auto apply = [](QValueAxis* axis, const AxisTicks& t) {
        axis->setRange(t.lo, t.hi);
        axis->setTickCount(t.ticks);
        // Two decimals turn the pattern into "%.2f".
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(t.decimals));
    };
    apply(xAxis_, NiceAxis(xMin, xMax, xTicks));
    const AxisTicks left = NiceAxis(yMin, yMax, yTicks);
    apply(yAxis_, left);
    if (secondShown_) {
        // As many ticks as the left axis, so the grid lines serve both.
        AxisTicks right = NiceAxis(y2Min, y2Max, left.ticks);
        if (right.ticks < left.ticks) {
            // Extends the axis upwards by whole intervals, so its labels stay round. With 8 ticks
            // on the left, a right axis of 0 to 50 by 10 has 6 ticks and becomes 0 to 70 with 8.
            right.hi = right.lo + right.interval * (left.ticks - 1);
            right.ticks = left.ticks;
        }
        apply(y2Axis_, right);
        y2Axis_->setGridLineVisible(false);
    }
    // New ranges move the design point on screen even when the plot area keeps its size and sends
    // no signal.
    placeDesignPoint();
}

void GraphView::paintChart(QPainter& painter, const QRectF& target) {
    // The marker and callout belong to the pointer and would otherwise be drawn into the picture.
    chartView_->clearHover();
    // On paper, whatever the window's palette.
    colourChart(PaperPalette());
    chart_->scene()->render(&painter, target, chart_->sceneBoundingRect(), Qt::KeepAspectRatio);
    colourChart(chartView_->palette());
}

void GraphView::colourChart(const QPalette& palette) {
    ColourChart(chart_, palette);
    const QColor page = palette.color(QPalette::Active, QPalette::Base);
    const QColor design = InkOn(kDesignColour, page);
    const QColor paper = InkOn(Qt::white, page);
    designMark_->setBrush(design);
    designMark_->setPen(QPen(paper, 1.5));
    // Filled with the page's colour and outlined in the design colour, the second line's mark is
    // hollow where the first line's is solid.
    designSecondMark_->setBrush(paper);
    designSecondMark_->setPen(QPen(design, 2.0));
    // The label's box a little see-through over the line, its text read
    // against the box.
    QColor box = paper;
    box.setAlpha(230);
    designBox_->setBrush(box);
    designBox_->setPen(QPen(design));
    // Read against the opaque paper colour, since the box itself is slightly transparent (230 of
    // 255).
    designText_->setBrush(ReadableOn(palette.color(QPalette::Active, QPalette::Text), paper));
}

void GraphView::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // A view without width or height would give an empty picture, so each side is at least one
    // pixel.
    const QSize size = chartView_->size().expandedTo(QSize(1, 1));
    const ChartPainter paint = [this](QPainter& painter, const QRectF& target) {
        paintChart(painter, target);
    };
    auto* mime = new QMimeData;
    const QByteArray png = ChartPictureBytes(PictureFormat::Png, size, paint, windowTitle());
    // The same picture is offered decoded, for programs that paste images, and as raw PNG and SVG
    // bytes for those that ask for these types.
    mime->setImageData(QImage::fromData(png, "PNG"));
    mime->setData(QStringLiteral("image/png"), png);
    mime->setData(QStringLiteral("image/svg+xml"),
                  ChartPictureBytes(PictureFormat::Svg, size, paint, windowTitle()));
    // The clipboard takes ownership of the data, so it is not deleted here.
    clipboard->setMimeData(mime);
}

QString GraphView::exportPicture() {
    const QSize size = chartView_->size().expandedTo(QSize(1, 1));
    return ExportFromView(
        this, hooks_.exports, tr("Export Picture"), PictureKinds(), [this, size](int kind) {
            // The chosen kind is cast straight to the enum, so the numbers of the kinds offered
            // must stay in step with PictureFormat.
            return ChartPictureBytes(
                static_cast<PictureFormat>(kind), size,
                [this](QPainter& painter, const QRectF& target) { paintChart(painter, target); },
                windowTitle());
        });
}

QString GraphView::exportData() {
    // The table's rules: the axes' titles and the numbers as shown; for
    // other programs the command line's --plain-numbers form.
    return ExportFromView(
        this, hooks_.exports, tr("Export Data"), GraphDataKinds(), [this](int kind) {
            // Both forms write the points of the last sweep without running it again. The plain
            // form passes its own number texts and no translated headers.
            if (static_cast<GraphDataKind>(kind) == GraphDataKind::PlainCsv) {
                return GraphDataCsv(points_, state_, run_, run_.SecondY, NumberTexts::Plain());
            }
            return GraphDataCsv(points_, state_, run_, run_.SecondY, numbers_,
                                ShownHeaders(SweepHeaders(state_, HeaderStyle::Graph)));
        });
}

void GraphView::editSettings() {
    // The sweep is run again only when the settings call returns true; loadGraph then reads the
    // same run_ that was handed to it.
    if (EditRunSettings(this, RunKind::Graph, state_, run_, numbers_)) {
        loadGraph();
    }
}

}  // namespace hydrolark::ui
