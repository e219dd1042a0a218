#pragma once

#include <string>
#include <string_view>

#include "engine/value.h"

// JSON texts without Qt, exactly as the JSON document class of the window's
// library writes them: the table files and the quick solve write these.
namespace hydrolark {

// A number: a whole number up to 2^53 as an integer, any other in the
// shorter of the fixed and the exponent form of its shortest digits (the
// fixed one when they are as long), and null when it is not finite.
void AppendJsonNumber(std::string& out, double x);

// A string of UTF-8 text in quotes: the quote, the backslash and the
// control characters escaped, everything else as it is.
void AppendJsonString(std::string& out, std::string_view utf8);

// A value in display units: its number at full precision, "Overflow", or
// null when blank. A full pipe's false Froude number reads 0.
void AppendJsonValue(std::string& out, const Value& v);

}  // namespace hydrolark
