#pragma once

#include "engine/channel_state.h"

// The digits dialog without the dialog: which buttons it offers selected.
namespace hydrolark {

inline constexpr int kSigDigitButtons = 5;  // "1".."5"
inline constexpr int kEngDigitButtons = 4;  // "1".."4"

struct DigitsChoice {
    int sigDigs = 3;
    int engDigs = 3;
};

// The buttons selected on opening: a count the dialog has no button for
// (a stored 5 decimals) shows as 1. Only OK stores the choice, so opening
// and cancelling keeps the state's digits as they were.
inline DigitsChoice OfferedDigits(const ChannelState& state) {
    auto offered = [](int digits, int buttons) {
        return digits >= 1 && digits <= buttons ? digits : 1;
    };
    return {offered(state.SigDigs, kSigDigitButtons), offered(state.EngDigs, kEngDigitButtons)};
}

}  // namespace hydrolark
