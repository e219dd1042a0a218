/*
 * Answers lookups on the input table and works out which range checks each channel type and solve
 * mode needs. SolvedField gives the field a mode solves for, IsComputedField builds on it, and
 * RulesOf uses both to leave computed fields unchecked. RangeRules serves the finished lists from
 * a table filled on its first call. The word lookups compare exactly, case included.
 */
#include "model/inputs.h"

#include <algorithm>
#include <array>

namespace hydrolark {

namespace {

constexpr std::array<const char*, 5> kChannelWords = {"rectangular", "trapezoidal", "triangular",
                                                      "circular", "irregular"};
// Paired with kChannelWords by index, so both arrays must keep the same order.
constexpr std::array<ChannelType, 5> kChannelWordTypes = {
    ChannelType::Rectangular, ChannelType::Trapezoidal, ChannelType::Triangular,
    ChannelType::Circular, ChannelType::Irregular};
constexpr std::array<const char*, 2> kUnitsWords = {"english", "metric"};

}  // namespace

const InputInfo* InputOfOption(std::string_view option) {
    for (const InputInfo& info : InputTable()) {
        if (option == info.option) {
            return &info;
        }
    }
    return nullptr;
}

InputField SolvedField(SolveMode mode) {
    switch (mode) {
        case SolveMode::Flow:
            return InputField::Flow;
        case SolveMode::Depth:
            return InputField::Depth;
        case SolveMode::Slope:
            return InputField::Slope;
        case SolveMode::Roughness:
            return InputField::Mann;
        case SolveMode::BaseWidth:
            return InputField::BaseWidth;
        case SolveMode::Diameter:
            break;
    }
    return InputField::Diameter;
}

bool IsComputedField(SolveMode mode, InputField field) {
    return field == SolvedField(mode) ||
           (mode == SolveMode::Diameter && field == InputField::Depth);
}

namespace {

std::vector<RangeRule> RulesOf(ChannelType type, SolveMode mode) {
    // Sorting by slot needs the ranks to be 0 to 7, each used once: a gap would leave a null
    // pointer for the loop below. For a rectangular channel solved for depth the order is SSR,
    // SSL, Slope, BaseWidth, Mann, Flow.
    std::array<const InputInfo*, kInputCount> byRank{};
    for (const InputInfo& info : InputTable()) {
        byRank[static_cast<std::size_t>(info.checkRank)] = &info;
    }
    std::vector<RangeRule> rules;
    for (const InputInfo* info : byRank) {
        const bool waterSurface =
            type == ChannelType::Irregular && info->field == InputField::Depth;
        if (Shows(type, info->field) && !IsComputedField(mode, info->field) && !waterSurface) {
            rules.push_back(info->rule);
        }
    }
    return rules;
}

}  // namespace

std::span<const RangeRule> RangeRules(ChannelType type, SolveMode mode) {
    // Worked out once: every batch row and Python case runs its type's checks.
    static const auto kRules = [] {
        // The indexes are the enums' own values, so a type or mode added past these bounds needs
        // them raised. The lists never change once built, which keeps the returned spans valid.
        std::array<std::array<std::vector<RangeRule>, 6>, 5> rules;
        for (std::size_t t = 0; t < rules.size(); ++t) {
            for (std::size_t m = 0; m < rules[t].size(); ++m) {
                rules[t][m] = RulesOf(static_cast<ChannelType>(t), static_cast<SolveMode>(m));
            }
        }
        return rules;
    }();
    return kRules[static_cast<std::size_t>(type)][static_cast<std::size_t>(mode)];
}

const char* ChannelWordText(ChannelType type) {
    for (std::size_t i = 0; i < kChannelWords.size(); ++i) {
        if (kChannelWordTypes[i] == type) {
            return kChannelWords[i];
        }
    }
    return "";
}

std::optional<ChannelType> ChannelOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kChannelWords.size(); ++i) {
        if (word == kChannelWords[i]) {
            return kChannelWordTypes[i];
        }
    }
    return std::nullopt;
}

std::span<const char* const> ChannelWords() {
    return kChannelWords;
}

const char* UnitsWord(int system) {
    // Any system other than kEnglish reads as "metric".
    return kUnitsWords[system == kEnglish ? 0 : 1];
}

std::span<const char* const> UnitsWords() {
    return kUnitsWords;
}

}  // namespace hydrolark
