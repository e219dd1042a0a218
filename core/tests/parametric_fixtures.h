#pragma once

#include <QLocale>

#include "core/number_texts.h"
#include "core/run_definition.h"
#include "engine/channel_state.h"

// Channels and number texts the parametric tests share.
namespace hydrolark {

inline NumberTexts UsNumbers() {
    return NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A channel with n 0.013, slope 0.001 and no side slopes, in English units.
inline ChannelState EnglishChannel(ChannelType type, bool solveForFlow) {
    ChannelState s;
    s.ChanType = type;
    s.SolveForFlow = solveForFlow;
    s.Mann = 0.013;
    s.Slope = 0.001;
    s.SSL = 0.0;
    s.SSR = 0.0;
    return s;
}

// A run of quantity `param` from `min` to `max` by `increment`, internal units.
inline RunDefinition Vary(int param, double min, double max, double increment) {
    RunDefinition run;
    run.VaryParam = param;
    run.VaryMin = min;
    run.VaryMax = max;
    run.VaryIncrement = increment;
    return run;
}

// Three points of a V 20 ft wide and 10 ft deep whose lowest point lies at
// elevation 100, n 0.03 throughout.
inline void SetVSection(ChannelState& s) {
    const double points[3][2] = {{0.0, 110.0}, {10.0, 100.0}, {20.0, 110.0}};
    for (int i = 1; i <= 3; ++i) {
        s.IrregTableEng[i][1] = points[i - 1][0];
        s.IrregTableEng[i][2] = points[i - 1][1];
    }
    s.IrregTableEng[1][3] = 0.03;
    s.IrregCount = 3;
}

}  // namespace hydrolark
