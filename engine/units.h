#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace hydrolark {

// Quantity codes index the unit tables: displayed = internal / factor.
enum QuantityCode : int {
    kCodeLength = 1,
    kCodeFlow = 2,
    kCodeSlope = 3,
    kCodeDiameter = 4,
    kCodeArea = 5,
    kCodeVelocity = 6,
    kCodeLength2 = 7,  // base width in parametric runs
    kCodeNone = 8,     // Manning's n
};

inline constexpr int kUnitSystems = 3;
inline constexpr int kQuantityCodes = 21;
inline constexpr int kEnglish = 0;
inline constexpr int kMetric = 1;

// Display-to-internal factors (internal = displayed x factor). The English
// units are the internal ones but for the pipe diameter, shown in inches.
inline constexpr double kFeetPerInch = 0.08333333333333333;
inline constexpr double kFeetPerMetre = 3.28084;
inline constexpr double kCfsPerCubicMetrePerSecond = 35.31467;
inline constexpr double kFeetPerMillimetre = 0.00328084;
inline constexpr double kSquareFeetPerSquareMetre = 10.76391;

// The units of each quantity code, English and metric.
namespace unit_rows {
struct UnitRow {
    int code;
    const char* englishLabel;
    double englishFactor;
    const char* metricLabel;
    double metricFactor;
};
inline constexpr UnitRow kUnitRows[] = {
    {kCodeLength, "ft", 1.0, "m", kFeetPerMetre},
    {kCodeFlow, "cfs", 1.0, "m^3/s", kCfsPerCubicMetrePerSecond},
    {kCodeSlope, "ft/ft", 1.0, "m/m", 1.0},
    {kCodeDiameter, "in", kFeetPerInch, "mm", kFeetPerMillimetre},
    {kCodeArea, "sf", 1.0, "m^2", kSquareFeetPerSquareMetre},
    {kCodeVelocity, "fps", 1.0, "m/s", kFeetPerMetre},
    {kCodeLength2, "ft", 1.0, "m", kFeetPerMetre},
    {kCodeNone, "", 1.0, "", 1.0},
};

constexpr bool KnownCode(int code) {
    return code >= 0 && code < kQuantityCodes;
}
constexpr std::size_t SystemIndex(int system) {
    return system == kEnglish ? kEnglish : kMetric;
}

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
inline constexpr FactorTable kFactors = MakeFactorTable();
}  // namespace unit_rows

// The unit tables: factor and label of quantity `code` in `system`. They
// are constants, filled for codes 1..8; any other code reads factor 1 and
// no label, and any system other than English (a damaged project file)
// counts as metric, so no index reaches outside the tables.
inline double UnitFactorOf(int system, int code) {
    return unit_rows::KnownCode(code)
               ? unit_rows::kFactors[unit_rows::SystemIndex(system)][static_cast<std::size_t>(code)]
               : 1.0;
}
const std::string& UnitLabelOf(int system, int code);

}  // namespace hydrolark
