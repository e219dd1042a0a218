// Speed of the solver entry points. Targets: a trapezoidal depth solve within
// 10 us, a circular one within 15 us, a 100-point irregular one within 300 us.

#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/channel_state.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"

namespace hydrolark {
namespace {

ChannelState Trapezoid() {
    ChannelState s;
    s.BaseWidth = 12.0;
    s.SSL = 2.0;
    s.SSR = 3.0;
    s.Mann = 0.025;
    s.Slope = 0.0008;
    s.Depth = 4.2;
    s.Flow = 850.0;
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

// A river section of 100 surveyed points: a grassed left overbank, a
// main channel with a low-flow notch, and a wooded right overbank, with a
// few roughness changes across each.
ChannelState CompoundSection() {
    ChannelState s;
    s.IrregCount = 100;
    for (int i = 1; i <= 100; ++i) {
        double station = 0.0;
        double elevation = 0.0;
        if (i <= 30) {
            // Left overbank, 0 to 290 ft, falling from 112 to 104 ft with hummocks.
            station = 10.0 * (i - 1);
            elevation = 112.0 - 8.0 * (i - 1) / 29.0 + 0.3 * std::sin(0.9 * i);
        } else if (i <= 70) {
            // Main channel, 300 to 495 ft, bed near 92 ft, a low-flow notch 1.5 ft deeper.
            const double u = (i - 30) / 41.0;
            station = 295.0 + 5.0 * (i - 30);
            const double notch = (i >= 48 && i <= 52) ? 1.5 : 0.0;
            elevation = 104.0 - 12.0 * std::sin(3.141592654 * u) - notch;
        } else {
            // Right overbank, 505 to 795 ft, rising from 104 to 115 ft.
            station = 495.0 + 10.0 * (i - 70);
            elevation = 104.0 + 11.0 * (i - 71) / 29.0 + 0.4 * std::cos(0.7 * i);
        }
        s.IrregTableEng[i][1] = station;
        s.IrregTableEng[i][2] = elevation;
    }
    s.IrregTableEng[1][3] = 0.045;
    s.IrregTableEng[15][3] = 0.05;
    s.IrregTableEng[31][3] = 0.035;
    s.IrregTableEng[48][3] = 0.03;
    s.IrregTableEng[53][3] = 0.035;
    s.IrregTableEng[71][3] = 0.08;
    s.IrregTableEng[86][3] = 0.1;
    s.Slope = 0.0005;
    s.Depth = 108.0;   // over both banks
    s.Flow = 15000.0;  // about 108.9 ft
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
