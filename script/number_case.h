#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/calculation.h"
#include "engine/manning_trap.h"
#include "model/calculate.h"
#include "script/project_options.h"

// A case's numbers straight into the engine: the values its texts would
// read as, the checks on them and the solve, without a text on the way.
// For cases of the four prismatic types that pass their checks the state
// ends as ValidateAndSolve leaves it for the same numbers typed as options;
// any other case is left to the texts, which also word its message.
namespace hydrolark::script {

// The numbers of the field options (in their order) a case gives.
struct CaseNumbers {
    std::array<double, kFieldOptionCount> value{};
    std::array<bool, kFieldOptionCount> given{};
};

// What the cases of one project share: its own numbers and its checks.
class NumberCaseTemplate {
  public:
    NumberCaseTemplate() = default;
    // `project` as BuildProject leaves it before the field options.
    NumberCaseTemplate(const Project& project, const NumberTexts& numbers);

    // Solves the case into `s` (a copy of the project's state); false when
    // the case is not one for this path or fails a check. `ahead`: the
    // case's depth searches worked out with others (TrapSearchDepths),
    // taken where they are its own, bit for bit.
    bool solve(const CaseNumbers& numbers, ChannelState& s,
               const TrapSearch* ahead = nullptr) const;
    // The case's inputs into `s`, checked, without the solve.
    bool prepare(const CaseNumbers& numbers, ChannelState& s) const;
    // The solve of a case `prepare` left in `s`, with its searches worked
    // out ahead: the rest of what `solve` does.
    bool solvePrepared(ChannelState& s, const TrapSearch& ahead) const;
    // Whether its cases are depth solves of the trapezoid family, whose
    // searches can be worked out many at once.
    bool searchesAhead() const {
        return usable_ && IsTrapezoidFamily(base_.ChanType) && !base_.SolveForFlow;
    }
    // The number field option `i` shows for the case: given, or the
    // project's own.
    std::optional<double> shown(const CaseNumbers& numbers, std::size_t i) const {
        return numbers.given[i] ? std::optional<double>(numbers.value[i]) : own_[i];
    }

  private:
    // The case's numbers as the calculation takes them; false when the
    // case is not one for this path.
    bool inputsOf(const CaseNumbers& numbers, ChannelState& s, Inputs& in) const;

    bool usable_ = false;
    ChannelState base_;
    std::array<std::optional<double>, kFieldOptionCount> own_{};
};

}  // namespace hydrolark::script
