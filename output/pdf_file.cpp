#include "output/pdf_file.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace hydrolark::output {

Paper DefaultPaper(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

QPageLayout PdfPageLayout(Paper paper, QPageLayout::Orientation orientation) {
    const QPageSize size(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool WritePdf(const QString& path, const QPageLayout& layout, const QString& title,
              const std::function<bool(QPainter&)>& draw, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPageDpi);
        writer.setCreator(QStringLiteral("Hydrolark"));
        writer.setTitle(title);
        if (!writer.setPageLayout(layout)) {
            error = QStringLiteral("the page layout is not valid for a PDF");
            file.cancelWriting();
            return false;
        }
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("cannot start a PDF in \"%1\"").arg(path);
            file.cancelWriting();
            return false;
        }
        drawn = draw(painter);
        // Ending the painter writes the document into the file.
        if (!painter.end()) {
            drawn = false;
        }
    }
    if (!drawn) {
        error = QStringLiteral("the printout could not be drawn; \"%1\" was not written").arg(path);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace hydrolark::output
