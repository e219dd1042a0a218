#include "model/calculate.h"

#include <algorithm>

#include "engine/solve.h"

namespace hydrolark {

namespace {

// The irregular water surface must stand strictly above at least one
// point; a water surface that is no number fails, and a point whose
// elevation is no number counts for nothing.
bool WaterSurfaceAbovePoint(const Inputs& in) {
    const std::optional<double>& z = in[InputField::Depth];
    if (!z) {
        return false;
    }
    return std::ranges::any_of(in.points, [&](const PointNumbers& p) {
        return p.elevation.isNumeric() && *z > p.elevation.number();
    });
}

CheckFailure Failure(CheckFailure::Kind kind, const RangeRule& rule = {InputField::Flow, {}, {}}) {
    CheckFailure f;
    f.kind = kind;
    f.rule = rule;
    return f;
}

Value NumberOrBlank(const std::optional<double>& x, double factor) {
    return x ? Value(*x * factor) : Value::Blank();
}

// The design of the inputs: the flow and the depth (or the depth ratio)
// are both given.
Answer Design(ChannelState& state) {
    Answer answer;
    const DesignOutcome out = DesignOf(state, *state.Design, state.DepthRatio);
    answer.status = out.status;
    answer.fault = out.fault;
    answer.sideSlopeFlow = out.sideSlopeFlow;
    answer.aboveCrown = state.ChanType == ChannelType::Circular &&
                        *state.Design != DesignFor::Diameter && state.Depth.isNumeric() &&
                        state.Diameter.isNumeric() &&
                        state.Depth.number() > state.Diameter.number();
    if (out.fault == DesignFault::None) {
        answer.status = SolveStatus::Ok;
    }
    return answer;
}

}  // namespace

std::optional<double>& Inputs::operator[](InputField field) {
    return number[InputIndex(field)];
}

const std::optional<double>& Inputs::operator[](InputField field) const {
    return number[InputIndex(field)];
}

void Inputs::set(InputField field, double x) {
    number[InputIndex(field)] = x;
    given[InputIndex(field)] = true;
}

std::optional<CheckFailure> FirstFailedCheck(const Inputs& in, const ChannelState& state) {
    // Solving for the flow or a design, the water surface is given.
    const bool givenSurface =
        state.ChanType == ChannelType::Irregular && (state.SolveForFlow || state.Design);
    if (givenSurface && !WaterSurfaceAbovePoint(in)) {
        return Failure(CheckFailure::Kind::WaterSurfaceTooLow);
    }
    for (const RangeRule& rule : RangeRules(state.ChanType, ModeOf(state))) {
        const std::optional<double>& x = in[rule.field];
        if (!in.given[InputIndex(rule.field)] || !x || !Within(*x, rule.min, rule.max)) {
            return Failure(CheckFailure::Kind::Range, rule);
        }
    }
    if (state.ChanType == ChannelType::Irregular && !in.firstStationGiven) {
        return Failure(CheckFailure::Kind::FirstStationBlank);
    }
    return std::nullopt;
}

void TakeInputs(const Inputs& in, ChannelState& state) {
    const SolveMode mode = ModeOf(state);
    const auto table = InputTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const InputInfo& info = table[i];
        const double factor = state.factor(info.unitCode);
        if (info.field == InputField::Flow || info.field == InputField::Depth) {
            // Those the mode does not compute, blank where no number.
            if (!IsComputedField(mode, info.field)) {
                state.*info.member = NumberOrBlank(in.number[i], factor);
            }
        } else if (in.given[i]) {
            state.*info.member = NumberOrBlank(in.number[i], factor);
        }
    }
    if (in.firstStationGiven) {
        const double length = state.factor(kCodeLength);
        const int count = std::min<int>(in.pointCount, static_cast<int>(in.points.size()));
        for (int i = 1; i <= count; ++i) {
            const PointNumbers& p = in.points[static_cast<std::size_t>(i - 1)];
            auto& row = state.IrregTableEng[static_cast<std::size_t>(i)];
            row[1] = p.station.isNumeric() ? Value(p.station.number() * length) : Value::Blank();
            row[2] =
                p.elevation.isNumeric() ? Value(p.elevation.number() * length) : Value::Blank();
            row[3] = p.n;
        }
    }
    state.IrregCount = in.pointCount;
}

std::optional<Answer> CheckInputs(const Inputs& in, ChannelState& state) {
    // The depth ratio must be a number; whether it is one the design takes
    // is the design's to say.
    const bool pipeDesign = state.Design == DesignFor::Diameter;
    if (pipeDesign && in.depthRatioPercent) {
        state.DepthRatio = *in.depthRatioPercent / 100.0;
    }
    Answer answer;
    answer.failure = FirstFailedCheck(in, state);
    if (answer.failure || (pipeDesign && !in.depthRatioPercent)) {
        return answer;
    }
    return std::nullopt;
}

Answer SolveTaken(ChannelState& state, const TrapSearch* ahead) {
    Answer answer;
    if (state.Design) {
        answer = Design(state);
    } else {
        answer.status = ahead != nullptr && IsTrapezoidFamily(state.ChanType) && !state.SolveForFlow
                            ? TrapSolveDepth(state, *ahead)
                            : Solve(state);
    }
    // A fault the checks cannot foresee (a channel of no width, a damaged
    // section) gives blank results, never a number.
    answer.outcome = answer.status != SolveStatus::Ok || answer.fault != DesignFault::None
                         ? Answer::Outcome::Fault
                         : Answer::Outcome::Solved;
    return answer;
}

Answer Calculate(const Inputs& in, ChannelState& state) {
    if (g_calculateObserver != nullptr) {
        g_calculateObserver();
    }
    if (std::optional<Answer> failed = CheckInputs(in, state)) {
        return *failed;
    }
    TakeInputs(in, state);
    return SolveTaken(state, in.ahead);
}

}  // namespace hydrolark
