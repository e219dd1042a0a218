#include "core/project_file_items.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "core/leading_value.h"
#include "core/project_format.h"

namespace hydrolark::file_items {

// ---------------------------------------------------------------------------
// Text encoding

namespace {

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

}  // namespace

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

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace hydrolark::file_items
