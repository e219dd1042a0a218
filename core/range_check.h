#pragma once

#include <QString>
#include <optional>

#include "core/number_texts.h"
#include "model/inputs.h"

// The silent range checks of the input fields and the leading-zero tidy-up.
namespace hydrolark {

// True when `text` is a number within the bounds; the empty text and a
// non-number fail. Silent: callers that report a failure word it themselves.
bool RangeCheck(const NumberTexts& numbers, const QString& text, Bound min, Bound max);

// ".5" becomes "0.5": a "0" is put in front of a numeric text in [0, 1)
// whose first character is the decimal symbol; other texts are unchanged.
QString LeadingZero(const NumberTexts& numbers, const QString& text);

}  // namespace hydrolark
