/*
 * Opens a help archive through chmlib and answers lookups in it by object name, by topic number or
 * as a parsed sitemap. Open lists and sorts the stored names first and then lets readSystem fill
 * in the settings; archiveName later searches that list, and contents and index depend on the two
 * sitemap names from the settings. The bytes themselves come through Retrieve, which reports a
 * failed read as nothing. Numbers and offsets found in the archive are checked against the bytes
 * at hand before they are used.
 */
#include "help/chm_file.h"

#include <chm_lib.h>

#include <QFile>
#include <QtEndian>

namespace hydrolark::help {
namespace {

// No object of a help file comes near this; a damaged length field must
// not make the program try to allocate it.
constexpr LONGUINT64 kMaxObjectBytes = LONGUINT64{64} << 20;

// The entries of "#SYSTEM" that the program uses.
enum SystemCode : quint16 {
    kContentsFile = 0,
    kIndexFile = 1,
    kDefaultTopic = 2,
    kTitle = 3,
};

// An object of length zero is a success with empty bytes, so callers must test the optional and
// not the size. The name has to be normalised already.
std::optional<QByteArray> Retrieve(chmFile* handle, const QString& normalName) {
    if (normalName.isEmpty()) {
        return std::nullopt;
    }
    chmUnitInfo info{};
    const QByteArray path = normalName.toUtf8();
    // The limit counts UTF-8 bytes, not QChars, so it is tested after the conversion.
    if (path.size() > CHM_MAX_PATHLEN ||
        chm_resolve_object(handle, path.constData(), &info) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    // Must come before the allocation below. A length of exactly 64 MiB still passes.
    if (info.length > kMaxObjectBytes) {
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    if (info.length == 0) {
        return bytes;
    }
    const LONGINT64 got = chm_retrieve_object(
        handle, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0, info.length);
    // The buffer starts uninitialized, so a short read has to be refused: its tail would be bytes
    // that were never written.
    if (got < 0 || static_cast<LONGUINT64>(got) != info.length) {
        return std::nullopt;
    }
    return bytes;
}

// A zero-terminated string at `offset`, or the rest of the bytes.
QString StringAt(const QByteArray& bytes, qsizetype offset) {
    // An offset from the topic map can be any 32-bit number; one past the end gives an empty
    // string, which archiveName turns into nothing.
    if (offset < 0 || offset >= bytes.size()) {
        return {};
    }
    qsizetype end = bytes.indexOf('\0', offset);
    if (end < 0) {
        end = bytes.size();
    }
    return QString::fromUtf8(bytes.constData() + offset, end - offset);
}

// `context` is the QStringList that Open passes to chm_enumerate. The path is copied into it, so
// the list does not depend on `info` afterwards.
int CollectName(chmFile*, chmUnitInfo* info, void* context) {
    auto* names = static_cast<QStringList*>(context);
    names->append(QString::fromUtf8(info->path));
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

ChmFile::ChmFile(chmFile* handle) : handle_(handle) {}

// The object owns the handle, and copying is deleted, so it is closed once.
ChmFile::~ChmFile() {
    chm_close(handle_);
}

std::unique_ptr<ChmFile> ChmFile::Open(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    chmFile* handle = chm_open(encoded.constData());
    if (handle == nullptr) {
        return nullptr;
    }
    // Ownership passes to the object before the reads below, so the handle is closed however this
    // function is left.
    std::unique_ptr<ChmFile> file(new ChmFile(handle));
    chm_enumerate(handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectName, &file->names_);
    file->names_.sort(Qt::CaseInsensitive);
    file->readSystem();
    return file;
}

QString ChmFile::NormalName(const QString& name) {
    QString path = name;
    // A link into a help file may name the file first: "other.chm::/topic.html".
    const qsizetype archive = path.lastIndexOf(QStringLiteral("::"));
    if (archive >= 0) {
        path = path.mid(archive + 2);
    }
    path.replace(u'\\', u'/');
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".") {
            continue;
        }
        if (part == u"..") {
            // For "a/../../b.html" the first ".." removes "a" and the second finds nothing left to
            // remove, so the result is the empty name, which Retrieve refuses.
            if (parts.isEmpty()) {
                return {};
            }
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty()) {
        return {};
    }
    return u'/' + parts.join(u'/');
}

std::optional<QByteArray> ChmFile::object(const QString& name) const {
    return Retrieve(handle_, NormalName(name));
}

void ChmFile::readSystem() {
    const std::optional<QByteArray> system = Retrieve(handle_, QStringLiteral("/#SYSTEM"));
    if (!system) {
        return;
    }
    const QByteArray& s = *system;
    qsizetype pos = 4;  // the version
    // A record is a 2-byte code, a 2-byte length and then its data. In an object of 20 bytes, a
    // record at 4 with length 12 has its data from 8 up to 20, and the loop ends there.
    while (pos + 4 <= s.size()) {
        const quint16 code = qFromLittleEndian<quint16>(s.constData() + pos);
        const quint16 length = qFromLittleEndian<quint16>(s.constData() + pos + 2);
        pos += 4;
        // A record that claims more than is left ends the reading; settings taken from earlier
        // records stay.
        if (pos + length > s.size()) {
            break;
        }
        const QByteArray data = s.mid(pos, length);
        pos += length;
        const QString text = StringAt(data, 0);
        switch (code) {
            case kContentsFile:
                // Normalised here because sitemap hands the name to Retrieve as it is.
                contentsFile_ = NormalName(text);
                break;
            case kIndexFile:
                indexFile_ = NormalName(text);
                break;
            case kDefaultTopic:
                defaultTopic_ = NormalName(text);
                break;
            case kTitle:
                title_ = text;
                break;
            default:
                break;
        }
    }
}

std::optional<QString> ChmFile::archiveName(const QString& stored) const {
    const QString normal = NormalName(stored);
    if (normal.isEmpty()) {
        return std::nullopt;
    }
    QString best;
    for (const QString& name : names_) {
        if (name.compare(normal, Qt::CaseInsensitive) == 0) {
            return name;
        }
        // With "/terms.html" and "/legal/terms.html" stored, "/build/legal/terms.html" ends with
        // both, and the longer one wins. The leading "/" of the stored names keeps a match on a
        // folder boundary: "/myterms.html" does not end with "/terms.html".
        if (name.size() > best.size() && normal.endsWith(name, Qt::CaseInsensitive)) {
            best = name;
        }
    }
    if (best.isEmpty()) {
        return std::nullopt;
    }
    return best;
}

std::optional<QString> ChmFile::topicById(quint32 id) const {
    const std::optional<QByteArray> ivb = Retrieve(handle_, QStringLiteral("/#IVB"));
    const std::optional<QByteArray> strings = Retrieve(handle_, QStringLiteral("/#STRINGS"));
    if (!ivb || !strings || ivb->size() < 4) {
        return std::nullopt;
    }
    const qsizetype declared = qFromLittleEndian<quint32>(ivb->constData());
    // The declared length may exceed what is there, so the smaller bound counts. Entries are 8
    // bytes, an ID and an offset into "#STRINGS": a declared 16 gives an end of 20 and entries at
    // 4 and 12.
    const qsizetype end = std::min<qsizetype>(ivb->size(), 4 + declared);
    for (qsizetype pos = 4; pos + 8 <= end; pos += 8) {
        if (qFromLittleEndian<quint32>(ivb->constData() + pos) != id) {
            continue;
        }
        const quint32 offset = qFromLittleEndian<quint32>(ivb->constData() + pos + 4);
        // The first entry with the ID decides, even when its name leads to no object.
        return archiveName(StringAt(*strings, offset));
    }
    return std::nullopt;
}

std::vector<SitemapEntry> ChmFile::sitemap(const QString& name) const {
    if (name.isEmpty()) {
        return {};
    }
    const std::optional<QByteArray> bytes = Retrieve(handle_, name);
    if (!bytes) {
        return {};
    }
    return ParseSitemap(*bytes);
}

std::vector<SitemapEntry> ChmFile::contents() const {
    return sitemap(contentsFile_);
}

std::vector<SitemapEntry> ChmFile::index() const {
    return sitemap(indexFile_);
}

}  // namespace hydrolark::help
