#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/more_shown.h"
#include "core/number_texts.h"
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

// A caption (or a flow regime's words) of the core as the window shows it,
// in the user's language; the core's own text where none is given.
using ShownWords = std::function<QString(const QString&)>;

// The lines in the window's order: "Project Name", "Channel Type", the
// inputs of the channel type (a rectangle's fixed side slopes and a
// triangle's fixed base width included, as they are in sight), then the nine
// results, then the More Results frame's rows that belong to the channel
// type when `more` is given (the frame is shown). Texts are the fields' own:
// the computed field as solved, a blank result empty; captions, the channel
// type and the flow regime go through `shown`.
std::vector<ResultsLine> ResultsLines(const FieldTexts& texts, const ChannelState& state,
                                      const ShownResults& shown, const MoreShown* more = nullptr,
                                      const ShownWords& words = {});

// One cell as a spreadsheet should take it when pasted: a TAB, CR or LF
// inside becomes a space (it would start a cell or a row of its own), and a
// text that begins with "=", "+", "-" or "@" and is not a number by
// `numbers` gets a leading apostrophe, so that it stays text rather than
// being worked out as a formula. The project's name comes from files other
// people send.
QString SpreadsheetCell(const QString& text, const NumberTexts& numbers);

// As text for a spreadsheet: caption, text and unit separated by TAB (the
// name and type lines have no unit cell), every line ended by LF; every cell
// by SpreadsheetCell.
QString ResultsCopyText(const std::vector<ResultsLine>& lines, const NumberTexts& numbers);

// As an HTML table of the same cells, one row a line, every text escaped.
QString ResultsCopyHtml(const std::vector<ResultsLine>& lines, const NumberTexts& numbers);

}  // namespace hydrolark
