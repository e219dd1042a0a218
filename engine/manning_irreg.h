#pragma once

#include "engine/channel_state.h"
#include "engine/irreg_section.h"
#include "engine/solve_status.h"

// Uniform flow in a surveyed section whose roughness varies across it.
// Depth holds a water-surface elevation on the points' datum, CritD the
// critical water-surface elevation.
namespace hydrolark {

double IrregFroude(double V, double T, double A);

// Both prepare the section from s.IrregTableEng and s.IrregCount first.
SolveStatus IrregSolveFlow(ChannelState& s);
SolveStatus IrregSolveDepth(ChannelState& s);

// The same on a section prepared from s.IrregTableEng and s.IrregCount, for
// callers that solve one section many times (a parametric run); `memo`,
// where given, keeps the searches' trials for the next solve (one per
// thread).
SolveStatus IrregSolveFlow(ChannelState& s, const IrregSection& section,
                           IrregSection::Memo* memo = nullptr);
// A design's explicit answer (the slope, or n where `section` was prepared
// with 1 for every n of the points) and the results at the water surface
// for the known flow Q: the state holds 1 in the slope until the answer is
// in place. The answer in `answer`; a solved n is the caller's to write
// into the points.
SolveStatus IrregSolveDesign(ChannelState& s, const IrregSection& section, DesignFor what, double Q,
                             double& answer);
SolveStatus IrregSolveDepth(ChannelState& s, const IrregSection& section,
                            IrregSection::Memo* memo = nullptr);

}  // namespace hydrolark
