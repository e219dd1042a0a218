/*
 * Turns the texts of the input fields into checked, solved and formatted results. ValidateAndSolve
 * runs the path: FirstFailedCheck tests the texts, then ComputeResults copies them into the
 * ChannelState, calls Solve and writes the answers back as display texts. The caller's texts are
 * changed in place, and the other results travel back in a ShownResults. The copy waits for the
 * checks, so inputs that fail them leave the state as it was. Captions and geometry controls
 * depend on the channel type alone.
 */
#include "core/calculation.h"

#include <algorithm>

#include "engine/solve.h"

namespace hydrolark {

const char* InputFieldName(InputField field) {
    switch (field) {
        case InputField::Flow:
            return "tbFlow";
        case InputField::Depth:
            return "tbDepth";
        case InputField::Mann:
            return "tbMann";
        case InputField::Slope:
            return "tbSlope";
        case InputField::Diameter:
            return "tbDiameter";
        case InputField::BaseWidth:
            return "tbBaseWidth";
        case InputField::SSR:
            return "tbSSR";
        case InputField::SSL:
            return "tbSSL";
    }
    return "";
}

QString& FieldText(FieldTexts& texts, InputField field) {
    switch (field) {
        case InputField::Flow:
            return texts.tbFlow;
        case InputField::Depth:
            return texts.tbDepth;
        case InputField::Mann:
            return texts.tbMann;
        case InputField::Slope:
            return texts.tbSlope;
        case InputField::Diameter:
            return texts.tbDiameter;
        case InputField::BaseWidth:
            return texts.tbBaseWidth;
        case InputField::SSR:
            return texts.tbSSR;
        // SSL shares the return below with values outside the enumeration, because a reference
        // must name some field.
        case InputField::SSL:
            break;
    }
    return texts.tbSSL;
}

const QString& FieldText(const FieldTexts& texts, InputField field) {
    // The cast lets both overloads share one switch. It is harmless because the other overload
    // writes nothing, and the result is const again.
    return FieldText(const_cast<FieldTexts&>(texts), field);
}

std::vector<RangeRule> RangeRules(ChannelType type, bool solveForFlow) {
    // The field being solved for is output and gets no rule; its counterpart is the input to
    // check.
    const InputField input = solveForFlow ? InputField::Depth : InputField::Flow;
    const RangeRule slope{InputField::Slope, Above(0.0), Below(1.0)};
    const RangeRule mann{InputField::Mann, Above(0.0), Below(1.0)};
    const RangeRule positiveInput{input, Above(0.0), NoBound()};
    switch (type) {
        case ChannelType::Circular:
            return {slope, {InputField::Diameter, Above(0.0), NoBound()}, mann, positiveInput};
        // There is no tbMann rule here because an irregular section takes its n values from column
        // 3 of the point table.
        case ChannelType::Irregular:
            // Solving for flow, the water surface is checked against the points.
            if (solveForFlow) {
                return {slope};
            }
            return {slope, positiveInput};
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            break;
    }
    // Side slopes and base width may be 0, since rectangles and triangles fix them at "0";
    // Above(0.0) would refuse those channels.
    return {{InputField::SSR, AtLeast(0.0), NoBound()},
            {InputField::SSL, AtLeast(0.0), NoBound()},
            slope,
            {InputField::BaseWidth, AtLeast(0.0), NoBound()},
            mann,
            positiveInput};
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
    // The clamp keeps the index inside the table. A count of 0 or less skips the loop, so the
    // check fails.
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    for (int i = 1; i <= count; ++i) {
        const std::optional<double> e = numbers.read(texts.IrregTable[i][2]);
        // One lower point is enough: with a surface of 10 and elevations 12, 10 and 9.5, the third
        // point passes the check.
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

// The rule keeps its default, which names Flow, so callers must look at kind before they use it.
CheckFailure OtherFailure(CheckFailure::Kind kind) {
    CheckFailure f;
    f.kind = kind;
    return f;
}

}  // namespace

std::optional<CheckFailure> FirstFailedCheck(const FieldTexts& texts, const ChannelState& state,
                                             const NumberTexts& numbers) {
    const bool irregularFlow = state.ChanType == ChannelType::Irregular && state.SolveForFlow;
    // Runs ahead of the range rules, so a low water surface is reported even when the slope is out
    // of range too.
    if (irregularFlow && !WaterSurfaceAbovePoint(texts, numbers)) {
        return OtherFailure(CheckFailure::Kind::WaterSurfaceTooLow);
    }
    for (const RangeRule& rule : RangeRules(state.ChanType, state.SolveForFlow)) {
        if (!RangeCheck(numbers, FieldText(texts, rule.field), rule.min, rule.max)) {
            return RangeFailure(rule);
        }
    }
    // InputToGlobal copies the points only when this cell has text. Without this check the solver
    // could work on points left in the state by an earlier section.
    if (state.ChanType == ChannelType::Irregular && texts.IrregTable[1][1].isEmpty()) {
        return OtherFailure(CheckFailure::Kind::FirstStationBlank);
    }
    return std::nullopt;
}

ShownResults ClearResults(FieldTexts& texts, const ChannelState& state) {
    (state.SolveForFlow ? texts.tbFlow : texts.tbDepth).clear();
    // The default outcome is NotValid, which turns both outputsEnabled and printEnabled off.
    return ShownResults{};
}

namespace {

void ComputeResults(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers,
                    ShownResults& shown) {
    // Must come before Solve, which is given the state and never sees the texts.
    InputToGlobal(texts, state, numbers);
    const SolveStatus status = Solve(state);
    if (status != SolveStatus::Ok) {
        // A fault the checks cannot foresee (a channel of no width, a damaged
        // section): shown like incomplete inputs, never as a number.
        shown = ClearResults(texts, state);
        // Set after ClearResults, whose fresh ShownResults would otherwise put the outcome back to
        // NotValid.
        shown.outcome = ShownResults::Outcome::Fault;
        shown.status = status;
        return;
    }
    shown.outcome = ShownResults::Outcome::Solved;
    const int sig = state.SigDigs;
    const int dec = state.EngDigs;
    // Undoes the scaling of InputToGlobal, which multiplied by the same factor. With a length
    // factor of 3.28084, a depth typed as 2 is held as 6.56168 and shown as 2 again.
    auto sigOf = [&](const Value& v, int code) {
        return numbers.FormatSig(v, 1.0 / state.factor(code), sig);
    };
    // Used for the two depths, which take a fixed number of decimals: with both counts at 3,
    // 1.23456 reads 1.235 here and 1.23 through sigOf.
    auto decOf = [&](const Value& v, int code) {
        return numbers.FormatDec(v, 1.0 / state.factor(code), dec);
    };
    if (state.SolveForFlow) {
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
    // The Froude number has no dimension, so it is the same in both unit systems.
    shown.tbFroude = numbers.FormatSig(state.Froude, 1.0, sig);
    shown.tbCritD = decOf(state.CritD, kCodeLength);
    shown.tbCritS = sigOf(state.CritS, kCodeSlope);
}

}  // namespace

ShownResults ValidateAndSolve(FieldTexts& texts, ChannelState& state, const NumberTexts& numbers) {
    ShownResults shown;
    // Which check failed is dropped here, and status stays Ok. Status therefore explains a blank
    // result only when the outcome is Fault.
    if (FirstFailedCheck(texts, state, numbers)) {
        shown = ClearResults(texts, state);
    } else {
        ComputeResults(texts, state, numbers, shown);
    }
    return shown;
}

// For an irregular section tbDepth holds an elevation, compared directly with the elevations of
// the points.
QString DepthCaption(ChannelType type) {
    return type == ChannelType::Irregular ? QStringLiteral("WSElev") : QStringLiteral("Depth");
}

QString CritDepthCaption(ChannelType type) {
    return type == ChannelType::Irregular ? QStringLiteral("Critical WSElev")
                                          : QStringLiteral("Critical Depth");
}

GeometryControls GeometryControlsOf(ChannelType type) {
    GeometryControls c;
    const bool trapezoid = IsTrapezoidFamily(type);
    c.sideSlopesShown = trapezoid;
    // The family test is needed as well: a circular channel is not Rectangular either and would
    // otherwise enable side slopes that are not shown.
    c.sideSlopesEnabled = trapezoid && type != ChannelType::Rectangular;
    c.baseWidthShown = trapezoid;
    c.baseWidthEnabled = trapezoid && type != ChannelType::Triangular;
    c.diameterShown = type == ChannelType::Circular;
    c.mannShown = type != ChannelType::Irregular;
    c.sectionEditorShown = type == ChannelType::Irregular;
    return c;
}

}  // namespace hydrolark
