#include "model/solve_answer.h"

#include <algorithm>

#include "model/inputs.h"
#include "model/json_plain.h"
#include "model/more_rows.h"

namespace hydrolark {

std::vector<std::pair<const char*, std::string>> JsonHeadMembers(ChannelType type, SolveMode mode,
                                                                 int units) {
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

std::vector<AnswerRow> AnswerInputs(const ChannelState& s, const AnswerInputTexts& t) {
    auto row = [](const char* label, const std::string& text, std::string unit) {
        AnswerRow r;
        r.label = label;
        r.text = text;
        r.unit = std::move(unit);
        return r;
    };
    std::vector<AnswerRow> inputs;
    inputs.push_back(row("Slope", t.slope, s.label(kCodeSlope)));
    switch (s.ChanType) {
        case ChannelType::Circular:
            inputs.push_back(row("Manning's n", t.mann, ""));
            inputs.push_back(row("Diameter", t.diameter, s.label(kCodeDiameter)));
            break;
        case ChannelType::Irregular:
            inputs.push_back(row("Points", std::to_string(t.points), ""));
            // Solved for, the section's one n is an answer to show.
            if (s.Design == DesignFor::Roughness) {
                inputs.push_back(row("Manning's n", t.mann, ""));
            }
            break;
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            inputs.push_back(row("Manning's n", t.mann, ""));
            inputs.push_back(row("Base Width", t.baseWidth, s.label(kCodeLength)));
            inputs.push_back(row("Side Slope Lt. (H:1)", t.leftSlope, ""));
            inputs.push_back(row("Side Slope Rt.(H:1)", t.rightSlope, ""));
            break;
    }
    return inputs;
}

std::vector<AnswerRow> MoreAnswerRows(const ChannelState& state, const MoreResults& more,
                                      const NumberWriter& numbers) {
    std::vector<AnswerRow> rows;
    rows.reserve(kMoreRows);
    for (int i = 0; i < kMoreRows; ++i) {
        const auto row = static_cast<MoreRow>(i);
        AnswerRow r;
        r.key = MoreRowKey(row);
        r.label = MoreRowCaption(row, state.ChanType);
        AppendMoreText(r.text, row, state, more, numbers);
        r.unit = MoreRowUnit(row, state);
        r.value = MoreValue(row, state, more);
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
        const auto c = static_cast<unsigned char>(ch);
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
        line.append(labelWidth + 2 - Width(r->label), ' ');
        line.append(textWidth - Width(r->text), ' ');
        line += r->text;
        if (!r->unit.empty() && !r->text.empty() && r->text != "Overflow") {
            line += ' ';
            line += r->unit;
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
}

std::vector<const AnswerRow*> AllOf(const std::vector<AnswerRow>& rows) {
    std::vector<const AnswerRow*> out;
    for (const AnswerRow& r : rows) {
        out.push_back(&r);
    }
    return out;
}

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
        out += ",\n";
    }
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
