#pragma once

#include <QString>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"

// Sample channels the printouts are checked, timed and pictured on, as the
// main window holds them: the texts typed and the channel chosen.
namespace hydrolark {

struct SampleProject {
    FieldTexts texts;
    ChannelState state;
};

// "Mill race": a trapezoid 10 ft wide with side slopes 2 and 3, 2 ft deep,
// slope 0.001 and n 0.013, solving for flow in English units.
inline SampleProject MillRaceSample() {
    SampleProject p;
    p.state.ChanType = ChannelType::Trapezoidal;
    p.state.SolveForFlow = true;
    p.texts.tbProjName = QStringLiteral("Mill race");
    p.texts.tbDepth = QStringLiteral("2");
    p.texts.tbBaseWidth = QStringLiteral("10");
    p.texts.tbSSL = QStringLiteral("2");
    p.texts.tbSSR = QStringLiteral("3");
    p.texts.tbSlope = QStringLiteral("0.001");
    p.texts.tbMann = QStringLiteral("0.013");
    return p;
}

// "Culvert": a 600 mm pipe carrying 0.35 m3/s at slope 0.005 and n 0.013,
// solving for depth in metric units.
inline SampleProject CulvertSample() {
    SampleProject p;
    p.state.ChanType = ChannelType::Circular;
    p.state.SolveForFlow = false;
    p.state.UnitsEorM = kMetric;
    p.texts.tbProjName = QStringLiteral("Culvert");
    p.texts.tbFlow = QStringLiteral("0.35");
    p.texts.tbDiameter = QStringLiteral("600");
    p.texts.tbSlope = QStringLiteral("0.005");
    p.texts.tbMann = QStringLiteral("0.013");
    return p;
}

// A sample after the window's Calculate, with what the window shows.
struct SolvedSample : SampleProject {
    ShownResults shown;
};

inline SolvedSample SolveSample(SampleProject p, const NumberTexts& numbers) {
    SolvedSample s{std::move(p), {}};
    s.shown = ValidateAndSolve(s.texts, s.state, numbers);
    return s;
}

}  // namespace hydrolark
