#include "engine/manning_irreg.h"

#include <cmath>

#include "engine/solver_support.h"

namespace hydrolark {

namespace {

// A negative slope or flow would give roots of negative numbers whose NaN
// steers the searches; the main window never passes them.
SolveStatus ReadInputs(const ChannelState& s, const IrregSection& section, const Value& given,
                       double& value, double& S) {
    if (section.status() != SolveStatus::Ok) {
        return section.status();
    }
    if (!ReadNumber(given, value) || !ReadNumber(s.Slope, S) || S < 0.0) {
        return SolveStatus::BadInput;
    }
    return SolveStatus::Ok;
}

// Steps shared by both modes once Depth, Area, WP, HRad and Flow are known.
void SolveRest(ChannelState& s, const IrregSection& section, double z, double A, double Q,
               IrregSection::Memo* memo) {
    const double V = SetVelocity(s, Q, A);
    const double T = section.topWidth(z);
    s.TopW = T;
    s.Froude = IrregFroude(V, T, A);
    s.CritD = section.criticalWSE(Q, memo);
    s.CritS = Value::Blank();
}

}  // namespace

double IrregFroude(double V, double T, double A) {
    return V / std::pow(kGravity * A / T, 0.5);
}

SolveStatus IrregSolveFlow(ChannelState& s) {
    return IrregSolveFlow(s, IrregSection(s.IrregTableEng, s.IrregCount));
}

SolveStatus IrregSolveDepth(ChannelState& s) {
    return IrregSolveDepth(s, IrregSection(s.IrregTableEng, s.IrregCount));
}

SolveStatus IrregSolveFlow(ChannelState& s, const IrregSection& section, IrregSection::Memo* memo) {
    double z = 0.0;
    double S = 0.0;
    if (const SolveStatus status = ReadInputs(s, section, s.Depth, z, S);
        status != SolveStatus::Ok) {
        return Fault(s, s.Flow, status);
    }
    // A dry section has neither area nor perimeter, so no A/P.
    if (z <= section.lowest()) {
        return Fault(s, s.Flow, SolveStatus::DryWaterSurface);
    }
    const IrregSection::Wetted w = section.wetted(z, std::pow(S, 0.5));
    const double A = w.area;
    SetWetted(s, A, w.perimeter);
    const double Q = w.flow;
    s.Flow = Q;
    SolveRest(s, section, z, A, Q, memo);
    return Finish(s, s.Flow);
}

SolveStatus IrregSolveDesign(ChannelState& s, const IrregSection& section, DesignFor what, double Q,
                             double& answer) {
    Value& solved = DesignedInput(s, what);
    double z = 0.0;
    double S = 0.0;
    if (const SolveStatus status = ReadInputs(s, section, s.Depth, z, S);
        status != SolveStatus::Ok) {
        return Fault(s, solved, status);
    }
    if (z <= section.lowest()) {
        return Fault(s, solved, SolveStatus::DryWaterSurface);
    }
    const double rootS = what == DesignFor::Slope ? 1.0 : std::pow(S, 0.5);
    const IrregSection::Wetted w = section.wetted(z, rootS);
    answer = AnswerOfUnitFlow(what, w.flow, Q);
    solved = answer;
    SetWetted(s, w.area, w.perimeter);
    s.Flow = Q;
    SolveRest(s, section, z, w.area, Q, nullptr);
    return Finish(s, solved);
}

SolveStatus IrregSolveDepth(ChannelState& s, const IrregSection& section,
                            IrregSection::Memo* memo) {
    double Q = 0.0;
    double S = 0.0;
    if (const SolveStatus status = ReadInputs(s, section, s.Flow, Q, S);
        status != SolveStatus::Ok) {
        return Fault(s, s.Depth, status);
    }
    if (Q < 0.0) {
        return Fault(s, s.Depth, SolveStatus::BadInput);
    }
    const double zmin = section.lowest();
    const double rootS = std::pow(S, 0.5);
    // The trials decide without their area and perimeter; those of the
    // last trial, the answer, are worked out once it is known.
    const double z = section.waterSurface(Q, rootS, memo);
    if (std::isnan(z)) {
        // Elevations too large for the search tolerance: no trial at all.
        return Fault(s, s.Depth, SolveStatus::NotFinite);
    }
    s.Depth = z;
    const IrregSection::Wetted w = section.wetted(z, rootS);
    const double A = w.area;
    SetWetted(s, A, w.perimeter);
    if (z > zmin + kOverflowHeight) {
        return Overflowed(s, s.Depth);
    }
    SolveRest(s, section, z, A, Q, memo);
    return Finish(s, s.Depth);
}

}  // namespace hydrolark
