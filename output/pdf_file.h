#pragma once

#include <QByteArray>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <functional>

// Printouts written as PDF files, all or nothing.
namespace hydrolark::output {

// The resolution of every page this program draws: a printer's high
// resolution, so text is measured as it will be printed.
inline constexpr int kPageDpi = 1200;

enum class Paper { Letter, A4 };

// Letter where the locale measures in US units, A4 elsewhere.
Paper DefaultPaper(const QLocale& locale);

// A page of `paper` in `orientation` whose printable area is the whole
// sheet (a PDF has no unprintable edge).
QPageLayout PdfPageLayout(Paper paper, QPageLayout::Orientation orientation);

// Draws the pages with `draw` (the painter is active on a PDF device) and
// writes them to `path` by WriteWholeFile, only when everything succeeded;
// `draw` returns false when it failed. On failure the file at `path` is as
// it was, and `error` says why in one line.
// The same document as WritePdf makes, in memory; `name` is what messages
// call it.
bool PdfDocument(const QPageLayout& layout, const QString& title,
                 const std::function<bool(QPainter&)>& draw, const QString& name,
                 QByteArray& document, QString& error);

bool WritePdf(const QString& path, const QPageLayout& layout, const QString& title,
              const std::function<bool(QPainter&)>& draw, QString& error);

}  // namespace hydrolark::output
