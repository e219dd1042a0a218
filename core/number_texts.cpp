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
    plain_ = NumberFormat(locale_.decimalPoint().toStdString(),
                          grouped ? locale_.groupSeparator().toStdString() : std::string(),
                          minus_.toStdString());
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
            plain_.appendNumberText(text, sample.x, sample.decimals);
        }
        if (assemble_ &&
            QString::fromStdString(text) != locale_.toString(sample.x, 'f', sample.decimals)) {
            assemble_ = false;
        }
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
    if (assemble_) {
        plain_.appendNumberText(out, x, decimals);
    } else if (std::isfinite(x)) {
        out += localeText(x, std::max(decimals, 0)).toStdString();
    }
}

void NumberTexts::appendScaledInteger(std::string& out, double y, bool negative, std::uint64_t n,
                                      int decimals) const {
    if (assemble_) {
        plain_.appendScaledInteger(out, y, negative, n, decimals);
    } else {
        appendNumberText(out, y, decimals);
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
