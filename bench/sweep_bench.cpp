// Speed of a table run: 10,000 steps, each solved and formatted into its 14
// cells. Targets: a trapezoidal channel within 100 ms, a 100-point irregular
// section within 3 s. The cells are formatted in the callback, on the
// caller's thread, as the window's views do; the "Workers" cases format them
// on the threads that solve (as the command line does), on one thread
// (argument 1) and on all cores (argument 0).

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/field_texts.h"
#include "core/more_shown.h"
#include "core/number_texts.h"
#include "core/sweep.h"
#include "engine/channel_state.h"

namespace hydrolark {
namespace {

constexpr double kSteps = 10000.0;

NumberTexts Numbers() {
    return NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates));
}

ChannelState Trapezoid(bool solveForFlow) {
    ChannelState s;
    s.ChanType = ChannelType::Trapezoidal;
    s.SolveForFlow = solveForFlow;
    SetTrapezoid(s);
    return s;
}

// The river section without a notch.
ChannelState River(bool solveForFlow) {
    ChannelState s;
    s.ChanType = ChannelType::Irregular;
    s.SolveForFlow = solveForFlow;
    SetRiver(s, 0.0);
    return s;
}

// Depth (or water surface) from `lo` to `hi` when solving for flow, flow
// from 0 to `hi` otherwise, in 10,000 steps.
RunDefinition Define(const ChannelState& s, double lo, double hi) {
    RunDefinition run;
    run.VaryParam = s.SolveForFlow ? kCodeLength : kCodeFlow;
    run.VaryMin = lo;
    run.VaryMax = hi;
    run.VaryIncrement = (hi - lo) / kSteps;
    return run;
}

void BuildRows(benchmark::State& bench, const ChannelState& s, const RunDefinition& run) {
    const NumberTexts numbers = Numbers();
    int rows = 0;
    for (auto _ : bench) {
        rows = RunSweep(s, run, numbers, true, [&](const SweepPoint& p) {
            benchmark::DoNotOptimize(TableRowTexts(p, s, numbers));
        });
    }
    bench.counters["rows"] = rows;
    if (rows < 9000) {
        bench.SkipWithError("too few points solved");
    }
}

// The table cells made on the solving threads; range(0) is the thread count.
void BuildRowsOnWorkers(benchmark::State& bench, const ChannelState& s, const RunDefinition& run) {
    const NumberTexts numbers = Numbers();
    SweepOptions options;
    options.endSnap = true;
    options.threads = static_cast<int>(bench.range(0));
    options.makeRow = [](const SweepPoint& p, const ChannelState& state, const NumberTexts& n,
                         SweepRow& row) { row.texts = TableRowTexts(p, state, n); };
    int rows = 0;
    for (auto _ : bench) {
        rows = RunSweep(s, run, numbers, options,
                        [](const SweepPoint&, SweepRow& row) { benchmark::DoNotOptimize(row); });
    }
    bench.counters["rows"] = rows;
    if (rows < 9000) {
        bench.SkipWithError("too few points solved");
    }
}

// A table's rows as UTF-8 cells on one thread, as "table --format csv"
// makes them: the 14 cells (range(0) 0), and with the 12 more results
// after them (1, "table --more"). Target: the more results at most double a
// table.
void BuildCellsWithMore(benchmark::State& bench, const ChannelState& s, const RunDefinition& run) {
    const NumberTexts numbers = Numbers();
    const bool more = bench.range(0) != 0;
    SweepOptions options;
    options.endSnap = true;
    options.threads = 1;
    options.makeRow = [more](const SweepPoint& p, const ChannelState& state, const NumberTexts& n,
                             SweepRow& row) {
        for (int c = 1; c <= kSweepColumns; ++c) {
            AppendTableCell(row.bytes, p, state, n, c);
            row.bytes += ',';
        }
        if (more) {
            const MoreResults m = ComputeMoreResults(state);
            for (int r = 0; r < kMoreRows; ++r) {
                AppendMoreText(row.bytes, static_cast<MoreRow>(r), state, m, n);
                row.bytes += ',';
            }
        }
    };
    int rows = 0;
    for (auto _ : bench) {
        rows = RunSweep(s, run, numbers, options,
                        [](const SweepPoint&, SweepRow& row) { benchmark::DoNotOptimize(row); });
    }
    bench.counters["rows"] = rows;
    if (rows < 9000) {
        bench.SkipWithError("too few points solved");
    }
}

void BM_TableCellsTrapezoidVaryFlow(benchmark::State& b) {
    ChannelState s = Trapezoid(false);
    const RunDefinition run = Define(s, 0.0, 3000.0);
    BuildCellsWithMore(b, s, run);
}

void BM_TableCellsPipeVaryFlow(benchmark::State& b) {
    ChannelState s;
    s.ChanType = ChannelType::Circular;
    s.Diameter = 3.0;
    s.Mann = 0.013;
    s.Slope = 0.004;
    s.Flow = 30.0;
    const RunDefinition run = Define(s, 0.0, 45.0);
    BuildCellsWithMore(b, s, run);
}

void BM_TableCellsIrregular100VaryFlow(benchmark::State& b) {
    ChannelState s = River(false);
    const RunDefinition run = Define(s, 0.0, 30000.0);
    BuildCellsWithMore(b, s, run);
}

void BM_TableTrapezoidVaryFlowWorkers(benchmark::State& b) {
    ChannelState s = Trapezoid(false);
    const RunDefinition run = Define(s, 0.0, 3000.0);
    BuildRowsOnWorkers(b, s, run);
}

void BM_TableIrregular100VaryFlowWorkers(benchmark::State& b) {
    ChannelState s = River(false);
    const RunDefinition run = Define(s, 0.0, 30000.0);
    BuildRowsOnWorkers(b, s, run);
}

void BM_TableTrapezoidVaryDepth(benchmark::State& b) {
    ChannelState s = Trapezoid(true);
    const RunDefinition run = Define(s, 0.0, 8.0);
    BuildRows(b, s, run);
}

void BM_TableTrapezoidVaryFlow(benchmark::State& b) {
    ChannelState s = Trapezoid(false);
    const RunDefinition run = Define(s, 0.0, 3000.0);
    BuildRows(b, s, run);
}

void BM_TableIrregular100VaryWSEL(benchmark::State& b) {
    ChannelState s = River(true);
    const RunDefinition run = Define(s, 92.0, 114.0);
    BuildRows(b, s, run);
}

void BM_TableIrregular100VaryFlow(benchmark::State& b) {
    ChannelState s = River(false);
    const RunDefinition run = Define(s, 0.0, 30000.0);
    BuildRows(b, s, run);
}

BENCHMARK(BM_TableTrapezoidVaryDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTrapezoidVaryFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableIrregular100VaryWSEL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableIrregular100VaryFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTrapezoidVaryFlowWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableIrregular100VaryFlowWorkers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCellsTrapezoidVaryFlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCellsPipeVaryFlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCellsIrregular100VaryFlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
