#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "core/view_exports.h"
#include "ui/parametric/view_print_hooks.h"

class QWidget;

// The views' File > Export commands: ask for a file, make its bytes, write
// them all or nothing, and say so when the disk refuses.
namespace hydrolark::ui {

// Asks (through `prompts`, or the platform's dialog) for a file of one of
// `kinds`, adds the chosen filter's suffix to a name without one, and
// writes the bytes `bytesFor` makes for the kind of that name. The
// platform's dialog starts in the folder of the last export (of any view),
// which a written file then becomes. A failure is shown as a warning and
// leaves any old file as it was. Returns the path written, or empty.
QString ExportFromView(QWidget* view, const ExportPrompts& prompts, const QString& title,
                       const std::vector<ExportKind>& kinds,
                       const std::function<QByteArray(int kind)>& bytesFor);

// The chart drawn by `paint` as a PNG (at twice `size`, for print), an SVG
// of vectors, or a one-page PDF of `size` in points.
QByteArray ChartPictureBytes(PictureFormat format, QSize size, const ChartPainter& paint,
                             const QString& title);

}  // namespace hydrolark::ui
