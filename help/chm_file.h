#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "help/sitemap.h"

struct chmFile;

// A compiled HTML help file (".chm") read through chmlib: its settings from
// the "#SYSTEM" object, the topics named by number ("#IVB" and "#STRINGS"),
// the contents and index sitemaps and any object inside it.
namespace hydrolark::help {

class ChmFile {
  public:
    // Nothing when the file cannot be opened as a help file.
    static std::unique_ptr<ChmFile> Open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    QString title() const { return title_; }
    // The topic shown first, as an object name with a leading "/".
    QString defaultTopic() const { return defaultTopic_; }

    // The bytes of an object. Names are taken with or without their leading
    // "/", without regard to case, and with "./" and ".." steps resolved;
    // nothing when the file holds no such object.
    std::optional<QByteArray> object(const QString& name) const;

    // The topic of a numeric ID, as an object name with a leading "/";
    // nothing when the ID is not in the file's map or names no object.
    std::optional<QString> topicById(quint32 id) const;

    std::vector<SitemapEntry> contents() const;
    std::vector<SitemapEntry> index() const;

    // Every object name the file holds (with its leading "/"), sorted.
    const QStringList& names() const { return names_; }

    // An object name as stored: leading "/", "./" and ".." resolved,
    // backslashes as slashes; empty when the name climbs above the root.
    static QString NormalName(const QString& name);

  private:
    explicit ChmFile(chmFile* handle);
    void readSystem();
    // chmcmd writes the source file's absolute path into the topic map
    // instead of the name inside the archive; the name is then the longest
    // stored name that the path ends with.
    std::optional<QString> archiveName(const QString& stored) const;
    std::vector<SitemapEntry> sitemap(const QString& name) const;

    chmFile* handle_;
    QStringList names_;
    QString title_;
    QString defaultTopic_;
    QString contentsFile_;
    QString indexFile_;
};

}  // namespace hydrolark::help
