#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/channel_state.h"
#include "engine/design.h"
#include "engine/manning_trap.h"
#include "engine/solve_status.h"
#include "model/inputs.h"

// The one calculation every front end calls: the window on each edit, the
// command line's solve (quick or on Qt), tables, batch rows and the Python
// module. Its inputs are numbers, read from the texts once by the caller;
// it runs the checks in the window's order, takes the inputs into the
// channel state and solves (or designs).
namespace hydrolark {

// One point of an irregular section as its texts read: station and
// elevation in display units (blank where no number), its n (blank where
// none is given, NaN where the text is no number, so the solver refuses it).
struct PointNumbers {
    Value station;
    Value elevation;
    Value n;
};

struct Inputs {
    // Each field's number in display units, in InputTable()'s order;
    // nothing where its text is empty or no number.
    std::array<std::optional<double>, kInputCount> number{};
    // Whether the field's text is given at all: a blank one keeps the
    // state's value.
    std::array<bool, kInputCount> given{};
    // A pipe design's y/D in percent; nothing where it is no number.
    std::optional<double> depthRatioPercent;
    // An irregular section: whether its first station is given, and the
    // points of its rows 1..pointCount (taken only with the first station).
    bool firstStationGiven = false;
    int pointCount = 0;
    std::vector<PointNumbers> points;
    // The depth searches of this case worked out with others
    // (TrapSearchDepths), used where they are its own.
    const TrapSearch* ahead = nullptr;

    std::optional<double>& operator[](InputField field);
    const std::optional<double>& operator[](InputField field) const;
    // Sets the field's number as given.
    void set(InputField field, double x);
};

// Why the inputs do not pass.
struct CheckFailure {
    enum class Kind {
        Range,               // rule failed on field's text
        FirstStationBlank,   // the irregular section has no first point
        WaterSurfaceTooLow,  // irregular WSElev no number, or not above any point
    };
    Kind kind = Kind::Range;
    RangeRule rule{InputField::Flow, {}, {}};
};

// The first failed check in the window's order, or nothing when all pass.
// `state` gives the channel type and mode.
std::optional<CheckFailure> FirstFailedCheck(const Inputs& in, const ChannelState& state);

// Takes the inputs into the state in internal units: the flow and depth
// the mode does not compute (blank where no number; a design's both),
// every other field whose text is given, the points with the first
// station.
void TakeInputs(const Inputs& in, ChannelState& state);

struct Answer {
    enum class Outcome {
        NotValid,  // the checks failed: blank results
        Fault,     // the checks passed but the solver could not compute
        Solved,    // the state holds the results; the solved value may be "Overflow"
    };
    Outcome outcome = Outcome::NotValid;
    // NotValid: the first check that failed (nothing: a pipe design's depth
    // ratio that is no number).
    std::optional<CheckFailure> failure;
    SolveStatus status = SolveStatus::Ok;
    // A design with no answer: why, the flow the side slopes alone carry
    // (cfs) and whether a pipe's given depth stands above its crown.
    DesignFault fault = DesignFault::None;
    double sideSlopeFlow = 0.0;
    bool aboveCrown = false;
};

// The calculation's first step: the depth ratio taken and the checks. The
// answer when they fail (blank results); nothing when the solve may run.
std::optional<Answer> CheckInputs(const Inputs& in, ChannelState& state);

// The calculation's last step, on inputs checked and taken into `state`:
// the solve (with the searches worked out ahead where they are the case's)
// or the design.
Answer SolveTaken(ChannelState& state, const TrapSearch* ahead = nullptr);

// The calculation: CheckInputs, TakeInputs, SolveTaken. `state` holds the channel type, mode,
// units, digits and the values blank fields keep; it is left as the window keeps it: the depth
// ratio taken, and when the checks pass the inputs and the results.
Answer Calculate(const Inputs& in, ChannelState& state);

// Called at the start of every calculation when set: lets a test count them.
inline void (*g_calculateObserver)() = nullptr;

}  // namespace hydrolark
