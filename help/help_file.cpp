/*
 * Locates the help file and checks a path before it is displayed. HelpFileProblem tests the ending
 * first, then completes the path through CompleteHelpPath and only then looks on disk.
 */
#include "help/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace hydrolark::help {

QString FindHelpFile(const QString& programDir) {
    const QDir dir(programDir);
    const QString beside = dir.filePath(QLatin1String(kHelpFileName));
    const QString dataDir = dir.filePath(QStringLiteral("../share/hydrolark"));
    // cleanPath folds the "..": for /opt/h/bin this is /opt/h/share/hydrolark/hydrolark.chm.
    const QString installed = QDir::cleanPath(dataDir + u'/' + QLatin1String(kHelpFileName));
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    if (QFileInfo(installed).isFile() || QFileInfo(dataDir).isDir()) {
        return installed;
    }
    return beside;
}

QString CompleteHelpPath(const QString& path, const QString& programDir) {
    // Only "/" counts as a sign of a folder.
    if (path.contains(u'/')) {
        return path;
    }
    return QDir(programDir).filePath(path);
}

std::optional<QString> HelpFileProblem(QString& path, const QString& programDir) {
    if (path.right(3).compare(QStringLiteral("chm"), Qt::CaseInsensitive) != 0) {
        return path + QStringLiteral(" is not a valid HTML Help file.");
    }
    // Written back to the caller's string, so a caller that opens `path` afterwards gets the file
    // tested here.
    path = CompleteHelpPath(path, programDir);
    if (!QFileInfo(path).isFile()) {
        return QStringLiteral("The file ") + path + QStringLiteral(" does not exist.") + u'\n' +
               QStringLiteral(
                   "Please make sure the correct path and file name have been specified.");
    }
    return std::nullopt;
}

}  // namespace hydrolark::help
