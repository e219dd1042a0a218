#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

// The printed page as the printouts see it: twips (1440 to the inch)
// measured from the top left corner of the printable area, and a text
// cursor. Everything is drawn in the device's own units, converted from
// twips at each call, so fonts keep their point sizes on a 1200 dpi printer,
// a PDF, a print preview or an image alike.
namespace hydrolark::output {

inline constexpr double kTwipsPerInch = 1440.0;

// A font of the printouts: always "Arial" (Liberation Sans on Debian, with
// Arial's metrics).
struct PageFont {
    double points = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class TwipsPage {
  public:
    // `painter` is active on its device; the page reads the device's size
    // and resolution from it.
    explicit TwipsPage(QPainter& painter);

    // W and H, the printable area in twips, read from the device now.
    double width() const;
    double height() const;

    void setFont(const PageFont& font);
    // The height of one line of the current font, in twips.
    double lineHeight() const { return lineHeight_; }
    // The width of `text` in the current font, in twips.
    double textWidth(const QString& text) const;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double twips) { x_ = twips; }
    void setY(double twips) { y_ = twips; }

    // Prints `text` with its top at the cursor and keeps the cursor on the
    // line, after the text. With `maxWidth`, a text wider than that is cut
    // to fit with an ellipsis, so it cannot run into the next column.
    void print(const QString& text, std::optional<double> maxWidth = std::nullopt);
    // Moves to the next line: Y down by one line height, X to 0.
    void endLine();

    // A black line `penDots` device pixels wide.
    void line(double x1, double y1, double x2, double y2, int penDots);

    // A rectangle in twips, in device units (what a picture is painted into).
    QRectF deviceRect(const QRectF& twips) const;
    QPainter& painter() { return painter_; }

    // Ends the page and starts the next one with the cursor at the top; false
    // when the device cannot (a failed printer, or a device without pages).
    bool newPage();

  private:
    double toDeviceX(double twips) const { return twips * dpiX_ / kTwipsPerInch; }
    double toDeviceY(double twips) const { return twips * dpiY_ / kTwipsPerInch; }

    QPainter& painter_;
    double dpiX_;
    double dpiY_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    double lineHeight_ = 0.0;
    double ascent_ = 0.0;
    double x_ = 0.0;
    double y_ = 0.0;
};

}  // namespace hydrolark::output
