/*
 * Decides what a drop delivers: the path of a single project file, or points text with a TAB
 * between cells. For points, the separator is settled over the whole text before a second pass
 * rewrites it.
 */
#include "core/dropped_data.h"

#include <QFileInfo>

namespace hydrolark {

namespace {

// The CSV separator of `text`: ";" when one stands outside quotes, else ",".
QChar CsvSeparator(const QString& text) {
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == u'"') {
            // A doubled quote switches twice and so needs no case of its own here.
            quoted = !quoted;
        } else if (ch == u';' && !quoted) {
            return u';';
        }
    }
    return u',';
}

}  // namespace

QString DroppedProjectPath(const QList<QUrl>& urls) {
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    const QFileInfo info(path);
    // A folder can carry the suffix too, hence the isDir test.
    if (info.isDir() || info.suffix().compare(QLatin1String("hyk"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    return path;
}

QString DroppedPointsText(const QString& text) {
    if (text.contains(u'\t')) {
        return text;
    }
    const QChar separator = CsvSeparator(text);
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                out += u'"';
                // Skips the second quote of the pair, which would otherwise end the quoting.
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (quoted) {
            // A line end inside quotes would start a row of the grid.
            out += (ch == u'\r' || ch == u'\n') ? QChar(u' ') : ch;
        } else {
            // With ";" as separator, 1,5;2 keeps its comma and becomes two cells.
            out += ch == separator ? QChar(u'\t') : ch;
        }
    }
    return out;
}

}  // namespace hydrolark
