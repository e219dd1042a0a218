#pragma once

#include <string>

#include "engine/channel_state.h"
#include "engine/more_results.h"
#include "model/number_format.h"

// The rows of the more results as every output shows them, without Qt: the
// command line's name, the caption, the unit and the text of each. The More
// Results frame, the report, the tables and the quick solve all read them.
namespace hydrolark {

enum class MoreRow {
    SpecificEnergy,
    HydraulicDepth,
    FlowRegime,
    AverageShear,
    MaxBedShear,
    FullFlow,
    FullVelocity,
    FlowRatio,
    DepthRatio,
    SecondDepth,
    AlternateDepth,
    SequentDepth,
};
inline constexpr int kMoreRows = 12;

// The command line's name of a row: "specific_energy", ...
const char* MoreRowKey(MoreRow row);
// The caption, which for some rows follows the channel type ("Alternate
// WSElev" for an irregular section).
const char* MoreRowCaption(MoreRow row, ChannelType type);
// Whether the row belongs to the channel type (the pipe's rows only to a
// pipe); a row that does not stays blank.
bool MoreRowApplies(MoreRow row, ChannelType type);
// The unit label in the state's units; "" for the regime.
std::string MoreRowUnit(MoreRow row, const ChannelState& state);

// "psf" and "Pa".
const char* ShearUnit(int system);

// "Subcritical", "Critical" (the Froude number's text is 1 at the shown
// digits), "Supercritical", with " (unstable)" for 0.86 < Fr < 1.13, where
// the water surface is wavy; nothing for a blank or full pipe's Froude number.
void AppendRegime(std::string& out, const Value& froude, const NumberWriter& numbers, int sigDigs);

// One row's text as the outputs show it, appended as UTF-8 (a table of
// 10,000 rows shows 120,000 of them), and its value in display units (blank
// for the regime and wherever the text is).
void AppendMoreText(std::string& out, MoreRow row, const ChannelState& state,
                    const MoreResults& more, const NumberWriter& numbers);
Value MoreValue(MoreRow row, const ChannelState& state, const MoreResults& more);

}  // namespace hydrolark
