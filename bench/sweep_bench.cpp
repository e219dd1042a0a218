// Speed of a table run: 10,000 steps, each solved and formatted into its 14
// cells. Targets: a trapezoidal channel within 100 ms, a 100-point irregular
// section within 3 s.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/field_texts.h"
#include "app/form_stuff.h"
#include "engine/channel_state.h"
#include "parametric/sweep.h"

namespace hydrolark {
namespace {

constexpr double kSteps = 10000.0;

NumberTexts Numbers() {
    return NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates));
}

ChannelState Trapezoid(bool solveForFlow) {
    ChannelState s;
    BuildUnitTables(s);
    s.ChanType = ChannelType::Trapezoidal;
    s.SolveForFlow = solveForFlow;
    s.BaseWidth = 12.0;
    s.SSL = 2.0;
    s.SSR = 3.0;
    s.Mann = 0.025;
    s.Slope = 0.0008;
    s.Depth = 4.2;
    s.Flow = 850.0;
    return s;
}

// A river section of 100 points: a rough left floodplain, a main channel
// about 12 ft deep, a wooded right floodplain, seven roughness changes.
ChannelState River(bool solveForFlow) {
    ChannelState s;
    BuildUnitTables(s);
    s.ChanType = ChannelType::Irregular;
    s.SolveForFlow = solveForFlow;
    s.IrregCount = 100;
    for (int i = 1; i <= 100; ++i) {
        double station = 0.0;
        double elevation = 0.0;
        if (i <= 30) {
            station = 10.0 * (i - 1);
            elevation = 112.0 - 8.0 * (i - 1) / 29.0 + 0.3 * std::sin(0.9 * i);
        } else if (i <= 70) {
            const double u = (i - 30) / 41.0;
            station = 295.0 + 5.0 * (i - 30);
            elevation = 104.0 - 12.0 * std::sin(3.141592654 * u);
        } else {
            station = 495.0 + 10.0 * (i - 70);
            elevation = 104.0 + 11.0 * (i - 71) / 29.0 + 0.4 * std::cos(0.7 * i);
        }
        s.IrregTableEng[i][1] = station;
        s.IrregTableEng[i][2] = elevation;
    }
    const int changes[][2] = {{1, 45}, {15, 50}, {31, 35}, {48, 30}, {53, 35}, {71, 80}, {86, 100}};
    for (const auto& [row, thousandths] : changes) {
        s.IrregTableEng[row][3] = thousandths / 1000.0;
    }
    s.Slope = 0.0005;
    s.Depth = 108.0;
    s.Flow = 15000.0;
    return s;
}

// Depth (or water surface) from `lo` to `hi` when solving for flow, flow
// from 0 to `hi` otherwise, in 10,000 steps.
void Define(ChannelState& s, double lo, double hi) {
    s.VaryParam = s.SolveForFlow ? kCodeLength : kCodeFlow;
    s.VaryMin = lo;
    s.VaryMax = hi;
    s.VaryIncrement = (hi - lo) / kSteps;
}

void BuildRows(benchmark::State& bench, ChannelState s) {
    const NumberTexts numbers = Numbers();
    const FieldTexts texts;  // nothing to put back: the state stays as defined
    int rows = 0;
    for (auto _ : bench) {
        rows = RunSweep(s, texts, numbers, true, [&](const SweepPoint& p) {
            benchmark::DoNotOptimize(TableRowTexts(p, s, numbers));
        });
    }
    bench.counters["rows"] = rows;
    if (rows < 9000) {
        bench.SkipWithError("too few points solved");
    }
}

void BM_TableTrapezoidVaryDepth(benchmark::State& b) {
    ChannelState s = Trapezoid(true);
    Define(s, 0.0, 8.0);
    BuildRows(b, s);
}

void BM_TableTrapezoidVaryFlow(benchmark::State& b) {
    ChannelState s = Trapezoid(false);
    Define(s, 0.0, 3000.0);
    BuildRows(b, s);
}

void BM_TableIrregular100VaryWSEL(benchmark::State& b) {
    ChannelState s = River(true);
    Define(s, 92.0, 114.0);
    BuildRows(b, s);
}

void BM_TableIrregular100VaryFlow(benchmark::State& b) {
    ChannelState s = River(false);
    Define(s, 0.0, 30000.0);
    BuildRows(b, s);
}

BENCHMARK(BM_TableTrapezoidVaryDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTrapezoidVaryFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableIrregular100VaryWSEL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableIrregular100VaryFlow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
