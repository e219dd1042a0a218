/*
 * Keeps a short list of distinct absolute paths, newest first, and moves it to and from the
 * settings as numbered keys in one group. Adding, removing and loading pass each path through the
 * same normalisation, so a plain string comparison finds duplicates.
 */
#include "core/recent_files.h"

#include <QDir>
#include <QFileInfo>

namespace hydrolark {

namespace {

const char kGroup[] = "RecentFiles";

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString Key(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

}  // namespace

void RecentFiles::add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QString absolute = Absolute(path);
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kMaxFiles) {
        paths_.removeLast();
    }
}

void RecentFiles::remove(const QString& path) {
    paths_.removeAll(Absolute(path));
}

QString RecentFiles::menuText(int index) const {
    const QString& path = paths_.at(index);
    const QString name = QFileInfo(path).fileName();
    int sameName = 0;
    for (const QString& p : paths_) {
        sameName += QFileInfo(p).fileName() == name ? 1 : 0;
    }
    QString shown = sameName > 1 ? QDir::toNativeSeparators(path) : name;
    // The doubling comes before the menu number is put in front, so that the single "&" of the
    // mnemonic is not doubled too.
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 ").arg(index + 1) + shown;
}

void RecentFiles::load(QSettings& store) {
    paths_.clear();
    store.beginGroup(QLatin1String(kGroup));
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString path = store.value(Key(i)).toString();
        if (!path.isEmpty() && !paths_.contains(Absolute(path))) {
            paths_.append(Absolute(path));
        }
    }
    store.endGroup();
}

void RecentFiles::save(QSettings& store) const {
    store.beginGroup(QLatin1String(kGroup));
    // Clears the group first, so that a list that has become shorter leaves no old entry behind.
    store.remove(QString());
    for (int i = 0; i < paths_.size(); ++i) {
        store.setValue(Key(i), paths_.at(i));
    }
    store.endGroup();
    store.sync();
}

}  // namespace hydrolark
