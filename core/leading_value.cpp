#include "core/leading_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hydrolark {

namespace {

// The text with blanks, tabs and line feeds removed.
QString Squeezed(const QString& text) {
    // Digits on both sides of a gap join up: 1 000 reads as 1000. A carriage return is not
    // removed, so it ends the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n') {
            s.append(c);
        }
    }
    return s;
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// 0-9, a-f, A-F as digit values; -1 for anything else.
int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return 10 + (u - u'a');
    }
    if (u >= u'A' && u <= u'F') {
        return 10 + (u - u'A');
    }
    return -1;
}

// The digits after a "&H" or "&O" prefix, up to the first that is not one.
double RadixPrefixValue(const QString& s, int radix) {
    // For &H1F this goes 1, then 1 * 16 + 15 = 31; &O18 stops at the 8 and gives 1. Summing in a
    // double means a long run of digits loses its low bits instead of wrapping round.
    double value = 0.0;
    for (qsizetype i = 2; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d < 0 || d >= radix) {
            break;
        }
        value = value * radix + d;
    }
    return value;
}

// Whether the text after a "&H" or "&O" prefix begins with one of its digits.
bool HasRadixDigit(const QString& s, int radix) {
    // RadixPrefixValue gives 0 for &H0 and for &HZ alike, so this test is what tells a real zero
    // from no number.
    if (s.size() < 3) {
        return false;
    }
    const int d = DigitValue(s[2]);
    return d >= 0 && d < radix;
}

// The decimal place of the first digit that is not 0 in a number as
// ScanNumber writes it ("-12.5e3": 4, "0.05": -2); it tells an overflow from
// an underflow, which from_chars both report as out of range.
long long LeadingPlace(const std::string& number) {
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) {
        return 0;
    }
    long long place = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    if (e != std::string::npos) {
        const char* digits = number.data() + e + 1;
        const char* const last = number.data() + number.size();
        const bool negative = *digits == '-';
        if (*digits == '-' || *digits == '+') {
            ++digits;
        }
        long long exponent = 0;
        // An exponent too long for the type only needs its sign kept.
        if (std::from_chars(digits, last, exponent).ec != std::errc()) {
            exponent = std::numeric_limits<int>::max();
        }
        place += negative ? -exponent : exponent;
    }
    return place;
}

// The number of ScanNumber's text, read as the C library's strtod reads it in
// the "C" locale, whatever locale the process runs in: infinity beyond the
// doubles, zero below them.
double AsciiValue(const std::string& number) {
    double x = 0.0;
    const char* const last = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), last, x);
    if (ec == std::errc::result_out_of_range) {
        const double magnitude =
            LeadingPlace(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return number.front() == '-' ? -magnitude : magnitude;
    }
    return x;
}

}  // namespace

// The caller's length is set only on success; when nothing is returned it keeps its old value.
std::optional<std::string> ScanNumber(QStringView s, qsizetype& length) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    std::string number;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') {
            number += '-';
        }
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && IsAsciiDigit(s[i])) {
        number += static_cast<char>(s[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && IsAsciiDigit(s[i])) {
            number += static_cast<char>(s[i].unicode());
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so 5. and .5 are numbers, while a lone sign or
    // point is not.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        // A second index looks ahead, and i moves only once an exponent digit is found: 1.5D3
        // gives 1.5e3 with length 5, but 1.5E+ gives 1.5 with length 3.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (s[j] == u'+' || s[j] == u'-')) {
            exponent += static_cast<char>(s[j].unicode());
            ++j;
        }
        qsizetype expDigits = 0;
        while (j < n && IsAsciiDigit(s[j])) {
            exponent += static_cast<char>(s[j].unicode());
            ++j;
            ++expDigits;
        }
        if (expDigits > 0) {
            number += exponent;
            i = j;
        }
    }
    length = i;
    return number;
}

double LeadingValue(const QString& text) {
    const QString s = Squeezed(text);
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar p = s[1].toUpper();
        if (p == u'H') {
            return RadixPrefixValue(s, 16);
        }
        if (p == u'O') {
            return RadixPrefixValue(s, 8);
        }
        return 0.0;
    }
    qsizetype length = 0;
    const std::optional<std::string> number = ScanNumber(s, length);
    if (!number) {
        return 0.0;
    }
    const double x = AsciiValue(*number);
    // A prefix like 1E999 overflows; it is no finite number to add up.
    return std::isfinite(x) ? x : 0.0;
}

std::optional<double> LeadingNumber(const QString& text) {
    const QString s = Squeezed(text);
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar p = s[1].toUpper();
        const int radix = p == u'H' ? 16 : p == u'O' ? 8 : 0;
        if (radix == 0 || !HasRadixDigit(s, radix)) {
            return std::nullopt;
        }
        const double x = RadixPrefixValue(s, radix);
        return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    qsizetype length = 0;
    const std::optional<std::string> number = ScanNumber(s, length);
    if (!number) {
        return std::nullopt;
    }
    const double x = AsciiValue(*number);
    return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

}  // namespace hydrolark
