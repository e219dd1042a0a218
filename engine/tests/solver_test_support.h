#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/channel_state.h"
#include "engine/solve_status.h"

// Helpers the solver tests share.
namespace hydrolark {

// The kind of a value as a word, so that failures say which kind it was.
inline std::string KindOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Blank:
            return "blank";
        case Value::Kind::Number:
            return "number";
        case Value::Kind::Overflow:
            return "Overflow";
        case Value::Kind::False:
            return "false";
    }
    return "?";
}

inline void ExpectResultsBlank(const ChannelState& s) {
    const std::vector<std::pair<const char*, const Value*>> results = {
        {"Area", &s.Area},         {"WP", &s.WP},           {"HRad", &s.HRad},
        {"Velocity", &s.Velocity}, {"VelHead", &s.VelHead}, {"TopW", &s.TopW},
        {"Froude", &s.Froude},     {"CritD", &s.CritD},     {"CritS", &s.CritS}};
    for (const auto& [name, v] : results) {
        EXPECT_EQ(KindOf(*v), "blank") << name;
    }
}

// Whether two values are the same kind and, as numbers, the same bits.
inline bool SameBits(const Value& a, const Value& b) {
    return a.kind() == b.kind() &&
           std::bit_cast<std::uint64_t>(a.number()) == std::bit_cast<std::uint64_t>(b.number());
}

// Every solved field of two states, bit for bit: the flow, the depth and
// the nine results.
inline void ExpectSameResults(const ChannelState& a, const ChannelState& b,
                              const std::string& where) {
    const std::vector<std::pair<const char*, const Value ChannelState::*>> fields = {
        {"Flow", &ChannelState::Flow},       {"Depth", &ChannelState::Depth},
        {"Area", &ChannelState::Area},       {"WP", &ChannelState::WP},
        {"HRad", &ChannelState::HRad},       {"Velocity", &ChannelState::Velocity},
        {"VelHead", &ChannelState::VelHead}, {"TopW", &ChannelState::TopW},
        {"Froude", &ChannelState::Froude},   {"CritD", &ChannelState::CritD},
        {"CritS", &ChannelState::CritS}};
    for (const auto& [name, field] : fields) {
        EXPECT_TRUE(SameBits(a.*field, b.*field))
            << where << ": " << name << " " << a.*field << " against " << b.*field;
    }
}

// A trapezoid-family channel's inputs, and its state ready to solve.
struct TrapChannel {
    double b;
    double zL;
    double zR;
    double n;
    double S;
};

inline ChannelState Trap(const TrapChannel& c) {
    ChannelState s;
    s.BaseWidth = c.b;
    s.SSL = c.zL;
    s.SSR = c.zR;
    s.Mann = c.n;
    s.Slope = c.S;
    return s;
}

// One way of spoiling a good channel, and the status the solver must give.
struct FaultCase {
    const char* name;
    bool solveForFlow;
    std::function<void(ChannelState&)> spoil;
    SolveStatus expected;
};

using Solver = SolveStatus (*)(ChannelState&);

// Gives the nine results a number, spoils `s` as the case says and solves:
// the status must be the case's, the solved-for field and the nine results
// blank, and the given field as it was.
inline void ExpectFault(const FaultCase& c, ChannelState s, Solver solveFlow, Solver solveDepth) {
    for (Value* v : {&s.Area, &s.WP, &s.HRad, &s.Velocity, &s.VelHead, &s.TopW, &s.Froude, &s.CritD,
                     &s.CritS}) {
        *v = 1.0;
    }
    c.spoil(s);
    const Value given = c.solveForFlow ? s.Depth : s.Flow;
    const SolveStatus status = c.solveForFlow ? solveFlow(s) : solveDepth(s);
    EXPECT_EQ(status, c.expected) << SolveStatusText(status);
    EXPECT_EQ(KindOf(c.solveForFlow ? s.Flow : s.Depth), "blank");
    EXPECT_EQ(KindOf(c.solveForFlow ? s.Depth : s.Flow), KindOf(given));
    ExpectResultsBlank(s);
}

}  // namespace hydrolark
