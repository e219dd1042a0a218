#pragma once

#include <QString>
#include <optional>

#include "core/number_texts.h"

// The silent range checks of the input fields and the leading-zero tidy-up.
namespace hydrolark {

// A bound of RangeCheck; an absent bound does not apply.
struct Bound {
    std::optional<double> value;
    bool inclusive = false;
};
inline Bound Above(double v) {
    return {v, false};
}
inline Bound AtLeast(double v) {
    return {v, true};
}
inline Bound Below(double v) {
    return {v, false};
}
inline Bound AtMost(double v) {
    return {v, true};
}
inline Bound NoBound() {
    return {};
}

// True when `text` is a number within the bounds; the empty text and a
// non-number fail. Silent: callers that report a failure word it themselves.
bool RangeCheck(const NumberTexts& numbers, const QString& text, Bound min, Bound max);

// ".5" becomes "0.5": a "0" is put in front of a numeric text in [0, 1)
// whose first character is the decimal symbol; other texts are unchanged.
QString LeadingZero(const NumberTexts& numbers, const QString& text);

}  // namespace hydrolark
