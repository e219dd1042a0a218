// Speed of the solver entry points. Targets: a trapezoidal depth solve within
// 10 us, a circular one within 15 us, a 100-point irregular one within 300 us.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/channel_state.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"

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

BENCHMARK(BM_TrapSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveFlow100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
