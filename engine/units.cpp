#include "engine/units.h"

#include <array>
#include <cstddef>

namespace hydrolark {

namespace {

struct UnitRow {
    int code;
    const char* englishLabel;
    double englishFactor;
    const char* metricLabel;
    double metricFactor;
};
constexpr UnitRow kUnitRows[] = {
    {kCodeLength, "ft", 1.0, "m", kFeetPerMetre},
    {kCodeFlow, "cfs", 1.0, "m^3/s", kCfsPerCubicMetrePerSecond},
    {kCodeSlope, "ft/ft", 1.0, "m/m", 1.0},
    {kCodeDiameter, "in", kFeetPerInch, "mm", kFeetPerMillimetre},
    {kCodeArea, "sf", 1.0, "m^2", kSquareFeetPerSquareMetre},
    {kCodeVelocity, "fps", 1.0, "m/s", kFeetPerMetre},
    {kCodeLength2, "ft", 1.0, "m", kFeetPerMetre},
    {kCodeNone, "", 1.0, "", 1.0},
};

// The factors apart from the labels, fixed when the program is built: the
// solvers and the results' display units read them for every case.
using FactorTable = std::array<std::array<double, kQuantityCodes>, 2>;
constexpr FactorTable MakeFactorTable() {
    FactorTable table{};
    for (auto& system : table) {
        system.fill(1.0);
    }
    for (const UnitRow& r : kUnitRows) {
        table[kEnglish][static_cast<std::size_t>(r.code)] = r.englishFactor;
        table[kMetric][static_cast<std::size_t>(r.code)] = r.metricFactor;
    }
    return table;
}
constexpr FactorTable kFactors = MakeFactorTable();

// Each label starts empty. (Written without braces: clang 14, which builds
// the fuzzers, crashes on `LabelTable table{};`.)
using LabelTable = std::array<std::array<std::string, kQuantityCodes>, 2>;
LabelTable MakeLabelTable() {
    LabelTable table;
    for (const UnitRow& r : kUnitRows) {
        table[kEnglish][static_cast<std::size_t>(r.code)] = r.englishLabel;
        table[kMetric][static_cast<std::size_t>(r.code)] = r.metricLabel;
    }
    return table;
}

bool KnownCode(int code) {
    return code >= 0 && code < kQuantityCodes;
}

std::size_t SystemIndex(int system) {
    return system == kEnglish ? kEnglish : kMetric;
}

}  // namespace

double UnitFactorOf(int system, int code) {
    return KnownCode(code) ? kFactors[SystemIndex(system)][static_cast<std::size_t>(code)] : 1.0;
}

const std::string& UnitLabelOf(int system, int code) {
    static const LabelTable table = MakeLabelTable();
    static const std::string none;
    return KnownCode(code) ? table[SystemIndex(system)][static_cast<std::size_t>(code)] : none;
}

}  // namespace hydrolark
