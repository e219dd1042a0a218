// Speed of the printouts written as PDF files. Targets: the one-page report
// within 100 ms (with a 100-point section's drawing within 150 ms), a table
// printout of 10,000 rows within 3 s.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench/river_texts.h"
#include "core/calculation.h"
#include "core/sweep.h"
#include "core/tests/sample_projects.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/table_printout.h"

namespace hydrolark {
namespace {

// Pinned to US English so that the texts read and printed do not change with the locale of the
// machine running the benchmark.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

using Window = SolvedSample;

Window Trapezoid() {
    return SolveSample(MillRaceSample(), kNumbers);
}

// The rows of a 10,000-step depth run of the trapezoid.
std::vector<SweepPoint> Rows(Window& w) {
    // Depth runs from 0 to 8 in steps of 8 / 10000 = 0.0008. Each point the sweep hands over is
    // copied into the vector, so the rows can be printed again and again without another sweep.
    RunDefinition run;
    run.VaryParam = kCodeLength;
    run.VaryMin = 0.0;
    run.VaryMax = 8.0;
    run.VaryIncrement = 8.0 / 10000.0;
    std::vector<SweepPoint> rows;
    RunSweep(w.state, run, kNumbers, true, [&](const SweepPoint& p) { rows.push_back(p); });
    return rows;
}

// Wraps the painter in a TwipsPage and passes the result of `draw` back to WritePdf. The error
// text is dropped here; callers learn only whether the file was written.
bool Write(const QString& path, QPageLayout::Orientation orientation,
           const std::function<bool(output::TwipsPage&)>& draw) {
    QString error;
    return output::WritePdf(
        path, output::PdfPageLayout(output::Paper::Letter, orientation), QStringLiteral("bench"),
        [&](QPainter& p) {
            output::TwipsPage page(p);
            return draw(page);
        },
        error);
}

void BM_ReportPdf(benchmark::State& bench) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // Solved once, ahead of the timed loop, so the figure covers drawing and writing the PDF but
    // not the solve. The fixed date keeps the printed content the same on every run.
    const Window w = Trapezoid();
    const output::PrintSource source{w.texts, w.state, kNumbers, QDate(2026, 3, 4),
                                     QStringLiteral("Untitled")};
    for (auto _ : bench) {
        const bool ok = Write(path, QPageLayout::Portrait, [&](output::TwipsPage& page) {
            output::PrintReport(page, source, w.shown);
            return true;
        });
        if (!ok) {
            bench.SkipWithError("the report was not written");
        }
    }
}

void BM_TablePdf10000(benchmark::State& bench) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    Window w = Trapezoid();
    // The sweep is also kept out of the timing; only the printout is measured.
    const std::vector<SweepPoint> rows = Rows(w);
    const output::PrintSource source{w.texts, w.state, kNumbers, QDate(2026, 3, 4),
                                     QStringLiteral("Untitled")};
    for (auto _ : bench) {
        const bool ok = Write(path, QPageLayout::Landscape, [&](output::TwipsPage& page) {
            return output::PrintTable(page, source, rows);
        });
        if (!ok) {
            bench.SkipWithError("the table was not written");
        }
    }
    // The real row count, to read the time against, whatever the sweep yields for its 10,000
    // steps.
    bench.counters["rows"] = static_cast<double>(rows.size());
}

// The report of the 100-point river with its section drawing (target 150 ms).
void BM_ReportWithSectionPdf100(benchmark::State& bench) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    SampleProject river;
    // This fills only the point table, so depth and slope are set separately below. The 108 is a
    // water surface elevation, about 16 ft above the bed near 92 and below both ends of the
    // section.
    SetRiverTexts(river.texts, kNumbers);
    river.texts.tbDepth = QStringLiteral("108");
    river.texts.tbSlope = QStringLiteral("0.001");
    river.state.ChanType = ChannelType::Irregular;
    river.state.SolveForFlow = true;
    const Window w = SolveSample(river, kNumbers);
    const output::PrintSource source{w.texts, w.state, kNumbers, QDate(2026, 3, 4),
                                     QStringLiteral("Untitled")};
    for (auto _ : bench) {
        const bool ok = Write(path, QPageLayout::Portrait, [&](output::TwipsPage& page) {
            output::PrintReport(page, source, w.shown, nullptr, output::ReportOptions{true});
            return true;
        });
        if (!ok) {
            bench.SkipWithError("the report was not written");
        }
    }
}

BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportWithSectionPdf100)->Unit(benchmark::kMillisecond);
// A fixed count keeps the run short: at the 3 s target, three passes take about 9 s.
BENCHMARK(BM_TablePdf10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hydrolark

int main(int argc, char** argv) {
    // Fonts need a GUI application; the offscreen one needs no display.
    int qtArgc = 3;
    // Qt keeps references to its argument count and array, so these locals must outlive `app`.
    // Being separate from argc and argv, they leave the command line whole for
    // benchmark::Initialize.
    char name[] = "print_bench";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
