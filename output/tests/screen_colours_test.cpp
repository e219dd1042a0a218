/*
 * Checks how colours made for a white page are adapted to the palette or background in use. Each
 * test feeds fixed colours to a function such as ComputedFieldColours, InkOn, ReadableOn,
 * StyleSheetOn or PictureOn and judges the result with ContrastRatio and IsDarkPage, which have a
 * test of their own at the end. The tests share no state, only the two helpers that build a
 * palette and print a colour.
 */
#include "output/screen_colours.h"

#include <gtest/gtest.h>

namespace hydrolark {
namespace {

// Without a colour group, setColor sets the role for active, inactive and disabled alike, so the
// result does not depend on which group is current.
QPalette PaletteOf(const QColor& base, const QColor& text) {
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    return p;
}

// Used in failure messages; the "#rrggbb" form leaves out the alpha, so two colours that differ
// only in opacity print the same.
std::string Name(const QColor& c) {
    return c.name().toStdString();
}

TEST(ScreenColours, TheComputedFieldReadsInEveryPalette) {
    struct Case {
        const char* name;
        QColor base;
        QColor text;
        bool darkField;
        bool ownText;  // the palette's text is the field's
    };
    const Case cases[] = {
        {"light", QColor(255, 255, 255), QColor(0, 0, 0), false, true},
        {"dark", QColor(42, 42, 42), QColor(255, 255, 255), true, true},
        {"darker", QColor(25, 25, 25), QColor(220, 220, 220), true, true},
        {"dark base, dark text", QColor(30, 30, 30), QColor(60, 60, 60), true, false},
        {"light base, pale text", QColor(250, 250, 250), QColor(230, 230, 230), false, false},
    };
    for (const Case& c : cases) {
        const FieldColours f = ComputedFieldColours(PaletteOf(c.base, c.text));
        EXPECT_GE(ContrastRatio(f.background, f.text), 4.5)
            << c.name << ": " << Name(f.text) << " on " << Name(f.background);
        EXPECT_EQ(IsDarkPage(f.background), c.darkField) << c.name;
        // Two rows must not keep the palette's text: (60, 60, 60) over a base of (30, 30, 30) and
        // (230, 230, 230) over (250, 250, 250) are too close in lightness, so the field needs a
        // text colour of its own.
        EXPECT_EQ(f.text == c.text, c.ownText) << c.name;
        // Still the yellow of the computed field, deep or pale.
        EXPECT_EQ(f.background.hslHue(), 60) << c.name;
    }
    EXPECT_EQ(ComputedFieldColours(PaletteOf(Qt::white, Qt::black)).background,
              QColor(255, 255, 192));
}

TEST(ScreenColours, InksChosenForWhiteReadOnADarkPage) {
    const QColor dark(42, 42, 42);
    const QColor inks[] = {QColor(0x5a, 0x3d, 0x22), QColor(0x1f, 0x6f, 0xd0),
                           QColor(0x1f, 0x4e, 0x9a), QColor(0xc0, 0x30, 0x20),
                           QColor(0x6b, 0x4a, 0x2b), QColor(0, 0, 0)};
    for (const QColor& ink : inks) {
        // QColor equality covers the colour model and the alpha too, so an ink that suits a light
        // page has to come back as it was, not merely look alike.
        EXPECT_EQ(InkOn(ink, Qt::white), ink) << Name(ink);
        EXPECT_EQ(InkOn(ink, QColor(240, 240, 240)), ink) << Name(ink);
        const QColor onDark = InkOn(ink, dark);
        EXPECT_GE(ContrastRatio(onDark, dark), 3.0) << Name(ink) << " as " << Name(onDark);
        EXPECT_GT(ContrastRatio(onDark, dark), ContrastRatio(ink, dark)) << Name(ink);
        // A colour without hue reports -1, so black has to turn into a plain grey here and may not
        // pick up a tint.
        EXPECT_EQ(onDark.hslHue(), ink.hslHue()) << Name(ink);
    }
    // A pale fill becomes a deep one, its transparency kept.
    const QColor fill = InkOn(QColor(0x9c, 0xc8, 0xf0, 170), dark);
    EXPECT_TRUE(IsDarkPage(fill));
    EXPECT_EQ(fill.alpha(), 170);
}

// A text that would not read is moved, in its own hue, just far enough.
TEST(ScreenColours, ReadableOnKeepsTheHueAndReads) {
    struct Case {
        const char* name;
        QColor ink;
        QColor background;
        bool kept;
    };
    // The rows bracket the threshold: white on (128, 128, 128) reaches about 1.05 / 0.266 = 3.95
    // and still has to move, while the deep orange on white, at about 4.6, stays as it is.
    const Case cases[] = {
        {"black on white", Qt::black, Qt::white, true},
        {"dark grey on dark", QColor(0x44, 0x44, 0x44), QColor(42, 42, 42), false},
        {"orange on white", QColor(0xe0, 0x80, 0x00), Qt::white, false},
        {"deep orange on white", QColor(0xb8, 0x5c, 0x00), Qt::white, true},
        {"blue on dark", QColor(0x1f, 0x4e, 0x9a), QColor(30, 30, 30), false},
        {"pale on pale", QColor(230, 230, 230), QColor(250, 250, 250), false},
        {"white on mid grey", Qt::white, QColor(128, 128, 128), false},
        {"white on dark", Qt::white, QColor(42, 42, 42), true},
    };
    for (const Case& c : cases) {
        const QColor r = ReadableOn(c.ink, c.background);
        EXPECT_GE(ContrastRatio(r, c.background), kReadableContrast)
            << c.name << ": " << Name(r) << " on " << Name(c.background);
        EXPECT_EQ(r == c.ink, c.kept) << c.name;
        // Greys, black and white have no hue to compare, so they are left out; the other results
        // may turn by two degrees through rounding.
        if (c.ink.hslSaturation() > 0 && r != Qt::black && r != Qt::white) {
            EXPECT_NEAR(r.hslHue(), c.ink.hslHue(), 2) << c.name;
        }
    }
}

TEST(ScreenColours, AStyleSheetForWhiteReadsOnADarkPage) {
    const QString css = QStringLiteral(
        "h1 { font-size: 16pt; color: #1c4f80; }\n"
        "th { background-color: #e4ecf4; text-align: left; }\n"
        "pre { background-color: #F2F2F2; padding: 6px; }\n"
        "p.note { background-color: #fff8d8; }\n");
    EXPECT_EQ(StyleSheetOn(css, Qt::white), css);
    const QColor dark(42, 42, 42);
    const QColor text(255, 255, 255);
    const QString shown = StyleSheetOn(css, dark);
    // Everything but the colours is kept.
    EXPECT_TRUE(shown.contains(QStringLiteral("h1 { font-size: 16pt; color: #")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("; text-align: left; }"))) << shown.toStdString();
    struct Case {
        const char* name;
        QColor onWhite;
        bool isText;  // a heading's colour, read on the page; else a box under the text
    };
    const Case cases[] = {
        {"heading", QColor(0x1c, 0x4f, 0x80), true},
        {"table header", QColor(0xe4, 0xec, 0xf4), false},
        {"code", QColor(0xf2, 0xf2, 0xf2), false},
        {"note", QColor(0xff, 0xf8, 0xd8), false},
    };
    for (const Case& c : cases) {
        const QColor ink = InkOn(c.onWhite, dark);
        EXPECT_TRUE(shown.contains(ink.name())) << c.name;
        // name() gives lower-case digits while the sheet writes "#F2F2F2" in capitals; a
        // case-sensitive search would miss that colour if it were left in place.
        EXPECT_FALSE(shown.contains(c.onWhite.name(), Qt::CaseInsensitive)) << c.name;
        EXPECT_GE(c.isText ? ContrastRatio(ink, dark) : ContrastRatio(text, ink), 4.5) << c.name;
    }
}

// A toolbar picture drawn for a light toolbar: as it is there; on a dark
// one its dark grey axes and red line lightened to show, each pixel's
// opacity and hue kept, and its white page left white.
TEST(ScreenColours, APictureForALightToolbarShowsOnADarkOne) {
    struct Case {
        const char* name;
        QColor pixel;
    };
    const Case cases[] = {
        {"dark grey axis", QColor(64, 64, 64, 143)},
        {"red line", QColor(192, 57, 43)},
        {"white page", QColor(255, 255, 255)},
    };
    const QColor light(239, 239, 239);
    const QColor dark(45, 45, 48);
    for (const Case& c : cases) {
        // This format keeps colour and alpha unmultiplied, so the part-transparent grey is stored
        // with its exact channels. The second pixel stays clear, to show that empty areas are not
        // painted.
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixelColor(0, 0, c.pixel);
        EXPECT_EQ(PictureOn(picture, light), picture) << c.name;
        const QImage shown = PictureOn(picture, dark);
        const QColor p = shown.pixelColor(0, 0);
        // Rebuilding the colour from its RGB value makes it opaque, so the contrast is that of the
        // stroke's own colour and not of its blend with the toolbar.
        EXPECT_GE(ContrastRatio(QColor(p.rgb()), dark), kStrokeContrast) << c.name << Name(p);
        EXPECT_EQ(p.alpha(), c.pixel.alpha()) << c.name;
        EXPECT_EQ(p.hslHue(), c.pixel.hslHue()) << c.name;
        EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 0) << c.name;
        // A pixel that already stands out, such as the white page, has to pass through unchanged.
        if (ContrastRatio(c.pixel, dark) >= kStrokeContrast) {
            EXPECT_EQ(p, c.pixel) << c.name;
        }
    }
}

// The ratio is (L1 + 0.05) / (L2 + 0.05) with the lighter luminance on top: black and white give
// 1.05 / 0.05 = 21 in either order, and equal colours give 1.
TEST(ScreenColours, ContrastRunsFromOneToTwentyOne) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(90, 90, 90), QColor(90, 90, 90)), 1.0);
    EXPECT_TRUE(IsDarkPage(QColor(42, 42, 42)));
    EXPECT_FALSE(IsDarkPage(QColor(255, 255, 192)));
}

}  // namespace
}  // namespace hydrolark
