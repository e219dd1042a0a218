#include "core/sweep.h"

#include <cmath>

#include "core/run_definition.h"
#include "engine/solve.h"

namespace hydrolark {

namespace {

SweepPoint PointOf(const ChannelState& s) {
    SweepPoint p;
    p[1] = s.displayed(s.Flow, kCodeFlow);
    p[2] = s.displayed(s.Depth, kCodeLength);
    p[3] = s.displayed(s.Slope, kCodeSlope);
    p[4] = s.displayed(s.Mann, kCodeNone);
    if (s.ChanType == ChannelType::Circular) {
        p[5] = s.displayed(s.Diameter, kCodeDiameter);
    } else if (IsTrapezoidFamily(s.ChanType)) {
        p[5] = s.displayed(s.BaseWidth, kCodeLength);
    }
    p[6] = s.displayed(s.Velocity, kCodeVelocity);
    p[7] = s.displayed(s.VelHead, kCodeLength);
    p[8] = s.displayed(s.Area, kCodeArea);
    p[9] = s.displayed(s.WP, kCodeLength);
    p[10] = s.displayed(s.HRad, kCodeLength);
    p[11] = s.displayed(s.TopW, kCodeLength);
    p[12] = s.Froude;
    p[13] = s.displayed(s.CritD, kCodeLength);
    p[14] = s.displayed(s.CritS, kCodeSlope);
    return p;
}

// Whether a value of the varied input may be handed to the solver. A
// comparison with a non-number does not rule the point out; the solver then
// refuses it and the point is dropped after solving.
bool IsValidPoint(const ChannelState& s, double lowestElevation) {
    auto lessOrEqual = [](const Value& a, double b) { return a.isNumeric() && a.number() <= b; };
    auto greater = [](const Value& a, double b) { return a.isNumeric() && a.number() > b; };
    const bool irregular = s.ChanType == ChannelType::Irregular;
    switch (s.VaryParam) {
        case kCodeLength:
            if (irregular) {
                return !lessOrEqual(s.Depth, lowestElevation);
            }
            if (lessOrEqual(s.Depth, 0.0)) {
                return false;
            }
            return !(s.ChanType == ChannelType::Circular && s.Diameter.isNumeric() &&
                     greater(s.Depth, s.Diameter.number()));
        case kCodeFlow:
            return !lessOrEqual(s.Flow, 0.0);
        case kCodeSlope:
            return !lessOrEqual(s.Slope, 0.0) && !greater(s.Slope, 1.0);
        case kCodeDiameter:
            if (s.SolveForFlow && s.Depth.isNumeric() && s.Diameter.isNumeric() &&
                s.Diameter.number() < s.Depth.number()) {
                return false;
            }
            return !lessOrEqual(s.Diameter, 0.0);
        case kCodeLength2:
            // A zero base width is a triangle (or, with vertical sides, a
            // fault the solver reports).
            return !(s.BaseWidth.isNumeric() && s.BaseWidth.number() < 0.0);
        case kCodeNone:
            return irregular || (!lessOrEqual(s.Mann, 0.0) && !greater(s.Mann, 1.0));
        default:
            return false;
    }
}

// The end snap pulls a value within this distance of the maximum onto it.
constexpr double kSnapDistance = 1e-10;

}  // namespace

ColumnTexts SweepHeaders(const ChannelState& state, HeaderStyle style) {
    const bool irregular = state.ChanType == ChannelType::Irregular;
    const QString length = UnitLabelText(state, kCodeLength);
    ColumnTexts h;
    h[1] = QStringLiteral("Flow, ") + UnitLabelText(state, kCodeFlow);
    h[2] = (irregular ? QStringLiteral("WSEL, ") : QStringLiteral("Depth, ")) + length;
    h[3] = QStringLiteral("Slope, ") + UnitLabelText(state, kCodeSlope);
    h[4] = QStringLiteral("n");
    if (irregular) {
        h[5] = style == HeaderStyle::Table ? QStringLiteral("Irr.Geom.") : QStringLiteral("-");
    } else if (state.ChanType == ChannelType::Circular) {
        h[5] = QStringLiteral("Dia., ") + UnitLabelText(state, kCodeDiameter);
    } else {
        h[5] = QStringLiteral("B.Width, ") + UnitLabelText(state, kCodeLength2);
    }
    h[6] = QStringLiteral("Vel., ") + UnitLabelText(state, kCodeVelocity);
    h[7] = QStringLiteral("Vel.H., ") + length;
    h[8] = QStringLiteral("Area, ") + UnitLabelText(state, kCodeArea);
    h[9] = QStringLiteral("WP, ") + length;
    h[10] = QStringLiteral("H.Rad., ") + length;
    h[11] = QStringLiteral("Top W., ") + length;
    h[12] = QStringLiteral("Froude#");
    h[13] = QStringLiteral("Crit.D., ") + length;
    if (!irregular) {
        h[14] = QStringLiteral("Crit.S., ") + UnitLabelText(state, kCodeSlope);
    }
    return h;
}

ColumnTexts TableRowTexts(const SweepPoint& point, const ChannelState& state,
                          const NumberTexts& numbers) {
    ColumnTexts cells;
    for (int c = 1; c <= kSweepColumns; ++c) {
        cells[c] = c == kColDepth || c == kColCritD
                       ? numbers.FormatDec(point[c], 1.0, state.EngDigs)
                       : numbers.FormatSig(point[c], 1.0, state.SigDigs);
    }
    if (state.ChanType == ChannelType::Irregular) {
        // Roughness and size vary across the section; no single value fits.
        cells[kColMann] = QStringLiteral("-");
        cells[kColSize] = QStringLiteral("-");
        cells[kColCritS].clear();
    }
    return cells;
}

int VariedColumn(int varyParam) {
    switch (varyParam) {
        case kCodeLength:
            return kColDepth;
        case kCodeFlow:
            return kColFlow;
        case kCodeSlope:
            return kColSlope;
        case kCodeNone:
            return kColMann;
        case kCodeDiameter:
        case kCodeLength2:
            return kColSize;
        default:
            return 0;
    }
}

int RunSweep(ChannelState& state, const FieldTexts& texts, const NumberTexts& numbers, bool endSnap,
             const SweepCallback& onPoint) {
    Value* const field = VariedField(state, state.VaryParam);
    if (field == nullptr || state.VaryMin.kind() != Value::Kind::Number ||
        state.VaryMax.kind() != Value::Kind::Number ||
        state.VaryIncrement.kind() != Value::Kind::Number) {
        return 0;
    }
    const double lo = state.VaryMin.number();
    const double hi = state.VaryMax.number();
    const double step = state.VaryIncrement.number();
    // The dialogs never let these through; the command line hands its
    // numbers straight in, and none of them may keep the loop from ending.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || !(step > 0.0) ||
        (hi - lo) / step > kMaxSweepSteps) {
        return 0;
    }

    const double lowestElevation = state.ChanType == ChannelType::Irregular
                                       ? MinElevation(state.IrregTableEng, state.IrregCount)
                                       : 0.0;
    int accepted = 0;
    bool snapped = false;
    double x = lo;
    while (x <= hi) {
        *field = Value(x);
        if (IsValidPoint(state, lowestElevation)) {
            // A solver fault blanks the solved-for field, which drops the point.
            Solve(state);
            if (state.Depth.isNumeric() && state.Flow.isNumeric()) {
                ++accepted;
                if (onPoint) {
                    onPoint(PointOf(state));
                }
            }
        }
        const double next = x + step;
        if (!(next > x)) {
            break;  // the increment is lost in the value's rounding
        }
        x = next;
        if (endSnap && !snapped && std::fabs(x - hi) < kSnapDistance) {
            x = hi;
            snapped = true;
        }
    }

    RestoreInputs(state, texts, numbers);
    return accepted;
}

void RestoreInputs(ChannelState& state, const FieldTexts& texts, const NumberTexts& numbers) {
    auto restore = [&numbers](const QString& text, double factor, Value& target) {
        if (const std::optional<double> x = numbers.read(text)) {
            target = Value(*x * factor);
        }
    };
    restore(texts.tbDepth, state.factor(kCodeLength), state.Depth);
    restore(texts.tbFlow, state.factor(kCodeFlow), state.Flow);
    restore(texts.tbMann, 1.0, state.Mann);
    restore(texts.tbSlope, 1.0, state.Slope);
    restore(texts.tbDiameter, state.factor(kCodeDiameter), state.Diameter);
    restore(texts.tbBaseWidth, state.factor(kCodeLength), state.BaseWidth);
}

}  // namespace hydrolark
