#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "engine/more_results.h"
#include "model/more_rows.h"

// What the More Results frame, the command line and the report show of the
// more results: one row each, with its caption, text and unit label, in the
// order they show. Read by the window and the command line alike.
namespace hydrolark {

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

// A pipe designed for its diameter: after the more results, the next
// standard size up (StandardDiameters) and how it runs at the given flow:
// its normal depth, its y / D and its Q / Qfull.
inline constexpr int kStandardSizeRows = 4;
const char* StandardSizeKey(int i);
const char* StandardSizeCaption(int i);

struct MoreShown {
    // kMoreRows, in MoreRow order; then, for a solved pipe design, the
    // kStandardSizeRows of the standard size.
    std::vector<MoreShownRow> rows;
    const MoreShownRow& operator[](MoreRow r) const { return rows[static_cast<int>(r)]; }
};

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

// AppendMoreText and MoreValue (model/more_rows.h) give one row's
// text and value alone.

}  // namespace hydrolark
