#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/range_check.h"
#include "engine/channel_state.h"
#include "engine/design.h"
#include "engine/solve_status.h"
#include "model/calculate.h"
#include "model/inputs.h"
#include "model/solve_mode.h"

// The main window's calculation without the window: the silent input
// checks, the solve, and the texts it shows. The window binds its widgets to
// exactly this, so every rule lives here and is tested here.
namespace hydrolark {

// The main window's name of a field ("tbSlope").
const char* InputFieldName(InputField field);

// The range checks of solving for flow or depth (model/inputs.h has them
// for every mode). The irregular section's further checks are in
// FirstFailedCheck.
inline std::span<const RangeRule> RangeRules(ChannelType type, bool solveForFlow) {
    return RangeRules(type, solveForFlow ? SolveMode::Flow : SolveMode::Depth);
}

// Why a mode cannot be chosen for the channel as it stands: NotTaken for a
// type without it, SeveralRoughness for a section of several n; None when
// it can.
DesignFault ModeUnavailable(SolveMode mode, const ChannelState& state);

// The first failed check in the window's order, or nothing when all pass.
// (The window itself evaluates all of them; the result is the same.)
std::optional<CheckFailure> FirstFailedCheck(const FieldTexts& texts, const ChannelState& state,
                                             const NumberTexts& numbers);

// What the window shows after a calculation.
struct ShownResults {
    enum class Outcome {
        NotValid,  // the checks failed: blank results
        Fault,     // the checks passed but the solver could not compute: blank results
        Solved,    // results shown; the solved-for field may read "Overflow"
    };
    Outcome outcome = Outcome::NotValid;
    // NotValid: the first check that failed (nothing for a pipe design's
    // depth ratio that is no number).
    std::optional<CheckFailure> failure;
    SolveStatus status = SolveStatus::Ok;
    // A design with no answer: its fault (Outcome::Fault), and the one line
    // that says why, in English with %1 for `faultNumber` (the side slopes'
    // flow in display units and the regional form).
    DesignFault fault = DesignFault::None;
    QString faultLine;
    QString faultNumber;

    QString tbVelocity;
    QString tbVelHead;
    QString tbArea;
    QString tbWP;
    QString tbHRad;
    QString tbTopW;
    QString tbFroude;
    QString tbCritD;
    QString tbCritS;

    // Graph, Table and Section: "Overflow" and other blank answers leave
    // nothing to tabulate or draw.
    bool outputsEnabled() const { return outcome == Outcome::Solved && !tbArea.isEmpty(); }
    // Print: once a calculation has run, an "Overflow" answer included.
    bool printEnabled() const { return outcome == Outcome::Solved; }
};

// Checks the inputs; when they pass, copies them into the state, solves and
// formats. The computed field's text (tbFlow when solving for flow, tbDepth
// otherwise) is written into `texts`: the solved value, "Overflow" or blank.
ShownResults ValidateAndSolve(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers);
// What ValidateAndSolve shows when the inputs fail their checks (the
// computed field emptied); nothing when they pass, without solving.
std::optional<ShownResults> ShowFailedChecks(FieldTexts& texts, ChannelState& state,
                                             const NumberTexts& numbers);
// What the window shows of a calculation's answer; writes the computed
// field's text as ValidateAndSolve does.
ShownResults ShowAnswer(const Answer& answer, FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers);

// The fault line of `shown` as shown: `translate` takes the English line
// (with its %1) to the reader's language.
template <typename Translate>
QString FaultLineOf(const ShownResults& shown, Translate translate) {
    const QString line = translate(shown.faultLine);
    return shown.faultNumber.isEmpty() ? line : line.arg(shown.faultNumber);
}
// The English line of a design fault, with %1 for the side slopes' flow.
QString DesignFaultLine(DesignFault fault);

// The blank results with the computed field emptied, as ClearResults leaves them.
ShownResults ClearResults(FieldTexts& texts, const ChannelState& state);

// Captions that follow the channel type: "Depth"/"WSElev", "Critical Depth"/"Critical WSElev".
QString DepthCaption(ChannelType type);
QString CritDepthCaption(ChannelType type);

// The geometry controls the main window shows for a channel type, and which
// of them take input (a rectangle's side slopes and a triangle's base width
// stay in sight, fixed at 0).
struct GeometryControls {
    bool sideSlopesShown = false;
    bool sideSlopesEnabled = false;
    bool baseWidthShown = false;
    bool baseWidthEnabled = false;
    bool diameterShown = false;
    bool mannShown = false;  // Manning's n with its roughness picker
    bool sectionEditorShown = false;
};
GeometryControls GeometryControlsOf(ChannelType type);

}  // namespace hydrolark
