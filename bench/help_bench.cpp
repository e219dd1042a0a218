// The time from a Help command to the help window drawn on its first topic,
// with the program's own help file: opening the file, reading both
// sitemaps, building the window and laying out and painting the topic.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bin/help_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include "ui/help/help_browser.h"
#include "ui/help/help_controller.h"
#include "ui/help/help_window.h"

namespace {

using hydrolark::ui::HelpController;

void Open(benchmark::State& state, int pane) {
    for (auto _ : state) {
        HelpController help(nullptr, QStringLiteral(HYDROLARK_HELP_CHM), {});
        if (pane == 0) {
            help.showContents();
        } else if (pane == 1) {
            help.showIndex();
        } else {
            help.showTopic(2000);
        }
        if (help.window() == nullptr) {
            state.SkipWithError("the help file did not open");
            return;
        }
        const QPixmap drawn = help.window()->grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
        state.PauseTiming();
        help.closeAll();
        state.ResumeTiming();
    }
}

void BM_HelpContents(benchmark::State& state) {
    Open(state, 0);
}
void BM_HelpIndex(benchmark::State& state) {
    Open(state, 1);
}
void BM_HelpLicenceTopic(benchmark::State& state) {
    Open(state, 2);
}

BENCHMARK(BM_HelpContents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpLicenceTopic)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The first opening in a process also loads the fonts and the style,
    // as the first Help command of a session does: timed once, apart.
    {
        QElapsedTimer clock;
        clock.start();
        HelpController help(nullptr, QStringLiteral(HYDROLARK_HELP_CHM), {});
        help.showContents();
        if (help.window() != nullptr) {
            const QPixmap drawn = help.window()->grab();
            benchmark::DoNotOptimize(drawn.cacheKey());
        }
        // QString::number writes the period whatever the C library's locale.
        std::printf(
            "first help window of the process, drawn: %s ms\n",
            qPrintable(QString::number(static_cast<double>(clock.nsecsElapsed()) / 1e6, 'f', 1)));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
