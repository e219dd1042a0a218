/*
 * Checks and tidies field texts by their regional reading: a text that does not read as a number
 * fails the range check, and gets no zero put in front.
 */
#include "core/range_check.h"

namespace hydrolark {

bool RangeCheck(const NumberTexts& numbers, const QString& text, Bound min, Bound max) {
    if (text.isEmpty()) {
        return false;
    }
    const std::optional<double> value = numbers.read(text);
    return value && Within(*value, min, max);
}

QString LeadingZero(const NumberTexts& numbers, const QString& text) {
    const std::optional<double> v = numbers.read(text);
    if (v && *v >= 0.0 && *v < 1.0 && text.startsWith(numbers.locale().decimalPoint())) {
        return QStringLiteral("0") + text;
    }
    return text;
}

}  // namespace hydrolark
