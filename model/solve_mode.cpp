/*
 * Keeps one table that ties each solve mode to its texts and, for a design, to the DesignFor value
 * held in the state. Lookups by mode go through InfoOf, while lookups by word or by state scan the
 * same table. SetMode and ModeOf mirror each other over SolveForFlow and Design: the mode one
 * writes is the mode the other reads back.
 */
#include "model/solve_mode.h"

#include <array>

#include "engine/design.h"

namespace hydrolark {

namespace {

constexpr std::array<SolveModeInfo, 6> kModes = {{
    {SolveMode::Flow, "flow", "flow", "Solve for Flow", std::nullopt},
    {SolveMode::Depth, "depth", "depth", "Solve for Depth", std::nullopt},
    {SolveMode::Slope, "slope", "slope", "Solve for Slope", DesignFor::Slope},
    {SolveMode::Roughness, "n", "Manning's n", "Solve for Manning's n", DesignFor::Roughness},
    {SolveMode::BaseWidth, "base-width", "base width", "Solve for Base Width",
     DesignFor::BaseWidth},
    {SolveMode::Diameter, "diameter", "diameter", "Solve for Diameter", DesignFor::Diameter},
}};

const SolveModeInfo& InfoOf(SolveMode mode) {
    for (const SolveModeInfo& info : kModes) {
        if (info.mode == mode) {
            return info;
        }
    }
    // A value outside the enum falls back to Depth, so the Depth row must stay at index 1.
    return kModes[1];
}

}  // namespace

std::span<const SolveModeInfo> SolveModes() {
    return kModes;
}

const char* SolveModeWord(SolveMode mode) {
    return InfoOf(mode).word;
}

const char* SolveModePhrase(SolveMode mode) {
    return InfoOf(mode).phrase;
}

const char* SolveModeCaption(SolveMode mode) {
    return InfoOf(mode).caption;
}

std::optional<SolveMode> SolveModeOfWord(std::string_view word) {
    for (const SolveModeInfo& info : kModes) {
        if (word == info.word) {
            return info.mode;
        }
    }
    return std::nullopt;
}

SolveMode ModeOf(const ChannelState& s) {
    // Design wins over SolveForFlow. An empty Design must not reach the loop: it would equal the
    // Flow row's empty design and turn every depth solve into Flow.
    if (s.Design) {
        for (const SolveModeInfo& info : kModes) {
            if (info.design == s.Design) {
                return info.mode;
            }
        }
    }
    return s.SolveForFlow ? SolveMode::Flow : SolveMode::Depth;
}

void SetMode(ChannelState& s, SolveMode mode) {
    s.SolveForFlow = mode == SolveMode::Flow;
    s.Design = InfoOf(mode).design;
}

bool ModeTakes(SolveMode mode, ChannelType type) {
    const std::optional<DesignFor> design = InfoOf(mode).design;
    return !design || DesignTakes(*design, type);
}

}  // namespace hydrolark
