#include "output/pdf_file.h"

#include <QBuffer>
#include <QPdfWriter>

#include "core/file_access.h"

namespace hydrolark::output {

Paper DefaultPaper(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

QPageLayout PdfPageLayout(Paper paper, QPageLayout::Orientation orientation) {
    const QPageSize size(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool PdfDocument(const QPageLayout& layout, const QString& title,
                 const std::function<bool(QPainter&)>& draw, const QString& name,
                 QByteArray& document, QString& error) {
    QByteArray made;
    QBuffer buffer(&made);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPageDpi);
        writer.setCreator(QStringLiteral("Hydrolark"));
        writer.setTitle(title);
        if (!writer.setPageLayout(layout)) {
            error = QStringLiteral("the page layout is not valid for a PDF");
            return false;
        }
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("cannot start a PDF in \"%1\"").arg(name);
            return false;
        }
        drawn = draw(painter);
        // Ending the painter writes the document into the buffer.
        if (!painter.end()) {
            drawn = false;
        }
    }
    if (!drawn) {
        error = QStringLiteral("the printout could not be drawn; \"%1\" was not written").arg(name);
        return false;
    }
    document = std::move(made);
    return true;
}

bool WritePdf(const QString& path, const QPageLayout& layout, const QString& title,
              const std::function<bool(QPainter&)>& draw, QString& error) {
    // The whole document is made in memory first: the file is then written
    // by the one writer that keeps what was there when it fails, and a pipe
    // or a device stays what it is.
    QByteArray document;
    if (!PdfDocument(layout, title, draw, path, document, error)) {
        return false;
    }
    QString reason;
    if (!WriteWholeFile(path, document, reason)) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}

}  // namespace hydrolark::output
