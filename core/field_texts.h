#pragma once

#include <QString>
#include <array>

#include "core/number_texts.h"
#include "core/range_check.h"
#include "engine/channel_state.h"
#include "model/calculate.h"
#include "model/inputs.h"

// The main window's input texts as a plain record, and the routines that
// move them into the channel state. The window binds its fields to this
// record; the command line, project files and parametric runs use it too.
namespace hydrolark {

using IrregTextTable = std::array<std::array<QString, kIrregCols>, kIrregRows>;

struct FieldTexts {
    QString tbFlow;
    QString tbDepth;
    QString tbMann;
    QString tbSlope;
    QString tbDiameter;
    QString tbBaseWidth;
    QString tbSSL;
    QString tbSSR;
    QString tbProjName;
    // The irregular points as typed, in display units: rows 1..IrregCount,
    // columns 1 station, 2 elevation, 3 n (may be blank).
    IrregTextTable IrregTable{};
    int IrregCount = 0;
    // The pipe design's y/D in percent (see model/solve_mode.h).
    QString tbDepthRatio = QStringLiteral("100");
};

// The text of an input field.
QString& FieldText(FieldTexts& texts, InputField field);
const QString& FieldText(const FieldTexts& texts, InputField field);

// "Trapezoidal Channel", ... as a QString.
QString ChannelTypeName(ChannelType type);
// The unit label of quantity `code` in the state's current unit system.
QString UnitLabelText(const ChannelState& state, int code);

// The numbers the input texts read as, for the calculation (the computed
// field's too: the calculation knows which is which).
Inputs ReadInputs(const FieldTexts& texts, const NumberTexts& numbers);

// Copies the input texts into the state in internal units. The computed
// field is not read; other empty texts keep the state's previous value. The
// points are copied only when the first station is not blank.
void InputToGlobal(const FieldTexts& texts, ChannelState& state, const NumberTexts& numbers);

// Rewrites the convertible texts for `newSystem` (kEnglish or kMetric) so
// that the same physical values stay on screen; non-numbers stay as they are.
void ConvertInput(FieldTexts& texts, int newSystem, const NumberTexts& numbers);

// Starts an empty, untitled project of the state's channel type; the channel
// type, mode, units and digits stay. A rectangle gets side slopes "0", a
// triangle base width "0".
void ResetFormTexts(FieldTexts& texts, const ChannelState& state);

}  // namespace hydrolark

namespace hydrolark {

// The Channel Type command: sets the type and frees or fixes the geometry
// texts the new type needs ("0" side slopes for a rectangle, "0" base width
// for a triangle; a "0" left from those is emptied again for a trapezoid).
void ChangeChannelType(FieldTexts& texts, ChannelState& state, ChannelType type);

}  // namespace hydrolark

namespace hydrolark {

// Leaving an input field, and opening a project, writes each input text of
// the current mode through LeadingZero (".013" becomes "0.013").
void TidyInputs(FieldTexts& texts, const ChannelState& state, const NumberTexts& numbers);

}  // namespace hydrolark
