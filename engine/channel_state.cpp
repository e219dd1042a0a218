/*
 * Blanks the channel record's nine results and finds the bottom elevation of a point table.
 */
#include "engine/channel_state.h"

namespace hydrolark {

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

double MinElevation(const IrregEngTable& table, int count) {
    bool found = false;
    double lowest = 0.0;
    for (int i = 1; i <= count && i < kIrregRows; ++i) {
        const Value& e = table[i][2];
        if (!e.isNumeric()) {
            continue;
        }
        // `found` lets the first number replace the starting 0.0, which would otherwise beat
        // positive elevations: 12.5 then 11.0 gives 11.0, not 0.
        if (!found || e.number() < lowest) {
            lowest = e.number();
            found = true;
        }
    }
    return lowest;
}

}  // namespace hydrolark
