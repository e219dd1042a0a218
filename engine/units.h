#pragma once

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

// The unit tables: factor and label of quantity `code` in `system`. They
// are constants, filled for codes 1..8; any other code reads factor 1 and
// no label, and any system other than English (a damaged project file)
// counts as metric, so no index reaches outside the tables.
double UnitFactorOf(int system, int code);
const std::string& UnitLabelOf(int system, int code);

}  // namespace hydrolark
