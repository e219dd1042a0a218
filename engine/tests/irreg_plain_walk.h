#pragma once

#include "engine/channel_state.h"
#include "engine/value.h"

// The plain walk over an irregular section's points, kept beside the tests as
// the reference the prepared section (IrregSection) is compared with: every
// call visits every segment and reads every point again, as the first solver
// did. The program itself solves on the prepared section only.
namespace hydrolark::reference {

double IrregArea(const IrregEngTable& t, int count, double z);
double IrregWetPerim(const IrregEngTable& t, int count, double z);
double IrregTopWidth(const IrregEngTable& t, int count, double z);
double IrregFlow(const IrregEngTable& t, int count, double z, double S);
Value IrregCritWSE(const IrregEngTable& t, int count, double Q);

}  // namespace hydrolark::reference
