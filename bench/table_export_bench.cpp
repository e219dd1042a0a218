// Speed of the table view's File > Export of a 10,000-row table: the whole
// file made from the table's points (every cell formatted, CSV or JSON) and
// written through the checked file writer (a temporary file beside the
// target, renamed over it). Target: within 100 ms. The run itself is not
// part of it: the view has its points already.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/bench_support.h"
#include "core/number_texts.h"
#include "core/sweep_views.h"
#include "core/table_file.h"
#include "core/view_exports.h"
#include "engine/channel_state.h"

namespace hydrolark {
namespace {

// The trapezoid of the sweep benchmarks, flow from 0 to 3,000 cfs in
// 10,000 steps, as the table view holds it.
SweepTable TenThousandRows() {
    ChannelState s;
    s.ChanType = ChannelType::Trapezoidal;
    s.SolveForFlow = false;
    SetTrapezoid(s);
    RunDefinition run;
    run.VaryParam = kCodeFlow;
    run.VaryMin = 0.0;
    run.VaryMax = 3000.0;
    run.VaryIncrement = 3000.0 / 10000.0;
    return BuildSweepTable(s, run, NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates)));
}

void Export(benchmark::State& bench, TableFileFormat format) {
    const SweepTable table = TenThousandRows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.out"));
    qint64 bytes = 0;
    for (auto _ : bench) {
        const QByteArray file = table.fileBytes(format);
        QString message;
        if (!WriteExport(path, file, message)) {
            bench.SkipWithError(message.toStdString().c_str());
            break;
        }
        bytes = file.size();
    }
    bench.counters["rows"] = table.rowCount();
    bench.counters["bytes"] = static_cast<double>(bytes);
    if (table.rowCount() < 9999) {
        bench.SkipWithError("too few rows");
    }
}

void BM_ExportTableCsv(benchmark::State& b) {
    Export(b, TableFileFormat::Csv);
}

void BM_ExportTableJson(benchmark::State& b) {
    Export(b, TableFileFormat::Json);
}

BENCHMARK(BM_ExportTableCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTableJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrolark

BENCHMARK_MAIN();
