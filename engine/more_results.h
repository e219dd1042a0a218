#pragma once

#include "engine/channel_state.h"
#include "engine/irreg_section.h"
#include "engine/value.h"

// What an engineer checks beside the nine results: the energy of the flow,
// the shear on the bed, a pipe's capacity and fullness, and the depths the
// same flow takes on the other side of critical. Worked out from a solved
// state, in internal English units (ft, cfs, fps, lb/ft^2, percent); blank
// where a value cannot be computed. The state itself is left as it is.
namespace hydrolark {

// Unit weight of water for the shears, as lining-design guidance takes it:
// 62.4 lb/ft^3, and 9,810 N/m^3 for metric shears (worked out in metres).
inline constexpr double kUnitWeightEnglish = 62.4;
inline constexpr double kUnitWeightMetric = 9810.0;
// lb/ft^2 per N/m^2 of a shear gamma R S: displayed = internal / factor.
inline constexpr double kShearFactorMetric = kUnitWeightEnglish * kFeetPerMetre / kUnitWeightMetric;
double ShearFactor(int system);

struct MoreResults {
    Value SpecificEnergy;  // depth + velocity head; irregular: energy-grade elevation
    Value HydraulicDepth;  // A / T
    Value AverageShear;    // gamma R S
    Value MaxBedShear;     // gamma y S
    Value FullFlow;        // pipe: Manning's flow running full
    Value FullVelocity;
    Value FlowRatio;       // pipe: Q / Qfull, percent
    Value DepthRatio;      // pipe: y / D, percent
    Value SecondDepth;     // pipe: the other depth that carries the same flow
    Value AlternateDepth;  // irregular: elevations
    Value SequentDepth;
};

// The more results of `s` as a solver left it. A state whose results are
// blank (a fault, an "Overflow") gives blanks but for a pipe's full flow,
// which needs only its inputs.
MoreResults ComputeMoreResults(const ChannelState& s);
// The same for an irregular section prepared from s.IrregTableEng (its
// geometry is enough).
MoreResults ComputeMoreResults(const ChannelState& s, const IrregSection& section);

// The pieces, for callers that know their section.
// A z-bar: the first moment of the flow area about the water surface.
double TrapMoment(double y, double b, double zL, double zR);
double CircMoment(double y, double D);
// Manning's flow of the full pipe (full area, R = D / 4).
Value CircFullFlow(double D, double S, double n);
// The depth between that of the greatest flow (0.938 D) and the crown that
// carries Q; blank unless Qfull < Q < the greatest flow.
Value CircSecondDepth(double D, double S, double n, double Q);
// A pipe's flow rises with depth up to 0.938 D and falls above it, so a
// flow between Qfull and the greatest flow runs at two depths. The other
// depth of Q given its depth y: above 0.938 D for a y at or below it (as
// CircSecondDepth), below 0.938 D for a y between it and the crown; blank
// for a full pipe (y >= D) and where Q fits only once.
Value CircOtherNormalDepth(double D, double S, double n, double y, double Q);

// The depth on the other side of the critical depth yc with the same
// specific energy (alternate) or momentum function (sequent) as depth y at
// flow Q; blank when there is none within the search limits.
Value TrapAlternateDepth(double y, double yc, double Q, double b, double zL, double zR);
Value TrapSequentDepth(double y, double yc, double Q, double b, double zL, double zR);
Value CircAlternateDepth(double y, double yc, double Q, double D);
Value CircSequentDepth(double y, double yc, double Q, double D);
// The same for water-surface elevations z and zc of an irregular section.
Value IrregAlternateWSE(const IrregSection& section, double z, double zc, double Q);
Value IrregSequentWSE(const IrregSection& section, double z, double zc, double Q);

}  // namespace hydrolark
