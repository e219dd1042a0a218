#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/channel_state.h"
#include "engine/more_results.h"
#include "model/calculate.h"
#include "model/inputs.h"
#include "model/number_format.h"
#include "model/solve_mode.h"

// What the command line's "solve" prints, without Qt: the lines of its text
// form and its JSON object. The command on Qt and the quick solve (which
// answers without starting Qt) fill the same answer, so both print the same
// bytes.
namespace hydrolark {

inline constexpr char kSolveJsonFormat[] = "hydrolark-solve/1";

// The members every JSON answer starts with: channel, channel_caption,
// solve_for, units, each with its JSON text.
std::vector<std::pair<const char*, std::string>> JsonHeadMembers(ChannelType type, SolveMode mode,
                                                                 int units);
inline std::vector<std::pair<const char*, std::string>> JsonHeadMembers(ChannelType type,
                                                                        bool solveForFlow,
                                                                        int units) {
    return JsonHeadMembers(type, solveForFlow ? SolveMode::Flow : SolveMode::Depth, units);
}
inline std::vector<std::pair<const char*, std::string>> JsonHeadMembers(const ChannelState& s) {
    return JsonHeadMembers(s.ChanType, ModeOf(s), s.UnitsEorM);
}

// The rows of the results in the order shown: flow, depth, then the nine.
struct AnswerRowInfo {
    const char* key;               // "flow", the JSON's name
    const char* caption;           // "Flow"
    const char* irregularCaption;  // nullptr: the same
    int unitCode;                  // kCodeNone: no unit
    Value ChannelState::*member;
    bool decimals;  // a depth: shown by decimals, not significant digits
};
inline constexpr int kAnswerRows = 11;
extern const AnswerRowInfo kAnswerRowInfo[kAnswerRows];
const char* AnswerCaption(const AnswerRowInfo& info, ChannelType type);

// One line of the text form, and of the JSON's results and more results.
struct AnswerRow {
    const char* key = "";
    std::string label;
    std::string text;  // as shown, fit for a terminal
    std::string unit;
    Value value;  // in display units: a number, "Overflow", or null
    // The more results: whether the row belongs to the channel type (the
    // text form leaves out those that do not).
    bool applies = true;
};

// The more results' rows in their order, texts by `numbers`.
std::vector<AnswerRow> MoreAnswerRows(const ChannelState& state, const MoreResults& more,
                                      const NumberWriter& numbers);

struct SolveAnswer {
    ChannelType type = ChannelType::Circular;
    bool solveForFlow = false;
    std::optional<DesignFor> design;  // a design's mode, over solveForFlow
    int units = kEnglish;
    std::string name;               // the project's name, fit for a terminal
    std::vector<AnswerRow> inputs;  // slope and the geometry, as given
    std::vector<AnswerRow> results;
    std::vector<AnswerRow> more;
    // A design: its answer, keyed by the mode's word (the JSON's "solved";
    // the text form shows it among the inputs).
    std::vector<AnswerRow> solved;
};

// The texts an answer shows as they were typed or written: the project's
// name, every input field's text (in InputTable()'s order; the given flow
// or depth among them) and an irregular section's count of points.
struct AnswerTexts {
    std::string name;
    std::array<std::string, kInputCount> fields;
    int points = 0;
};

// The input lines of the text form for the channel type.
std::vector<AnswerRow> AnswerInputs(const ChannelState& s, const AnswerTexts& t);

// A value's text by its rule: v * m with the state's decimals where the
// quantity is written by decimals (a length), else its significant digits.
inline void AppendByRule(std::string& out, const Value& v, double m, bool decimals,
                         const ChannelState& s, const NumberWriter& numbers) {
    if (decimals) {
        numbers.appendDec(out, v, m, s.EngDigs);
    } else {
        numbers.appendSig(out, v, m, s.SigDigs);
    }
}
// The text of a field's value in the state, as the calculation writes it
// into a computed field.
void AppendFieldText(std::string& out, const ChannelState& s, InputField field,
                     const NumberWriter& numbers);
// The text of a result row's value in the state, as every output shows it.
void AppendRowText(std::string& out, const AnswerRowInfo& info, const ChannelState& s,
                   const NumberWriter& numbers);

// The answer of a calculation whose inputs `in` read from `texts`: the
// inputs, the eleven results (the given flow or depth as typed, the rest
// written from the state when `solved`, blank otherwise) and a design's
// answer. The more results are the caller's to add.
SolveAnswer SolveAnswerOf(const ChannelState& s, bool solved, const Inputs& in,
                          const AnswerTexts& texts, const NumberWriter& numbers);

// The text form: the name, the channel line, the inputs and the results,
// with the more results (those that belong to the type) when `withMore`.
std::string SolveAnswerText(const SolveAnswer& answer, bool withMore);
// The JSON object, one member a line, the more results always.
std::string SolveAnswerJson(const SolveAnswer& answer);

}  // namespace hydrolark
