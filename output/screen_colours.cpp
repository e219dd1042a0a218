/*
 * Fits colours to the background they are shown on, in two ways. ReadableOn and PictureOn go
 * through WithContrast, which shifts lightness only as far as a contrast ratio demands; InkOn and
 * StyleSheetOn mirror lightness outright, and only on a dark page. IsDarkPage makes the light or
 * dark choice for both, itself by comparing contrast ratios.
 */
#include "output/screen_colours.h"

#include <QRegularExpression>
#include <cmath>

namespace hydrolark {

namespace {

// `ink` moved in lightness, away from `background`, until the two have
// `contrast`; black or white where no lightness gives it.
QColor WithContrast(const QColor& ink, const QColor& background, double contrast) {
    if (ContrastRatio(ink, background) >= contrast) {
        return ink;
    }
    const bool lighten = IsDarkPage(background);
    const QColor hsl = ink.toHsl();
    // Steps of 4 on the 0 to 255 scale: an ink of lightness 100 on a dark page tries 104, 108 and
    // so on up to 252, and only then gives way to white.
    const int step = lighten ? 4 : -4;
    for (int l = hsl.lightness() + step; l > 0 && l < 255; l += step) {
        const QColor c = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l, hsl.alpha()).toRgb();
        if (ContrastRatio(c, background) >= contrast) {
            return c;
        }
    }
    QColor end = lighten ? QColor(Qt::white) : QColor(Qt::black);
    end.setAlpha(ink.alpha());
    return end;
}

// Undoes the sRGB curve for each channel, then weights the linear values. The weights add up to 1,
// so black gives 0 and white gives 1.
double Luminance(const QColor& c) {
    const auto channel = [](float v) {
        const double x = v;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

bool IsDarkPage(const QColor& page) {
    // Nearer black than white, by contrast.
    return ContrastRatio(page, Qt::black) < ContrastRatio(page, Qt::white);
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 keeps a black colour from causing a division by zero. White on black gives 1.05 /
    // 0.05 = 21, and the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& ink, const QColor& background) {
    return WithContrast(ink, background, kReadableContrast);
}

QColor InkOn(const QColor& onWhite, const QColor& page) {
    if (!IsDarkPage(page)) {
        return onWhite;
    }
    const QColor hsl = onWhite.toHsl();
    // A lightness of 40 becomes 215; hue, saturation and alpha stay.
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness(), hsl.alpha())
        .toRgb();
}

QImage PictureOn(const QImage& onLight, const QColor& background) {
    if (!IsDarkPage(background)) {
        return onLight;
    }
    // The loop below reads and writes pixels as QRgb with plain, not premultiplied, alpha, which
    // is how this format stores them.
    QImage out = onLight.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                line[x] =
                    WithContrast(QColor::fromRgba(line[x]), background, kStrokeContrast).rgba();
            }
        }
    }
    return out;
}

QString StyleSheetOn(const QString& css, const QColor& page) {
    if (!IsDarkPage(page)) {
        return css;
    }
    // The closing word boundary keeps the first six digits of a longer hex run from being taken as
    // a colour.
    static const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = colour.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between matches is copied unchanged; `from` marks the end of the last match, and
        // the tail is added after the loop.
        out += QStringView(css).mid(from, m.capturedStart() - from);
        out += InkOn(QColor(m.captured()), page).name();
        from = m.capturedEnd();
    }
    out += QStringView(css).mid(from);
    return out;
}

FieldColours ComputedFieldColours(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // The background is settled first because the text's contrast is measured against it, not
    // against the palette's base.
    const QColor background = InkOn(QColor(255, 255, 192), base);
    return {background, ReadableOn(palette.color(QPalette::Active, QPalette::Text), background)};
}

}  // namespace hydrolark
