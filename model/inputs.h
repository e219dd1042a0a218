#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/channel_state.h"
#include "model/solve_mode.h"

// The inputs of a calculation, each described once: its field, its option
// word, caption, unit, the channel state's member it fills, its range rule
// and the channel types that show it. The window's fields, the project
// file, the command line's options, batch columns and the Python keywords
// all read this table.
namespace hydrolark {

// The input fields, in the order TidyInputs walks them.
enum class InputField { Flow, Depth, Mann, Slope, Diameter, BaseWidth, SSR, SSL };
inline constexpr std::size_t kInputCount = 8;

// A bound of a range rule; an absent bound does not apply.
struct Bound {
    std::optional<double> value;
    bool inclusive = false;
};
constexpr Bound Above(double v) {
    return {v, false};
}
constexpr Bound AtLeast(double v) {
    return {v, true};
}
constexpr Bound Below(double v) {
    return {v, false};
}
constexpr Bound AtMost(double v) {
    return {v, true};
}
constexpr Bound NoBound() {
    return {};
}
// Whether `x` lies within the bounds.
constexpr bool Within(double x, const Bound& min, const Bound& max) {
    if (min.value && (min.inclusive ? x < *min.value : x <= *min.value)) {
        return false;
    }
    return !(max.value && (max.inclusive ? x > *max.value : x >= *max.value));
}

// One silent range check of the inputs.
struct RangeRule {
    InputField field;
    Bound min;
    Bound max;
};

// A set of channel types.
using ChannelTypes = unsigned;
constexpr ChannelTypes TypeBit(ChannelType type) {
    return 1u << static_cast<unsigned>(type);
}
inline constexpr ChannelTypes kEveryType =
    TypeBit(ChannelType::Rectangular) | TypeBit(ChannelType::Trapezoidal) |
    TypeBit(ChannelType::Triangular) | TypeBit(ChannelType::Circular) |
    TypeBit(ChannelType::Irregular);
inline constexpr ChannelTypes kTrapezoidFamily = TypeBit(ChannelType::Rectangular) |
                                                 TypeBit(ChannelType::Trapezoidal) |
                                                 TypeBit(ChannelType::Triangular);

struct InputInfo {
    InputField field;
    const char* name;     // "tbSlope", the window's field
    const char* option;   // "slope": --slope, a batch column, a Python keyword, --vary's word
    const char* caption;  // "Slope", in the solve's text form and the report
    int unitCode;         // kCodeNone: none
    Value ChannelState::*member;
    bool decimals;  // written by decimals (a length), not significant digits
    RangeRule rule;
    int checkRank;       // the checks run in rising rank
    ChannelTypes shown;  // the types that show the field
    ChannelTypes fixed;  // of those, the types that fix it at "0"
};

namespace input_rows {
inline constexpr ChannelTypes kShownButIrregular = kEveryType & ~TypeBit(ChannelType::Irregular);
inline constexpr ChannelTypes kPipe = TypeBit(ChannelType::Circular);

// The geometry the trapezoid family fixes: a rectangle's side slopes, a
// triangle's base width.
inline constexpr ChannelTypes kRectangle = TypeBit(ChannelType::Rectangular);
inline constexpr ChannelTypes kTriangle = TypeBit(ChannelType::Triangular);

// clang-format off
inline constexpr std::array<InputInfo, kInputCount> kInputTable = {{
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

}  // namespace input_rows

// Every input, in the command line's order of its options: flow, depth,
// slope, n, diameter, base-width, left-slope, right-slope. In the header:
// every batch row and Python case reads it, inlined.
inline std::span<const InputInfo, kInputCount> InputTable() {
    return input_rows::kInputTable;
}
// The field's place in InputTable().
constexpr std::size_t InputIndex(InputField field) {
    constexpr auto kIndex = [] {
        std::array<std::size_t, kInputCount> index{};
        for (std::size_t i = 0; i < input_rows::kInputTable.size(); ++i) {
            index[static_cast<std::size_t>(input_rows::kInputTable[i].field)] = i;
        }
        return index;
    }();
    return kIndex[static_cast<std::size_t>(field)];
}
constexpr const InputInfo& InputOf(InputField field) {
    return input_rows::kInputTable[InputIndex(field)];
}
// The input of an option word ("base-width"), or nothing.
const InputInfo* InputOfOption(std::string_view option);

// Whether the type shows the field, and whether it fixes it at "0".
constexpr bool Shows(ChannelType type, InputField field) {
    return (InputOf(field).shown & TypeBit(type)) != 0;
}
constexpr bool IsFixed(ChannelType type, InputField field) {
    return (InputOf(field).fixed & TypeBit(type)) != 0;
}

// The field a mode's answer is written into.
InputField SolvedField(SolveMode mode);
// Whether the mode's field is the program's: the solved one, and the depth
// of a pipe designed at a depth ratio.
bool IsComputedField(SolveMode mode, InputField field);

// The range checks of a channel type and mode, in the order they run: each
// field the type shows and the mode does not compute. An irregular
// section's water surface is checked against its points instead.
std::span<const RangeRule> RangeRules(ChannelType type, SolveMode mode);

// The command line's word of a channel type ("trapezoidal"), and the type
// of a word; the words in the order of the types.
const char* ChannelWordText(ChannelType type);
std::optional<ChannelType> ChannelOfWord(std::string_view word);
std::span<const char* const> ChannelWords();
// "english" or "metric".
const char* UnitsWord(int system);
std::span<const char* const> UnitsWords();

}  // namespace hydrolark
