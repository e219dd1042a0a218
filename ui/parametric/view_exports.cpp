#include "ui/parametric/view_exports.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSettings>
#include <QSvgGenerator>

#include "ui/common/translations.h"

namespace hydrolark::ui {

namespace {

// The resolution the chart's fonts are laid out at on the screen and in a
// picture (96 dots an inch): an SVG or PDF at another would draw its texts
// at another size against the lines.
constexpr int kPictureDpi = 96;

QString PlatformSaveName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filters, QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, folder, filters, &filter);
}

}  // namespace

QString ExportFromView(QWidget* view, const ExportPrompts& prompts, const QString& title,
                       const std::vector<ExportKind>& coreKinds,
                       const std::function<QByteArray(int kind)>& bytesFor) {
    // The filters in the user's language; the chosen one is matched against
    // these same texts, and the patterns in them stay as they are.
    std::vector<ExportKind> kinds = coreKinds;
    for (ExportKind& k : kinds) {
        k.filter = ShownCaption(k.filter);
    }
    QString filter = kinds.empty() ? QString() : kinds.front().filter;
    const QString filters = ExportFilters(kinds);
    // The program's settings: every view's export starts where the last
    // one was written.
    QSettings store;
    const QString chosen =
        prompts.saveFileName ? prompts.saveFileName(view, title, filters, filter)
                             : PlatformSaveName(view, title, ExportFolder(store), filters, filter);
    if (chosen.isEmpty()) {
        return {};
    }
    const QString path = ExportPath(chosen, filter, kinds);
    const std::optional<int> kind = ExportKindOf(path, filter, kinds);
    QString message;
    if (kind && WriteExport(path, bytesFor(*kind), message)) {
        KeepExportFolder(store, path);
        return path;
    }
    const ShowMessage show = prompts.message ? prompts.message : ShowMessage(ShowMessageBox);
    show(view, MessageIcon::Warning, title, message);
    return {};
}

QByteArray ChartPictureBytes(PictureFormat format, QSize size, const ChartPainter& paint,
                             const QString& title) {
    size = size.expandedTo(QSize(1, 1));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case PictureFormat::Png: {
            QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
            }
            image.save(&buffer, "PNG");
            break;
        }
        case PictureFormat::Svg: {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setTitle(title);
            generator.setResolution(kPictureDpi);
            QPainter painter(&generator);
            paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
            break;
        }
        case PictureFormat::Pdf: {
            QPdfWriter writer(&buffer);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Hydrolark"));
            // One page the chart's size at the picture's resolution, without
            // margins.
            const QSizeF points = QSizeF(size) * 72.0 / kPictureDpi;
            writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point),
                                             QPageLayout::Portrait, QMarginsF()));
            writer.setResolution(kPictureDpi);
            QPainter painter(&writer);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
            break;
        }
    }
    return buffer.data();
}

}  // namespace hydrolark::ui
