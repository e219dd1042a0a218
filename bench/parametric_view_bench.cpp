// From OK to a view on screen, and scrolling the table a page at a time, on
// the offscreen platform: each view is built (sweep included), shown and
// painted once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include "core/run_definition.h"
#include "tools/showcase.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/table_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

NumberTexts Numbers() {
    return NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The trapezoid's depth varied 0..4 ft in 10,000 steps.
showcase::Project TenThousandSteps() {
    showcase::Project p = showcase::Trapezoid();
    StartRun(p.state, p.run, RunKind::Table);
    p.run.VaryIncrement = 4.0 / 10000.0;
    return p;
}

void BM_TableOkToScreen(benchmark::State& bench) {
    showcase::Project p = TenThousandSteps();
    const NumberTexts numbers = Numbers();
    for (auto _ : bench) {
        TableView view(nullptr, p.state, p.run, numbers);
        view.resize(1100, 600);
        view.show();
        // The posted layout of the grid, then its first frame.
        QCoreApplication::processEvents();
        view.repaint();
        bench.counters["rows_formatted"] = view.model().table().formattedRows();
    }
}
BENCHMARK(BM_TableOkToScreen)->Unit(benchmark::kMillisecond);

// The sweep and its points alone, without a window: the rest of the table's
// time is the view's.
void BM_TableSweepOnly(benchmark::State& bench) {
    showcase::Project p = TenThousandSteps();
    const NumberTexts numbers = Numbers();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(BuildSweepTable(p.state, p.run, numbers).rowCount());
    }
}
BENCHMARK(BM_TableSweepOnly)->Unit(benchmark::kMillisecond);

void BM_TableScrollPage(benchmark::State& bench) {
    showcase::Project p = TenThousandSteps();
    const NumberTexts numbers = Numbers();
    TableView view(nullptr, p.state, p.run, numbers);
    view.resize(1100, 600);
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    QTableView* grid = view.findChild<QTableView*>();
    QScrollBar* bar = grid->verticalScrollBar();
    if (bar->maximum() <= 0) {
        bench.SkipWithError("the table has no rows to scroll");
        return;
    }
    for (auto _ : bench) {
        if (bar->value() >= bar->maximum()) {
            bench.PauseTiming();
            bar->setValue(0);
            grid->viewport()->repaint();
            bench.ResumeTiming();
        }
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid->viewport()->repaint();
    }
    bench.counters["rows_formatted"] = view.model().table().formattedRows();
}
BENCHMARK(BM_TableScrollPage)->Unit(benchmark::kMillisecond);

void BM_GraphOkToScreen(benchmark::State& bench) {
    showcase::Project p = showcase::Pipe();
    StartRun(p.state, p.run, RunKind::Graph);
    p.run.VaryIncrement = p.run.VaryMax.number() / 200.0;
    const NumberTexts numbers = Numbers();
    for (auto _ : bench) {
        GraphView view(nullptr, p.state, p.run, numbers);
        view.resize(820, 560);
        view.show();
        QCoreApplication::processEvents();
        view.repaint();
        benchmark::DoNotOptimize(view.series().points.size());
    }
}
BENCHMARK(BM_GraphOkToScreen)->Unit(benchmark::kMillisecond);

}  // namespace
