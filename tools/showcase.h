#pragma once

#include <QPalette>

#include "core/field_texts.h"
#include "core/run_definition.h"
#include "engine/channel_state.h"

// Channels the pictures and the benchmarks show, with the input texts that
// match their state (English units).
namespace hydrolark::ui::showcase {

struct Project {
    ChannelState state;
    FieldTexts texts;
    RunDefinition run{};
};

// A trapezoid 12 ft wide with 2:1 sides, n 0.015, slope 0.0015, depth 4 ft,
// solving for flow.
Project Trapezoid();
// A 36 in pipe, n 0.013, slope 0.005, depth 2 ft, solving for flow.
Project Pipe();
// A surveyed river section of 21 points: overbanks of n 0.045 either side of
// a main channel of n 0.032, lowest point at 100 ft, water surface 110 ft.
Project River();

// The dark desktop palette the pictures of a dark desktop are taken under
// (with the Fusion style, which follows a palette fully).
QPalette DarkPalette();

}  // namespace hydrolark::ui::showcase
