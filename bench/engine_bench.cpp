// Speed of the solver entry points. Targets: a trapezoidal depth solve within
// 10 us, a circular one within 15 us, a 100-point irregular one within 20 us
// (the section prepared inside the solve, as for a single calculation).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

// The given values of a 10,000-row table, 0 excluded: a search over the
// same case every time takes the same turns, which the processor learns,
// so each solve takes the next value of the table, as a table's rows do.
std::vector<double> TableValues(double top) {
    std::vector<double> values;
    for (int i = 1; i <= 10000; ++i) {
        values.push_back(top * i / 10000.0);
    }
    return values;
}

// One solve per iteration, the field `given` stepping through `values`.
template <SolveStatus (*Solve)(ChannelState&)>
void RunOverTable(benchmark::State& bench, ChannelState s, Value ChannelState::*given,
                  const std::vector<double>& values) {
    std::size_t i = 0;
    for (auto _ : bench) {
        s.*given = values[i];
        i = i + 1 == values.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(Solve(s));
        benchmark::ClobberMemory();
    }
}

// A table's flows up to 3,000 cfs, a table's depths up to 20 ft.
void BM_TrapSolveFlow(benchmark::State& b) {
    RunOverTable<TrapSolveFlow>(b, Trapezoid(), &ChannelState::Depth, TableValues(20.0));
}
void BM_TrapSolveDepth(benchmark::State& b) {
    RunOverTable<TrapSolveDepth>(b, Trapezoid(), &ChannelState::Flow, TableValues(3000.0));
}
// The same depth solve over one flow, as it was timed before.
void BM_TrapSolveDepthOneCase(benchmark::State& b) {
    Run<TrapSolveDepth>(b, Trapezoid());
}
// A table's cases searched eight at a time, as a sweep searches them;
// per case.
void BM_TrapSolveDepthSearchedAhead(benchmark::State& b) {
    ChannelState s = Trapezoid();
    const std::vector<double> flows = TableValues(3000.0);
    std::vector<TrapSearch> cases(16);
    std::size_t i = 0;
    for (auto _ : b) {
        for (TrapSearch& c : cases) {
            s.Flow = flows[i];
            i = i + 1 == flows.size() ? 0 : i + 1;
            TrapSearchFor(s, c);
        }
        TrapSearchDepths(cases.data(), cases.size());
        for (const TrapSearch& c : cases) {
            s.Flow = c.Q;
            benchmark::DoNotOptimize(TrapSolveDepth(s, c));
        }
        benchmark::ClobberMemory();
    }
    b.SetItemsProcessed(b.iterations() * static_cast<std::int64_t>(cases.size()));
}
// A 3 ft pipe's flows up to 80 cfs (below its capacity), depths up to 3 ft.
void BM_CircSolveFlow(benchmark::State& b) {
    RunOverTable<CircSolveFlow>(b, Pipe(), &ChannelState::Depth, TableValues(3.0));
}
void BM_CircSolveDepth(benchmark::State& b) {
    RunOverTable<CircSolveDepth>(b, Pipe(), &ChannelState::Flow, TableValues(80.0));
}
// One flow (38 cfs) again and again: what the `...More` case adds to.
void BM_CircSolveDepthOneCase(benchmark::State& b) {
    Run<CircSolveDepth>(b, Pipe());
}
void BM_IrregSolveFlow100(benchmark::State& b) {
    Run<IrregSolveFlow>(b, CompoundSection());
}
void BM_IrregSolveDepth100(benchmark::State& b) {
    Run<IrregSolveDepth>(b, CompoundSection());
}
// The section's flows up to 30,000 cfs, the section prepared once.
void BM_IrregSolveDepth100OverTable(benchmark::State& b) {
    ChannelState s = CompoundSection();
    const IrregSection section(s.IrregTableEng, s.IrregCount);
    const std::vector<double> flows = TableValues(30000.0);
    std::size_t i = 0;
    for (auto _ : b) {
        s.Flow = flows[i];
        i = i + 1 == flows.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(IrregSolveDepth(s, section));
        benchmark::ClobberMemory();
    }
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
// beside the flow and depth solves of the same channel, the given flow
// stepping through a table's flows from `low` to `high` as the flow solves'
// depths step (one case again and again would flatter the searches).
void RunDesign(benchmark::State& bench, ChannelState s, ChannelType type, DesignFor what,
               double low, double high, double ratio = 1.0) {
    s.ChanType = type;
    std::vector<double> flows = TableValues(high - low);
    for (double& q : flows) {
        q += low;
    }
    std::size_t i = 0;
    for (auto _ : bench) {
        s.Flow = flows[i];
        i = i + 1 == flows.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(DesignOf(s, what, ratio));
        benchmark::ClobberMemory();
    }
    for (const double q : {flows.front(), flows.back()}) {
        s.Flow = q;
        if (DesignOf(s, what, ratio).fault != DesignFault::None) {
            bench.SkipWithError("the design did not succeed");
        }
    }
}
// The flow solves of the very channels the designs above complete, one
// after another, for a like-for-like comparison.
template <SolveStatus (*SolveFlow)(ChannelState&)>
void RunFlowOfDesigns(benchmark::State& bench, ChannelState s, ChannelType type, DesignFor what,
                      double low, double high, double ratio = 1.0) {
    s.ChanType = type;
    std::vector<ChannelState> designed;
    for (double q : TableValues(high - low)) {
        ChannelState d = s;
        d.Flow = q + low;
        if (DesignOf(d, what, ratio).fault != DesignFault::None) {
            bench.SkipWithError("the design did not succeed");
            return;
        }
        d.Design.reset();
        d.SolveForFlow = true;
        designed.push_back(d);
    }
    std::size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(SolveFlow(designed[i]));
        benchmark::ClobberMemory();
        i = i + 1 == designed.size() ? 0 : i + 1;
    }
}
void BM_TrapSolveFlowOfDesigns(benchmark::State& b) {
    RunFlowOfDesigns<TrapSolveFlow>(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::Slope, 0.0,
                                    3000.0);
}
void BM_CircSolveFlowOfDesigns(benchmark::State& b) {
    RunFlowOfDesigns<CircSolveFlow>(b, Pipe(), ChannelType::Circular, DesignFor::Diameter, 0.0,
                                    80.0, 0.8);
}

void BM_TrapDesignSlope(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::Slope, 0.0, 3000.0);
}
void BM_TrapDesignRoughness(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::Roughness, 0.0, 3000.0);
}
// Above what the side slopes alone carry at the depth (about 250 cfs).
void BM_TrapDesignBaseWidth(benchmark::State& b) {
    RunDesign(b, Trapezoid(), ChannelType::Trapezoidal, DesignFor::BaseWidth, 300.0, 3000.0);
}
void BM_CircDesignDiameter(benchmark::State& b) {
    RunDesign(b, Pipe(), ChannelType::Circular, DesignFor::Diameter, 0.0, 80.0, 0.8);
}
void BM_IrregDesignSlope100(benchmark::State& b) {
    RunDesign(b, CompoundSection(), ChannelType::Irregular, DesignFor::Slope, 0.0, 30000.0);
}

BENCHMARK(BM_TrapSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepthOneCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepthSearchedAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepthOneCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveFlow100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100OverTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveDepthMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveDepthMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100More)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregSolveDepth100Prepared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregPlainFlowTrial100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregPreparedFlowTrial100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapSolveFlowOfDesigns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircSolveFlowOfDesigns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignSlope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignRoughness)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrapDesignBaseWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircDesignDiameter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrregDesignSlope100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
