#pragma once

#include "engine/channel_state.h"
#include "engine/solve_status.h"

namespace hydrolark {

// Runs the entry point of the state's channel type and solve-for mode.
SolveStatus Solve(ChannelState& s);

}  // namespace hydrolark
