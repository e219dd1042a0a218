#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the views' File > Export commands share without a window: the file
// kinds they offer, the name written when the user typed none of their
// suffixes, and the one way an export reaches the disk.
namespace hydrolark {

// A kind of file an export offers: its filter in the file dialog and its
// suffix.
struct ExportKind {
    QString filter;  // "PNG picture (*.png)"
    QString suffix;  // "png"
};

// Export Picture: PNG, SVG, PDF in that order.
enum class PictureFormat { Png, Svg, Pdf };
const std::vector<ExportKind>& PictureKinds();
// Export Data of the graph: CSV as the graph shows its numbers, then CSV
// for other programs (the command line's --plain-numbers).
enum class GraphDataKind { Csv, PlainCsv };
const std::vector<ExportKind>& GraphDataKinds();
// The table's Export: CSV, JSON, then CSV for other programs.
enum class TableFileKind { Csv, Json, PlainCsv };
const std::vector<ExportKind>& TableFileKinds();

// The filters of `kinds` as the file dialog takes them, ";;" between.
QString ExportFilters(const std::vector<ExportKind>& kinds);

// The path to write for the name the user chose with `filter`: as chosen
// when it ends in the suffix of one of `kinds` (in any case), otherwise with
// the suffix of the chosen filter added (of the first kind when the filter
// is none of them).
QString ExportPath(const QString& chosen, const QString& filter,
                   const std::vector<ExportKind>& kinds);

// The index in `kinds` of the suffix `path` ends in; nothing for none.
std::optional<int> ExportKindOfPath(const QString& path, const std::vector<ExportKind>& kinds);
// The same, where two kinds share a suffix: the kind of the chosen `filter`
// when `path` ends in its suffix, else the first kind of that suffix.
std::optional<int> ExportKindOf(const QString& path, const QString& filter,
                                const std::vector<ExportKind>& kinds);

// Writes `bytes` as the whole of `path`: a temporary file beside it,
// renamed over it when complete, so a failure leaves the file that was
// there. On failure `message` is what the window tells the user.
bool WriteExport(const QString& path, const QByteArray& bytes, QString& message);

// The folder an export's file dialog starts in: the one the last export of
// any view was written to, kept in `store` between runs; the user's
// documents folder (or home) when none is kept or that folder is gone.
QString ExportFolder(const QSettings& store);
// Keeps the folder of `path`, just written, for the next export.
void KeepExportFolder(QSettings& store, const QString& path);

// "Cannot write river.csv: No space left on device. A file of that name is
// left as it was."
QString ExportFailureMessage(const QString& path, const QString& reason);

}  // namespace hydrolark
