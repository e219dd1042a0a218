#include "model/more_rows.h"

#include <cmath>
#include <string_view>

namespace hydrolark {

namespace {

constexpr double kUnstableLow = 0.86;
constexpr double kUnstableHigh = 1.13;

// How a row's value shows: its quantity (for the unit's factor and label)
// and whether by decimals (a depth or an elevation) or significant digits.
enum class Quantity { Length, Shear, Flow, Velocity, Percent, Text };

struct RowInfo {
    MoreRow row;
    const char* key;
    const char* caption;
    const char* irregularCaption;  // nullptr: the same
    bool pipeOnly;
    Value MoreResults::*member;  // nullptr: the regime, a text
    Quantity quantity;
    bool decimals;
};

constexpr RowInfo kRows[kMoreRows] = {
    {MoreRow::SpecificEnergy, "specific_energy", "Specific Energy", "Energy Grade Elev.", false,
     &MoreResults::SpecificEnergy, Quantity::Length, true},
    {MoreRow::HydraulicDepth, "hydraulic_depth", "Hydraulic Depth", nullptr, false,
     &MoreResults::HydraulicDepth, Quantity::Length, true},
    {MoreRow::FlowRegime, "flow_regime", "Flow Regime", nullptr, false, nullptr, Quantity::Text,
     false},
    {MoreRow::AverageShear, "average_shear", "Average Shear", nullptr, false,
     &MoreResults::AverageShear, Quantity::Shear, false},
    {MoreRow::MaxBedShear, "max_bed_shear", "Max. Bed Shear", nullptr, false,
     &MoreResults::MaxBedShear, Quantity::Shear, false},
    {MoreRow::FullFlow, "full_flow", "Full-Flow Capacity", nullptr, true, &MoreResults::FullFlow,
     Quantity::Flow, false},
    {MoreRow::FullVelocity, "full_velocity", "Full-Flow Velocity", nullptr, true,
     &MoreResults::FullVelocity, Quantity::Velocity, false},
    {MoreRow::FlowRatio, "flow_ratio", "Q / Qfull", nullptr, true, &MoreResults::FlowRatio,
     Quantity::Percent, false},
    {MoreRow::DepthRatio, "depth_ratio", "y / D", nullptr, true, &MoreResults::DepthRatio,
     Quantity::Percent, false},
    {MoreRow::SecondDepth, "second_depth", "Other Normal Depth", nullptr, true,
     &MoreResults::SecondDepth, Quantity::Length, true},
    {MoreRow::AlternateDepth, "alternate_depth", "Alternate Depth", "Alternate WSElev", false,
     &MoreResults::AlternateDepth, Quantity::Length, true},
    {MoreRow::SequentDepth, "sequent_depth", "Sequent Depth", "Sequent WSElev", false,
     &MoreResults::SequentDepth, Quantity::Length, true},
};

const RowInfo& InfoOf(MoreRow row) {
    return kRows[static_cast<int>(row)];
}

// Display = internal / factor.
double FactorOf(const ChannelState& state, Quantity q) {
    switch (q) {
        case Quantity::Length:
            return state.factor(kCodeLength);
        case Quantity::Shear:
            return ShearFactor(state.UnitsEorM);
        case Quantity::Flow:
            return state.factor(kCodeFlow);
        case Quantity::Velocity:
            return state.factor(kCodeVelocity);
        case Quantity::Percent:
        case Quantity::Text:
            break;
    }
    return 1.0;
}

std::string UnitOf(const ChannelState& state, Quantity q) {
    switch (q) {
        case Quantity::Length:
            return state.label(kCodeLength);
        case Quantity::Shear:
            return ShearUnit(state.UnitsEorM);
        case Quantity::Flow:
            return state.label(kCodeFlow);
        case Quantity::Velocity:
            return state.label(kCodeVelocity);
        case Quantity::Percent:
            return "%";
        case Quantity::Text:
            break;
    }
    return std::string();
}

// The internal value of a row that shows one: a finite number of a row
// that belongs to the channel type.
bool Shows(const RowInfo& info, const ChannelState& state, const MoreResults& more,
           double& internal) {
    if (info.member == nullptr || (info.pipeOnly && state.ChanType != ChannelType::Circular)) {
        return false;
    }
    const Value& v = more.*info.member;
    if (v.kind() != Value::Kind::Number || !std::isfinite(v.number())) {
        return false;
    }
    internal = v.number();
    return true;
}

// Whether the regime shows: with the other results only (a full pipe has
// none, by its Froude number).
bool RegimeShows(const MoreResults& more) {
    return more.SpecificEnergy.isNumeric();
}

}  // namespace

const char* MoreRowKey(MoreRow row) {
    return InfoOf(row).key;
}

const char* ShearUnit(int system) {
    return system == kEnglish ? "psf" : "Pa";
}

const char* MoreRowCaption(MoreRow row, ChannelType type) {
    const RowInfo& info = InfoOf(row);
    return type == ChannelType::Irregular && info.irregularCaption != nullptr
               ? info.irregularCaption
               : info.caption;
}

bool MoreRowApplies(MoreRow row, ChannelType type) {
    return type == ChannelType::Circular || !InfoOf(row).pipeOnly;
}

std::string MoreRowUnit(MoreRow row, const ChannelState& state) {
    return UnitOf(state, InfoOf(row).quantity);
}

namespace {

// Whether a text of a number between 0.5 and 2 reads as 1: a 1 and
// nothing but zeros after it ("1", "1.00", "1,000"), in any locale's
// decimal symbol.
bool ReadsAsOne(std::string_view text) {
    if (text.empty() || text.front() != '1') {
        return false;
    }
    for (const char ch : text.substr(1)) {
        if (ch >= '1' && ch <= '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

void AppendRegime(std::string& out, const Value& froude, const NumberWriter& numbers, int sigDigs) {
    if (froude.kind() != Value::Kind::Number || !std::isfinite(froude.number())) {
        return;
    }
    const double fr = froude.number();
    // By the text it shows as: 0.9996 at three digits shows as "1.000",
    // one digit more than 1 itself has. Outside 0.5 to 2 no count of
    // digits shows 1, and the text need not be made.
    bool critical = false;
    if (fr > 0.5 && fr < 2.0) {
        std::string text;
        numbers.appendSig(text, froude, 1.0, sigDigs);
        critical = ReadsAsOne(text);
    }
    out += critical ? "Critical" : fr < 1.0 ? "Subcritical" : "Supercritical";
    if (fr > kUnstableLow && fr < kUnstableHigh) {
        out += " (unstable)";
    }
}

void AppendMoreText(std::string& out, MoreRow row, const ChannelState& state,
                    const MoreResults& more, const NumberWriter& numbers) {
    const RowInfo& info = InfoOf(row);
    if (info.member == nullptr) {
        if (RegimeShows(more)) {
            AppendRegime(out, state.Froude, numbers, state.SigDigs);
        }
        return;
    }
    double internal = 0.0;
    if (!Shows(info, state, more, internal)) {
        return;
    }
    const double m = 1.0 / FactorOf(state, info.quantity);
    if (info.decimals) {
        numbers.appendDec(out, internal, m, state.EngDigs);
    } else {
        numbers.appendSig(out, internal, m, state.SigDigs);
    }
}

Value MoreValue(MoreRow row, const ChannelState& state, const MoreResults& more) {
    const RowInfo& info = InfoOf(row);
    double internal = 0.0;
    if (!Shows(info, state, more, internal)) {
        return Value::Blank();
    }
    return internal / FactorOf(state, info.quantity);
}

}  // namespace hydrolark
