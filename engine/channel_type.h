#pragma once

#include <string_view>

namespace hydrolark {

enum class ChannelType { Circular, Irregular, Rectangular, Trapezoidal, Triangular };

// "Circular Channel", "Irregular Section", ...
std::string_view ChannelTypeText(ChannelType type);
// The type whose text is exactly `text`; false when it is none of the five.
bool ParseChannelType(std::string_view text, ChannelType& type);
inline bool IsTrapezoidFamily(ChannelType t) {
    return t == ChannelType::Rectangular || t == ChannelType::Trapezoidal ||
           t == ChannelType::Triangular;
}

}  // namespace hydrolark
