/*
 * Maps each solver status to a fixed English sentence; the texts are string literals, so the
 * pointer stays valid for the whole run and must not be freed.
 */
#include "engine/solve_status.h"

namespace hydrolark {

const char* SolveStatusText(SolveStatus status) {
    // Without a default label, a compiler that warns about unhandled enumerators points here when
    // SolveStatus gains one.
    switch (status) {
        case SolveStatus::Ok:
            return "solved";
        case SolveStatus::NoWidth:
            return "the channel has no width (base width 0 and both side slopes 0)";
        case SolveStatus::ZeroDepth:
            return "a depth of 0 carries no flow";
        case SolveStatus::BadRoughness:
            return "Manning's n must be greater than 0";
        case SolveStatus::BadDiameter:
            return "the pipe diameter must be greater than 0";
        case SolveStatus::BadInput:
            return "an input is missing or not a number";
        case SolveStatus::DryWaterSurface:
            return "the water surface is at or below the lowest point of the section";
        case SolveStatus::NoFirstRoughness:
            return "the first point of the section has no Manning's n";
        case SolveStatus::TooFewPoints:
            return "the section needs at least two points";
        case SolveStatus::BadPoint:
            return "a point of the section has no numeric station or elevation";
        case SolveStatus::NotFinite:
            return "the inputs give no finite result";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; the caller then
    // still gets a text.
    return "unknown solver status";
}

}  // namespace hydrolark
