#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

// The colours the windows choose for themselves, worked out from the palette
// they are shown in, so that what they draw reads in a light palette and in
// a dark one alike.
namespace hydrolark {

// Whether `page` is a dark colour to draw on (a dark palette's base).
bool IsDarkPage(const QColor& page);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white), by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a text must have against what it is drawn on, in the
// windows and the charts alike.
inline constexpr double kReadableContrast = 4.5;
// The least contrast a picture's strokes must have against what it is
// shown on, to be made out (less than a text needs).
inline constexpr double kStrokeContrast = 3.0;

// A text colour `ink` as it reads on `background`: itself where its
// contrast is kReadableContrast or more, otherwise the same hue darkened
// (on a light background) or lightened (on a dark one) just enough, so a
// coloured title keeps its colour and still reads.
QColor ReadableOn(const QColor& ink, const QColor& background);

// A drawing colour chosen for a white page, as drawn on `page`: itself on a
// light page; on a dark one the same hue with its lightness mirrored, so
// that a dark line becomes a light one and a pale fill a deep one.
QColor InkOn(const QColor& onWhite, const QColor& page);

// A picture drawn for a light toolbar, as shown on `background`: itself on
// a light one; on a dark one each pixel that would not stand out
// (kStrokeContrast) lightened in its own hue just enough, its opacity kept,
// so that dark axes and outlines show.
QImage PictureOn(const QImage& onLight, const QColor& background);

// A style sheet written for a white page, as shown on `page`: every
// "#rrggbb" colour in it taken through InkOn, so that on a dark page its
// headings lighten and its shaded boxes deepen under the palette's text.
QString StyleSheetOn(const QString& css, const QColor& page);

// The locked, computed field of the main window: pale yellow in a light
// palette, a deep yellow of the same hue in a dark one, each with the
// palette's text colour as it reads there (ReadableOn).
struct FieldColours {
    QColor background;
    QColor text;
};
FieldColours ComputedFieldColours(const QPalette& palette);

}  // namespace hydrolark
