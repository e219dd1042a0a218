#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A PDF read back as poppler sees it: each word with its box in points from
// the page's top left corner, and the fonts the file uses.
namespace hydrolark::output::testing {

struct PdfWord {
    QString text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double height() const { return y1 - y0; }
};

// The words of one printed line, left to right.
struct PdfLine {
    double top = 0;
    std::vector<PdfWord> words;
    double left() const { return words.empty() ? 0.0 : words.front().x0; }
    QString text() const;
    // The first word equal to `text`, or nullptr.
    const PdfWord* word(const QString& text) const;
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
    // Words grouped by their top (within 0.5 pt), top to bottom.
    std::vector<PdfLine> lines() const;
    // The first line whose text starts with `prefix`.
    std::optional<PdfLine> lineStarting(const QString& prefix) const;
};

// pdftotext -bbox of `path`; empty when it cannot be read.
std::vector<PdfPage> ReadPdf(const QString& path);
// The font names pdffonts lists for `path` ("LiberationSans-Bold", ...).
QStringList PdfFonts(const QString& path);

}  // namespace hydrolark::output::testing
