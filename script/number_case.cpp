#include "script/number_case.h"

#include <cmath>

#include "engine/solve.h"

namespace hydrolark::script {

NumberCaseTemplate::NumberCaseTemplate(const Project& project, const NumberTexts& numbers)
    : base_(project.state) {
    // An irregular section's checks and solver read its points: its cases
    // go by their texts.
    usable_ = base_.ChanType != ChannelType::Irregular;
    // A design solves an input from the flow and depth: by its texts.
    usable_ = usable_ && !base_.Design;
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        const QString& text = FieldText(project.texts, FieldOfOption(i));
        own_[i] = numbers.read(text);
        // A text that is no number (a damaged project file) is the texts' to word.
        usable_ = usable_ && (text.isEmpty() || own_[i]);
    }
}

bool NumberCaseTemplate::inputsOf(const CaseNumbers& numbers, ChannelState& s, Inputs& in) const {
    if (!usable_) {
        return false;
    }
    const std::size_t computed =
        InputIndex(base_.SolveForFlow ? InputField::Flow : InputField::Depth);
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        if (numbers.given[i]) {
            if (!std::isfinite(numbers.value[i]) || i == computed) {
                return false;
            }
            in.number[i] = numbers.value[i];
            in.given[i] = true;
        } else if (own_[i]) {
            in.number[i] = own_[i];
            in.given[i] = true;
        } else if (const InputInfo& info = InputTable()[i];
                   info.field != InputField::Flow && info.field != InputField::Depth) {
            // The state is reused from case to case: a field no case gives
            // is the project's.
            s.*info.member = base_.*info.member;
        }
    }
    return true;
}

bool NumberCaseTemplate::solve(const CaseNumbers& numbers, ChannelState& s,
                               const TrapSearch* ahead) const {
    Inputs in;
    if (!inputsOf(numbers, s, in)) {
        return false;
    }
    in.ahead = searchesAhead() ? ahead : nullptr;
    return Calculate(in, s).outcome == Answer::Outcome::Solved;
}

bool NumberCaseTemplate::solvePrepared(ChannelState& s, const TrapSearch& ahead) const {
    return SolveTaken(s, searchesAhead() ? &ahead : nullptr).outcome == Answer::Outcome::Solved;
}

bool NumberCaseTemplate::prepare(const CaseNumbers& numbers, ChannelState& s) const {
    Inputs in;
    if (!inputsOf(numbers, s, in) || FirstFailedCheck(in, s)) {
        return false;
    }
    TakeInputs(in, s);
    return true;
}

}  // namespace hydrolark::script
