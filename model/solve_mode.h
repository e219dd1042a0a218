#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/channel_state.h"

// What the calculation solves for: the flow, the depth, or in design one of
// the inputs (engine/design.h). The one list of the modes and their words,
// which the command line takes, the JSON reports and the project file keeps.
namespace hydrolark {

enum class SolveMode { Flow, Depth, Slope, Roughness, BaseWidth, Diameter };

struct SolveModeInfo {
    SolveMode mode;
    const char* word;                 // "base-width"
    const char* phrase;               // "base width", after "solving for"
    const char* caption;              // "Solve for Base Width", the run settings' caption
    std::optional<DesignFor> design;  // none for Flow and Depth
};

// Every mode, Flow and Depth first, in the menu's order.
std::span<const SolveModeInfo> SolveModes();
const char* SolveModeWord(SolveMode mode);
const char* SolveModePhrase(SolveMode mode);
const char* SolveModeCaption(SolveMode mode);
std::optional<SolveMode> SolveModeOfWord(std::string_view word);

// The state's mode, and a mode set into the state (SolveForFlow and Design).
SolveMode ModeOf(const ChannelState& s);
void SetMode(ChannelState& s, SolveMode mode);

// Whether the type has the mode at all (DesignTakes for a design).
bool ModeTakes(SolveMode mode, ChannelType type);

}  // namespace hydrolark
