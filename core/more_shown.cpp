#include "core/more_shown.h"

#include <cmath>

#include "core/field_texts.h"

namespace hydrolark {

namespace {

constexpr double kUnstableLow = 0.86;
constexpr double kUnstableHigh = 1.13;

struct RowInfo {
    MoreRow row;
    const char* key;
    const char* caption;
    const char* irregularCaption;  // nullptr: the same
    bool pipeOnly;
};

constexpr RowInfo kRows[kMoreRows] = {
    {MoreRow::SpecificEnergy, "specific_energy", "Specific Energy", "Energy Grade Elev.", false},
    {MoreRow::HydraulicDepth, "hydraulic_depth", "Hydraulic Depth", nullptr, false},
    {MoreRow::FlowRegime, "flow_regime", "Flow Regime", nullptr, false},
    {MoreRow::AverageShear, "average_shear", "Average Shear", nullptr, false},
    {MoreRow::MaxBedShear, "max_bed_shear", "Max. Bed Shear", nullptr, false},
    {MoreRow::FullFlow, "full_flow", "Full-Flow Capacity", nullptr, true},
    {MoreRow::FullVelocity, "full_velocity", "Full-Flow Velocity", nullptr, true},
    {MoreRow::FlowRatio, "flow_ratio", "Q / Qfull", nullptr, true},
    {MoreRow::DepthRatio, "depth_ratio", "y / D", nullptr, true},
    {MoreRow::SecondDepth, "second_depth", "Second Normal Depth", nullptr, true},
    {MoreRow::AlternateDepth, "alternate_depth", "Alternate Depth", "Alternate WSElev", false},
    {MoreRow::SequentDepth, "sequent_depth", "Sequent Depth", "Sequent WSElev", false},
};

}  // namespace

QString ShearUnitText(int system) {
    return system == kEnglish ? QStringLiteral("psf") : QStringLiteral("Pa");
}

QString FlowRegimeText(const Value& froude, const NumberTexts& numbers, int sigDigs) {
    if (froude.kind() != Value::Kind::Number || !std::isfinite(froude.number())) {
        return QString();
    }
    const double fr = froude.number();
    QString text;
    // By the number the text reads as: 0.9996 at three digits shows as
    // "1.000", one digit more than 1 itself has.
    if (numbers.read(numbers.FormatSig(froude, 1.0, sigDigs)) == std::optional<double>(1.0)) {
        text = QStringLiteral("Critical");
    } else {
        text = fr < 1.0 ? QStringLiteral("Subcritical") : QStringLiteral("Supercritical");
    }
    if (fr > kUnstableLow && fr < kUnstableHigh) {
        text += QStringLiteral(" (unstable)");
    }
    return text;
}

MoreShown ShowMoreResults(const ChannelState& state, const ShownResults& shown,
                          const NumberTexts& numbers) {
    const MoreResults more =
        shown.outcome == ShownResults::Outcome::Solved ? ComputeMoreResults(state) : MoreResults{};
    MoreShown out = ShowMoreResults(state, more, numbers);
    if (shown.outcome != ShownResults::Outcome::Solved) {
        out.rows[static_cast<int>(MoreRow::FlowRegime)].text.clear();
    }
    return out;
}

MoreShown ShowMoreResults(const ChannelState& state, const MoreResults& more,
                          const NumberTexts& numbers) {
    const bool pipe = state.ChanType == ChannelType::Circular;
    const bool irregular = state.ChanType == ChannelType::Irregular;
    const int sig = state.SigDigs;
    const int dec = state.EngDigs;
    const double shearFactor = ShearFactor(state.UnitsEorM);
    MoreShown out;
    out.rows.reserve(kMoreRows);
    for (const RowInfo& info : kRows) {
        MoreShownRow r;
        r.row = info.row;
        r.key = info.key;
        r.caption = QString::fromLatin1(
            irregular && info.irregularCaption != nullptr ? info.irregularCaption : info.caption);
        r.applies = pipe || !info.pipeOnly;
        out.rows.push_back(r);
    }
    auto set = [&](MoreRow row, const Value& internal, double factor, const QString& unit,
                   bool decimals) {
        MoreShownRow& r = out.rows[static_cast<int>(row)];
        r.unit = unit;
        if (!r.applies || internal.kind() != Value::Kind::Number ||
            !std::isfinite(internal.number())) {
            return;
        }
        r.value = internal.number() / factor;
        r.text = decimals ? numbers.FormatDec(internal, 1.0 / factor, dec)
                          : numbers.FormatSig(internal, 1.0 / factor, sig);
    };
    const double length = state.factor(kCodeLength);
    const QString lengthUnit = UnitLabelText(state, kCodeLength);
    const QString percent = QStringLiteral("%");
    set(MoreRow::SpecificEnergy, more.SpecificEnergy, length, lengthUnit, true);
    set(MoreRow::HydraulicDepth, more.HydraulicDepth, length, lengthUnit, true);
    set(MoreRow::AverageShear, more.AverageShear, shearFactor, ShearUnitText(state.UnitsEorM),
        false);
    set(MoreRow::MaxBedShear, more.MaxBedShear, shearFactor, ShearUnitText(state.UnitsEorM), false);
    set(MoreRow::FullFlow, more.FullFlow, state.factor(kCodeFlow), UnitLabelText(state, kCodeFlow),
        false);
    set(MoreRow::FullVelocity, more.FullVelocity, state.factor(kCodeVelocity),
        UnitLabelText(state, kCodeVelocity), false);
    set(MoreRow::FlowRatio, more.FlowRatio, 1.0, percent, false);
    set(MoreRow::DepthRatio, more.DepthRatio, 1.0, percent, false);
    set(MoreRow::SecondDepth, more.SecondDepth, length, lengthUnit, true);
    set(MoreRow::AlternateDepth, more.AlternateDepth, length, lengthUnit, true);
    set(MoreRow::SequentDepth, more.SequentDepth, length, lengthUnit, true);
    // The regime needs the solved results: a blank HydraulicDepth with a
    // numeric Froude number is a full pipe, which has none.
    if (more.SpecificEnergy.isNumeric()) {
        out.rows[static_cast<int>(MoreRow::FlowRegime)].text =
            FlowRegimeText(state.Froude, numbers, sig);
    }
    return out;
}

}  // namespace hydrolark
