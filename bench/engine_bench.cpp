// Speed of the solver entry points. Targets: a trapezoidal depth solve within
// 10 us, a circular one within 15 us, a 100-point irregular one within 20 us
// (the section prepared inside the solve, as for a single calculation).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_support.h"
#include "engine/channel_state.h"
#include "engine/design.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"
#include "engine/more_results.h"
#include "engine/tests/irreg_plain_walk.h"

namespace hydrolark {
namespace {

ChannelState Trapezoid() {
    ChannelState s;
    SetTrapezoid(s);
    return s;
}

ChannelState Pipe() {
    ChannelState s;
    s.Diameter = 3.0;
    s.Mann = 0.013;
    s.Slope = 0.004;
    s.Depth = 1.7;
    s.Flow = 38.0;
    return s;
}

// The river section with a low-flow notch 1.5 ft deep.
ChannelState CompoundSection() {
    ChannelState s;
    SetRiver(s, 1.5);
    return s;
}

template <SolveStatus (*Solve)(ChannelState&)>
void Run(benchmark::State& bench, ChannelState s) {
    for (auto _ : bench) {
        benchmark::DoNotOptimize(Solve(s));
        benchmark::ClobberMemory();
    }
    if (Solve(s) != SolveStatus::Ok) {
        bench.SkipWithError("the solve did not succeed");
    }
}

void BM_TrapSolveFlow(benchmark::State& b) {
    Run<TrapSolveFlow>(b, Trapezoid());
}
void BM_TrapSolveDepth(benchmark::State& b) {
    Run<TrapSolveDepth>(b, Trapezoid());
}
void BM_CircSolveFlow(benchmark::State& b) {
    Run<CircSolveFlow>(b, Pipe());
}
void BM_CircSolveDepth(benchmark::State& b) {
    Run<CircSolveDepth>(b, Pipe());
}
void BM_IrregSolveFlow100(benchmark::State& b) {
    Run<IrregSolveFlow>(b, CompoundSection());
}
void BM_IrregSolveDepth100(benchmark::State& b) {
    Run<IrregSolveDepth>(b, CompoundSection());
}

// The section prepared once, as a parametric run does.
void BM_IrregSolveDepth100Prepared(benchmark::State& b) {
    ChannelState s = CompoundSection();
    const IrregSection section(s.IrregTableEng, s.IrregCount);
    for (auto _ : b) {
        benchmark::DoNotOptimize(IrregSolveDepth(s, section));
        benchmark::ClobberMemory();
    }
    if (IrregSolveDepth(s, section) != SolveStatus::Ok) {
        b.SkipWithError("the solve did not succeed");
    }
}

// The same depth solves with the more results worked out after them, as
// the main window does with More Results shown; target: at most 20 % more
// than the solve alone.
template <SolveStatus (*Solve)(ChannelState&)>
void RunWithMore(benchmark::State& bench, ChannelState s) {
    for (auto _ : bench) {
        benchmark::DoNotOptimize(Solve(s));
        benchmark::DoNotOptimize(ComputeMoreResults(s));
        benchmark::ClobberMemory();
    }
    if (Solve(s) != SolveStatus::Ok || !ComputeMoreResults(s).SequentDepth.isNumeric()) {
        bench.SkipWithError("the solve or its more results did not succeed");
    }
}

void BM_TrapSolveDepthMore(benchmark::State& b) {
    ChannelState s = Trapezoid();
    s.ChanType = ChannelType::Trapezoidal;
    RunWithMore<TrapSolveDepth>(b, s);
}
void BM_CircSolveDepthMore(benchmark::State& b) {
    ChannelState s = Pipe();
    s.ChanType = ChannelType::Circular;
    RunWithMore<CircSolveDepth>(b, s);
}
void BM_IrregSolveDepth100More(benchmark::State& b) {
    ChannelState s = CompoundSection();
    s.ChanType = ChannelType::Irregular;
    RunWithMore<IrregSolveDepth>(b, s);
}

// What the entry points saved: one trial of the depth search on the plain
// walk over the points (the engine tests' reference).
void BM_IrregPlainFlowTrial100(benchmark::State& b) {
    const ChannelState s = CompoundSection();
    double z = 108.0;
    for (auto _ : b) {
        benchmark::DoNotOptimize(reference::IrregFlow(s.IrregTableEng, s.IrregCount, z, 0.0005));
        benchmark::DoNotOptimize(reference::IrregArea(s.IrregTableEng, s.IrregCount, z));
        benchmark::DoNotOptimize(reference::IrregWetPerim(s.IrregTableEng, s.IrregCount, z));
    }
}

void BM_IrregPreparedFlowTrial100(benchmark::State& b) {
    const ChannelState s = CompoundSection();
    const IrregSection section(s.IrregTableEng, s.IrregCount);
    const double rootS = std::sqrt(0.0005);
    double z = 108.0;
    for (auto _ : b) {
        benchmark::DoNotOptimize(section.wetted(z, rootS));
    }
}

// Design: each answer and the nine results of the channel so completed,
// beside the flow and depth solves of the same channel.
void RunDesign(benchmark::State& bench, ChannelState s, ChannelType type, DesignFor what,
               double ratio = 1.0) {
    s.ChanType = type;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(DesignOf(s, what, ratio));
        benchmark::ClobberMemory();
    }
    if (DesignOf(s, what, ratio).fault != DesignFault::None) {
        bench.SkipWithError("the design did not succeed");
    }
}
void BM_TrapDesignSlope(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::Slope);
}
void BM_TrapDesignRoughness(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::Roughness);
}
void BM_TrapDesignBaseWidth(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::BaseWidth);
}
void BM_CircDesignDiameter(benchmark::State& b) {
    RunDesign(b, Pipe(), ChannelType::Circular, DesignFor::Diameter, 0.8);
}
void BM_IrregDesignSlope100(benchmark::State& b) {
    RunDesign(b, CompoundSection(), ChannelType::Irregular, DesignFor::Slope);
}

BENCHMARK(BM_TrapSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveFlow100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepthMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepthMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100More)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100Prepared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregPlainFlowTrial100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregPreparedFlowTrial100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignSlope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignRoughness)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignBaseWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircDesignDiameter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregDesignSlope100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
