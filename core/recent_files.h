#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The projects last opened or saved, newest first, as File lists them
// above Exit. Kept between runs under "RecentFiles", apart from the
// start-up preferences.
namespace hydrolark {

class RecentFiles {
  public:
    static constexpr int kMaxFiles = 4;

    const QStringList& paths() const { return paths_; }
    bool isEmpty() const { return paths_.isEmpty(); }

    // A project opened or saved: first in the list, taken out of its old
    // place, the oldest dropped beyond four. The path is made absolute, so
    // one file is one entry however it was named.
    void add(const QString& path);
    // A project that could not be found any more.
    void remove(const QString& path);

    // The menu item of entry `index` (0 first): "&1 river.hyk", with the
    // whole path instead of the name when another entry has the same name,
    // and an "&" of the name doubled so that it shows as itself.
    QString menuText(int index) const;

    // Reads the list kept in `store`; empty or repeated entries are skipped.
    void load(QSettings& store);
    // Writes the list, replacing what was kept.
    void save(QSettings& store) const;

  private:
    QStringList paths_;
};

}  // namespace hydrolark
