/*
 * Turns a section drawing into picture bytes or a file, in paper colours whatever palette the
 * screen uses. PNG, SVG and PDF all take their size from PictureSize and are painted by
 * PaintSection, so they differ in the device painted on and not in the layout rules. PNG and SVG
 * are built whole in memory before the path is touched, while a PDF is painted from a callback
 * handed to WritePdf. An empty byte array is how the drawing functions report failure, and
 * ExportSection turns it into the error text.
 */
#include "output/section_export.h"
#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "core/file_access.h"
#include "output/pdf_file.h"
#include "output/section_painter.h"

namespace hydrolark::output {

namespace {

// Screen pixels to PDF points, at the screen's usual 96 to the inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;

const QString kPictureTitle = QStringLiteral("Cross-section");

}  // namespace

std::optional<SectionFileType> SectionFileTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png")) {
        return SectionFileType::Png;
    }
    if (suffix == QStringLiteral("svg")) {
        return SectionFileType::Svg;
    }
    if (suffix == QStringLiteral("pdf")) {
        return SectionFileType::Pdf;
    }
    return std::nullopt;
}

std::pair<QString, SectionFileType> WithPictureSuffix(const QString& path, SectionFileType chosen) {
    if (const std::optional<SectionFileType> type = SectionFileTypeOf(path)) {
        return {path, *type};
    }
    // Reached only when the path has none of the three suffixes. "reach.v2" with Png chosen
    // becomes "reach.v2.png", while "reach.svg" with Pdf chosen has already returned as an SVG.
    const char* suffix = chosen == SectionFileType::Svg   ? ".svg"
                         : chosen == SectionFileType::Pdf ? ".pdf"
                                                          : ".png";
    return {path + QString::fromLatin1(suffix), chosen};
}

QSize PictureSize(QSize screenSize) {
    const double w = std::max(screenSize.width(), 1);
    const double h = std::max(screenSize.height(), 1);
    // One scale for both sides keeps the proportions, and the cap of 1.0 means a small picture is
    // never enlarged. 8192 by 2048 gives a scale of 0.5 and so 4096 by 1024; at 8192 by 1 the
    // short side would truncate to 0, which the outer max lifts to 1.
    const double scale = std::min(1.0, kLargestPictureSide / std::max(w, h));
    return QSize(std::max(1, static_cast<int>(w * scale)),
                 std::max(1, static_cast<int>(h * scale)));
}

QImage SectionImage(const SectionDrawing& drawing, QSize screenSize) {
    const QSize size = PictureSize(screenSize);
    QImage image(size * kPngScale, QImage::Format_ARGB32_Premultiplied);
    // A QImage is null when its pixels could not be allocated, and a painter cannot begin on it.
    // SectionPng tests for the same null.
    if (image.isNull()) {
        return image;
    }
    // With the ratio set, the painter works in screen pixels, so the box below is `size` and not
    // `size` times kPngScale. Without it the drawing would fill only a quarter of the image.
    image.setDevicePixelRatio(kPngScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSection(painter, drawing, QRectF(QPointF(0, 0), QSizeF(size)), PaperPalette());
    painter.end();
    return image;
}

QByteArray SectionPng(const SectionDrawing& drawing, QSize screenSize) {
    const QImage image = SectionImage(drawing, screenSize);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

QByteArray SectionSvg(const SectionDrawing& drawing, QSize screenSize) {
    const QSize size = PictureSize(screenSize);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(kPictureTitle);
    QPainter painter;
    if (!painter.begin(&svg)) {
        return {};
    }
    PaintSection(painter, drawing, QRectF(QPointF(0, 0), QSizeF(size)), PaperPalette());
    // The generator writes its document to the buffer when painting ends, so `bytes` is complete
    // only after this call.
    painter.end();
    return bytes;
}

bool ExportSection(const QString& path, SectionFileType type, const SectionDrawing& drawing,
                   QSize screenSize, QString& error) {
    if (type == SectionFileType::Pdf) {
        const QSize size = PictureSize(screenSize);
        // The page is exactly the picture: 800 by 600 pixels become 600 by 450 points. ExactMatch
        // keeps that size from being swapped for a nearby standard one.
        const QPageSize page(
            QSizeF(size.width() * kPointsPerPixel, size.height() * kPointsPerPixel),
            QPageSize::Point, kPictureTitle, QPageSize::ExactMatch);
        const QPageLayout layout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Point);
        return WritePdf(
            path, layout, kPictureTitle,
            [&](QPainter& painter) {
                // The box is taken in the device's own units, so the drawing fills the page at
                // whatever resolution the PDF is painted.
                const QPaintDevice* device = painter.device();
                PaintSection(painter, drawing, QRectF(0, 0, device->width(), device->height()),
                             PaperPalette());
                return true;
            },
            error);
    }
    const QByteArray bytes = type == SectionFileType::Png ? SectionPng(drawing, screenSize)
                                                          : SectionSvg(drawing, screenSize);
    if (bytes.isEmpty()) {
        error = QStringLiteral("the picture could not be drawn; \"%1\" was not written").arg(path);
        return false;
    }
    // Through the project's one writer: a new file renamed over the old one
    // when complete, every write checked.
    QString reason;
    if (!hydrolark::WriteWholeFile(path, bytes, reason)) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}

}  // namespace hydrolark::output
