#include "core/number_texts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace hydrolark {

namespace {

// The marks some locales put around a sign to keep it beside its digits in
// right-to-left text: left-to-right, right-to-left and the Arabic letter mark.
bool IsDirectionMark(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

std::u32string Unmarked(const QString& text) {
    std::u32string out;
    for (const char32_t c : text.toUcs4()) {
        if (!IsDirectionMark(c)) {
            out += c;
        }
    }
    return out;
}

// The length of the first of `forms` that `s` has at `at`; 0 for none.
std::size_t MatchAt(const std::u32string& s, std::size_t at,
                    const std::vector<std::u32string>& forms) {
    for (const std::u32string& f : forms) {
        if (!f.empty() && s.compare(at, f.size(), f) == 0) {
            return f.size();
        }
    }
    return 0;
}

}  // namespace

NumberTexts::NumberTexts(QLocale locale) : NumberTexts(std::move(locale), true) {}

NumberTexts::NumberTexts(QLocale locale, bool grouped)
    : locale_(std::move(locale)), grouped_(grouped) {
    // Qt's C locale omits grouping by default; the display always groups.
    locale_.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    minus_ = locale_.negativeSign();
    decimal_ = locale_.decimalPoint().toStdString();
    group_ = grouped ? locale_.groupSeparator().toStdString() : std::string();
    minusUtf8_ = minus_.toStdString();
    minusForms_ = {Unmarked(minus_), U"-", U"\u2212"};
    plusForms_ = {Unmarked(locale_.positiveSign()), U"+"};
    exponentForms_ = {Unmarked(locale_.exponential()), U"e", U"E"};
    decimalSymbol_ = Unmarked(locale_.decimalPoint());
    groupSymbol_ = grouped ? Unmarked(locale_.groupSeparator()) : std::u32string();
    for (QChar c : locale_.exponential()) {
        if (c.isLetter()) {
            exponentLetters_ += c;
        }
    }
    for (int e = -kPowerRange; e <= kPowerRange; ++e) {
        powersOfTen_[static_cast<std::size_t>(e + kPowerRange)] = std::pow(10.0, e);
    }
    assemble_ = locale_.zeroDigit() == QStringLiteral("0");
    // Locales with other digit groupings (India's lakh) or digits show up here.
    const struct {
        double x;
        int decimals;
    } samples[] = {{1234567.891, 3}, {-0.5, 2},  {12.0, 0},  {-98765432.1, 1},
                   {0.125, 2},       {999.5, 0}, {1e21, 2},  {-1234.0, 0},
                   {100000.0, 1},    {-2.5, 0},  {2.0625, 3}};
    for (const auto& sample : samples) {
        std::string text;
        if (assemble_) {
            assembleText(text, sample.x, sample.decimals);
        }
        if (assemble_ &&
            QString::fromStdString(text) != locale_.toString(sample.x, 'f', sample.decimals)) {
            assemble_ = false;
        }
    }
}

namespace {

// Whether x lies exactly halfway between two texts of `decimals` decimals:
// x * 10^d has a fraction of exactly one half when x is an odd multiple of
// 2^-(d+1), since 5^d is odd.
bool IsExactHalf(double x, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        return false;
    }
    // x = significand * 2^exponent with an integer significand.
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (significand == 0) {
        return false;
    }
    return exponent + std::countr_zero(significand) == -(decimals + 1);
}

// GCC's and clang's 128-bit integer; __extension__ keeps -Wpedantic quiet.
__extension__ using Wide = unsigned __int128;

// x 10^decimals rounded to an integer (halves to even), by exact integer
// arithmetic: x = m 2^e exactly, so x 10^d = m 10^d 2^e is rounded from a
// 128-bit product. None where the shift or the result needs more than 128
// or 64 bits. `decimals` is at most 17: 10^17 m stays below 2^110.
std::optional<std::uint64_t> ScaledRounded(double x, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    if (e < -110 || e > 10) {
        return std::nullopt;
    }
    std::uint64_t power = 1;
    for (int i = 0; i < decimals; ++i) {
        power *= 10;
    }
    const Wide product = static_cast<Wide>(m) * power;
    Wide n = 0;
    if (e >= 0) {
        n = product << e;
    } else {
        const int shift = -e;
        n = product >> shift;
        const Wide rest = product - (n << shift);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) {
            ++n;
        }
    }
    if (n >> 64 != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(n);
}

// The text of value 10^-decimals, with a minus sign when `negative`, as
// to_chars writes it in fixed form.
std::to_chars_result WriteFixed(char* first, char* last, bool negative, std::uint64_t value,
                                int decimals) {
    char digits[24];
    char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, value).ptr;
    auto count = static_cast<int>(digitsEnd - digits);
    const int whole = count > decimals ? count - decimals : 0;
    const std::ptrdiff_t length =
        (negative ? 1 : 0) + std::max(whole, 1) + (decimals > 0 ? decimals + 1 : 0);
    if (last - first < length) {
        return {last, std::errc::value_too_large};
    }
    char* o = first;
    if (negative) {
        *o++ = '-';
    }
    const char* d = digits;
    if (whole == 0) {
        *o++ = '0';
    } else {
        o = std::copy(d, d + whole, o);
        d += whole;
    }
    if (decimals > 0) {
        *o++ = '.';
        for (int i = count - whole; i < decimals; ++i) {
            *o++ = '0';
        }
        o = std::copy(d, static_cast<const char*>(digitsEnd), o);
    }
    return {o, std::errc()};
}

}  // namespace

// std::to_chars(x, fixed, decimals), the same text, by exact integer
// arithmetic where the rounded value fits 64 bits: to_chars takes several
// times as long, and a table row formats fourteen numbers.
std::to_chars_result FixedText(char* first, char* last, double x, int decimals) {
    constexpr int kMaxDecimals = 17;  // as far as ScaledRounded reaches
    if (!std::isfinite(x) || decimals < 0 || decimals > kMaxDecimals) {
        return std::to_chars(first, last, x, std::chars_format::fixed, decimals);
    }
    const std::optional<std::uint64_t> value = ScaledRounded(x, decimals);
    if (!value) {
        return std::to_chars(first, last, x, std::chars_format::fixed, decimals);
    }
    return WriteFixed(first, last, std::signbit(x), *value, decimals);
}

void NumberTexts::assembleText(std::string& out, double x, int decimals) const {
    // Qt rounds an exact half away from zero; to_chars sends it to the even
    // neighbour. The next double away from zero rounds the way Qt does.
    if (IsExactHalf(x, decimals)) {
        x = std::nextafter(x, x < 0 ? -HUGE_VAL : HUGE_VAL);
    }
    char plain[400];
    const std::to_chars_result r = FixedText(plain, plain + sizeof plain, x, decimals);
    if (r.ec != std::errc()) {
        out += locale_.toString(x, 'f', decimals).toStdString();
        return;
    }
    const char* p = plain;
    const char* const end = r.ptr;
    if (p < end && *p == '-') {
        out += minusUtf8_;
        ++p;
    }
    const char* point = p;
    while (point < end && *point != '.') {
        ++point;
    }
    for (const char* d = p; d < point; ++d) {
        out += *d;
        const auto left = point - d - 1;
        if (left > 0 && left % 3 == 0) {
            out += group_;
        }
    }
    if (point < end) {
        out += decimal_;
        out.append(point + 1, end);
    }
}

NumberTexts NumberTexts::System() {
    return NumberTexts(QLocale::system());
}

NumberTexts NumberTexts::Plain() {
    return NumberTexts(QLocale::c(), false);
}

NumberTexts NumberTexts::detached() const {
    if (locale_ != QLocale::system()) {
        return *this;
    }
    QLocale named(locale_.name());
    // The C locale's own data leaves out grouping; the system's keeps it.
    named.setNumberOptions(locale_.numberOptions());
    const bool same =
        named.decimalPoint() == locale_.decimalPoint() &&
        named.groupSeparator() == locale_.groupSeparator() &&
        named.negativeSign() == locale_.negativeSign() &&
        named.positiveSign() == locale_.positiveSign() &&
        named.exponential() == locale_.exponential() && named.zeroDigit() == locale_.zeroDigit() &&
        named.toString(-1234567.125, 'f', 3) == locale_.toString(-1234567.125, 'f', 3) &&
        named.toString(1.5e-7, 'g', 6) == locale_.toString(1.5e-7, 'g', 6);
    return same ? NumberTexts(named, grouped_) : *this;
}

std::optional<double> NumberTexts::read(const QString& text) const {
    if (const std::optional<double> x = readByLocale(text)) {
        return x;
    }
    return readBySymbols(text);
}

std::optional<double> NumberTexts::readByLocale(const QString& text) const {
    // Qt accepts "inf" and "nan" (in any locale); they are no input a user means.
    for (QChar c : text) {
        if (c.isLetter() && c != u'e' && c != u'E' && !exponentLetters_.contains(c)) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double x = locale_.toDouble(text, &ok);
    if (!ok || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

namespace {

// A sign at `at`: a minus appended to `plain` as '-', a plus passed over.
// The position after it.
std::size_t ReadSign(const std::u32string& s, std::size_t at,
                     const std::vector<std::u32string>& minusForms,
                     const std::vector<std::u32string>& plusForms, std::string& plain) {
    if (const std::size_t n = MatchAt(s, at, minusForms)) {
        plain += '-';
        return at + n;
    }
    return at + MatchAt(s, at, plusForms);
}

// A decimal digit of any script, appended as its ASCII digit; false for a
// character that is none.
bool AppendDigit(std::string& plain, char32_t c) {
    const int d = QChar::digitValue(c);
    if (d < 0 || QChar::category(c) != QChar::Number_DecimalDigit) {
        return false;
    }
    plain += static_cast<char>('0' + d);
    return true;
}

// The digits before the exponent, appended with a period for the decimal
// symbol and without the group separators; false for anything else.
bool AppendMantissa(const std::u32string& digits, const std::u32string& decimalSymbol,
                    const std::u32string& groupSymbol, std::string& plain) {
    for (std::size_t k = 0; k < digits.size();) {
        if (!decimalSymbol.empty() && digits.compare(k, decimalSymbol.size(), decimalSymbol) == 0) {
            plain += '.';
            k += decimalSymbol.size();
        } else if (!groupSymbol.empty() &&
                   digits.compare(k, groupSymbol.size(), groupSymbol) == 0) {
            k += groupSymbol.size();
        } else if (AppendDigit(plain, digits[k])) {
            ++k;
        } else {
            return false;
        }
    }
    return true;
}

// The number of `plain` when all of it reads as a finite one.
std::optional<double> ReadPlain(const std::string& plain) {
    double x = 0.0;
    const char* const last = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), last, x);
    if (ec != std::errc() || ptr != last || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

}  // namespace

std::optional<double> NumberTexts::readBySymbols(const QString& text) const {
    std::u32string s = Unmarked(text.trimmed());
    // The number in the form from_chars reads: sign, ASCII digits, period, e.
    std::string plain;
    std::size_t i = ReadSign(s, 0, minusForms_, plusForms_, plain);
    std::size_t end = i;
    std::size_t exponentLength = 0;
    while (end < s.size() && (exponentLength = MatchAt(s, end, exponentForms_)) == 0) {
        ++end;
    }
    // The digits before the exponent, with their grouping checked by QLocale.
    const std::u32string digits = s.substr(i, end - i);
    bool ok = false;
    locale_.toDouble(QString::fromUcs4(digits.data(), static_cast<qsizetype>(digits.size())), &ok);
    if (!ok || digits.empty() || !AppendMantissa(digits, decimalSymbol_, groupSymbol_, plain)) {
        return std::nullopt;
    }
    if (exponentLength > 0) {
        plain += 'e';
        i = ReadSign(s, end + exponentLength, minusForms_, plusForms_, plain);
        if (i == s.size()) {
            return std::nullopt;
        }
        for (; i < s.size(); ++i) {
            if (!AppendDigit(plain, s[i])) {
                return std::nullopt;
            }
        }
    }
    return ReadPlain(plain);
}

QString NumberTexts::localeText(double x, int decimals) const {
    QString t = locale_.toString(x, 'f', decimals);
    // A value that rounds to zero shows without a sign ("-0.00" is no answer).
    if (t.startsWith(minus_)) {
        // By code points: some locales' digits lie beyond 16 bits.
        const QList<uint> points = t.toUcs4();
        const bool allZero = std::none_of(points.begin(), points.end(), [](uint c) {
            return QChar::category(static_cast<char32_t>(c)) == QChar::Number_DecimalDigit &&
                   QChar::digitValue(static_cast<char32_t>(c)) > 0;
        });
        if (allZero) {
            return locale_.toString(0.0, 'f', decimals);
        }
    }
    return t;
}

void NumberTexts::appendNumberText(std::string& out, double x, int decimals) const {
    if (!std::isfinite(x)) {
        return;
    }
    if (decimals < 0) {
        decimals = 0;
    }
    if (!assemble_) {
        out += localeText(x, decimals).toStdString();
        return;
    }
    const std::size_t start = out.size();
    assembleText(out, x, decimals);
    // A value that rounds to zero shows without a sign ("-0.00" is no answer).
    if (std::signbit(x) && out.compare(start, minusUtf8_.size(), minusUtf8_) == 0 &&
        std::none_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](char c) { return c >= '1' && c <= '9'; })) {
        out.resize(start);
        assembleText(out, 0.0, decimals);
    }
}

QString NumberTexts::numberText(double x, int decimals) const {
    if (!assemble_) {
        return std::isfinite(x) ? localeText(x, std::max(decimals, 0)) : QString();
    }
    std::string text;
    appendNumberText(text, x, decimals);
    return QString::fromStdString(text);
}

QString NumberTexts::exactText(double x) const {
    if (!std::isfinite(x)) {
        return QString();
    }
    QLocale plain = locale_;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(x, 'g', QLocale::FloatingPointShortest);
}

QString NonNumberText(const Value& v) {
    return v.isOverflow() ? QStringLiteral("Overflow") : QString();
}

int NumberTexts::decimalExponent(double ax) const {
    // The power of ten just below, from the binary exponent: ax lies in
    // [2^(e2-1), 2^e2), and (e2 - 1) * 78913 / 2^18 is within a hundredth of
    // (e2 - 1) * log10(2) here, so the estimate is the answer or one off.
    int e2 = 0;
    std::frexp(ax, &e2);
    int k = ((e2 - 1) * 78913) >> 18;
    if (k > -kPowerRange && k + 2 <= kPowerRange) {
        const double* p = &powersOfTen_[static_cast<std::size_t>(k + kPowerRange)];
        if (ax < p[0]) {
            --k;
            --p;
        } else if (ax >= p[1]) {
            ++k;
            ++p;
        }
        // Clear of both powers, the quotient of logarithms, whose error is
        // some 1e-14 at most here, cannot reach the next integer.
        constexpr double kMargin = 1e-12;
        if (ax > p[0] * (1.0 + kMargin) && ax < p[1] * (1.0 - kMargin)) {
            return k;
        }
    }
    return static_cast<int>(std::floor(std::log(ax) / std::log(10.0)));
}

void NumberTexts::appendSig(std::string& out, const Value& v, double m, int digits) const {
    if (!v.isNumeric()) {
        if (v.isOverflow()) {
            out += "Overflow";
        }
        return;
    }
    const double x = v.number() * m;
    if (!std::isfinite(x)) {
        return;
    }
    // The quotient of two natural logarithms, as the formatter has always
    // done; for exact powers of ten it can fall just below the integer.
    const int k = v.number() == 0.0 || x == 0.0 ? 0 : decimalExponent(std::fabs(x));
    int decimals = digits - k - 1;
    if (decimals < 0) {
        decimals = 0;
    }
    const int e = k - digits + 1;
    const double scale = e >= -kPowerRange && e <= kPowerRange
                             ? powersOfTen_[static_cast<std::size_t>(e + kPowerRange)]
                             : std::pow(10.0, e);
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const double y = std::nearbyint(x / scale) * scale;
    appendNumberText(out, y, decimals);
}

void NumberTexts::appendDec(std::string& out, const Value& v, double m, int decimals) const {
    if (!v.isNumeric()) {
        if (v.isOverflow()) {
            out += "Overflow";
        }
        return;
    }
    appendNumberText(out, v.number() * m, decimals);
}

QString NumberTexts::FormatSig(const Value& v, double m, int digits) const {
    if (!v.isNumeric()) {
        return NonNumberText(v);
    }
    std::string text;
    appendSig(text, v, m, digits);
    return QString::fromStdString(text);
}

QString NumberTexts::FormatDec(const Value& v, double m, int decimals) const {
    if (!v.isNumeric()) {
        return NonNumberText(v);
    }
    return numberText(v.number() * m, decimals);
}

}  // namespace hydrolark
