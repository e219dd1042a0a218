#include "app/form_stuff.h"

#include <cmath>

namespace hydrolark {

NumberTexts::NumberTexts(QLocale locale) : locale_(std::move(locale)) {
    // Qt's C locale omits grouping by default; the display always groups.
    locale_.setNumberOptions(QLocale::DefaultNumberOptions);
}

NumberTexts NumberTexts::System() {
    return NumberTexts(QLocale::system());
}

std::optional<double> NumberTexts::read(const QString& text) const {
    // Qt accepts "inf" and "nan" (in any locale); they are no input a user means.
    for (QChar c : text) {
        if (c.isLetter() && c != u'e' && c != u'E') {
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

QString NumberTexts::numberText(double x, int decimals) const {
    if (!std::isfinite(x)) {
        return QString();
    }
    if (decimals < 0) {
        decimals = 0;
    }
    QString t = locale_.toString(x, 'f', decimals);
    // A value that rounds to zero shows without a sign ("-0.00" is no answer).
    if (t.startsWith(locale_.negativeSign())) {
        bool allZero = true;
        for (QChar c : t) {
            if (c.isDigit() && c != u'0') {
                allZero = false;
                break;
            }
        }
        if (allZero) {
            t = locale_.toString(0.0, 'f', decimals);
        }
    }
    return t;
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

QString NumberTexts::FormatSig(const Value& v, double m, int digits) const {
    if (!v.isNumeric()) {
        return NonNumberText(v);
    }
    const double x = v.number() * m;
    if (!std::isfinite(x)) {
        return QString();
    }
    // The quotient of two natural logarithms, as the formatter has always
    // done; for exact powers of ten it can fall just below the integer.
    const int k = v.number() == 0.0 || x == 0.0
                      ? 0
                      : static_cast<int>(std::floor(std::log(std::fabs(x)) / std::log(10.0)));
    int decimals = digits - k - 1;
    if (decimals < 0) {
        decimals = 0;
    }
    const double scale = std::pow(10.0, k - digits + 1);
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const double y = std::nearbyint(x / scale) * scale;
    return numberText(y, decimals);
}

QString NumberTexts::FormatDec(const Value& v, double m, int decimals) const {
    if (!v.isNumeric()) {
        return NonNumberText(v);
    }
    return numberText(v.number() * m, decimals);
}

namespace {

// The text with blanks, tabs and line feeds removed.
QString Squeezed(const QString& text) {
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

}  // namespace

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
    qsizetype i = 0;
    const qsizetype n = s.size();
    std::string number;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        number += static_cast<char>(s[i].unicode());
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
    if (digits == 0) {
        return 0.0;
    }
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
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
        }
    }
    const double x = std::strtod(number.c_str(), nullptr);
    // A prefix like 1E999 overflows; it is no finite number to add up.
    return std::isfinite(x) ? x : 0.0;
}

bool RangeCheck(const NumberTexts& numbers, const QString& text, Bound min, Bound max) {
    if (text.isEmpty()) {
        return false;
    }
    const std::optional<double> value = numbers.read(text);
    bool ok = value.has_value();
    const double x = value.value_or(0.0);
    if (min.value) {
        if (min.inclusive ? x < *min.value : x <= *min.value) {
            ok = false;
        }
    }
    if (max.value) {
        if (max.inclusive ? x > *max.value : x >= *max.value) {
            ok = false;
        }
    }
    return ok;
}

QString LeadingZero(const NumberTexts& numbers, const QString& text) {
    const std::optional<double> v = numbers.read(text);
    if (v && *v >= 0.0 && *v < 1.0 && text.startsWith(numbers.locale().decimalPoint())) {
        return QStringLiteral("0") + text;
    }
    return text;
}

}  // namespace hydrolark
