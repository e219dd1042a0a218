#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The contents (.hhc) and index (.hhk) of a help file are "sitemaps": HTML
// of nested <UL> lists whose <LI> items each hold an
// <OBJECT type="text/sitemap"> with <param name=... value=...> children.
// Help compilers and editors write them loosely (unclosed <LI>, any case,
// unquoted values), so they are read as a tag stream, not as XML.
namespace hydrolark::help {

struct SitemapEntry {
    QString name;   // the "Name" param: the text shown in the pane
    QString local;  // the "Local" param: the topic inside the help file; may be empty
    int level = 0;  // nesting depth, 0 for the outermost list
};

// The entries in document order. Objects of other types than "text/sitemap"
// (the file's own settings block) are left out; text that is not a tag is
// ignored. Never fails: unreadable input gives fewer entries.
std::vector<SitemapEntry> ParseSitemap(const QByteArray& html);

}  // namespace hydrolark::help
