/*
 * Accepts or refuses a field's text against optional bounds, and tidies a bare decimal fraction,
 * both by the number that the regional reading gives.
 */
#include "core/range_check.h"

namespace hydrolark {

bool RangeCheck(const NumberTexts& numbers, const QString& text, Bound min, Bound max) {
    if (text.isEmpty()) {
        return false;
    }
    const std::optional<double> value = numbers.read(text);
    bool ok = value.has_value();
    // After a failed read ok is already false; the 0.0 only lets the comparisons run and cannot
    // turn the result back to true.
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
