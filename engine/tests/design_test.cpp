/*
 * Checks DesignOf, which solves a channel for its slope, roughness, base width or pipe diameter,
 * and NextStandardDiameter, which rounds a diameter up to a size on a list. Given builds a
 * complete state for a channel type. DesignOf then writes its answer and the results into that
 * state, and FlowOf solves a copy in the other direction, so an answer is judged by the flow it
 * carries. Further tests compare answers with worked examples, go through the faults that leave
 * the results blank, and require repeated pipe designs to agree bit for bit.
 */
#include "engine/design.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/solve.h"
#include "engine/tests/solver_test_support.h"

namespace hydrolark {
namespace {

// A channel of each type with a flow and a depth given.
ChannelState Given(ChannelType type, double Q, double y) {
    ChannelState s;
    s.ChanType = type;
    s.Flow = Q;
    s.Depth = y;
    s.Mann = 0.015;
    s.Slope = 0.002;
    // A triangle is the trapezoid with no base and a rectangle the one with upright sides, so the
    // three types share these inputs.
    s.BaseWidth = type == ChannelType::Triangular ? 0.0 : 8.0;
    s.SSL = type == ChannelType::Rectangular ? 0.0 : 1.5;
    s.SSR = type == ChannelType::Rectangular ? 0.0 : 2.5;
    s.Diameter = 3.0;
    if (type == ChannelType::Irregular) {
        // A creek with its banks at 10 and its bed at 2, one n throughout.
        const double points[][2] = {{0, 10}, {15, 4}, {20, 2}, {26, 2.5}, {34, 5}, {50, 10}};
        // Rows of the table count from 1; columns 1, 2 and 3 hold station, elevation and n.
        s.IrregCount = 6;
        for (int i = 0; i < 6; ++i) {
            s.IrregTableEng[i + 1][1] = points[i][0];
            s.IrregTableEng[i + 1][2] = points[i][1];
        }
        s.IrregTableEng[1][3] = 0.035;
        // An irregular section's Depth is a water-surface elevation, not a height above the bed: y
        // = 1.3 over the bed at 2 becomes 3.3.
        s.Depth = 2.0 + y;
    }
    return s;
}

// Takes the state by value, so solving for the flow overwrites only the copy; the caller's flow
// and results stay as the design left them.
double FlowOf(ChannelState s) {
    s.SolveForFlow = true;
    EXPECT_EQ(Solve(s), SolveStatus::Ok);
    return s.Flow.number();
}

// Solve for each input the type takes, then for the flow with that answer
// in place: the flow comes back as given. The explicit answers to the last
// digits, the width to its search's tolerance.
TEST(Design, AnswersCarryTheGivenFlow) {
    const ChannelType types[] = {ChannelType::Rectangular, ChannelType::Trapezoidal,
                                 ChannelType::Triangular, ChannelType::Circular,
                                 ChannelType::Irregular};
    const DesignFor modes[] = {DesignFor::Slope, DesignFor::Roughness, DesignFor::BaseWidth,
                               DesignFor::Diameter};
    const struct {
        double Q;
        double y;
    } flows[] = {{0.5, 0.2}, {40.0, 1.3}, {900.0, 2.4}};
    int solved = 0;
    for (const ChannelType type : types) {
        for (const DesignFor mode : modes) {
            if (!DesignTakes(mode, type)) {
                continue;
            }
            for (const auto& f : flows) {
                for (const double ratio : {0.35, 0.8, 1.0}) {
                    SCOPED_TRACE(std::string(ChannelTypeText(type)) + " mode " +
                                 std::to_string(static_cast<int>(mode)) + " Q " +
                                 std::to_string(f.Q) + " ratio " + std::to_string(ratio));
                    ChannelState s = Given(type, f.Q, f.y);
                    const DesignOutcome out = DesignOf(s, mode, ratio);
                    // A fault leaves the designed field without a number, so the test stops here
                    // rather than go on to read it.
                    ASSERT_EQ(out.fault, DesignFault::None);
                    EXPECT_EQ(s.Flow, Value(f.Q)) << "the given flow stays as given";
                    // Relative to the flow: at 900 cfs a width answer may miss by 0.009, an
                    // explicit one by only 9e-10.
                    const double tolerance = mode == DesignFor::BaseWidth ? 1e-5 : 1e-12;
                    EXPECT_NEAR(FlowOf(s), f.Q, tolerance * f.Q);
                    // These come from DesignOf itself, since FlowOf worked on a copy.
                    EXPECT_TRUE(s.Area.isNumeric() && s.CritD.isNumeric());
                    if (mode == DesignFor::Diameter) {
                        // The pipe's given depth is replaced: the design sets it from the ratio
                        // and the diameter found.
                        EXPECT_DOUBLE_EQ(s.Depth.number(), ratio * s.Diameter.number());
                    }
                    ++solved;
                    if (mode != DesignFor::Diameter) {
                        break;  // the ratio is the diameter's alone
                    }
                }
            }
        }
    }
    // Guards against the loops skipping cases unnoticed. Slope and roughness apply to all five
    // types and width to two, at three flows each: 36. The diameter applies to the pipe alone, at
    // three flows and three ratios: 9 more, 45 in all.
    EXPECT_EQ(solved, (5 + 5 + 2) * 3 + 3 * 3);
}

// Against hand-worked cases.
TEST(Design, AgreesWithWorkedExamples) {
    // Chow, Open-Channel Hydraulics (1959), chapter 6: a trapezoid 20 ft
    // wide with 2:1 sides, S 0.0016, n 0.025, carries 400 cfs at a normal
    // depth of 3.36 ft (given to two decimals, so each answer to 1 %).
    const auto chow = [] {
        ChannelState s;
        s.ChanType = ChannelType::Trapezoidal;
        s.Flow = 400.0;
        s.Depth = 3.36;
        s.Mann = 0.025;
        s.Slope = 0.0016;
        s.BaseWidth = 20.0;
        s.SSL = 2.0;
        s.SSR = 2.0;
        return s;
    };
    const struct {
        DesignFor mode;
        double expected;
        // A pointer to member lets one loop read whichever field the mode solves for.
        Value ChannelState::*field;
    } chowCases[] = {{DesignFor::Slope, 0.0016, &ChannelState::Slope},
                     {DesignFor::Roughness, 0.025, &ChannelState::Mann},
                     {DesignFor::BaseWidth, 20.0, &ChannelState::BaseWidth}};
    for (const auto& c : chowCases) {
        ChannelState s = chow();
        ASSERT_EQ(DesignOf(s, c.mode).fault, DesignFault::None);
        EXPECT_NEAR((s.*c.field).number(), c.expected, 0.01 * c.expected);
    }

    // A pipe flowing full: D = (4^(5/3) Q n / (k pi sqrt(S)))^(3/8), the
    // drainage manuals' D = 1.335 (Q n / sqrt(S))^(3/8) ft with k = 1.486.
    // 10 cfs, n 0.013, S 0.005: 1.677 ft, about 20.1 in.
    ChannelState pipe;
    pipe.ChanType = ChannelType::Circular;
    pipe.Flow = 10.0;
    pipe.Mann = 0.013;
    pipe.Slope = 0.005;
    ASSERT_EQ(DesignOf(pipe, DesignFor::Diameter, 1.0).fault, DesignFault::None);
    // Full flow has A = pi D^2 / 4 and R = D / 4, so Q = (k / n) pi D^(8/3) sqrt(S) / 4^(5/3);
    // this is that equation solved for D.
    const double full = std::pow(
        std::pow(4.0, 5.0 / 3.0) * 10.0 * 0.013 / (1.485919 * 3.141592654 * std::sqrt(0.005)),
        3.0 / 8.0);
    EXPECT_NEAR(pipe.Diameter.number(), full, 1e-9);
    EXPECT_NEAR(pipe.Diameter.number(), 1.335 * std::pow(10.0 * 0.013 / std::sqrt(0.005), 0.375),
                1e-3);
    // 20.1 in lies above the 20 in mark, and the next size up is 21 in, held in feet as 1.75.
    EXPECT_EQ(NextStandardDiameter(pipe.Diameter.number(), kEnglish), Value(21.0 / 12.0));
}

TEST(Design, SaysWhyThereIsNoAnswer) {
    const auto trap = [](double Q) { return Given(ChannelType::Trapezoidal, Q, 1.5); };
    ChannelState several = Given(ChannelType::Irregular, 300.0, 3.0);
    // A second n, from the fourth point on, leaves no single roughness to solve for.
    several.IrregTableEng[4][3] = 0.05;
    // In these cases status differs from Ok only where the fault is Solve; there it carries the
    // solver's own reason. The ratio rows fix the range: 0 and 1.01 are refused, while 1.0 is
    // solved in the tests above. NaN has its own row because it compares false with every bound.
    const struct {
        const char* name;
        ChannelState s;
        DesignFor mode;
        double ratio;
        DesignFault fault;
        SolveStatus status;
    } cases[] = {
        {"side slopes carry more", trap(5.0), DesignFor::BaseWidth, 1,
         DesignFault::SideSlopesCarryMore, SolveStatus::Ok},
        {"ratio of 0", Given(ChannelType::Circular, 5, 1), DesignFor::Diameter, 0.0,
         DesignFault::BadDepthRatio, SolveStatus::Ok},
        {"ratio above 100 %", Given(ChannelType::Circular, 5, 1), DesignFor::Diameter, 1.01,
         DesignFault::BadDepthRatio, SolveStatus::Ok},
        {"ratio NaN", Given(ChannelType::Circular, 5, 1), DesignFor::Diameter, std::nan(""),
         DesignFault::BadDepthRatio, SolveStatus::Ok},
        {"several n", several, DesignFor::Roughness, 1, DesignFault::SeveralRoughness,
         SolveStatus::Ok},
        {"width of a pipe", Given(ChannelType::Circular, 5, 1), DesignFor::BaseWidth, 1,
         DesignFault::NotTaken, SolveStatus::Ok},
        {"width of a triangle", Given(ChannelType::Triangular, 5, 1), DesignFor::BaseWidth, 1,
         DesignFault::NotTaken, SolveStatus::Ok},
        {"no flow", trap(0.0), DesignFor::Slope, 1, DesignFault::NoFlow, SolveStatus::Ok},
        {"depth of 0", Given(ChannelType::Rectangular, 5, 0), DesignFor::Slope, 1,
         DesignFault::Solve, SolveStatus::ZeroDepth},
        {"pipe depth above its crown", Given(ChannelType::Circular, 5, 3.5), DesignFor::Slope, 1,
         DesignFault::BeyondLimits, SolveStatus::Ok},
        {"a width beyond the searches", trap(1e9), DesignFor::BaseWidth, 1,
         DesignFault::BeyondLimits, SolveStatus::Ok},
        {"n of 0 for the slope",
         [] {
             ChannelState s = Given(ChannelType::Rectangular, 5, 1);
             s.Mann = 0.0;
             return s;
         }(),
         DesignFor::Slope, 1, DesignFault::Solve, SolveStatus::BadRoughness},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState s = c.s;
        // Stale numbers are planted first, so that blank results show the fault cleared them and
        // not merely that nothing was written.
        for (Value* v : {&s.Area, &s.Velocity, &s.CritD}) {
            *v = 1.0;
        }
        const DesignOutcome out = DesignOf(s, c.mode, c.ratio);
        EXPECT_EQ(out.fault, c.fault);
        EXPECT_EQ(out.status, c.status);
        ExpectResultsBlank(s);
    }
    ChannelState sides = trap(5.0);
    const DesignOutcome out = DesignOf(sides, DesignFor::BaseWidth);
    // With its base at 0 the same trapezoid carries only what its side slopes do, about 15 cfs at
    // 1.5 ft. That is more than the 5 cfs asked for, so no width of 0 or more fits.
    ChannelState triangle = trap(5.0);
    triangle.BaseWidth = 0.0;
    EXPECT_DOUBLE_EQ(out.sideSlopeFlow, FlowOf(triangle));
    EXPECT_TRUE(sides.BaseWidth.isBlank());
}

TEST(Design, NextStandardSize) {
    const struct {
        double D;  // ft
        int system;
        // Sizes are compared in feet; the metric rows are millimetres times 0.00328084 ft. A
        // diameter past the largest size, such as 12.01 ft or 3601 mm, gives a blank.
        Value expected;
    } cases[] = {
        {1.677, kEnglish, 21.0 / 12.0},
        {2.0, kEnglish, 2.0},  // a nominal size is its own next size
        {0.1, kEnglish, 4.0 / 12.0},
        {12.01, kEnglish, Value::Blank()},
        {460 * 0.00328084, kMetric, 525 * 0.00328084},
        {600 * 0.00328084, kMetric, 600 * 0.00328084},
        {3601 * 0.00328084, kMetric, Value::Blank()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextStandardDiameter(c.D, c.system), c.expected) << c.D;
    }
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// A pipe's unit trial is kept from one design to the next at the same
// depth ratio: whatever came before, the same case ends on the same bits.
TEST(Design, APipesAnswerIsTheSameWhateverCameBefore) {
    auto design = [](double Q, double ratio) {
        ChannelState s = Given(ChannelType::Circular, Q, 1.0);
        EXPECT_EQ(DesignOf(s, DesignFor::Diameter, ratio).fault, DesignFault::None);
        return s;
    };
    const ChannelState first = design(12.0, 0.8);
    // Run between the two equal designs, in this order: another flow at the same ratio, then two
    // other ratios. The last leaves a trial for ratio 1.0 behind, which the repeat at 0.8 must not
    // pick up.
    const ChannelState other[] = {design(40.0, 0.8), design(12.0, 0.5), design(12.0, 1.0)};
    static_cast<void>(other);
    const ChannelState again = design(12.0, 0.8);
    for (const auto member : {&ChannelState::Diameter, &ChannelState::Depth, &ChannelState::Area,
                              &ChannelState::Velocity, &ChannelState::CritD}) {
        // Compares bits, not values within a tolerance, so a difference in the last digit fails
        // too.
        EXPECT_EQ(std::bit_cast<std::uint64_t>((first.*member).number()),
                  std::bit_cast<std::uint64_t>((again.*member).number()));
    }
    // And a slope design of the pipe so found, at its own depth.
    ChannelState slope = first;
    // Blanked so that the answer cannot lean on the old slope; the 0.002 expected below is the one
    // the diameter was designed with.
    slope.Slope = Value::Blank();
    ASSERT_EQ(DesignOf(slope, DesignFor::Slope).fault, DesignFault::None);
    EXPECT_NEAR(slope.Slope.number(), 0.002, 1e-15);
}

}  // namespace
}  // namespace hydrolark
