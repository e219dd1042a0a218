#include "ui/section/section_view.h"

#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <algorithm>
#include <cmath>

#include "ui/common/chart_axes.h"

namespace hydrolark::ui {

namespace {

QLineSeries* Line(const SectionLine& points, const QPen& pen) {
    auto* series = new QLineSeries;
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const SectionPoint& p : points) {
        list.append(QPointF(p.x, p.y));
    }
    series->replace(list);
    series->setPen(pen);
    return series;
}

}  // namespace

SectionChart::SectionChart(const SectionGeometry& geometry, QWidget* parent)
    : QChartView(parent),
      extent_(ExtentOf(geometry)),
      uniform_(geometry.uniformAxes),
      x_(new QValueAxis),
      y_(new QValueAxis) {
    setObjectName(QStringLiteral("MSChart1"));
    setAccessibleName(tr("Cross-section"));
    TakeNoFocus(this);
    setRenderHint(QPainter::Antialiasing);
    auto* c = new QChart;
    c->legend()->hide();
    c->setMargins(QMargins(2, 2, 2, 2));
    c->setBackgroundRoundness(0);
    x_->setLabelFormat(QStringLiteral("%g"));
    y_->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);

    QPen ground(QColor(0x5a, 0x3d, 0x22));
    ground.setWidthF(2.0);
    QPen water(QColor(0x1f, 0x6f, 0xd0));
    water.setWidthF(2.0);
    // The water shaded first, so that the lines lie on top of it.
    for (std::size_t i = 0; i < geometry.water.size() && i < geometry.wetBed.size(); ++i) {
        auto* area = new QAreaSeries;
        QLineSeries* upper = Line(geometry.water[i], QPen(Qt::NoPen));
        QLineSeries* lower = Line(geometry.wetBed[i], QPen(Qt::NoPen));
        upper->setParent(area);
        lower->setParent(area);
        area->setUpperSeries(upper);
        area->setLowerSeries(lower);
        area->setPen(QPen(Qt::NoPen));
        area->setBrush(QColor(0x9c, 0xc8, 0xf0, 170));
        c->addSeries(area);
        area->attachAxis(x_);
        area->attachAxis(y_);
    }
    // The chart always has its outline series, empty when nothing is drawn.
    outline_ = Line(geometry.outline.empty() ? SectionLine{} : geometry.outline.front(), ground);
    outline_->setName(QStringLiteral("Outline"));
    c->addSeries(outline_);
    for (std::size_t i = 1; i < geometry.outline.size(); ++i) {
        QLineSeries* more = Line(geometry.outline[i], ground);
        c->addSeries(more);
        more->attachAxis(x_);
        more->attachAxis(y_);
    }
    outline_->attachAxis(x_);
    outline_->attachAxis(y_);
    for (const SectionLine& stretch : geometry.water) {
        QLineSeries* s = Line(stretch, water);
        s->setName(QStringLiteral("Water surface"));
        c->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        water_.push_back(s);
    }
    setChart(c);
    FollowPalette(this);
    fitAxes();
    // Queued: new ranges change the labels and so the plot area, which must
    // not happen inside the chart's own layout pass.
    if (uniform_) {
        connect(c, &QChart::plotAreaChanged, this, &SectionChart::fitAxes, Qt::QueuedConnection);
    }
}

void SectionChart::fitAxes() {
    if (fitting_) {
        return;
    }
    fitting_ = true;
    if (extent_.empty) {
        ScaleAxisToData(x_, 0.0, 1.0);
        ScaleAxisToData(y_, 0.0, 1.0);
    } else if (!uniform_) {
        ScaleAxisToData(x_, extent_.minX, extent_.maxX);
        ScaleAxisToData(y_, extent_.minY, extent_.maxY);
    } else {
        // The same length per unit on both axes: the longer side of the data
        // sets the scale, the other axis widens about its middle.
        const QRectF area = chart()->plotArea();
        const double w = std::max(area.width(), 1.0);
        const double h = std::max(area.height(), 1.0);
        const double spanX = std::max(extent_.maxX - extent_.minX, 1e-9) * 1.1;
        const double spanY = std::max(extent_.maxY - extent_.minY, 1e-9) * 1.1;
        const double perPixel = std::max(spanX / w, spanY / h);
        const double midX = (extent_.minX + extent_.maxX) / 2.0;
        const double midY = (extent_.minY + extent_.maxY) / 2.0;
        // Only a real change of scale is set again: every new range moves the
        // labels and the plot area a little, which would ask for another fit.
        const double now = (x_->max() - x_->min()) / w;
        if (std::abs(now - perPixel) > 1e-3 * perPixel ||
            std::abs((y_->max() - y_->min()) / h - perPixel) > 1e-3 * perPixel) {
            SetRangeWithNiceTicks(x_, midX - perPixel * w / 2.0, midX + perPixel * w / 2.0);
            SetRangeWithNiceTicks(y_, midY - perPixel * h / 2.0, midY + perPixel * h / 2.0);
        }
    }
    fitting_ = false;
}

SectionView::SectionView(const SectionGeometry& geometry, QWidget* parent)
    : QDialog(parent), chart_(new SectionChart(geometry, this)) {
    setObjectName(QStringLiteral("frmSection"));
    setWindowTitle(QStringLiteral("Hydrolark"));
    setAccessibleName(tr("Cross-section view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_);
    setFixedSize(TwipsToPixels(this, 5850), TwipsToPixels(this, 3945));
}

void ShowSection(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                 const NumberTexts& numbers) {
    SectionView view(DrawChannel(texts, state, numbers), parent);
    view.exec();
}

}  // namespace hydrolark::ui
