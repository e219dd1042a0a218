// Feeds arbitrary bytes to the project-file reader and checks, besides the
// sanitizers, the promises the rest of the program relies on:
//  - a failed read leaves the caller's texts and settings as they were;
//  - whatever reads can be saved, and the saved file opens to the same
//    project and saves to the same bytes again;
//  - a project built from arbitrary texts saves and reopens unchanged, but
//    for a double quote becoming an apostrophe, and the digits the display
//    can use; a unit code other than 0 or 1 is refused;
//  - a file saved under one regional setting opens under the other to the
//    same numbers, when it is marked as holding the file's own form.
// A failure prints the bytes only up to their first zero byte; the input
// itself is kept as the fuzzer's crash file.
// Each input is also tried with its last line replaced by the right
// checksum, or almost every mutation would stop at the checksum.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/project_file.h"

namespace hydrolark {
namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& bytes) {
    std::fprintf(stderr, "project file fuzz: %s\n--- bytes ---\n%s\n---\n", what,
                 bytes.constData());
    std::abort();
}

bool SameTexts(const FieldTexts& a, const FieldTexts& b) {
    return a.tbFlow == b.tbFlow && a.tbDepth == b.tbDepth && a.tbMann == b.tbMann &&
           a.tbSlope == b.tbSlope && a.tbDiameter == b.tbDiameter &&
           a.tbBaseWidth == b.tbBaseWidth && a.tbSSR == b.tbSSR && a.tbSSL == b.tbSSL &&
           a.tbProjName == b.tbProjName && a.IrregCount == b.IrregCount &&
           a.IrregTable == b.IrregTable;
}

bool SameSettings(const ProjectSettings& a, const ProjectSettings& b) {
    return a.ChanType == b.ChanType && a.SolveForFlow == b.SolveForFlow &&
           a.UnitsEorM == b.UnitsEorM && a.SigDigs == b.SigDigs && a.EngDigs == b.EngDigs;
}

// The texts as the writer stores them.
FieldTexts Saved(FieldTexts t) {
    for (QString* s : {&t.tbFlow, &t.tbDepth, &t.tbMann, &t.tbSlope, &t.tbDiameter, &t.tbBaseWidth,
                       &t.tbSSR, &t.tbSSL, &t.tbProjName}) {
        s->replace(u'"', u'\'');
    }
    for (auto& row : t.IrregTable) {
        for (QString& cell : row) {
            cell.replace(u'"', u'\'');
        }
    }
    return t;
}

void CheckRead(const QByteArray& bytes, const NumberTexts& numbers) {
    FieldTexts sentinel;
    sentinel.tbFlow = QStringLiteral("sentinel");
    sentinel.IrregCount = 7;
    const ProjectSettings sentinelSettings{ChannelType::Triangular, true, 5, 6, 7};

    FieldTexts texts = sentinel;
    ProjectSettings settings = sentinelSettings;
    if (ReadProjectBytes(bytes, texts, settings, numbers) != FileStatus::Ok) {
        if (!SameTexts(texts, sentinel) || !SameSettings(settings, sentinelSettings)) {
            Fail("a failed read changed the caller's project", bytes);
        }
        return;
    }
    if (texts.IrregCount < 0 || texts.IrregCount > kMaxFilePoints) {
        Fail("a read gave a point count outside the table", bytes);
    }
    QByteArray once;
    if (WriteProjectBytes(texts, settings, numbers, once) != FileStatus::Ok) {
        Fail("a project that was read cannot be saved", bytes);
    }
    FieldTexts again;
    ProjectSettings againSettings;
    if (ReadProjectBytes(once, again, againSettings, numbers) != FileStatus::Ok) {
        Fail("a saved file does not open", once);
    }
    if (!SameTexts(again, Saved(texts)) || !SameSettings(againSettings, settings)) {
        Fail("a saved file opens to another project", once);
    }
    QByteArray twice;
    if (WriteProjectBytes(again, againSettings, numbers, twice) != FileStatus::Ok ||
        twice != once) {
        Fail("saving a reopened project gives other bytes", once);
    }
}

// The input with its last line replaced by the checksum of the rest.
void CheckResealed(const QByteArray& bytes, const NumberTexts& numbers) {
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r')) {
        --end;
    }
    const qsizetype lastLine = bytes.lastIndexOf('\n', end - 1) + 1;
    const QByteArray body = bytes.left(lastLine);
    const std::optional<double> sum = BodyChecksum(body);
    if (!sum) {
        return;
    }
    CheckRead(body + QByteArray::number(*sum, 'g', QLocale::FloatingPointShortest) + "\r\n",
              numbers);
}

// A project whose texts are the input's lines.
// Whether the writer marked the file as holding the file's own number form:
// the version of line 3 bare.
bool IsMarkedFile(const QByteArray& bytes) {
    qsizetype pos = 0;
    for (int line = 1; line < 3; ++line) {
        pos = bytes.indexOf("\r\n", pos);
        if (pos < 0) {
            return false;
        }
        pos += 2;
    }
    return pos < bytes.size() && bytes[pos] != '"';
}

// The numbers of a project's texts, as `numbers` reads them.
std::vector<std::optional<double>> NumbersOf(const FieldTexts& t, const NumberTexts& numbers) {
    std::vector<std::optional<double>> values;
    for (const QString* s : {&t.tbFlow, &t.tbDepth, &t.tbMann, &t.tbSlope, &t.tbDiameter,
                             &t.tbBaseWidth, &t.tbSSR, &t.tbSSL}) {
        values.push_back(numbers.read(*s));
    }
    for (int i = 1; i <= t.IrregCount; ++i) {
        for (int col = 1; col <= 3; ++col) {
            values.push_back(numbers.read(t.IrregTable[i][col]));
        }
    }
    return values;
}

void CheckWriteRead(const QByteArray& bytes, const NumberTexts& numbers,
                    const NumberTexts& elsewhere) {
    const QList<QByteArray> parts = bytes.split('\n');
    auto part = [&parts](qsizetype i) {
        return i < parts.size() ? QString::fromUtf8(parts[i]) : QString();
    };
    FieldTexts texts;
    QString* fields[] = {&texts.tbFlow,  &texts.tbDepth,    &texts.tbMann,
                         &texts.tbSlope, &texts.tbDiameter, &texts.tbBaseWidth,
                         &texts.tbSSR,   &texts.tbSSL,      &texts.tbProjName};
    qsizetype next = 0;
    for (QString* field : fields) {
        *field = part(next++);
    }
    const qsizetype rest = parts.size() > next ? parts.size() - next : 0;
    texts.IrregCount = static_cast<int>(std::min<qsizetype>(kMaxFilePoints, rest / 3));
    for (int i = 1; i <= texts.IrregCount; ++i) {
        for (int col = 1; col <= 3; ++col) {
            texts.IrregTable[i][col] = part(next++);
        }
    }
    // Settings anywhere in 16 bits, as a damaged or foreign file may give them.
    const auto int16At = [&bytes](qsizetype i) {
        const auto byte = [&bytes](qsizetype k) {
            return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
        };
        return static_cast<int>(static_cast<std::int16_t>(byte(i) << 8 | byte(i + 1)));
    };
    const ProjectSettings settings{static_cast<ChannelType>(bytes.size() % 5),
                                   bytes.size() % 2 == 0, int16At(0) % 3, int16At(2), int16At(4)};
    QByteArray written;
    const FileStatus status = WriteProjectBytes(texts, settings, numbers, written);
    if (settings.UnitsEorM != kEnglish && settings.UnitsEorM != kMetric) {
        if (status != FileStatus::BadItem) {
            Fail("a unit code other than 0 or 1 was written", bytes);
        }
        return;
    }
    if (status != FileStatus::Ok) {
        // Only a project too large for any file may fail; UTF-8 can triple
        // a byte that was not valid UTF-8.
        if (3 * bytes.size() + 4096 < kMaxFileBytes) {
            Fail("a project of ordinary texts cannot be saved", bytes);
        }
        return;
    }
    FieldTexts read;
    ProjectSettings readSettings;
    if (ReadProjectBytes(written, read, readSettings, numbers) != FileStatus::Ok) {
        Fail("a saved file does not open", written);
    }
    ProjectSettings shown = settings;
    shown.SigDigs = std::clamp(shown.SigDigs, kMinDigits, kMaxDigits);
    shown.EngDigs = std::clamp(shown.EngDigs, kMinDigits, kMaxDigits);
    if (!SameTexts(read, Saved(texts)) || !SameSettings(readSettings, shown)) {
        Fail("a saved file opens to another project", written);
    }
    if (!IsMarkedFile(written)) {
        return;
    }
    FieldTexts abroad;
    if (ReadProjectBytes(written, abroad, readSettings, elsewhere) != FileStatus::Ok) {
        Fail("a saved file does not open under other regional settings", written);
    }
    // Every number travels; a text that was no number at home ("0," in
    // English) may still read as one abroad, as the user typed it.
    const std::vector<std::optional<double>> home = NumbersOf(Saved(texts), numbers);
    const std::vector<std::optional<double>> away = NumbersOf(abroad, elsewhere);
    for (std::size_t i = 0; i < home.size(); ++i) {
        if (home[i] && (i >= away.size() || away[i] != home[i])) {
            Fail("a saved file opens to other numbers under other regional settings", written);
        }
    }
}

}  // namespace
}  // namespace hydrolark

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrolark;
    // German regional settings make a bare number's text differ from the file's.
    static const NumberTexts german(QLocale(QLocale::German, QLocale::Germany));
    static const NumberTexts english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NumberTexts& numbers = size % 2 == 0 ? german : english;
    const NumberTexts& elsewhere = size % 2 == 0 ? english : german;
    CheckRead(bytes, numbers);
    CheckResealed(bytes, numbers);
    CheckWriteRead(bytes, numbers, elsewhere);
    return 0;
}
