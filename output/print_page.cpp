/*
 * Turns positions and sizes in twips into device units for drawing, and font metrics back into
 * twips for layout. setFont must have run before text is measured or printed, which the
 * constructor sees to. print moves the cursor along the line and endLine moves it down, so callers
 * place text by setting X and Y between those calls.
 */
#include "output/print_page.h"

#include <QPagedPaintDevice>
#include <QPen>
#include <algorithm>

namespace hydrolark::output {

TwipsPage::TwipsPage(QPainter& painter)
    : painter_(painter),
      dpiX_(painter.device()->logicalDpiX()),
      dpiY_(painter.device()->logicalDpiY()) {
    setFont(PageFont{});
}

double TwipsPage::width() const {
    return painter_.device()->width() * kTwipsPerInch / dpiX_;
}

double TwipsPage::height() const {
    return painter_.device()->height() * kTwipsPerInch / dpiY_;
}

void TwipsPage::setFont(const PageFont& font) {
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSizeF(font.points);
    font_.setBold(font.bold);
    font_.setItalic(font.italic);
    font_.setUnderline(font.underline);
    // Metrics of the device itself: a printer's are exact at its resolution,
    // the screen's are hinted and would misplace the lines.
    metrics_.emplace(font_, painter_.device());
    // Metrics come in device pixels: 200 pixels at 1200 dpi are 240 twips.
    lineHeight_ = metrics_->lineSpacing() * kTwipsPerInch / dpiY_;
    ascent_ = metrics_->ascent() * kTwipsPerInch / dpiY_;
    painter_.setFont(font_);
}

double TwipsPage::textWidth(const QString& text) const {
    return metrics_->horizontalAdvance(text) * kTwipsPerInch / dpiX_;
}

void TwipsPage::print(const QString& text, std::optional<double> maxWidth) {
    QString shown = text;
    double width = textWidth(text);
    if (maxWidth && width > *maxWidth) {
        // A negative room counts as zero. The width is measured again so that the cursor ends
        // after the text really drawn.
        shown = metrics_->elidedText(text, Qt::ElideRight, std::max(0.0, toDeviceX(*maxWidth)));
        width = textWidth(shown);
    }
    if (!shown.isEmpty()) {
        painter_.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to the cursor's top edge.
        painter_.drawText(QPointF(toDeviceX(x_), toDeviceY(y_ + ascent_)), shown);
    }
    x_ += width;
}

void TwipsPage::endLine() {
    y_ += lineHeight_;
    // This is the edge of the printable area, not the left margin; callers set X again for the
    // next line.
    x_ = 0.0;
}

void TwipsPage::line(double x1, double y1, double x2, double y2, int penDots) {
    painter_.save();
    QPen pen(Qt::black);
    pen.setWidthF(penDots);
    // A flat cap ends the line exactly at its end points, without half a pen width beyond.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(toDeviceX(x1), toDeviceY(y1)), QPointF(toDeviceX(x2), toDeviceY(y2)));
    painter_.restore();
}

QRectF TwipsPage::deviceRect(const QRectF& twips) const {
    return QRectF(QPointF(toDeviceX(twips.left()), toDeviceY(twips.top())),
                  QPointF(toDeviceX(twips.right()), toDeviceY(twips.bottom())));
}

bool TwipsPage::newPage() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(painter_.device());
    // An image, for example, is not a paged device. The cursor stays where it was on failure.
    if (paged == nullptr || !paged->newPage()) {
        return false;
    }
    x_ = 0.0;
    y_ = 0.0;
    return true;
}

}  // namespace hydrolark::output
