#pragma once

#include <QString>
#include <vector>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "engine/channel_state.h"

// The main window's Edit > Copy Results without the window: the project's
// name, its channel type, every input the window shows and every result,
// each with its caption and unit, as the window shows them.
namespace hydrolark {

struct ResultsLine {
    QString caption;
    QString text;
    QString unit;  // empty for a quantity without one
};

// The lines in the window's order: "Project Name", "Channel Type", the
// inputs of the channel type (a rectangle's fixed side slopes and a
// triangle's fixed base width included, as they are in sight), then the nine
// results. Texts are the fields' own: the computed field as solved, a blank
// result empty.
std::vector<ResultsLine> ResultsLines(const FieldTexts& texts, const ChannelState& state,
                                      const ShownResults& shown);

// As text for a spreadsheet: caption, text and unit separated by TAB (the
// name and type lines have no unit cell), every line ended by LF.
QString ResultsCopyText(const std::vector<ResultsLine>& lines);

// As an HTML table of the same cells, one row a line, every text escaped.
QString ResultsCopyHtml(const std::vector<ResultsLine>& lines);

}  // namespace hydrolark
