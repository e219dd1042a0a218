/*
 * Turns a finished channel calculation into an answer of labelled rows, then prints that answer as
 * aligned text or as JSON. SolveAnswerOf fills the inputs, the results and, for a design, the
 * solved row, leaving the more results empty; MoreAnswerRows builds those for the caller to store
 * in the answer. SolveAnswerText and SolveAnswerJson then read the finished rows and compute no
 * hydraulics. Texts and values are set side by side in a row, so the two outputs draw on the same
 * data.
 */
#include "model/solve_answer.h"

#include <algorithm>

#include "model/inputs.h"
#include "model/json_plain.h"
#include "model/more_rows.h"

namespace hydrolark {

std::vector<std::pair<const char*, std::string>> JsonHeadMembers(ChannelType type, SolveMode mode,
                                                                 int units) {
    // The values come back already quoted as JSON text, so a caller appends them as they are;
    // passing them through AppendJsonString again would quote them twice.
    auto json = [](std::string_view text) {
        std::string out;
        AppendJsonString(out, text);
        return out;
    };
    return {
        {"channel", json(ChannelWordText(type))},
        {"channel_caption", json(ChannelTypeText(type))},
        {"solve_for", json(SolveModeWord(mode))},
        {"units", json(UnitsWord(units))},
    };
}

// The order is part of the contract: SolveAnswerOf takes index 0 as the flow and index 1 as the
// depth, and both outputs list the rows in this order. A new row goes after those two and needs
// kAnswerRows raised with it.
const AnswerRowInfo kAnswerRowInfo[kAnswerRows] = {
    {"flow", "Flow", nullptr, kCodeFlow, &ChannelState::Flow, false},
    {"depth", "Depth", "WSElev", kCodeLength, &ChannelState::Depth, true},
    {"area", "Flow Area", nullptr, kCodeArea, &ChannelState::Area, false},
    {"wetted_perimeter", "Wetted Perimeter", nullptr, kCodeLength, &ChannelState::WP, false},
    {"hydraulic_radius", "Hydraulic Radius", nullptr, kCodeLength, &ChannelState::HRad, false},
    {"top_width", "Top Width", nullptr, kCodeLength, &ChannelState::TopW, false},
    {"velocity", "Velocity", nullptr, kCodeVelocity, &ChannelState::Velocity, false},
    {"velocity_head", "Velocity Head", nullptr, kCodeLength, &ChannelState::VelHead, false},
    {"froude", "Froude No.", nullptr, kCodeNone, &ChannelState::Froude, false},
    {"critical_depth", "Critical Depth", "Critical WSElev", kCodeLength, &ChannelState::CritD,
     true},
    {"critical_slope", "Critical Slope", nullptr, kCodeSlope, &ChannelState::CritS, false},
};

const char* AnswerCaption(const AnswerRowInfo& info, ChannelType type) {
    return type == ChannelType::Irregular && info.irregularCaption != nullptr
               ? info.irregularCaption
               : info.caption;
}

std::vector<AnswerRow> AnswerInputs(const ChannelState& s, const AnswerTexts& t) {
    auto row = [](const char* label, const std::string& text, std::string unit) {
        AnswerRow r;
        r.label = label;
        r.text = text;
        r.unit = std::move(unit);
        return r;
    };
    const auto table = InputTable();
    std::vector<AnswerRow> inputs;
    // The index serves both InputTable() and t.fields, so the texts must be stored in the table's
    // order.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const InputInfo& info = table[i];
        // Solved for, an irregular section's one n is an answer to show.
        const bool shown = Shows(s.ChanType, info.field) ||
                           (info.field == InputField::Mann && s.Design == DesignFor::Roughness);
        // The flow and the depth are left out here because they are the first two rows of the
        // results, whether given or computed.
        if (info.field == InputField::Flow || info.field == InputField::Depth || !shown) {
            continue;
        }
        inputs.push_back(row(info.caption, t.fields[i],
                             info.unitCode == kCodeNone ? std::string() : s.label(info.unitCode)));
        // The count of points has no entry in the input table, so its line is added by hand
        // straight after the slope.
        if (info.field == InputField::Slope && s.ChanType == ChannelType::Irregular) {
            inputs.push_back(row("Points", std::to_string(t.points), ""));
        }
    }
    return inputs;
}

void AppendFieldText(std::string& out, const ChannelState& s, InputField field,
                     const NumberWriter& numbers) {
    const InputInfo& info = InputOf(field);
    // The multiplier is the inverse of the unit's factor, which brings the state's value to
    // display units: a factor of 0.5 would double the number.
    AppendByRule(out, s.*info.member, 1.0 / s.factor(info.unitCode), info.decimals, s, numbers);
}

void AppendRowText(std::string& out, const AnswerRowInfo& info, const ChannelState& s,
                   const NumberWriter& numbers) {
    AppendByRule(out, s.*info.member, 1.0 / s.factor(info.unitCode), info.decimals, s, numbers);
}

SolveAnswer SolveAnswerOf(const ChannelState& s, bool solved, const Inputs& in,
                          const AnswerTexts& texts, const NumberWriter& numbers) {
    SolveAnswer a;
    a.type = s.ChanType;
    a.solveForFlow = s.SolveForFlow;
    a.design = s.Design;
    a.units = s.UnitsEorM;
    a.name = texts.name;
    a.inputs = AnswerInputs(s, texts);
    const SolveMode mode = ModeOf(s);
    a.results.reserve(kAnswerRows);
    for (int i = 0; i < kAnswerRows; ++i) {
        const AnswerRowInfo& info = kAnswerRowInfo[i];
        AnswerRow r;
        r.key = info.key;
        r.label = AnswerCaption(info, s.ChanType);
        r.unit = info.unitCode == kCodeNone ? std::string() : s.label(info.unitCode);
        const Value& v = s.*info.member;
        // The flow and the depth the mode does not compute are given (in a
        // design both are, but for a pipe design's depth).
        const InputField field = i == 0 ? InputField::Flow : InputField::Depth;
        // Solving for depth, row 0 repeats the flow as typed and row 1 falls through to the
        // computed branch. For rows from 2 on, field holds Depth without meaning it, and the i < 2
        // test keeps it from being used. A given row is filled even when the calculation did not
        // solve; a computed one then keeps its empty text and default value.
        if (i < 2 && !IsComputedField(mode, field)) {
            r.text = texts.fields[InputIndex(field)];
            r.value = in[field] ? Value(*in[field]) : Value::Blank();
        } else if (solved) {
            AppendRowText(r.text, info, s, numbers);
            // The Froude number has no unit, and a full pipe's false reads 0.
            r.value = info.unitCode == kCodeNone ? v : s.displayed(v, info.unitCode);
        }
        a.results.push_back(std::move(r));
    }
    // The text form does not read this row. It shows a design's answer through the input lines,
    // which take their text from texts.fields.
    if (s.Design) {
        const InputField field = SolvedField(mode);
        const InputInfo& info = InputOf(field);
        AnswerRow r;
        r.key = SolveModeWord(mode);
        r.label = SolveModePhrase(mode);
        r.unit = info.unitCode == kCodeNone ? std::string() : s.label(info.unitCode);
        if (solved) {
            AppendFieldText(r.text, s, field, numbers);
            r.value = info.unitCode == kCodeNone ? s.*info.member
                                                 : s.displayed(s.*info.member, info.unitCode);
        }
        a.solved.push_back(std::move(r));
    }
    return a;
}

std::vector<AnswerRow> MoreAnswerRows(const ChannelState& state, const MoreResults& more,
                                      const NumberWriter& numbers) {
    std::vector<AnswerRow> rows;
    rows.reserve(kMoreRows);
    for (int i = 0; i < kMoreRows; ++i) {
        // The cast needs the MoreRow values to run from 0 to kMoreRows - 1 without gaps.
        const auto row = static_cast<MoreRow>(i);
        AnswerRow r;
        r.key = MoreRowKey(row);
        r.label = MoreRowCaption(row, state.ChanType);
        AppendMoreText(r.text, row, state, more, numbers);
        r.unit = MoreRowUnit(row, state);
        r.value = MoreValue(row, state, more);
        // A row that does not belong to the type is marked, not dropped: the text form filters on
        // the mark, while the JSON keeps the row.
        r.applies = MoreRowApplies(row, state.ChanType);
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

// The width a text takes in the columns: its UTF-16 code units, as the
// window's texts count them (a character beyond 16 bits takes two).
std::size_t Width(const std::string& utf8) {
    std::size_t n = 0;
    for (const char ch : utf8) {
        // Plain char may be signed, and then a lead byte such as 0xF0 would compare as negative.
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes (binary 10xxxxxx) add nothing, so a two-byte character such as C2 B3
        // counts once, at its lead byte.
        if ((c & 0xC0) != 0x80) {
            n += c >= 0xF0 ? 2 : 1;
        }
    }
    return n;
}

// The lines of a block: the labels left and the texts right aligned, each
// unit after its text; a blank or "Overflow" answer has no unit to show.
void AppendBlock(std::string& out, const std::vector<const AnswerRow*>& rows) {
    std::size_t labelWidth = 0;
    std::size_t textWidth = 0;
    for (const AnswerRow* r : rows) {
        labelWidth = std::max(labelWidth, Width(r->label));
        textWidth = std::max(textWidth, Width(r->text));
    }
    for (const AnswerRow* r : rows) {
        std::string line = "  " + r->label;
        // Both widths are the largest in the block, so these unsigned subtractions cannot wrap.
        // With "Wetted Perimeter" (16) as the longest label, "Flow" (4) is followed by 16 + 2 - 4
        // = 14 spaces.
        line.append(labelWidth + 2 - Width(r->label), ' ');
        line.append(textWidth - Width(r->text), ' ');
        line += r->text;
        if (!r->unit.empty() && !r->text.empty() && r->text != "Overflow") {
            line += ' ';
            line += r->unit;
        }
        // A blank answer leaves a line of padding after its label, which is trimmed here.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
}

// The pointers refer into rows, so the vector must outlive the result and not be changed
// meanwhile.
std::vector<const AnswerRow*> AllOf(const std::vector<AnswerRow>& rows) {
    std::vector<const AnswerRow*> out;
    for (const AnswerRow& r : rows) {
        out.push_back(&r);
    }
    return out;
}

// Keys are written without escaping and must be plain words. The last row gets no comma, and an
// empty list writes nothing, leaving the caller's braces an empty object.
void AppendJsonRows(std::string& out, const std::vector<AnswerRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AnswerRow& r = rows[i];
        out += "    \"";
        out += r.key;
        out += "\": {\"value\": ";
        AppendJsonValue(out, r.value);
        out += ", \"text\": ";
        AppendJsonString(out, r.text);
        out += ", \"unit\": ";
        AppendJsonString(out, r.unit);
        out += i + 1 < rows.size() ? "},\n" : "}\n";
    }
}

// Sets just the two fields in a default state so that ModeOf stays the one rule for the mode. If
// ModeOf came to depend on another field, it would see the default here.
SolveMode ModeOfAnswer(const SolveAnswer& answer) {
    ChannelState s;
    s.SolveForFlow = answer.solveForFlow;
    s.Design = answer.design;
    return ModeOf(s);
}

}  // namespace

std::string SolveAnswerText(const SolveAnswer& answer, bool withMore) {
    std::string out;
    if (!answer.name.empty()) {
        out += answer.name;
        out += '\n';
    }
    out += ChannelTypeText(answer.type);
    out += ", solving for ";
    out += SolveModePhrase(ModeOfAnswer(answer));
    out += ", ";
    // Any units value other than kEnglish is named metric.
    out += answer.units == kEnglish ? "English units\n" : "Metric units\n";
    out += "Inputs\n";
    AppendBlock(out, AllOf(answer.inputs));

    out += "Results\n";
    AppendBlock(out, AllOf(answer.results));
    if (withMore) {
        std::vector<const AnswerRow*> more;
        for (const AnswerRow& r : answer.more) {
            if (r.applies) {
                more.push_back(&r);
            }
        }
        out += "More Results\n";
        AppendBlock(out, more);
    }
    return out;
}

std::string SolveAnswerJson(const SolveAnswer& answer) {
    std::string out = "{\n  \"format\": ";
    AppendJsonString(out, kSolveJsonFormat);
    out += ",\n";
    for (const auto& [key, value] :
         JsonHeadMembers(answer.type, ModeOfAnswer(answer), answer.units)) {
        out += "  \"";
        out += key;
        out += "\": ";
        out += value;
        // The comma can follow every head member because "results" is written after them in all
        // cases.
        out += ",\n";
    }
    // The member is present just for a design, so a reader of the JSON must allow for its absence.
    if (!answer.solved.empty()) {
        out += "  \"solved\": {\n";
        AppendJsonRows(out, answer.solved);
        out += "  },\n";
    }
    out += "  \"results\": {\n";
    AppendJsonRows(out, answer.results);
    // The more results: always all of them, a row that is blank or does
    // not belong to the channel type with a null value and no text.
    out += "  },\n  \"more\": {\n";
    AppendJsonRows(out, answer.more);
    out += "  }\n}\n";
    return out;
}

}  // namespace hydrolark
