#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/sweep.h"
#include "core/sweep_parallel.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

// A run spread over several threads against the same run on one: the same
// points, texts and order, and the state left the same, for every channel
// type, for runs with points dropped before and after solving, and for runs
// that a fault ends in the middle.
namespace hydrolark {
namespace {

// A channel and the run over it.
struct Varying {
    ChannelState state;
    RunDefinition run;
};

struct Run {
    std::string name;
    Varying setup;
};

void PrintTo(const Run& run, std::ostream* os) {
    *os << run.name;
}

Varying Varied(ChannelState s, int param, double min, double max, double increment) {
    return Varying{std::move(s), Vary(param, min, max, increment)};
}

ChannelState Trapezoid(bool solveForFlow) {
    ChannelState s = EnglishChannel(ChannelType::Trapezoidal, solveForFlow);
    s.BaseWidth = 12.0;
    s.SSL = 2.0;
    s.SSR = 3.0;
    s.Depth = 2.0;
    s.Flow = 300.0;
    return s;
}

ChannelState Pipe(bool solveForFlow) {
    ChannelState s = EnglishChannel(ChannelType::Circular, solveForFlow);
    s.Diameter = 3.0;
    s.Depth = 1.0;
    s.Flow = 20.0;
    return s;
}

// A section of five points with two roughness zones, lowest point at 100.
ChannelState Section(bool solveForFlow) {
    ChannelState s = EnglishChannel(ChannelType::Irregular, solveForFlow);
    const double points[5][3] = {
        {0, 112, 0.05}, {20, 104, 0}, {35, 100, 0.03}, {50, 103, 0}, {80, 111, 0}};
    for (int i = 1; i <= 5; ++i) {
        s.IrregTableEng[i][1] = points[i - 1][0];
        s.IrregTableEng[i][2] = points[i - 1][1];
        if (points[i - 1][2] > 0.0) {
            s.IrregTableEng[i][3] = points[i - 1][2];
        }
    }
    s.IrregCount = 5;
    s.Depth = 105.0;
    s.Flow = 500.0;
    return s;
}

ChannelState Of(ChannelType type, bool solveForFlow) {
    ChannelState s = EnglishChannel(type, solveForFlow);
    s.BaseWidth = 8.0;
    s.SSL = type == ChannelType::Triangular ? 1.5 : 0.0;
    s.SSR = s.SSL;
    if (type == ChannelType::Triangular) {
        s.BaseWidth = 0.0;
    }
    s.Depth = 1.0;
    s.Flow = 50.0;
    return s;
}

// Runs of about 1,500 values, so that a run crosses several blocks of the
// threads; each drops some values before solving or after.
std::vector<Run> Runs() {
    return {
        // Depth from 0: the first value is invalid.
        {"RectangleVaryDepth",
         Varied(Of(ChannelType::Rectangular, true), kCodeLength, 0, 6, 0.004)},
        // Base width from -3: negative widths invalid, 0 a fault of the
        // solver (no width at all) in the middle of the run.
        {"RectangleVaryBaseWidthThroughZero",
         Varied(Of(ChannelType::Rectangular, true), kCodeLength2, -3, 3, 0.004)},
        {"TriangleVaryFlow", Varied(Of(ChannelType::Triangular, false), kCodeFlow, 0, 300, 0.2)},
        {"TrapezoidVaryFlow", Varied(Trapezoid(false), kCodeFlow, 0, 3000, 2)},
        {"TrapezoidVarySlopePastOne", Varied(Trapezoid(true), kCodeSlope, 0, 1.5, 0.001)},
        // Flows past the capacity overflow and are dropped after solving.
        {"PipeVaryFlowPastCapacity", Varied(Pipe(false), kCodeFlow, 0, 40, 0.02)},
        // Depths above the diameter are invalid.
        {"PipeVaryDepthPastDiameter", Varied(Pipe(true), kCodeLength, 0, 4.5, 0.003)},
        {"PipeVaryDiameter", Varied(Pipe(true), kCodeDiameter, 0, 6, 0.004)},
        // From below the lowest point: those values are invalid.
        {"SectionVaryWaterSurface", Varied(Section(true), kCodeLength, 98, 115, 0.0113)},
        {"SectionVaryFlow", Varied(Section(false), kCodeFlow, 0, 3000, 2)},
        {"SectionVaryRoughness", Varied(Section(true), kCodeNone, 0, 0.1, 0.0001)},
    };
}

struct Outcome {
    std::vector<SweepPoint> points;
    std::vector<ColumnTexts> texts;
    std::vector<std::string> bytes;
    int accepted = 0;
    bool stopped = false;
    ChannelState state;
};

struct Stop {};

// Runs `s` on `threads` threads with the table's texts made on the workers;
// the callback throws at the accepted point `stopAt` (0: never), a worker
// at the point whose flow is `failFlow` (0: never).
Outcome Sweep(const Varying& setup, int threads, int stopAt = 0, double failFlow = 0.0) {
    ChannelState s = setup.state;
    const NumberTexts numbers = UsNumbers();
    SweepOptions options;
    options.endSnap = true;
    options.threads = threads;
    options.makeRow = [failFlow](const SweepPoint& p, const ChannelState& state,
                                 const NumberTexts& n, SweepRow& row) {
        if (failFlow != 0.0 && p[1].number() == failFlow) {
            throw Stop{};
        }
        row.texts = TableRowTexts(p, state, n);
        row.bytes = row.texts[2].toStdString();
    };
    Outcome o;
    try {
        o.accepted =
            RunSweep(s, setup.run, numbers, options, [&](const SweepPoint& p, SweepRow& row) {
                if (static_cast<int>(o.points.size()) + 1 == stopAt) {
                    throw Stop{};
                }
                o.points.push_back(p);
                o.texts.push_back(std::move(row.texts));
                o.bytes.push_back(std::move(row.bytes));
            });
    } catch (const Stop&) {
        o.stopped = true;
    }
    o.state = s;
    return o;
}

void ExpectSameState(const ChannelState& a, const ChannelState& b) {
    const std::vector<std::pair<const char*, std::pair<const Value*, const Value*>>> fields = {
        {"Flow", {&a.Flow, &b.Flow}},
        {"Depth", {&a.Depth, &b.Depth}},
        {"Mann", {&a.Mann, &b.Mann}},
        {"Slope", {&a.Slope, &b.Slope}},
        {"Diameter", {&a.Diameter, &b.Diameter}},
        {"BaseWidth", {&a.BaseWidth, &b.BaseWidth}},
        {"Area", {&a.Area, &b.Area}},
        {"Velocity", {&a.Velocity, &b.Velocity}},
        {"VelHead", {&a.VelHead, &b.VelHead}},
        {"WP", {&a.WP, &b.WP}},
        {"HRad", {&a.HRad, &b.HRad}},
        {"TopW", {&a.TopW, &b.TopW}},
        {"Froude", {&a.Froude, &b.Froude}},
        {"CritD", {&a.CritD, &b.CritD}},
        {"CritS", {&a.CritS, &b.CritS}}};
    for (const auto& [name, pair] : fields) {
        EXPECT_EQ(*pair.first, *pair.second) << name;
    }
}

void ExpectSame(const Outcome& serial, const Outcome& parallel) {
    EXPECT_EQ(parallel.accepted, serial.accepted);
    EXPECT_EQ(parallel.stopped, serial.stopped);
    ASSERT_EQ(parallel.points.size(), serial.points.size());
    for (std::size_t i = 0; i < serial.points.size(); ++i) {
        for (int c = 1; c <= kSweepColumns; ++c) {
            ASSERT_EQ(parallel.points[i][c], serial.points[i][c])
                << "point " << i << " column " << c;
            ASSERT_EQ(parallel.texts[i][c], serial.texts[i][c]) << "point " << i << " column " << c;
        }
        ASSERT_EQ(parallel.bytes[i], serial.bytes[i]) << "point " << i;
    }
    ExpectSameState(parallel.state, serial.state);
}

class ParallelSweep : public testing::TestWithParam<Run> {};

TEST_P(ParallelSweep, SamePointsTextsOrderAndStateAsOneThread) {
    const Outcome serial = Sweep(GetParam().setup, 1);
    ASSERT_GT(serial.points.size(), 100u);
    for (int threads : {2, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ExpectSame(serial, Sweep(GetParam().setup, threads));
    }
}

TEST_P(ParallelSweep, ACallbackFaultEndsTheRunWhereOneThreadWould) {
    const Outcome serial = Sweep(GetParam().setup, 1, 700);
    ASSERT_TRUE(serial.stopped);
    ASSERT_EQ(serial.points.size(), 699u);
    for (int threads : {2, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ExpectSame(serial, Sweep(GetParam().setup, threads, 700));
    }
}

TEST_P(ParallelSweep, AWorkerFaultEndsTheRunWhereOneThreadWould) {
    const Outcome all = Sweep(GetParam().setup, 1);
    // The flow of a point in the second block of two threads.
    const double failFlow = all.points.at(620)[1].number();
    const Outcome serial = Sweep(GetParam().setup, 1, 0, failFlow);
    ASSERT_TRUE(serial.stopped);
    for (int threads : {2, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ExpectSame(serial, Sweep(GetParam().setup, threads, 0, failFlow));
    }
}

INSTANTIATE_TEST_SUITE_P(Sweep, ParallelSweep, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<Run>& info) { return info.param.name; });

TEST(ParallelSweep, ARunWithoutValuesChangesNothingOnAnyThreadCount) {
    for (int threads : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        // The minimum above the maximum: no value at all.
        const Outcome o = Sweep(Varied(Trapezoid(true), kCodeLength, 5, 1, 0.5), threads);
        EXPECT_EQ(o.accepted, 0);
        EXPECT_TRUE(o.points.empty());
        EXPECT_TRUE(o.state.Area.isBlank());
        EXPECT_EQ(o.state.Depth.number(), 2.0);  // as it was
    }
}

TEST(ParallelSweep, TheOnePointCallbackSeesTheSamePointsOnAllCores) {
    Varying v = Varied(Trapezoid(false), kCodeFlow, 0, 3000, 0.3);
    std::vector<SweepPoint> automatic;
    RunSweep(v.state, v.run, UsNumbers(), true,
             [&](const SweepPoint& p) { automatic.push_back(p); });
    const Outcome serial = Sweep(Varied(Trapezoid(false), kCodeFlow, 0, 3000, 0.3), 1);
    ASSERT_EQ(automatic.size(), serial.points.size());
    for (std::size_t i = 0; i < automatic.size(); ++i) {
        for (int c = 1; c <= kSweepColumns; ++c) {
            ASSERT_EQ(automatic[i][c], serial.points[i][c]) << "point " << i << " column " << c;
        }
    }
}

// The threads of a run work on a core each; afterwards the library's
// threads must have every core of the process back, or the window's later
// work would stay squeezed onto single cores.
TEST(ParallelSweep, TheLibrarysThreadsHaveAllTheirCoresBackAfterARun) {
    cpu_set_t process;
    CPU_ZERO(&process);
    ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
    const int cores = CPU_COUNT(&process);
    if (cores < 2) {
        GTEST_SKIP() << "one core: nothing to spread";
    }
    const int threads = std::min(cores, 4);
    std::mutex lock;
    std::set<int> coresSeen;
    auto note = [&] {
        cpu_set_t mine;
        CPU_ZERO(&mine);
        pthread_getaffinity_np(pthread_self(), sizeof mine, &mine);
        const std::lock_guard<std::mutex> hold(lock);
        coresSeen.insert(CPU_COUNT(&mine));
    };
    Varying v = Varied(Trapezoid(false), kCodeFlow, 0, 3000, 0.3);
    SweepOptions options;
    options.threads = threads;
    options.makeRow = [&](const SweepPoint&, const ChannelState&, const NumberTexts&, SweepRow&) {
        note();
    };
    ASSERT_GT(RunSweep(v.state, v.run, UsNumbers(), options, {}), 9000);

    coresSeen.clear();
    tbb::task_arena arena(threads);
    arena.execute([&] { tbb::parallel_for(0, 20000, [&](int) { note(); }); });
    EXPECT_EQ(coresSeen, std::set<int>{cores});
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// A run takes only as many threads as its points' work pays for: a
// 10,000-row trapezoid table (a few milliseconds of one core) ran slower on
// fifteen threads than on eight, while an irregular table of the same rows
// is worth every core and a short table none but the caller's.
TEST(ThreadsForARun, TheThreadsAreSizedByTheWorkOfThePoints) {
    ChannelState trapezoid = EnglishChannel(ChannelType::Trapezoidal, false);
    ChannelState section = EnglishChannel(ChannelType::Irregular, false);
    section.IrregCount = 100;
    const struct {
        const char* name;
        const ChannelState* channel;
        std::size_t points;
        int atLeast;
        int atMost;
    } cases[] = {
        {"10,000 trapezoid rows", &trapezoid, 10000, 2, 8},
        {"1,000 trapezoid rows", &trapezoid, 1000, 1, 1},
        {"10,000 rows of a 100-point section", &section, 10000, 15, 15},
        {"500 rows of a 100-point section", &section, 500, 2, 8},
    };
    tbb::task_arena fifteen(15);
    for (const auto& c : cases) {
        const int threads =
            fifteen.execute([&] { return sweep::ThreadsFor(0, c.points, *c.channel); });
        EXPECT_GE(threads, c.atLeast) << c.name;
        EXPECT_LE(threads, c.atMost) << c.name;
        EXPECT_EQ(fifteen.execute([&] { return sweep::ThreadsFor(3, c.points, *c.channel); }), 3)
            << c.name << ": as asked";
    }
}

}  // namespace
}  // namespace hydrolark
