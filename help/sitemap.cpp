/*
 * Turns the loose HTML of a sitemap into a flat list of entries with their nesting depth.
 * ParseSitemap decodes the bytes once and then goes from one "<" to the next; ReadTag consumes a
 * tag, moves the shared position past it and returns attributes whose entities are already
 * decoded. List tags move the depth, an object tag starts an entry, its params fill it and the
 * closing object tag stores it.
 */
#include "help/sitemap.h"

#include <QStringDecoder>
#include <algorithm>

namespace hydrolark::help {
namespace {

// Sitemaps carry no reliable charset: UTF-8 where the bytes are valid
// UTF-8, else Windows-1252, which older help tools wrote.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder converts when its result becomes a QString, so hasError has an answer only after
    // this line.
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder cp1252("windows-1252");
    // Not each Qt build has this codec. Latin-1 below maps any byte to a character, so it cannot
    // fail.
    if (cp1252.isValid()) {
        return cp1252(bytes);
    }
    return QString::fromLatin1(bytes);
}

QString DecodeEntities(const QString& text) {
    if (!text.contains(u'&')) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype semi = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // Bounds the distance to the ";", so that a bare "&" in running text stays text. The
        // longest code point in hex, "&#x10FFFF;", has a distance of 9 and passes.
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QString entity = text.mid(i + 1, semi - i - 1).toLower();
        QString replaced;
        if (entity == u"amp") {
            replaced = QStringLiteral("&");
        } else if (entity == u"lt") {
            replaced = QStringLiteral("<");
        } else if (entity == u"gt") {
            replaced = QStringLiteral(">");
        } else if (entity == u"quot") {
            replaced = QStringLiteral("\"");
        } else if (entity == u"apos") {
            replaced = QStringLiteral("'");
        } else if (entity == u"nbsp") {
            replaced = QString(QChar(0xA0));
        } else if (entity.startsWith(u'#')) {
            bool ok = false;
            const uint code = entity.startsWith(u"#x") ? entity.mid(2).toUInt(&ok, 16)
                                                       : entity.mid(1).toUInt(&ok, 10);
            // Zero, numbers past the last Unicode code point and digits that do not parse leave
            // `replaced` empty, and the text then stays as written.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t ucs4 = code;
                replaced = QString::fromUcs4(&ucs4, 1);
            }
        }
        // Only the "&" is copied, and the scan goes on right behind it, so "&foo&amp;" still
        // becomes "&foo&".
        if (replaced.isEmpty()) {
            out += c;
            continue;
        }
        out += replaced;
        // Continues behind the ";" without reading the replacement again: "&amp;lt;" gives "&lt;",
        // not "<".
        i = semi;
    }
    return out;
}

struct Tag {
    QString name;                                         // lower case; "/ul" for a closing tag
    std::vector<std::pair<QString, QString>> attributes;  // names in lower case

    // `key` must be in lower case. The first of repeated attributes wins, and a missing one looks
    // the same as an empty one.
    QString attribute(QStringView key) const {
        for (const auto& [name, value] : attributes) {
            if (name == key) {
                return value;
            }
        }
        return {};
    }
};

// Reads the tag that starts at text[pos] == '<' and moves pos past it.
Tag ReadTag(const QString& text, qsizetype& pos) {
    Tag tag;
    qsizetype i = pos + 1;
    const qsizetype n = text.size();
    auto skipSpace = [&] {
        while (i < n && text.at(i).isSpace()) {
            ++i;
        }
    };
    skipSpace();
    const qsizetype nameStart = i;
    while (i < n && !text.at(i).isSpace() && text.at(i) != u'>') {
        ++i;
    }
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    // Each turn consumes at least one character, as key, space or "=", which is what makes the
    // loop end on malformed tags.
    while (i < n && text.at(i) != u'>') {
        skipSpace();
        const qsizetype keyStart = i;
        while (i < n && !text.at(i).isSpace() && text.at(i) != u'=' && text.at(i) != u'>') {
            ++i;
        }
        const QString key = text.mid(keyStart, i - keyStart).toLower();
        skipSpace();
        QString value;
        if (i < n && text.at(i) == u'=') {
            ++i;
            skipSpace();
            if (i < n && (text.at(i) == u'"' || text.at(i) == u'\'')) {
                const QChar quote = text.at(i);
                const qsizetype close = text.indexOf(quote, i + 1);
                // A quoted value may contain ">" and spaces. Without a closing quote it takes the
                // rest of the text, and the tag ends there.
                const qsizetype end = close < 0 ? n : close;
                value = text.mid(i + 1, end - i - 1);
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !text.at(i).isSpace() && text.at(i) != u'>') {
                    ++i;
                }
                value = text.mid(valueStart, i - valueStart);
            }
        }
        if (!key.isEmpty() && key != u"/") {
            // Entities are decoded only after the value is cut out, so a "&quot;" inside it cannot
            // end it early.
            tag.attributes.emplace_back(key, DecodeEntities(value));
        }
    }
    pos = i < n ? i + 1 : n;
    return tag;
}

}  // namespace

std::vector<SitemapEntry> ParseSitemap(const QByteArray& html) {
    const QString text = DecodeText(html);
    std::vector<SitemapEntry> entries;
    // -1 means outside any list, so the first <ul> gives depth 0.
    int level = -1;
    bool inEntry = false;
    SitemapEntry current;
    qsizetype pos = 0;
    while ((pos = text.indexOf(u'<', pos)) >= 0) {
        // Skipped as a whole, so tags inside a comment produce no entries; an unclosed comment
        // ends the parse.
        if (text.mid(pos, 4) == u"<!--") {
            const qsizetype end = text.indexOf(u"-->", pos + 4);
            if (end < 0) {
                break;
            }
            pos = end + 3;
            continue;
        }
        const Tag tag = ReadTag(text, pos);
        if (tag.name == u"ul") {
            ++level;
        } else if (tag.name == u"/ul") {
            // Surplus closing tags stop at -1, so the next <ul> is depth 0 again.
            level = std::max(-1, level - 1);
        } else if (tag.name == u"object") {
            inEntry = tag.attribute(u"type").compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
            current = SitemapEntry{};
            // An object outside any list has level -1 here and is stored as 0.
            current.level = std::max(0, level);
        } else if (tag.name == u"param" && inEntry) {
            const QString key = tag.attribute(u"name").toLower();
            const QString value = tag.attribute(u"value").trimmed();
            // An index entry may list several topics; the first one is shown.
            if (key == u"name" && current.name.isEmpty()) {
                current.name = value;
            } else if (key == u"local" && current.local.isEmpty()) {
                current.local = value;
            }
        } else if (tag.name == u"/object") {
            // Either a name or a topic is enough to keep the entry; one with neither is dropped.
            if (inEntry && !(current.name.isEmpty() && current.local.isEmpty())) {
                entries.push_back(current);
            }
            inEntry = false;
        }
    }
    return entries;
}

}  // namespace hydrolark::help
