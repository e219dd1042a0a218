/*
 * Turns a file dialog's answer into a path, a kind and a written file. ExportPath comes before
 * ExportKindOf, because a name without a suffix has no kind until one is added. Kinds are passed
 * on as positions in the lists below, so each list must keep the order of its enum in the header.
 */
#include "core/view_exports.h"

#include <QFileInfo>

#include "core/file_access.h"
#include "core/startup_settings.h"

namespace hydrolark {

const std::vector<ExportKind>& PictureKinds() {
    static const std::vector<ExportKind> kinds{
        {QStringLiteral("PNG picture (*.png)"), QStringLiteral("png")},
        {QStringLiteral("SVG picture (*.svg)"), QStringLiteral("svg")},
        {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")},
    };
    return kinds;
}

// Both suffixes are csv, so PlainCsv is reached only through its filter text.
const std::vector<ExportKind>& GraphDataKinds() {
    static const std::vector<ExportKind> kinds{
        {QStringLiteral("CSV data (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("CSV for other programs, plain numbers (*.csv)"), QStringLiteral("csv")},
    };
    return kinds;
}

const std::vector<ExportKind>& TableFileKinds() {
    static const std::vector<ExportKind> kinds{
        {QStringLiteral("CSV table (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("JSON table (*.json)"), QStringLiteral("json")},
        {QStringLiteral("CSV for other programs, plain numbers (*.csv)"), QStringLiteral("csv")},
    };
    return kinds;
}

QString ExportFilters(const std::vector<ExportKind>& kinds) {
    QStringList filters;
    for (const ExportKind& k : kinds) {
        filters << k.filter;
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<int> ExportKindOfPath(const QString& path, const std::vector<ExportKind>& kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The dot is part of the match, so a file named mycsv is not taken for a CSV file.
        if (path.endsWith(u'.' + kinds[i].suffix, Qt::CaseInsensitive)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> ExportKindOf(const QString& path, const QString& filter,
                                const std::vector<ExportKind>& kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].filter == filter &&
            path.endsWith(u'.' + kinds[i].suffix, Qt::CaseInsensitive)) {
            return static_cast<int>(i);
        }
    }
    return ExportKindOfPath(path, kinds);
}

QString ExportPath(const QString& chosen, const QString& filter,
                   const std::vector<ExportKind>& kinds) {
    // The test for an empty list also guards front() below, which needs an element.
    if (chosen.isEmpty() || kinds.empty() || ExportKindOfPath(chosen, kinds)) {
        return chosen;
    }
    const ExportKind* kind = &kinds.front();
    for (const ExportKind& k : kinds) {
        if (k.filter == filter) {
            kind = &k;
        }
    }
    return chosen + u'.' + kind->suffix;
}

namespace {

// Apart from the start-up preferences, as the windows' places are.
const QString kExportFolderKey = QStringLiteral("Exports/Folder");

}  // namespace

QString ExportFolder(const QSettings& store) {
    const QString kept = store.value(kExportFolderKey).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) {
        return kept;
    }
    return DocumentsFolder();
}

void KeepExportFolder(QSettings& store, const QString& path) {
    // absolutePath drops the file name and resolves a relative path, so the kept folder does not
    // depend on a later run's working directory.
    store.setValue(kExportFolderKey, QFileInfo(path).absolutePath());
    store.sync();
}

QString ExportFailureMessage(const QString& path, const QString& reason) {
    // Both texts go in with one arg call, so a %2 within a file name is not taken for the reason's
    // place.
    return QStringLiteral("Cannot write %1: %2. A file of that name is left as it was.")
        .arg(QFileInfo(path).fileName(), reason);
}

bool WriteExport(const QString& path, const QByteArray& bytes, QString& message) {
    QString reason;
    if (WriteWholeFile(path, bytes, reason)) {
        // Clears what an earlier failure may have left in the caller's string.
        message.clear();
        return true;
    }
    message = ExportFailureMessage(path, reason);
    return false;
}

}  // namespace hydrolark
