#include "engine/channel_state.h"

namespace hydrolark {

namespace {
constexpr std::array<std::string_view, 5> kTypeTexts = {
    "Circular Channel", "Irregular Section", "Rectangular Channel", "Trapezoidal Channel",
    "Triangular Channel"};
}

std::string_view ChannelTypeText(ChannelType type) {
    return kTypeTexts[static_cast<std::size_t>(type)];
}

bool ParseChannelType(std::string_view text, ChannelType& type) {
    for (std::size_t i = 0; i < kTypeTexts.size(); ++i) {
        if (kTypeTexts[i] == text) {
            type = static_cast<ChannelType>(i);
            return true;
        }
    }
    return false;
}

void ChannelState::blankResults() {
    Area = Value::Blank();
    WP = Value::Blank();
    HRad = Value::Blank();
    Velocity = Value::Blank();
    VelHead = Value::Blank();
    TopW = Value::Blank();
    Froude = Value::Blank();
    CritD = Value::Blank();
    CritS = Value::Blank();
}

void BuildUnitTables(ChannelState& state) {
    struct Row {
        int code;
        const char* englishLabel;
        double englishFactor;
        const char* metricLabel;
        double metricFactor;
    };
    static const Row rows[] = {
        {kCodeLength, "ft", 1.0, "m", 3.28084},
        {kCodeFlow, "cfs", 1.0, "m^3/s", 35.31467},
        {kCodeSlope, "ft/ft", 1.0, "m/m", 1.0},
        {kCodeDiameter, "in", 1.0 / 12.0, "mm", 0.00328084},
        {kCodeArea, "sf", 1.0, "m^2", 10.76391},
        {kCodeVelocity, "fps", 1.0, "m/s", 3.28084},
        {kCodeLength2, "ft", 1.0, "m", 3.28084},
        {kCodeNone, "", 1.0, "", 1.0},
    };
    for (const Row& r : rows) {
        state.UnitLabel[kEnglish][r.code] = r.englishLabel;
        state.UnitFactor[kEnglish][r.code] = r.englishFactor;
        state.UnitLabel[kMetric][r.code] = r.metricLabel;
        state.UnitFactor[kMetric][r.code] = r.metricFactor;
    }
}

double MinElevation(const IrregEngTable& table, int count) {
    bool found = false;
    double lowest = 0.0;
    for (int i = 1; i <= count && i < kIrregRows; ++i) {
        const Value& e = table[i][2];
        if (!e.isNumeric()) {
            continue;
        }
        if (!found || e.number() < lowest) {
            lowest = e.number();
            found = true;
        }
    }
    return lowest;
}

}  // namespace hydrolark
