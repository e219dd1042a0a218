#include "cli/number_case.h"

#include <cmath>

#include "engine/solve.h"

namespace hydrolark::cli {

namespace {

// The internal value of a field's display number, as InputToGlobal takes it.
double FactorOf(const ChannelState& s, InputField field) {
    return s.factor(InputOf(field).unitCode);
}

Value& StateField(ChannelState& s, InputField field) {
    return s.*InputOf(field).member;
}

}  // namespace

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
    rules_ = RangeRules(base_.ChanType, base_.SolveForFlow);
    for (const RangeRule& rule : rules_) {
        for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
            if (FieldOfOption(i) == rule.field) {
                ruleOption_.push_back(i);
            }
        }
    }
}

bool NumberCaseTemplate::solve(const CaseNumbers& numbers, ChannelState& s,
                               const TrapSearch* ahead) const {
    if (!prepare(numbers, s)) {
        return false;
    }
    return (ahead != nullptr && searchesAhead() ? TrapSolveDepth(s, *ahead) : Solve(s)) ==
           SolveStatus::Ok;
}

bool NumberCaseTemplate::prepare(const CaseNumbers& numbers, ChannelState& s) const {
    if (!usable_) {
        return false;
    }
    std::array<std::optional<double>, kFieldOptionCount> shown{};
    const InputField computed = base_.SolveForFlow ? InputField::Flow : InputField::Depth;
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        if (numbers.given[i]) {
            if (!std::isfinite(numbers.value[i]) || FieldOfOption(i) == computed) {
                return false;
            }
            shown[i] = numbers.value[i];
        } else {
            shown[i] = own_[i];
        }
    }
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        const std::optional<double>& x = shown[ruleOption_[r]];
        if (!x || !Within(*x, rules_[r].min, rules_[r].max)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        const InputField field = FieldOfOption(i);
        if (field == computed) {
            continue;
        }
        if (shown[i]) {
            StateField(s, field) = Value(*shown[i] * FactorOf(s, field));
        } else if (field == InputField::Flow || field == InputField::Depth) {
            StateField(s, field) = Value::Blank();
        } else {
            StateField(s, field) = base_.*InputOf(field).member;
        }
    }
    return true;
}

}  // namespace hydrolark::cli
