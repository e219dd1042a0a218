/*
 * Carries a calculation from the texts in the input fields to the texts that show its answer.
 * ValidateAndSolve reads the texts, lets Calculate work on the channel state and hands the outcome
 * to ShowAnswer, which writes computed inputs back into FieldTexts and the remaining results into
 * ShownResults. The shown numbers come from the state, not from the Answer, so the state passed to
 * ShowAnswer must be the one just calculated. The rest supplies fault messages, captions and the
 * geometry controls for a channel type.
 */
#include "core/calculation.h"

#include <algorithm>

#include "engine/solve.h"
#include "model/solve_answer.h"

namespace hydrolark {

const char* InputFieldName(InputField field) {
    return InputOf(field).name;
}

// DesignFault::None means the mode can be used. The channel type is tested first, so a type that
// does not take the mode gets NotTaken whatever its roughness; solving for n is then refused where
// the section has several, as one answer cannot stand for them.
DesignFault ModeUnavailable(SolveMode mode, const ChannelState& state) {
    if (!ModeTakes(mode, state.ChanType)) {
        return DesignFault::NotTaken;
    }
    if (mode == SolveMode::Roughness && SeveralRoughness(state)) {
        return DesignFault::SeveralRoughness;
    }
    return DesignFault::None;
}

// The side-slope line is returned with its %1 still in it; ShowDesignFault puts the number for it
// in faultNumber. NotTaken leaves the switch for the last return, and having no default label lets
// a compiler warn when a new fault has no case.
QString DesignFaultLine(DesignFault fault) {
    switch (fault) {
        case DesignFault::None:
            return {};
        case DesignFault::Solve:
            return QStringLiteral("The channel cannot be solved with these inputs.");
        case DesignFault::NoFlow:
            return QStringLiteral("The flow must be above 0.");
        case DesignFault::SideSlopesCarryMore:
            return QStringLiteral("No base width: the side slopes alone carry %1 at this depth.");
        case DesignFault::BadDepthRatio:
            return QStringLiteral("The depth ratio must be above 0 % and at most 100 %.");
        case DesignFault::SeveralRoughness:
            return QStringLiteral(
                "The section's points carry more than one n: n cannot be solved for.");
        case DesignFault::BeyondLimits:
            return QStringLiteral("No answer within the program's limits (999 ft).");
        case DesignFault::NotTaken:
            break;
    }
    return QStringLiteral("This channel type has no such design.");
}

// Only reads: neither the texts nor the state change, unlike ShowFailedChecks, which clears the
// old answer.
std::optional<CheckFailure> FirstFailedCheck(const FieldTexts& texts, const ChannelState& state,
                                             const NumberTexts& numbers) {
    return FirstFailedCheck(ReadInputs(texts, numbers), state);
}

// Blanks only what the mode computes, so typed inputs survive. A pipe design can compute the depth
// as well as its own field, hence the second test. The returned ShownResults is fresh, with
// nothing left from an earlier answer.
ShownResults ClearResults(FieldTexts& texts, const ChannelState& state) {
    const SolveMode mode = ModeOf(state);
    FieldText(texts, SolvedField(mode)).clear();
    if (IsComputedField(mode, InputField::Depth)) {
        texts.tbDepth.clear();
    }
    return ShownResults{};
}

namespace {

// A computed field's text: its value in the state, written by its rule.
QString ComputedText(const ChannelState& state, InputField field, const NumberTexts& numbers) {
    std::string text;
    AppendFieldText(text, state, field, numbers);
    return QString::fromStdString(text);
}

// A design's answer into its field (and a pipe's depth into the depth's);
// an irregular section's n into the points that carry one, where the
// section keeps it.
void ShowDesign(FieldTexts& texts, const ChannelState& state, const NumberTexts& numbers) {
    const SolveMode mode = ModeOf(state);
    // Goes through the whole input table because a design may fill more than one field; those the
    // mode does not compute keep the user's text.
    for (const InputInfo& info : InputTable()) {
        if (IsComputedField(mode, info.field)) {
            FieldText(texts, info.field) = ComputedText(state, info.field, numbers);
        }
    }
    if (mode == SolveMode::Roughness && state.ChanType == ChannelType::Irregular) {
        // Rows count from 1. The clamp bounds the loop whatever count the texts hold: a negative
        // one gives no pass, a large one stops at kMaxFilePoints.
        const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
        for (int i = 1; i <= count; ++i) {
            // A blank n stays blank, so the same points carry one as before. The copy takes
            // tbMann, which the loop over the input table must have written first.
            if (!texts.IrregTable[i][3].isEmpty()) {
                texts.IrregTable[i][3] = texts.tbMann;
            }
        }
    }
}

// A design's fault as the window says it.
void ShowDesignFault(const Answer& answer, const ChannelState& state, const NumberTexts& numbers,
                     ShownResults& shown) {
    shown.fault = answer.fault;
    shown.faultLine = DesignFaultLine(answer.fault);
    // A pipe's depth above its crown carries no flow to design for.
    if (answer.fault == DesignFault::BeyondLimits && answer.aboveCrown) {
        shown.faultLine = QStringLiteral("The depth is above the pipe's crown.");
    }
    // The number is kept apart from the line, with its unit after a space. Multiplying by 1 /
    // factor turns the state's flow into the unit shown.
    if (answer.fault == DesignFault::SideSlopesCarryMore) {
        shown.faultNumber = numbers.FormatSig(Value(answer.sideSlopeFlow),
                                              1.0 / state.factor(kCodeFlow), state.SigDigs) +
                            u' ' + UnitLabelText(state, kCodeFlow);
    }
}

void ShowResults(FieldTexts& texts, const ChannelState& state, const NumberTexts& numbers,
                 ShownResults& shown) {
    shown.outcome = ShownResults::Outcome::Solved;
    if (state.Design) {
        ShowDesign(texts, state, numbers);
    } else {
        // Outside a design a single input field is the answer, so one text is written.
        const InputField field = SolvedField(ModeOf(state));
        FieldText(texts, field) = ComputedText(state, field, numbers);
    }
    // The nine results after flow and depth, in the order of the result rows.
    QString ShownResults::*const fields[] = {
        &ShownResults::tbArea,   &ShownResults::tbWP,       &ShownResults::tbHRad,
        &ShownResults::tbTopW,   &ShownResults::tbVelocity, &ShownResults::tbVelHead,
        &ShownResults::tbFroude, &ShownResults::tbCritD,    &ShownResults::tbCritS};
    // 9 fields plus flow and depth make 11 rows, so a row added without a member here stops the
    // build. It checks the count only: the order must be kept by hand.
    static_assert(std::size(fields) + 2 == kAnswerRows);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        std::string text;
        // Index 0 is row 2, the area, and index 8 is row 10, the critical slope.
        AppendRowText(text, kAnswerRowInfo[i + 2], state, numbers);
        shown.*fields[i] = QString::fromStdString(text);
    }
}

}  // namespace

// A solved answer overwrites the computed fields. Otherwise they are cleared first, so an old
// result never stands beside a new failure.
ShownResults ShowAnswer(const Answer& answer, FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers) {
    if (answer.outcome == Answer::Outcome::Solved) {
        ShownResults shown;
        ShowResults(texts, state, numbers, shown);
        return shown;
    }
    // Must come before the assignments below, as it supplies the blank object they fill.
    ShownResults shown = ClearResults(texts, state);
    shown.failure = answer.failure;
    if (answer.outcome == Answer::Outcome::Fault) {
        shown.outcome = ShownResults::Outcome::Fault;
        shown.status = answer.status;
        // With no design fault there is no line to make, and the status alone tells what happened.
        if (answer.fault != DesignFault::None) {
            ShowDesignFault(answer, state, numbers, shown);
        }
    }
    return shown;
}

// Checks without solving. An empty return means the inputs passed and the texts are untouched; a
// failure clears the computed fields through ShowAnswer.
std::optional<ShownResults> ShowFailedChecks(FieldTexts& texts, ChannelState& state,
                                             const NumberTexts& numbers) {
    if (const std::optional<Answer> failed = CheckInputs(ReadInputs(texts, numbers), state)) {
        return ShowAnswer(*failed, texts, state, numbers);
    }
    return std::nullopt;
}

// The texts are read in full before ShowAnswer writes to them, and Calculate must run first
// because the results are taken from the state.
ShownResults ValidateAndSolve(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers) {
    const Answer answer = Calculate(ReadInputs(texts, numbers), state);
    return ShowAnswer(answer, texts, state, numbers);
}

namespace {

// The caption of the result row keyed `key`, as the channel type shows it.
QString RowCaption(std::string_view key, ChannelType type) {
    // A key that matches no row gives an empty caption, not an error, so the keys passed by the
    // two functions below must follow the table's.
    for (const AnswerRowInfo& info : kAnswerRowInfo) {
        if (key == info.key) {
            return QString::fromLatin1(AnswerCaption(info, type));
        }
    }
    return QString();
}

}  // namespace

QString DepthCaption(ChannelType type) {
    return RowCaption("depth", type);
}

QString CritDepthCaption(ChannelType type) {
    return RowCaption("critical_depth", type);
}

GeometryControls GeometryControlsOf(ChannelType type) {
    GeometryControls c;
    // A fixed field is shown but cannot be edited. The left side slope, SSL, decides for both
    // sides.
    auto taken = [type](InputField f) { return Shows(type, f) && !IsFixed(type, f); };
    c.sideSlopesShown = Shows(type, InputField::SSL);
    c.sideSlopesEnabled = taken(InputField::SSL);
    c.baseWidthShown = Shows(type, InputField::BaseWidth);
    c.baseWidthEnabled = taken(InputField::BaseWidth);
    c.diameterShown = Shows(type, InputField::Diameter);
    c.mannShown = Shows(type, InputField::Mann);
    c.sectionEditorShown = type == ChannelType::Irregular;
    return c;
}

}  // namespace hydrolark
