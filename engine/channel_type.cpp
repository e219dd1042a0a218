/*
 * Converts channel types to their texts and back through one array indexed by the enumerator's
 * value, so its order must match ChannelType.
 */
#include "engine/channel_type.h"

#include <array>
#include <cstddef>

namespace hydrolark {

namespace {
constexpr std::array<std::string_view, 5> kTypeTexts = {
    "Circular Channel", "Irregular Section", "Rectangular Channel", "Trapezoidal Channel",
    "Triangular Channel"};
}

std::string_view ChannelTypeText(ChannelType type) {
    return kTypeTexts[static_cast<std::size_t>(type)];
}

bool ParseChannelType(std::string_view text, ChannelType& type) {
    for (std::size_t i = 0; i < kTypeTexts.size(); ++i) {
        if (kTypeTexts[i] == text) {
            type = static_cast<ChannelType>(i);
            return true;
        }
    }
    // `type` keeps the caller's value when no text matches.
    return false;
}

}  // namespace hydrolark
