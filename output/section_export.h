#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

#include "output/section_geometry.h"

// The section drawing as files and clipboard data: PNG, SVG and PDF, each
// black on white at the size the drawing has on screen.
namespace hydrolark::output {

enum class SectionFileType { Png, Svg, Pdf };

// By the name's suffix, in any case; nothing for another suffix.
std::optional<SectionFileType> SectionFileTypeOf(const QString& path);

// `path` with the suffix of `chosen` added when it has none of the three;
// the type is that of the suffix.
std::pair<QString, SectionFileType> WithPictureSuffix(const QString& path, SectionFileType chosen);

// The largest side, in screen pixels, a picture is drawn at; a larger size
// is scaled down, keeping its proportions, and a size of no area drawn one
// pixel square, so that no size fails.
inline constexpr int kLargestPictureSide = 4096;
QSize PictureSize(QSize screenSize);

// A PNG has twice the screen's pixels, so its lines and text stay sharp in
// a printed report.
inline constexpr int kPngScale = 2;

QImage SectionImage(const SectionDrawing& drawing, QSize screenSize);
QByteArray SectionPng(const SectionDrawing& drawing, QSize screenSize);
QByteArray SectionSvg(const SectionDrawing& drawing, QSize screenSize);

// Writes the drawing to `path` as its type says, all or nothing: on failure
// the file at `path` is as it was and `error` says why in one line.
bool ExportSection(const QString& path, SectionFileType type, const SectionDrawing& drawing,
                   QSize screenSize, QString& error);

}  // namespace hydrolark::output
