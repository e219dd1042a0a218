#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace hydrolark {

// Constants shared by every solver. Manning's constant is the English-unit
// 1.485919 (not 1.486) and 2g is stored as its literal, so results match hand
// calculations to the last digits.
inline constexpr double kManning = 1.485919;
inline constexpr double kGravity = 32.17405;
inline constexpr double kTwoG = 64.3481;
// The search tolerance of every bisection (feet).
inline constexpr double kSearchTolerance = 0.000001;
// The 2/3 exponent as the double-precision quotient 2.0 / 3.0 (not a rounded
// literal such as 0.6667).
inline constexpr double kTwoThirds = 2.0 / 3.0;

enum class ChannelType { Circular, Irregular, Rectangular, Trapezoidal, Triangular };

// "Circular Channel", "Irregular Section", ...
std::string_view ChannelTypeText(ChannelType type);
// The type whose text is exactly `text`; false when it is none of the five.
bool ParseChannelType(std::string_view text, ChannelType& type);
inline bool IsTrapezoidFamily(ChannelType t) {
    return t == ChannelType::Rectangular || t == ChannelType::Trapezoidal ||
           t == ChannelType::Triangular;
}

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

// Point tables: rows 0..101, columns 0..3; row i (1..101) is point i,
// column 1 station, 2 elevation, 3 Manning's n.
inline constexpr int kIrregRows = 102;
inline constexpr int kIrregCols = 4;
inline constexpr int kMaxEditorPoints = 100;
inline constexpr int kMaxFilePoints = 101;

using IrregEngTable = std::array<std::array<Value, kIrregCols>, kIrregRows>;

// The one record of the channel: its inputs, results and settings. The
// project document owns the program's instance; tests make their own. All
// hydraulic values are in internal English units (ft, cfs, sf, fps, ft/ft).
struct ChannelState {
    int SigDigs = 3;
    int EngDigs = 3;
    ChannelType ChanType = ChannelType::Circular;
    bool SolveForFlow = false;
    int UnitsEorM = kEnglish;

    Value Flow;
    Value Depth;
    Value Mann;
    Value Slope;
    Value Diameter;
    Value BaseWidth;
    Value SSR;
    Value SSL;

    // The solvers' copy of the irregular points, in feet; the points as the
    // user typed them live with the input texts of the window layer.
    IrregEngTable IrregTableEng{};
    int IrregCount = 0;

    Value Area;
    Value Velocity;
    Value VelHead;
    Value WP;
    Value HRad;
    Value TopW;
    Value Froude;
    Value CritD;
    Value CritS;

    // Factor and label of quantity `code` in the current unit system.
    double factor(int code) const { return UnitFactorOf(UnitsEorM, code); }
    const std::string& label(int code) const { return UnitLabelOf(UnitsEorM, code); }

    // An internal value in the display units of quantity `code`; the
    // non-numbers (and a full pipe's false) pass as they are.
    Value displayed(const Value& internal, int code) const {
        return internal.kind() == Value::Kind::Number ? Value(internal.number() / factor(code))
                                                      : internal;
    }

    // Sets the nine results to blank.
    void blankResults();
};

// The lowest elevation (column 2) of rows 1..count; a later row wins only
// when strictly lower. Non-numeric elevations are passed over; 0 when none.
double MinElevation(const IrregEngTable& table, int count);

}  // namespace hydrolark
