#include "engine/design.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

#include "engine/irreg_section.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"
#include "engine/solve.h"
#include "engine/solver_support.h"

namespace hydrolark {

namespace {

struct Flow {
    SolveStatus status = SolveStatus::Ok;
    Value flow;
};

// The flow the channel of `t` carries at its depth.
Flow FlowAt(ChannelState t) {
    t.SolveForFlow = true;
    const SolveStatus status = Solve(t);
    return {status, t.Flow};
}

// What a trial puts in place of the state's own inputs.
struct Trial {
    std::optional<double> depth;
    std::optional<double> slope;
    std::optional<double> mann;
    std::optional<double> diameter;
    std::optional<double> baseWidth;
};

// A trial with one input (and a pipe's depth) in place.
Trial With(std::optional<double> Trial::*input, double value) {
    Trial t;
    t.*input = value;
    return t;
}

bool ReadTrial(const Value& v, const std::optional<double>& over, double& out) {
    if (over) {
        out = *over;
        return true;
    }
    return ReadNumber(v, out);
}

// The flow of `s` with the trial's inputs in place, at its depth, by the
// solvers' own area, perimeter and Manning's formula, without the rest of a
// flow solve (the critical depth's search above all) and without a copy of
// the state: a trial needs the flow alone. Nothing where the inputs are any
// the flow solve would refuse or mark; its status then comes from it.
std::optional<double> QuickFlow(const ChannelState& s, const Trial& over,
                                const IrregSection* prepared) {
    double y = 0.0;
    double S = 0.0;
    if (!ReadTrial(s.Depth, over.depth, y) || !ReadTrial(s.Slope, over.slope, S) || !(S >= 0.0)) {
        return std::nullopt;
    }
    const double rootS = std::pow(S, 0.5);
    if (s.ChanType == ChannelType::Irregular) {
        if (over.mann) {
            return std::nullopt;  // a section's n lives in its points
        }
        std::optional<IrregSection> own;
        const IrregSection& section =
            prepared != nullptr ? *prepared : own.emplace(s.IrregTableEng, s.IrregCount);
        if (section.status() != SolveStatus::Ok || !(y > section.lowest())) {
            return std::nullopt;
        }
        return section.wetted(y, rootS).flow;
    }
    double n = 0.0;
    if (!ReadTrial(s.Mann, over.mann, n) || !(n > 0.0) || !(y > 0.0)) {
        return std::nullopt;
    }
    if (s.ChanType == ChannelType::Circular) {
        double D = 0.0;
        if (!ReadTrial(s.Diameter, over.diameter, D) || !(D > 0.0)) {
            return std::nullopt;
        }
        const double depth = PipeDepth(y, D);
        if (depth > D) {
            return std::nullopt;
        }
        const double A = CircArea(depth, D);
        return ManningFlow(A, A / CircWetPerim(depth, D), n, rootS);
    }
    double b = 0.0;
    double zL = 0.0;
    double zR = 0.0;
    if (!ReadTrial(s.BaseWidth, over.baseWidth, b) || !ReadNumber(s.SSL, zL) ||
        !ReadNumber(s.SSR, zR) || !(b >= 0.0 && zL >= 0.0 && zR >= 0.0) ||
        (b == 0.0 && zL == 0.0 && zR == 0.0)) {
        return std::nullopt;
    }
    // The right slope first, as the trapezoid's solver takes them.
    const double A = TrapArea(y, b, zR, zL);
    return ManningFlow(A, A / TrapWetPerim(y, b, zR, zL), n, rootS);
}

// A trial's flow: the quick one, or the flow solve's with its status.
Flow TrialFlow(const ChannelState& s, const Trial& over, const IrregSection* prepared = nullptr) {
    if (const std::optional<double> q = QuickFlow(s, over, prepared);
        q && std::isfinite(*q) && *q > 0.0) {
        return {SolveStatus::Ok, *q};
    }
    ChannelState t = s;
    const std::pair<const std::optional<double>*, Value*> fields[] = {
        {&over.depth, &t.Depth},       {&over.slope, &t.Slope},         {&over.mann, &t.Mann},
        {&over.diameter, &t.Diameter}, {&over.baseWidth, &t.BaseWidth},
    };
    for (const auto& [value, field] : fields) {
        if (*value) {
            *field = **value;
        }
    }
    return FlowAt(t);
}

DesignOutcome Failed(ChannelState& s, Value& solved, DesignFault fault,
                     SolveStatus status = SolveStatus::Ok) {
    solved = Value::Blank();
    s.blankResults();
    return {fault, status, 0.0};
}

// A trial flow's fault, if it has one: the solve's own, or a depth beyond
// the channel (a pipe above its crown) where it reads "Overflow".
std::optional<DesignOutcome> TrialFault(ChannelState& s, Value& solved, const Flow& f) {
    if (f.status != SolveStatus::Ok) {
        return Failed(s, solved, DesignFault::Solve, f.status);
    }
    if (!f.flow.isNumeric() || !(f.flow.number() > 0.0)) {
        return Failed(s, solved, DesignFault::BeyondLimits);
    }
    return std::nullopt;
}

// The answer in place: the nine results by the flow solve of the completed
// channel, the given flow put back (the solve's own is the same but for the
// last digits).
DesignOutcome Complete(ChannelState& s, Value& solved, double answer, double givenFlow,
                       const IrregSection* prepared = nullptr) {
    if (!std::isfinite(answer) || !(answer > 0.0)) {
        return Failed(s, solved, DesignFault::BeyondLimits);
    }
    solved = answer;
    const bool mode = s.SolveForFlow;
    s.SolveForFlow = true;
    const SolveStatus status = prepared != nullptr ? IrregSolveFlow(s, *prepared) : Solve(s);
    s.SolveForFlow = mode;
    const bool carried = s.Flow.isNumeric();
    s.Flow = givenFlow;
    if (status != SolveStatus::Ok) {
        return Failed(s, solved, DesignFault::Solve, status);
    }
    if (!carried) {
        return Failed(s, solved, DesignFault::BeyondLimits);
    }
    return {};
}

// The n cells of an irregular section's points that carry one.
template <class State, class Each>
void EachRoughness(State& s, Each each) {
    for (int i = 1; i <= s.IrregCount && i < kIrregRows; ++i) {
        if (!s.IrregTableEng[i][3].isBlank()) {
            each(s.IrregTableEng[i][3]);
        }
    }
}

// The explicit designs: the answer from the flow the channel carries with 1
// in place of the input solved for, then the rest of the results for the
// given flow, by the solver of the channel type in one pass (see
// AnswerOfUnitFlow). `section`: an irregular section prepared for it.
SolveStatus SolveExplicit(ChannelState& s, DesignFor what, double Q, double& answer,
                          const IrregSection* section) {
    if (section != nullptr) {
        return IrregSolveDesign(s, *section, what, Q, answer);
    }
    if (s.ChanType == ChannelType::Circular) {
        return CircSolveDesign(s, what, Q, answer);
    }
    return TrapSolveDesign(s, what, Q, answer);
}

DesignOutcome DesignExplicitly(ChannelState& s, DesignFor what, double Q,
                               const IrregSection* section = nullptr) {
    Value& solved = DesignedInput(s, what);
    solved = 1.0;
    double answer = kNoTrial;
    const SolveStatus status = SolveExplicit(s, what, Q, answer, section);
    // A pipe's depth above its crown carries no flow to design by.
    if (status == SolveStatus::Ok && solved.isOverflow()) {
        return Failed(s, solved, DesignFault::BeyondLimits);
    }
    if (status != SolveStatus::Ok) {
        return Failed(s, solved, DesignFault::Solve, status);
    }
    if (!std::isfinite(answer) || !(answer > 0.0) ||
        (what == DesignFor::Diameter && !(answer <= kOverflowHeight))) {
        return Failed(s, solved, DesignFault::BeyondLimits);
    }
    return {};
}

DesignOutcome DesignSlope(ChannelState& s, double Q) {
    if (s.ChanType == ChannelType::Irregular) {
        // The slope changes nothing of the section's points.
        const IrregSection section(s.IrregTableEng, s.IrregCount);
        return DesignExplicitly(s, DesignFor::Slope, Q, &section);
    }
    return DesignExplicitly(s, DesignFor::Slope, Q);
}

DesignOutcome DesignRoughness(ChannelState& s, double Q) {
    if (s.ChanType != ChannelType::Irregular) {
        return DesignExplicitly(s, DesignFor::Roughness, Q);
    }
    if (SeveralRoughness(s)) {
        return Failed(s, s.Mann, DesignFault::SeveralRoughness);
    }
    // A section's n lives with its points: the section of n = 1 gives the
    // answer, which the points then carry (s.Mann only reports it).
    ChannelState unit = s;
    EachRoughness(unit, [](Value& n) { n = 1.0; });
    const IrregSection section(unit.IrregTableEng, unit.IrregCount);
    const DesignOutcome out = DesignExplicitly(s, DesignFor::Roughness, Q, &section);
    if (out.fault == DesignFault::None) {
        const double n = s.Mann.number();
        EachRoughness(s, [n](Value& cell) { cell = n; });
    }
    return out;
}

DesignOutcome DesignDiameter(ChannelState& s, double Q, double ratio) {
    if (!(ratio > 0.0 && ratio <= 1.0)) {
        return Failed(s, s.Diameter, DesignFault::BadDepthRatio);
    }
    s.Depth = ratio;  // of a pipe of 1 ft, scaled to the answer
    const DesignOutcome out = DesignExplicitly(s, DesignFor::Diameter, Q);
    if (out.fault != DesignFault::None) {
        s.Depth = Value::Blank();
    }
    return out;
}

// The flow grows with the width at a fixed depth, so one width carries Q:
// found by the depth searches' bisection and stop rule.
DesignOutcome DesignBaseWidth(ChannelState& s, double Q) {
    // The other inputs checked as the flow solve checks them.
    if (auto fault = TrialFault(s, s.BaseWidth, TrialFlow(s, With(&Trial::baseWidth, 1.0)))) {
        return *fault;
    }
    const double y = s.Depth.number();
    const double n = s.Mann.number();
    const double zL = s.SSL.number();
    const double zR = s.SSR.number();
    if (zL + zR > 0.0) {
        const Flow sides = TrialFlow(s, With(&Trial::baseWidth, 0.0));
        if (sides.status == SolveStatus::Ok && sides.flow.isNumeric() && sides.flow.number() >= Q) {
            DesignOutcome out = Failed(s, s.BaseWidth, DesignFault::SideSlopesCarryMore);
            out.sideSlopeFlow = sides.flow.number();
            return out;
        }
    }
    const double rootS = std::pow(s.Slope.number(), 0.5);
    const double rootR = std::pow(1.0 + zR * zR, 0.5);
    const double rootL = std::pow(1.0 + zL * zL, 0.5);
    const double b = Bisect(0.0, kSearchHeight, [&](double trial) {
        const double A = TrapArea(y, trial, zR, zL);
        const double P = trial + y * rootR + y * rootL;
        return ManningFlowBelow(A, P, n, rootS, Q);
    });
    if (!(b <= kOverflowHeight)) {
        return Failed(s, s.BaseWidth, DesignFault::BeyondLimits);
    }
    return Complete(s, s.BaseWidth, b, Q);
}

// Nominal sizes: inches as pipe is sold by the inch, millimetres by the
// metric series.
constexpr std::array<double, 31> kInches = {4,  6,   8,   10,  12,  15,  18,  21,  24, 27, 30,
                                            33, 36,  42,  48,  54,  60,  66,  72,  78, 84, 90,
                                            96, 102, 108, 114, 120, 126, 132, 138, 144};
constexpr std::array<double, 28> kMillimetres = {
    100,  150,  200,  225,  250,  300,  375,  450,  525,  600,  675,  750,  825,  900,
    1050, 1200, 1350, 1500, 1650, 1800, 1950, 2100, 2250, 2400, 2700, 3000, 3300, 3600};

}  // namespace

bool SeveralRoughness(const ChannelState& s) {
    if (s.ChanType != ChannelType::Irregular) {
        return false;
    }
    bool several = false;
    const Value* first = nullptr;
    EachRoughness(s, [&](const Value& n) {
        if (first == nullptr) {
            first = &n;
        } else if (!(n == *first)) {
            several = true;
        }
    });
    return several;
}

bool DesignTakes(DesignFor what, ChannelType type) {
    switch (what) {
        case DesignFor::Slope:
        case DesignFor::Roughness:
            return true;
        case DesignFor::BaseWidth:
            return type == ChannelType::Rectangular || type == ChannelType::Trapezoidal;
        case DesignFor::Diameter:
            break;
    }
    return type == ChannelType::Circular;
}

DesignOutcome DesignOf(ChannelState& s, DesignFor what, double depthRatio) {
    Value& solved = DesignedInput(s, what);
    if (!DesignTakes(what, s.ChanType)) {
        return Failed(s, solved, DesignFault::NotTaken);
    }
    double Q = 0.0;
    if (!ReadNumber(s.Flow, Q) || !(Q > 0.0)) {
        return Failed(s, solved, DesignFault::NoFlow);
    }
    switch (what) {
        case DesignFor::Slope:
            return DesignSlope(s, Q);
        case DesignFor::Roughness:
            return DesignRoughness(s, Q);
        case DesignFor::BaseWidth:
            return DesignBaseWidth(s, Q);
        case DesignFor::Diameter:
            break;
    }
    return DesignDiameter(s, Q, depthRatio);
}

std::span<const double> StandardDiameters(int system) {
    if (system == kEnglish) {
        return kInches;
    }
    return kMillimetres;
}

Value NextStandardDiameter(double D, int system) {
    const double factor = UnitFactorOf(system, kCodeDiameter);
    for (const double size : StandardDiameters(system)) {
        // A size equal to D but for the conversion's rounding is D's own.
        if (size * factor >= D * (1.0 - 4.0 * DBL_EPSILON)) {
            return size * factor;
        }
    }
    return Value::Blank();
}

}  // namespace hydrolark
