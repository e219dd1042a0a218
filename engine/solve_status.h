#pragma once

// Every way a solver entry point can end. The solvers check their own inputs
// for the faults that would otherwise divide by zero or take a root of a
// negative number: in floating point those yield an infinity or NaN that
// would be shown as a number or steer a bisection to the wrong end. On any
// fault the solved-for field and all nine results are left blank.

namespace hydrolark {

enum class SolveStatus {
    Ok,                // solved; an "Overflow" answer is a solved case too
    NoWidth,           // trapezoid family with base width 0 and both side slopes 0
    ZeroDepth,         // a depth of 0 (or less) solving for flow
    BadRoughness,      // Manning's n missing, 0 or negative
    BadDiameter,       // pipe diameter missing, 0 or negative
    BadInput,          // another input is missing or not a finite number
    DryWaterSurface,   // irregular water surface at or below the lowest point
    NoFirstRoughness,  // irregular first point has no n
    TooFewPoints,      // irregular section with fewer than two points
    BadPoint,          // irregular point without a numeric station or elevation
    NotFinite,         // arithmetic gave an infinity or NaN despite the checks
};

// A short English sentence for messages of the command line.
const char* SolveStatusText(SolveStatus status);

}  // namespace hydrolark
