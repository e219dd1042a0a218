#include "core/calculation.h"

#include <algorithm>

#include "engine/solve.h"

namespace hydrolark {

const char* InputFieldName(InputField field) {
    return InputOf(field).name;
}

DesignFault ModeUnavailable(SolveMode mode, const ChannelState& state) {
    if (!ModeTakes(mode, state.ChanType)) {
        return DesignFault::NotTaken;
    }
    if (mode == SolveMode::Roughness && SeveralRoughness(state)) {
        return DesignFault::SeveralRoughness;
    }
    return DesignFault::None;
}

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

namespace {

// The irregular water surface must stand strictly above at least one
// point. Both sides are display texts in the displayed units and are read
// by the regional reading, so "1,219.200" (the grouping a unit switch
// writes) is 1219.2; a water surface that is no number fails, and a point
// whose elevation is no number counts for nothing.
bool WaterSurfaceAbovePoint(const FieldTexts& texts, const NumberTexts& numbers) {
    const std::optional<double> z = numbers.read(texts.tbDepth);
    if (!z) {
        return false;
    }
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    for (int i = 1; i <= count; ++i) {
        const std::optional<double> e = numbers.read(texts.IrregTable[i][2]);
        if (e && *z > *e) {
            return true;
        }
    }
    return false;
}

CheckFailure RangeFailure(const RangeRule& rule) {
    CheckFailure f;
    f.kind = CheckFailure::Kind::Range;
    f.rule = rule;
    return f;
}

CheckFailure OtherFailure(CheckFailure::Kind kind) {
    CheckFailure f;
    f.kind = kind;
    return f;
}

}  // namespace

std::optional<CheckFailure> FirstFailedCheck(const FieldTexts& texts, const ChannelState& state,
                                             const NumberTexts& numbers) {
    // Solving for the flow or a design, the water surface is given.
    const bool givenSurface =
        state.ChanType == ChannelType::Irregular && (state.SolveForFlow || state.Design);
    if (givenSurface && !WaterSurfaceAbovePoint(texts, numbers)) {
        return OtherFailure(CheckFailure::Kind::WaterSurfaceTooLow);
    }
    for (const RangeRule& rule : RangeRules(state.ChanType, ModeOf(state))) {
        if (!RangeCheck(numbers, FieldText(texts, rule.field), rule.min, rule.max)) {
            return RangeFailure(rule);
        }
    }
    if (state.ChanType == ChannelType::Irregular && texts.IrregTable[1][1].isEmpty()) {
        return OtherFailure(CheckFailure::Kind::FirstStationBlank);
    }
    return std::nullopt;
}

ShownResults ClearResults(FieldTexts& texts, const ChannelState& state) {
    const SolveMode mode = ModeOf(state);
    FieldText(texts, SolvedField(mode)).clear();
    if (IsComputedField(mode, InputField::Depth)) {
        texts.tbDepth.clear();
    }
    return ShownResults{};
}

namespace {

// A design's answer into its field (and a pipe's depth into the depth's);
// an irregular section's n into the points that carry one, where the
// section keeps it.
void ShowDesign(FieldTexts& texts, const ChannelState& state, const NumberTexts& numbers) {
    const int sig = state.SigDigs;
    const int dec = state.EngDigs;
    switch (*state.Design) {
        case DesignFor::Slope:
            texts.tbSlope = numbers.FormatSig(state.Slope, 1.0, sig);
            break;
        case DesignFor::Roughness:
            texts.tbMann = numbers.FormatSig(state.Mann, 1.0, sig);
            if (state.ChanType == ChannelType::Irregular) {
                const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
                for (int i = 1; i <= count; ++i) {
                    if (!texts.IrregTable[i][3].isEmpty()) {
                        texts.IrregTable[i][3] = texts.tbMann;
                    }
                }
            }
            break;
        case DesignFor::BaseWidth:
            texts.tbBaseWidth =
                numbers.FormatDec(state.BaseWidth, 1.0 / state.factor(kCodeLength), dec);
            break;
        case DesignFor::Diameter:
            texts.tbDiameter =
                numbers.FormatDec(state.Diameter, 1.0 / state.factor(kCodeDiameter), dec);
            texts.tbDepth = numbers.FormatDec(state.Depth, 1.0 / state.factor(kCodeLength), dec);
            break;
    }
}

// The design of the inputs: the flow and the depth (or the depth ratio)
// are both given.
SolveStatus SolveDesign(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers,
                        ShownResults& shown) {
    if (*state.Design != DesignFor::Diameter) {
        const std::optional<double> y = numbers.read(texts.tbDepth);
        state.Depth = y ? Value(*y * state.factor(kCodeLength)) : Value::Blank();
    }
    const DesignOutcome out = DesignOf(state, *state.Design, state.DepthRatio);
    if (out.fault != DesignFault::None) {
        shown.fault = out.fault;
        shown.faultLine = DesignFaultLine(out.fault);
        // A pipe's depth above its crown carries no flow to design for.
        const bool aboveCrown = state.ChanType == ChannelType::Circular &&
                                *state.Design != DesignFor::Diameter && state.Depth.isNumeric() &&
                                state.Diameter.isNumeric() &&
                                state.Depth.number() > state.Diameter.number();
        if (out.fault == DesignFault::BeyondLimits && aboveCrown) {
            shown.faultLine = QStringLiteral("The depth is above the pipe's crown.");
        }
        if (out.fault == DesignFault::SideSlopesCarryMore) {
            shown.faultNumber = numbers.FormatSig(Value(out.sideSlopeFlow),
                                                  1.0 / state.factor(kCodeFlow), state.SigDigs) +
                                u' ' + UnitLabelText(state, kCodeFlow);
        }
        return out.status;
    }
    ShowDesign(texts, state, numbers);
    return SolveStatus::Ok;
}

void ComputeResults(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers,
                    ShownResults& shown) {
    InputToGlobal(texts, state, numbers);
    const SolveStatus status =
        state.Design ? SolveDesign(texts, state, numbers, shown) : Solve(state);
    if (status != SolveStatus::Ok || shown.fault != DesignFault::None) {
        const ShownResults fault = shown;
        // A fault the checks cannot foresee (a channel of no width, a damaged
        // section): shown like incomplete inputs, never as a number.
        shown = ClearResults(texts, state);
        shown.outcome = ShownResults::Outcome::Fault;
        shown.status = status;
        shown.fault = fault.fault;
        shown.faultLine = fault.faultLine;
        shown.faultNumber = fault.faultNumber;
        return;
    }
    shown.outcome = ShownResults::Outcome::Solved;
    const int sig = state.SigDigs;
    const int dec = state.EngDigs;
    auto sigOf = [&](const Value& v, int code) {
        return numbers.FormatSig(v, 1.0 / state.factor(code), sig);
    };
    auto decOf = [&](const Value& v, int code) {
        return numbers.FormatDec(v, 1.0 / state.factor(code), dec);
    };
    if (state.Design) {
        // Written by ShowDesign; the flow stays as it was given.
    } else if (state.SolveForFlow) {
        texts.tbFlow = sigOf(state.Flow, kCodeFlow);
    } else {
        texts.tbDepth = decOf(state.Depth, kCodeLength);
    }
    shown.tbVelocity = sigOf(state.Velocity, kCodeVelocity);
    shown.tbVelHead = sigOf(state.VelHead, kCodeLength);
    shown.tbArea = sigOf(state.Area, kCodeArea);
    shown.tbWP = sigOf(state.WP, kCodeLength);
    shown.tbHRad = sigOf(state.HRad, kCodeLength);
    shown.tbTopW = sigOf(state.TopW, kCodeLength);
    shown.tbFroude = numbers.FormatSig(state.Froude, 1.0, sig);
    shown.tbCritD = decOf(state.CritD, kCodeLength);
    shown.tbCritS = sigOf(state.CritS, kCodeSlope);
}

}  // namespace

ShownResults ValidateAndSolve(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers) {
    ShownResults shown;
    // The depth ratio must be a number; whether it is one the design takes
    // is the design's to say.
    std::optional<double> ratio;
    if (state.Design == DesignFor::Diameter) {
        ratio = numbers.read(texts.tbDepthRatio);
        if (ratio) {
            state.DepthRatio = *ratio / 100.0;
        }
    }
    if (FirstFailedCheck(texts, state, numbers) ||
        (state.Design == DesignFor::Diameter && !ratio)) {
        shown = ClearResults(texts, state);
    } else {
        ComputeResults(texts, state, numbers, shown);
    }
    return shown;
}

QString DepthCaption(ChannelType type) {
    return type == ChannelType::Irregular ? QStringLiteral("WSElev") : QStringLiteral("Depth");
}

QString CritDepthCaption(ChannelType type) {
    return type == ChannelType::Irregular ? QStringLiteral("Critical WSElev")
                                          : QStringLiteral("Critical Depth");
}

GeometryControls GeometryControlsOf(ChannelType type) {
    GeometryControls c;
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
