#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "engine/more_results.h"

// What the More Results frame, the command line and the report show of the
// more results: one row each, with its caption, text and unit label, in the
// order they show. Read by the window and the command line alike.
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

struct MoreShownRow {
    MoreRow row = MoreRow::SpecificEnergy;
    const char* key = "";  // "specific_energy", the command line's name
    QString caption;
    QString text;  // blank where the value is
    QString unit;
    // The value in display units; blank with the text. The regime is text
    // only.
    Value value;
    // Whether the row belongs to the channel type (the pipe's rows only to
    // a pipe); a row that does not stays blank.
    bool applies = true;
};

struct MoreShown {
    std::vector<MoreShownRow> rows;  // kMoreRows, in MoreRow order
    const MoreShownRow& operator[](MoreRow r) const { return rows[static_cast<int>(r)]; }
};

// The command line's name of a row: "specific_energy", ...
const char* MoreRowKey(MoreRow row);

// "psf" and "Pa".
QString ShearUnitText(int system);

// "Subcritical", "Critical" (the Froude number's text is 1 at the shown
// digits), "Supercritical", with " (unstable)" for 0.86 < Fr < 1.13, where
// the water surface is wavy; "" for a blank or full pipe's Froude number.
QString FlowRegimeText(const Value& froude, const NumberTexts& numbers, int sigDigs);

// The rows of a calculation as `shown` and `state` hold it: worked out
// once the inputs passed their checks (a fault or an "Overflow" leaves
// only a pipe's full flow), blank rows otherwise; captions and units follow
// the channel type and unit system.
MoreShown ShowMoreResults(const ChannelState& state, const ShownResults& shown,
                          const NumberTexts& numbers);
// The same from more results already worked out (a table row's).
MoreShown ShowMoreResults(const ChannelState& state, const MoreResults& more,
                          const NumberTexts& numbers);

// One row's text and value as ShowMoreResults gives them, without the rest
// of the row: a table of 10,000 rows shows 120,000 of them. The text is
// appended as UTF-8; the value is in display units (blank for the regime).
void AppendMoreText(std::string& out, MoreRow row, const ChannelState& state,
                    const MoreResults& more, const NumberTexts& numbers);
Value MoreValue(MoreRow row, const ChannelState& state, const MoreResults& more);

}  // namespace hydrolark
