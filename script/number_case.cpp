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
    const InputField computed = base_.SolveForFlow ? InputField::Flow : InputField::Depth;
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        const InputInfo& info = InputTable()[i];
        if (numbers.given[i] && (!std::isfinite(numbers.value[i]) || info.field == computed)) {
            return false;
        }
        if (const std::optional<double> x = shown(numbers, i)) {
            in.number[i] = x;
            in.given[i] = true;
        } else if (info.field != InputField::Flow && info.field != InputField::Depth) {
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
    Inputs in;
    in.ahead = searchesAhead() ? &ahead : nullptr;
    return SolveTaken(in, s).outcome == Answer::Outcome::Solved;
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
