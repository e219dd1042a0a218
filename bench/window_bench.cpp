// Speed of the main window. Targets: from a keystroke in an input field to
// every result shown, 2 ms for any channel type but a 100-point irregular
// section, 5 ms for that; the window built and shown well within the 500 ms
// from process start to window (the whole process is timed by bench.sh).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "bench/river_texts.h"
#include "core/project_document.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

namespace hydrolark {
namespace {

NumberTexts Numbers() {
    return NumberTexts(QLocale(QLocale::English, QLocale::UnitedStates));
}

struct Window {
    explicit Window(ChannelType type) : document(Numbers()) {
        window = std::make_unique<ui::MainWindow>(document, prompts);
        window->show();
        QApplication::processEvents();
        // Each type solving for flow, so the depth field takes the keys.
        QAction* flow = window->findChild<QAction*>(QStringLiteral("mnuSolveForFlow"));
        flow->trigger();
        const char* names[] = {"mnuCircular", "mnuIrregular", "mnuRectangular", "mnuTrapezoidal",
                               "mnuTriangular"};
        window->findChild<QAction*>(QString::fromLatin1(names[static_cast<int>(type)]))->trigger();
    }
    QLineEdit* field(const char* name) const {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    void type(const char* name, const char* text) const {
        QLineEdit* e = field(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    ProjectDocument document;
    ui::DialogPrompts prompts;
    std::unique_ptr<ui::MainWindow> window;
};

// Types "5" after the depth and takes it back, each a keystroke that
// recalculates and shows every result; the pending paints of the fields
// that changed then run (into the offscreen backing store), so the time
// includes drawing them.
void Keystrokes(benchmark::State& bench, Window& w) {
    QLineEdit* depth = w.field("tbDepth");
    depth->setFocus();
    QApplication::processEvents();  // the focus selects the text: undo that
    depth->end(false);
    if (w.field("tbArea")->text().isEmpty()) {
        bench.SkipWithError("the channel does not solve");
        return;
    }
    bool append = true;
    for (auto _ : bench) {
        QTest::keyClick(depth, append ? Qt::Key_5 : Qt::Key_Backspace);
        QApplication::processEvents();
        append = !append;
    }
    if (w.field("tbArea")->text().isEmpty()) {
        bench.SkipWithError("the channel stopped solving");
    }
}

void BM_KeystrokeToResults_Trapezoid(benchmark::State& bench) {
    Window w(ChannelType::Trapezoidal);
    w.type("tbDepth", "4.2");
    w.type("tbSlope", "0.0008");
    w.type("tbMann", "0.025");
    w.type("tbBaseWidth", "12");
    w.type("tbSSL", "2");
    w.type("tbSSR", "3");
    Keystrokes(bench, w);
}

void BM_KeystrokeToResults_Circular(benchmark::State& bench) {
    Window w(ChannelType::Circular);
    w.type("tbDepth", "1.5");
    w.type("tbSlope", "0.005");
    w.type("tbMann", "0.013");
    w.type("tbDiameter", "36");
    Keystrokes(bench, w);
}

void BM_KeystrokeToResults_Irregular100Points(benchmark::State& bench) {
    Window w(ChannelType::Irregular);
    FieldTexts river = w.document.texts();
    SetRiverTexts(river, Numbers());
    w.document.setSection(river.IrregTable, river.IrregCount);
    w.type("tbSlope", "0.0005");
    w.type("tbDepth", "108");
    Keystrokes(bench, w);
}

// The same with Options > More Results shown: the keystroke target holds
// with the third frame recalculated too.
void KeystrokesWithMore(benchmark::State& bench, Window& w) {
    w.window->setMoreResultsShown(true);
    QApplication::processEvents();
    if (w.field("tbMore_sequent_depth")->text().isEmpty()) {
        bench.SkipWithError("no more results");
        return;
    }
    Keystrokes(bench, w);
}

void BM_KeystrokeToResults_TrapezoidMore(benchmark::State& bench) {
    Window w(ChannelType::Trapezoidal);
    w.type("tbDepth", "4.2");
    w.type("tbSlope", "0.0008");
    w.type("tbMann", "0.025");
    w.type("tbBaseWidth", "12");
    w.type("tbSSL", "2");
    w.type("tbSSR", "3");
    KeystrokesWithMore(bench, w);
}

void BM_KeystrokeToResults_CircularMore(benchmark::State& bench) {
    Window w(ChannelType::Circular);
    w.type("tbDepth", "1.5");
    w.type("tbSlope", "0.005");
    w.type("tbMann", "0.013");
    w.type("tbDiameter", "36");
    KeystrokesWithMore(bench, w);
}

void BM_KeystrokeToResults_Irregular100PointsMore(benchmark::State& bench) {
    Window w(ChannelType::Irregular);
    FieldTexts river = w.document.texts();
    SetRiverTexts(river, Numbers());
    w.document.setSection(river.IrregTable, river.IrregCount);
    w.type("tbSlope", "0.0005");
    w.type("tbDepth", "108");
    KeystrokesWithMore(bench, w);
}

void BM_WindowBuiltAndShown(benchmark::State& bench) {
    for (auto _ : bench) {
        ProjectDocument document(Numbers());
        ui::DialogPrompts prompts;
        ui::MainWindow window(document, prompts);
        window.show();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_KeystrokeToResults_Trapezoid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToResults_Circular)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToResults_Irregular100Points)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToResults_TrapezoidMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToResults_CircularMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToResults_Irregular100PointsMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowBuiltAndShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrolark
