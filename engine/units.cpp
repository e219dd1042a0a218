/*
 * Looks up the label of a displayed quantity and the factor that turns it into internal units, by
 * unit system and quantity code. Both public functions go through one lookup, which builds the
 * table on its first call and then returns references into it. A metric length of 2, for example,
 * is 2 * 3.28084 = 6.56168 internally.
 */
#include "engine/units.h"

#include <array>
#include <cstddef>

namespace hydrolark {

namespace {

struct UnitEntry {
    std::string label;
    double factor = 1.0;
};
using UnitTable = std::array<std::array<UnitEntry, kQuantityCodes>, 2>;

UnitTable MakeUnitTable() {
    struct Row {
        int code;
        const char* englishLabel;
        double englishFactor;
        const char* metricLabel;
        double metricFactor;
    };
    const Row rows[] = {
        {kCodeLength, "ft", 1.0, "m", kFeetPerMetre},
        {kCodeFlow, "cfs", 1.0, "m^3/s", kCfsPerCubicMetrePerSecond},
        {kCodeSlope, "ft/ft", 1.0, "m/m", 1.0},
        {kCodeDiameter, "in", kFeetPerInch, "mm", kFeetPerMillimetre},
        {kCodeArea, "sf", 1.0, "m^2", kSquareFeetPerSquareMetre},
        {kCodeVelocity, "fps", 1.0, "m/s", kFeetPerMetre},
        {kCodeLength2, "ft", 1.0, "m", kFeetPerMetre},
        {kCodeNone, "", 1.0, "", 1.0},
    };
    // Each entry starts as no label and factor 1. (Written without braces:
    // clang 14, which builds the fuzzers, crashes on `UnitTable table{};`.)
    UnitTable table;
    // Rows are placed by their code, not their position; codes without a row keep the default
    // entry.
    for (const Row& r : rows) {
        table[kEnglish][r.code] = {r.englishLabel, r.englishFactor};
        table[kMetric][r.code] = {r.metricLabel, r.metricFactor};
    }
    return table;
}

const UnitEntry& UnitEntryOf(int system, int code) {
    static const UnitTable table = MakeUnitTable();
    // Static because callers receive a reference, and UnitLabelOf passes on one to the label
    // inside; a local entry would dangle.
    static const UnitEntry none;
    if (code < 0 || code >= kQuantityCodes) {
        return none;
    }
    return table[system == kEnglish ? kEnglish : kMetric][static_cast<std::size_t>(code)];
}

}  // namespace

double UnitFactorOf(int system, int code) {
    return UnitEntryOf(system, code).factor;
}

const std::string& UnitLabelOf(int system, int code) {
    return UnitEntryOf(system, code).label;
}

}  // namespace hydrolark
