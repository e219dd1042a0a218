#pragma once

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

}  // namespace hydrolark
