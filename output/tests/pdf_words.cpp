/*
 * Runs poppler's command line tools on a PDF and turns their text output into pages, words and
 * font names for tests to compare. ReadPdf keeps the words in the order the tool lists them;
 * PdfPage::lines() sorts and groups them anew at each call, and lineStarting() searches that
 * result. A tool that fails yields empty text, which reaches the caller as an empty list and not
 * as an error.
 */
#include "output/tests/pdf_words.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace hydrolark::output::testing {

namespace {

// Blocks for up to 30 seconds. A tool that does not start, does not finish in time or exits with a
// nonzero code gives an empty string.
QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Unescaped(QString s) {
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand goes last: done first, "&amp;lt;" would become "&lt;" and then "<", where the
    // text really reads "&lt;".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

}  // namespace

QString PdfLine::text() const {
    QStringList parts;
    for (const PdfWord& w : words) {
        parts.append(w.text);
    }
    return parts.join(u' ');
}

// The pointer leads into this line's own words, so it holds only while the line lives and its
// words stay unchanged.
const PdfWord* PdfLine::word(const QString& text) const {
    for (const PdfWord& w : words) {
        if (w.text == text) {
            return &w;
        }
    }
    return nullptr;
}

std::vector<PdfLine> PdfPage::lines() const {
    std::vector<PdfWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PdfWord& a, const PdfWord& b) { return a.y0 < b.y0; });
    std::vector<PdfLine> out;
    for (const PdfWord& w : sorted) {
        // Compared with the line's first word, not the previous one: tops 100.0, 100.4 and 100.7
        // make two lines, as 100.7 is 0.7 from 100.0.
        if (out.empty() || std::abs(w.y0 - out.back().top) > 0.5) {
            out.push_back(PdfLine{w.y0, {}});
        }
        out.back().words.push_back(w);
    }
    for (PdfLine& l : out) {
        std::sort(l.words.begin(), l.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
    }
    return out;
}

std::optional<PdfLine> PdfPage::lineStarting(const QString& prefix) const {
    for (const PdfLine& l : lines()) {
        if (l.text().startsWith(prefix)) {
            return l;
        }
    }
    return std::nullopt;
}

std::vector<PdfPage> ReadPdf(const QString& path) {
    const QString html = RunTool(QStringLiteral(HYDROLARK_PDFTOTEXT),
                                 {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // The raw strings need the "re" delimiter because the patterns themselves contain a closing
    // bracket followed by a quote.
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (const QString& line : html.split(u'\n')) {
        // A page element opens a new page and the words after it join that page; a word before the
        // first page is dropped.
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            pages.push_back(PdfPage{m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const QRegularExpressionMatch w = word.match(line);
                   w.hasMatch() && !pages.empty()) {
            pages.back().words.push_back(PdfWord{Unescaped(w.captured(5)), w.captured(1).toDouble(),
                                                 w.captured(2).toDouble(), w.captured(3).toDouble(),
                                                 w.captured(4).toDouble()});
        }
    }
    return pages;
}

QStringList PdfFonts(const QString& path) {
    // pdffonts is expected in the same directory as the configured pdftotext.
    const QString tool =
        QFileInfo(QStringLiteral(HYDROLARK_PDFTOTEXT)).absolutePath() + QStringLiteral("/pdffonts");
    QStringList names;
    const QStringList lines = RunTool(tool, {path}).split(u'\n');
    // Two heading lines, then one font a line with its name first; a subset
    // name carries a "ABCDEF+" prefix.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        // The output's final newline leaves an empty last entry after the split.
        if (name.isEmpty()) {
            continue;
        }
        if (name.size() > 7 && name[6] == u'+') {
            name = name.mid(7);
        }
        names.append(name);
    }
    return names;
}

}  // namespace hydrolark::output::testing
