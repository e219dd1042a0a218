#include "model/inputs.h"

#include <algorithm>
#include <array>

namespace hydrolark {

namespace {

constexpr ChannelTypes kShownButIrregular = kEveryType & ~TypeBit(ChannelType::Irregular);
constexpr ChannelTypes kPipe = TypeBit(ChannelType::Circular);

// The geometry the trapezoid family fixes: a rectangle's side slopes, a
// triangle's base width.
constexpr ChannelTypes kRectangle = TypeBit(ChannelType::Rectangular);
constexpr ChannelTypes kTriangle = TypeBit(ChannelType::Triangular);

// clang-format off
constexpr std::array<InputInfo, kInputCount> kInputs = {{
    // field, window's field, option, caption, unit, member, by decimals,
    // range rule, check rank, shown by, fixed at "0" by
    {InputField::Flow, "tbFlow", "flow", "Flow", kCodeFlow, &ChannelState::Flow, false,
     {InputField::Flow, Above(0.0), NoBound()}, 6, kEveryType, 0},
    {InputField::Depth, "tbDepth", "depth", "Depth", kCodeLength, &ChannelState::Depth, true,
     {InputField::Depth, Above(0.0), NoBound()}, 7, kEveryType, 0},
    {InputField::Slope, "tbSlope", "slope", "Slope", kCodeSlope, &ChannelState::Slope, false,
     {InputField::Slope, Above(0.0), Below(1.0)}, 2, kEveryType, 0},
    {InputField::Mann, "tbMann", "n", "Manning's n", kCodeNone, &ChannelState::Mann, false,
     {InputField::Mann, Above(0.0), Below(1.0)}, 5, kShownButIrregular, 0},
    {InputField::Diameter, "tbDiameter", "diameter", "Diameter", kCodeDiameter,
     &ChannelState::Diameter, true,
     {InputField::Diameter, Above(0.0), NoBound()}, 3, kPipe, 0},
    {InputField::BaseWidth, "tbBaseWidth", "base-width", "Base Width", kCodeLength,
     &ChannelState::BaseWidth, true,
     {InputField::BaseWidth, AtLeast(0.0), NoBound()}, 4, kTrapezoidFamily, kTriangle},
    {InputField::SSL, "tbSSL", "left-slope", "Side Slope Lt. (H:1)", kCodeNone,
     &ChannelState::SSL, false,
     {InputField::SSL, AtLeast(0.0), NoBound()}, 1, kTrapezoidFamily, kRectangle},
    {InputField::SSR, "tbSSR", "right-slope", "Side Slope Rt.(H:1)", kCodeNone,
     &ChannelState::SSR, false,
     {InputField::SSR, AtLeast(0.0), NoBound()}, 0, kTrapezoidFamily, kRectangle},
}};
// clang-format on

constexpr std::array<const char*, 5> kChannelWords = {"rectangular", "trapezoidal", "triangular",
                                                      "circular", "irregular"};
constexpr std::array<ChannelType, 5> kChannelWordTypes = {
    ChannelType::Rectangular, ChannelType::Trapezoidal, ChannelType::Triangular,
    ChannelType::Circular, ChannelType::Irregular};
constexpr std::array<const char*, 2> kUnitsWords = {"english", "metric"};

}  // namespace

bool Within(double x, const Bound& min, const Bound& max) {
    if (min.value && (min.inclusive ? x < *min.value : x <= *min.value)) {
        return false;
    }
    return !(max.value && (max.inclusive ? x > *max.value : x >= *max.value));
}

std::span<const InputInfo, kInputCount> InputTable() {
    return kInputs;
}

std::size_t InputIndex(InputField field) {
    // Every batch row and Python case looks its fields up: by a table made
    // once at compile time, not a search.
    static constexpr auto kIndex = [] {
        std::array<std::size_t, kInputCount> index{};
        for (std::size_t i = 0; i < kInputs.size(); ++i) {
            index[static_cast<std::size_t>(kInputs[i].field)] = i;
        }
        return index;
    }();
    return kIndex[static_cast<std::size_t>(field)];
}

const InputInfo& InputOf(InputField field) {
    return kInputs[InputIndex(field)];
}

const InputInfo* InputOfOption(std::string_view option) {
    for (const InputInfo& info : kInputs) {
        if (option == info.option) {
            return &info;
        }
    }
    return nullptr;
}

bool Shows(ChannelType type, InputField field) {
    return (InputOf(field).shown & TypeBit(type)) != 0;
}

bool IsFixed(ChannelType type, InputField field) {
    return (InputOf(field).fixed & TypeBit(type)) != 0;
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
    std::array<const InputInfo*, kInputCount> byRank{};
    for (const InputInfo& info : kInputs) {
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
    return kUnitsWords[system == kEnglish ? 0 : 1];
}

std::span<const char* const> UnitsWords() {
    return kUnitsWords;
}

}  // namespace hydrolark
