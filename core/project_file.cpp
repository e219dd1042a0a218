#include "core/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#if !defined(HYDROLARK_VERSION_MAJOR) || !defined(HYDROLARK_VERSION_MINOR) || \
    !defined(HYDROLARK_VERSION_PATCH)
#error "The build defines HYDROLARK_VERSION_MAJOR, _MINOR and _PATCH."
#endif

namespace hydrolark {

QString VersionText() {
    return QStringLiteral("%1.%2%3")
        .arg(HYDROLARK_VERSION_MAJOR)
        .arg(HYDROLARK_VERSION_MINOR)
        .arg(HYDROLARK_VERSION_PATCH);
}

ProjectSettings SettingsOf(const ChannelState& state) {
    return {state.ChanType, state.SolveForFlow, state.UnitsEorM, state.SigDigs, state.EngDigs};
}

void ApplySettings(const ProjectSettings& settings, ChannelState& state) {
    state.ChanType = settings.ChanType;
    state.SolveForFlow = settings.SolveForFlow;
    state.UnitsEorM = settings.UnitsEorM;
    state.SigDigs = settings.SigDigs;
    state.EngDigs = settings.EngDigs;
}

const char* FileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::Ok:
            return "The project file was read or written.";
        case FileStatus::Unreadable:
            return "The file cannot be read as a project file.";
        case FileStatus::TooManyItems:
            return "The file holds more than 600 items.";
        case FileStatus::ChecksumMismatch:
            return "The file's checksum does not match its contents.";
        case FileStatus::BadItem:
            return "An item of the file does not fit its place.";
        case FileStatus::BadPointCount:
            return "The file's point count is outside 0 to 101.";
        case FileStatus::WriteFailed:
            return "The file could not be written; the file that was there is unchanged.";
    }
    return "Unknown file status.";
}

namespace {

// Fixed items before the points: lines 1 to 18.
constexpr int kFixedItems = 18;

// ---------------------------------------------------------------------------
// Text encoding

// Windows-1252 where it differs from Latin-1. The five codes it leaves
// undefined keep their C1 control code, as Windows itself maps them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t{b}));
    }
    return text;
}

// Files of this program are UTF-8; older files of the format are in the
// Windows code page, and a byte sequence that is not UTF-8 tells them apart.
QString DecodeFileText(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error, not a pending state.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return FromWindows1252(bytes);
}

// ---------------------------------------------------------------------------
// Items

struct Item {
    bool quoted = false;
    // Between the quotes of a text; the item with blanks around it removed
    // otherwise (empty for an empty item).
    QString content;
};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

enum class Split { Ok, Malformed, TooMany };

// Splits at commas and line ends outside quotes. A line end is CR LF, CR or
// LF; blank lines at the very end are no items (an editor may leave them),
// elsewhere a blank line is one empty item. A quote opens a text only as an
// item's first character; after the closing quote only blanks may follow.
// Stops at the 601st item so that a huge file costs no more than a full one.
Split SplitItems(QStringView text, std::vector<Item>& items, qsizetype maxItems) {
    qsizetype end = text.size();
    while (end > 0 && (IsBlank(text[end - 1]) || IsLineEnd(text[end - 1]))) {
        --end;
    }
    if (end == 0) {
        return Split::Ok;
    }
    qsizetype pos = 0;
    for (;;) {
        while (pos < end && IsBlank(text[pos])) {
            ++pos;
        }
        Item item;
        if (pos < end && text[pos] == u'"') {
            const qsizetype close = text.indexOf(u'"', pos + 1);
            if (close < 0 || close >= end) {
                return Split::Malformed;
            }
            item.quoted = true;
            item.content = text.mid(pos + 1, close - pos - 1).toString();
            pos = close + 1;
            while (pos < end && IsBlank(text[pos])) {
                ++pos;
            }
            if (pos < end && text[pos] != u',' && !IsLineEnd(text[pos])) {
                return Split::Malformed;
            }
        } else {
            const qsizetype start = pos;
            while (pos < end && text[pos] != u',' && !IsLineEnd(text[pos])) {
                ++pos;
            }
            qsizetype last = pos;
            while (last > start && IsBlank(text[last - 1])) {
                --last;
            }
            item.content = text.mid(start, last - start).toString();
        }
        items.push_back(std::move(item));
        if (static_cast<qsizetype>(items.size()) > maxItems) {
            return Split::TooMany;
        }
        if (pos >= end) {
            return Split::Ok;
        }
        if (text[pos] == u'\r' && pos + 1 < end && text[pos + 1] == u'\n') {
            ++pos;
        }
        ++pos;  // the comma or line end
    }
}

double SumOfItems(const std::vector<Item>& items, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += LeadingValue(items[i].content);
    }
    return sum;
}

// ---------------------------------------------------------------------------
// Item conversions

QString Trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

// The whole text as a number in the file's own notation: [sign] digits
// [. digits] [E|D [sign] digits], period as decimal point, no grouping.
// Out-of-range numbers are not numbers.
std::optional<double> FileNumber(const QString& text) {
    const QString t = Trimmed(text);
    qsizetype length = 0;
    const std::optional<std::string> ascii = ScanNumber(t, length);
    if (!ascii || length != t.size()) {
        return std::nullopt;
    }
    double x = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii->data(), ascii->data() + ascii->size(), x);
    if (ec != std::errc() || ptr != ascii->data() + ascii->size() || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

// #TRUE# and #FALSE# as written, and the words True and False that other
// writers of the format use, in any case.
std::optional<bool> BooleanWord(const QString& text) {
    const QString t = Trimmed(text);
    if (t.compare(u"#TRUE#", Qt::CaseInsensitive) == 0 ||
        t.compare(u"True", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(u"#FALSE#", Qt::CaseInsensitive) == 0 ||
        t.compare(u"False", Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

// A bare item read as a number, or a quoted one that converts: in the
// file's notation, or failing that in the user's regional one.
std::optional<double> ItemNumber(const Item& item, const NumberTexts& numbers) {
    if (std::optional<double> x = FileNumber(item.content)) {
        return x;
    }
    return item.quoted ? numbers.read(item.content) : std::nullopt;
}

// Every item converts to a text. A bare number becomes the regional text of
// the same number, since field texts and point cells are read regionally.
QString ItemText(const Item& item, const NumberTexts& numbers) {
    if (item.quoted || item.content.isEmpty()) {
        return item.content;
    }
    if (const std::optional<double> x = FileNumber(item.content)) {
        return numbers.exactText(*x);
    }
    if (const std::optional<bool> b = BooleanWord(item.content)) {
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    }
    return item.content;
}

bool FitsInt16(double x) {
    return x >= -32768.0 && x <= 32767.0;
}

// A 16-bit integer: a number rounded half to even, a bare boolean as -1 or
// 0, an empty item as 0.
std::optional<int> ItemInt16(const Item& item, const NumberTexts& numbers) {
    if (item.content.isEmpty()) {
        return 0;
    }
    if (const std::optional<double> x = ItemNumber(item, numbers)) {
        const double r = std::nearbyint(*x);
        if (!FitsInt16(r)) {
            return std::nullopt;
        }
        return static_cast<int>(r);
    }
    if (!item.quoted) {
        if (const std::optional<bool> b = BooleanWord(item.content)) {
            return *b ? -1 : 0;
        }
    }
    return std::nullopt;
}

// A boolean: the words, a number (non-zero is true) or an empty item (false).
std::optional<bool> ItemBool(const Item& item, const NumberTexts& numbers) {
    if (item.content.isEmpty()) {
        return false;
    }
    if (const std::optional<bool> b = BooleanWord(item.content)) {
        return b;
    }
    if (const std::optional<double> x = ItemNumber(item, numbers)) {
        return *x != 0.0;
    }
    return std::nullopt;
}

// The checksum item. Besides a finite number it may be the infinity that a
// sum of enormous field texts overflows to, written as to_chars writes it.
std::optional<double> ChecksumValue(const Item& item) {
    if (std::optional<double> x = FileNumber(item.content)) {
        return x;
    }
    const QString t = Trimmed(item.content);
    if (t.compare(u"inf", Qt::CaseInsensitive) == 0 ||
        t.compare(u"+inf", Qt::CaseInsensitive) == 0) {
        return HUGE_VAL;
    }
    if (t.compare(u"-inf", Qt::CaseInsensitive) == 0) {
        return -HUGE_VAL;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Writing

// The format has no escape for a double quote; an apostrophe reads back.
QString QuotedText(const QString& text) {
    QString t = text;
    t.replace(u'"', u'\'');
    return u'"' + t + u'"';
}

QString PointCell(const QString& text) {
    return text.isEmpty() ? QString() : QuotedText(text);
}

QString ChecksumText(double sum) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), sum);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

int NearestDigits(int digits) {
    return std::clamp(digits, kMinDigits, kMaxDigits);
}

// ---------------------------------------------------------------------------
// The file's own number form

// The symbols of a number text.
struct NumberSymbols {
    QString decimal;
    QString group;
    QString minus;
    QString plus;
    char16_t zero = u'0';
};

NumberSymbols FileSymbols() {
    return {QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"), QStringLiteral("+"),
            u'0'};
}

NumberSymbols RegionalSymbols(const QLocale& locale) {
    const QString zero = locale.zeroDigit();
    return {locale.decimalPoint(), locale.groupSeparator(), locale.negativeSign(),
            locale.positiveSign(), zero.size() == 1 ? zero[0].unicode() : u'0'};
}

// `text` with each symbol of `from` replaced by the same symbol of `to`, all
// at once (German swaps period and comma), and digits carried across.
// `keepGroups` false drops the grouping symbols.
QString Transcribed(const QString& text, const NumberSymbols& from, const NumberSymbols& to,
                    bool keepGroups) {
    const std::pair<const QString*, const QString*> pairs[] = {
        {&from.decimal, &to.decimal},
        {&from.group, &to.group},
        {&from.minus, &to.minus},
        {&from.plus, &to.plus},
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const auto& [source, target] : pairs) {
            if (!source->isEmpty() && QStringView(text).mid(i).startsWith(*source)) {
                if (source != &from.group || keepGroups) {
                    out += *target;
                }
                i += source->size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c >= from.zero && c <= from.zero + 9) {
            out += QChar(static_cast<char16_t>(to.zero + (c - from.zero)));
        } else {
            out += text[i];
        }
        ++i;
    }
    return out;
}

// `text`, a number `x` in the symbols `from`, in the symbols `to` such that
// `reader` (a reader of `to`) takes it back as exactly `x`: the same digits
// and grouping where it can, else without grouping, else the shortest text.
QString NumberIn(const QString& text, double x, const NumberSymbols& from, const NumberSymbols& to,
                 const NumberTexts& reader) {
    for (const bool keepGroups : {true, false}) {
        const QString t = Transcribed(text, from, to, keepGroups);
        if (reader.read(t) == std::optional<double>(x)) {
            return t;
        }
    }
    return reader.exactText(x);
}

const NumberTexts& FileForm() {
    static const NumberTexts form{QLocale::c()};
    return form;
}

// A field text or point cell as a marked file stores it: a regional number
// in the file's form, any other text as it is. Nothing for a text that is no
// regional number but would read as one in the file's form.
std::optional<QString> FileFormText(const QString& text, const NumberTexts& numbers) {
    const std::optional<double> x = numbers.read(text);
    if (!x) {
        return FileForm().read(text) ? std::nullopt : std::optional<QString>(text);
    }
    return NumberIn(text, *x, RegionalSymbols(numbers.locale()), FileSymbols(), FileForm());
}

// A field text or point cell of a marked file in the reader's form.
QString RegionalFormText(const QString& text, const NumberTexts& numbers) {
    const std::optional<double> x = FileForm().read(text);
    if (!x) {
        return text;
    }
    return NumberIn(text, *x, FileSymbols(), RegionalSymbols(numbers.locale()), numbers);
}

// Line 1 this program's publisher and the version of line 3 a bare number:
// the field texts and points are in the file's own form.
bool IsMarked(const std::vector<Item>& items) {
    return items.size() >= 3 && items[0].quoted &&
           items[0].content == QLatin1String(kPublisherText) && !items[2].quoted &&
           FileNumber(items[2].content).has_value();
}

// Every text of a project that may hold a number: the eight input fields
// and the point cells of rows 1..count.
template <typename Texts, typename Visit>
void ForEachNumberText(Texts& texts, Visit visit) {
    for (auto* field : {&texts.tbFlow, &texts.tbDepth, &texts.tbMann, &texts.tbSlope,
                        &texts.tbDiameter, &texts.tbBaseWidth, &texts.tbSSR, &texts.tbSSL}) {
        visit(*field);
    }
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    for (int i = 1; i <= count; ++i) {
        for (int col = 1; col <= 3; ++col) {
            visit(texts.IrregTable[i][col]);
        }
    }
}

// ---------------------------------------------------------------------------
// Saving

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A pipe or a character device takes the bytes as a stream; replacing it
// with a file would destroy it (as root, /dev/null). A pipe nobody reads is
// refused rather than waited on.
bool WriteThrough(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
    if (ok) {
        const int flags = ::fcntl(fd, F_GETFL);
        ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, bytes);
    }
    return ::close(fd) == 0 && ok;
}

enum class Target { Absent, RegularFile, Stream, Other };

Target TargetKind(const QString& path) {
    struct stat info {};
    // Links are followed: a link to a file saves the file it points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return errno == ENOENT ? Target::Absent : Target::Other;
    }
    if (S_ISREG(info.st_mode)) {
        return Target::RegularFile;
    }
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        return Target::Stream;
    }
    return Target::Other;
}

}  // namespace

std::optional<double> BodyChecksum(const QByteArray& body) {
    if (body.size() > kMaxFileBytes) {
        return std::nullopt;
    }
    std::vector<Item> items;
    if (SplitItems(DecodeFileText(body), items, kMaxFileItems - 1) != Split::Ok) {
        return std::nullopt;
    }
    return SumOfItems(items, items.size());
}

FileStatus WriteProjectBytes(const FieldTexts& input, const ProjectSettings& settings,
                             const NumberTexts& numbers, QByteArray& bytes) {
    if (input.IrregCount < 0 || input.IrregCount > kMaxFilePoints) {
        return FileStatus::BadPointCount;
    }
    // A file with another unit code would open as metric and convert again.
    if (settings.UnitsEorM != kEnglish && settings.UnitsEorM != kMetric) {
        return FileStatus::BadItem;
    }
    for (const int setting : {settings.SigDigs, settings.EngDigs}) {
        if (!FitsInt16(setting)) {
            return FileStatus::BadItem;
        }
    }
    FieldTexts texts = input;
    bool marked = true;
    ForEachNumberText(texts, [&numbers, &marked](QString& text) {
        if (const std::optional<QString> t = FileFormText(text, numbers)) {
            text = *t;
        } else {
            marked = false;
        }
    });
    if (!marked) {
        texts = input;
    }
    QStringList lines = {
        QuotedText(QString::fromLatin1(kPublisherText)),
        QuotedText(QString::fromLatin1(kApplicationTitle)),
        marked ? VersionText() : QuotedText(VersionText()),
        QuotedText(texts.tbFlow),
        QuotedText(texts.tbDepth),
        QuotedText(texts.tbMann),
        QuotedText(texts.tbSlope),
        QuotedText(texts.tbDiameter),
        QuotedText(texts.tbBaseWidth),
        QuotedText(texts.tbSSR),
        QuotedText(texts.tbSSL),
        QuotedText(ChannelTypeName(settings.ChanType)),
        settings.SolveForFlow ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"),
        QString::number(settings.UnitsEorM),
        QuotedText(texts.tbProjName),
        QString::number(NearestDigits(settings.SigDigs)),
        QString::number(NearestDigits(settings.EngDigs)),
        QString::number(texts.IrregCount),
    };
    for (int i = 1; i <= texts.IrregCount; ++i) {
        const auto& row = texts.IrregTable[i];
        lines.append(PointCell(row[1]) + u',' + PointCell(row[2]) + u',' + PointCell(row[3]));
    }
    QByteArray body = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();

    // The sum over the items exactly as the reader will split and read them.
    const std::optional<double> sum = BodyChecksum(body);
    if (!sum) {
        return body.size() > kMaxFileBytes ? FileStatus::Unreadable : FileStatus::TooManyItems;
    }
    body += ChecksumText(*sum).toLatin1() + "\r\n";

    // Whatever the texts hold, no file leaves here that would not open again
    // to the same numbers.
    FieldTexts readBack;
    ProjectSettings settingsBack;
    const FileStatus status = ReadProjectBytes(body, readBack, settingsBack, numbers);
    if (status != FileStatus::Ok) {
        return status;
    }
    std::vector<std::optional<double>> values;
    ForEachNumberText(input, [&](const QString& text) { values.push_back(numbers.read(text)); });
    std::size_t next = 0;
    bool same = true;
    ForEachNumberText(readBack, [&](const QString& text) {
        same = same && next < values.size() && numbers.read(text) == values[next++];
    });
    if (!same || next != values.size()) {
        return FileStatus::BadItem;
    }
    bytes = std::move(body);
    return FileStatus::Ok;
}

FileStatus ReadProjectBytes(const QByteArray& bytes, FieldTexts& texts, ProjectSettings& settings,
                            const NumberTexts& numbers) {
    if (bytes.size() > kMaxFileBytes) {
        return FileStatus::Unreadable;
    }
    std::vector<Item> items;
    switch (SplitItems(DecodeFileText(bytes), items, kMaxFileItems)) {
        case Split::Ok:
            break;
        case Split::Malformed:
            return FileStatus::Unreadable;
        case Split::TooMany:
            return FileStatus::TooManyItems;
    }
    if (items.empty()) {
        return FileStatus::ChecksumMismatch;
    }
    const std::optional<double> checksum = ChecksumValue(items.back());
    items.pop_back();
    if (!checksum || *checksum != SumOfItems(items, items.size())) {
        return FileStatus::ChecksumMismatch;
    }

    // Items missing at the end of a short file read as empty.
    const Item empty;
    auto at = [&items, &empty](std::size_t index) -> const Item& {
        return index < items.size() ? items[index] : empty;
    };
    auto line = [&at](int number) -> const Item& {
        return at(static_cast<std::size_t>(number - 1));
    };

    // Lines 1 to 3 (publisher, title, version) are not read, but for the
    // mark of the file's own number form.
    const bool marked = IsMarked(items);

    FieldTexts read;
    ProjectSettings readSettings;
    read.tbFlow = ItemText(line(4), numbers);
    read.tbDepth = ItemText(line(5), numbers);
    read.tbMann = ItemText(line(6), numbers);
    read.tbSlope = ItemText(line(7), numbers);
    read.tbDiameter = ItemText(line(8), numbers);
    read.tbBaseWidth = ItemText(line(9), numbers);
    read.tbSSR = ItemText(line(10), numbers);
    read.tbSSL = ItemText(line(11), numbers);

    const QString typeText = ItemText(line(12), numbers);
    const QByteArray typeBytes = typeText.toUtf8();
    if (!ParseChannelType(std::string_view(typeBytes.constData(), typeBytes.size()),
                          readSettings.ChanType)) {
        return FileStatus::BadItem;
    }
    const std::optional<bool> solveForFlow = ItemBool(line(13), numbers);
    const std::optional<int> units = ItemInt16(line(14), numbers);
    read.tbProjName = ItemText(line(15), numbers);
    const std::optional<int> sigDigs = ItemInt16(line(16), numbers);
    const std::optional<int> engDigs = ItemInt16(line(17), numbers);
    const std::optional<int> count = ItemInt16(line(18), numbers);
    if (!solveForFlow || !units || !sigDigs || !engDigs || !count) {
        return FileStatus::BadItem;
    }
    if (*count < 0 || *count > kMaxFilePoints) {
        return FileStatus::BadPointCount;
    }
    if (*units != kEnglish && *units != kMetric) {
        return FileStatus::BadItem;
    }
    readSettings.SolveForFlow = *solveForFlow;
    readSettings.UnitsEorM = *units;
    readSettings.SigDigs = NearestDigits(*sigDigs);
    readSettings.EngDigs = NearestDigits(*engDigs);
    read.IrregCount = *count;
    for (int i = 1; i <= *count; ++i) {
        for (int col = 1; col <= 3; ++col) {
            const std::size_t index = kFixedItems + 3 * static_cast<std::size_t>(i - 1) + (col - 1);
            read.IrregTable[i][col] = ItemText(at(index), numbers);
        }
    }
    if (marked) {
        // Quoted texts only: a bare number already became the reader's text.
        std::vector<bool> quoted;
        for (const int number : {4, 5, 6, 7, 8, 9, 10, 11}) {
            quoted.push_back(line(number).quoted);
        }
        for (int i = 1; i <= *count; ++i) {
            for (int col = 1; col <= 3; ++col) {
                quoted.push_back(at(kFixedItems + 3 * static_cast<std::size_t>(i - 1) +
                                    static_cast<std::size_t>(col - 1))
                                     .quoted);
            }
        }
        std::size_t next = 0;
        ForEachNumberText(read, [&](QString& text) {
            if (quoted[next++]) {
                text = RegionalFormText(text, numbers);
            }
        });
    }

    texts = std::move(read);
    settings = readSettings;
    return FileStatus::Ok;
}

FileStatus FileSave(const QString& path, const FieldTexts& texts, const ChannelState& state,
                    const NumberTexts& numbers) {
    QByteArray bytes;
    if (WriteProjectBytes(texts, SettingsOf(state), numbers, bytes) != FileStatus::Ok) {
        return FileStatus::WriteFailed;
    }
    switch (TargetKind(path)) {
        case Target::Absent:
        case Target::RegularFile:
            break;
        case Target::Stream:
            if (!WriteThrough(path, bytes)) {
                return FileStatus::WriteFailed;
            }
            return FileStatus::Ok;
        case Target::Other:
            return FileStatus::WriteFailed;
    }
    // QSaveFile writes a temporary file beside the target, syncs it and
    // renames it over the target on commit; without a commit the temporary
    // file is removed and the old file stays as it was. A folder that
    // refuses the temporary file (a shared folder where only the file is
    // the user's to write) gets the complete text written over the file in
    // place instead; the text was built and checked above, so only a failing
    // disk can leave it half written.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileStatus::WriteFailed;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return FileStatus::WriteFailed;
    }
    if (!file.commit()) {
        return FileStatus::WriteFailed;
    }
    return FileStatus::Ok;
}

FileStatus FileOpen(const QString& path, FieldTexts& texts, ChannelState& state,
                    const NumberTexts& numbers) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileStatus::Unreadable;
    }
    // One byte past the limit tells a file that is too large from one that
    // just fits, without reading the rest of it.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes) {
        return FileStatus::Unreadable;
    }
    FieldTexts read;
    ProjectSettings settings;
    const FileStatus status = ReadProjectBytes(bytes, read, settings, numbers);
    if (status != FileStatus::Ok) {
        return status;
    }
    texts = std::move(read);
    ApplySettings(settings, state);
    return FileStatus::Ok;
}

}  // namespace hydrolark
