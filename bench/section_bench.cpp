// Speed of the section windows. Targets: a paste of 100 rows into the section
// editor shown and charted within 20 ms; the cross-section view of a
// 100-point section opened (drawn, shown and painted) within 50 ms, and
// resized and painted again within 16 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "bench/river_texts.h"
#include "core/field_texts.h"
#include "core/number_texts.h"
#include "output/section_geometry.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/section/section_view.h"

namespace hydrolark {
namespace {

const NumberTexts& Numbers() {
    static const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};
    return numbers;
}

// The benchmarks' 100-point river as the texts the main window holds.
FieldTexts RiverTexts() {
    FieldTexts texts;
    SetRiverTexts(texts, Numbers());
    texts.tbDepth = QStringLiteral("108");
    return texts;
}

// The river as a spreadsheet copies it, each elevation raised by `raise`.
QString RiverClip(double raise) {
    const FieldTexts texts = RiverTexts();
    QString clip;
    for (int i = 1; i <= texts.IrregCount; ++i) {
        const double elev = Numbers().read(texts.IrregTable[i][2]).value_or(0.0) + raise;
        clip += texts.IrregTable[i][1] + QLatin1Char('\t') + QString::number(elev, 'f', 2) +
                QLatin1Char('\t') + texts.IrregTable[i][3] + QStringLiteral("\r\n");
    }
    return clip;
}

// Each paste lands in a freshly opened editor, already shown and painted, as
// the user's first paste after opening it does.
void BM_PasteHundredRowsShownAndCharted(benchmark::State& state) {
    const QString clip = RiverClip(0.0);
    for (auto _ : state) {
        state.PauseTiming();
        ui::IrregularEditor editor(
            FieldTexts{}, kEnglish, Numbers(),
            [](QWidget*, ui::MessageIcon, const QString&, const QString&) {});
        editor.show();
        QApplication::processEvents();
        editor.repaint();
        QGuiApplication::clipboard()->setText(clip);
        auto* paste = editor.findChild<QPushButton*>(QStringLiteral("cmdPaste"));
        state.ResumeTiming();
        paste->click();
        QApplication::processEvents();
        editor.repaint();
    }
}

// A paste over an earlier one, the chart moving to other elevations.
void BM_PasteHundredRowsAgain(benchmark::State& state) {
    ui::IrregularEditor editor(FieldTexts{}, kEnglish, Numbers(),
                               [](QWidget*, ui::MessageIcon, const QString&, const QString&) {});
    editor.show();
    QApplication::processEvents();
    editor.repaint();
    auto* paste = editor.findChild<QPushButton*>(QStringLiteral("cmdPaste"));
    const QString clips[] = {RiverClip(0.0), RiverClip(1.5)};
    int k = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->setText(clips[k++ % 2]);
        paste->click();
        QApplication::processEvents();
        editor.repaint();
    }
}
BENCHMARK(BM_PasteHundredRowsAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHundredRowsShownAndCharted)->Unit(benchmark::kMillisecond);

// Opens, shows, paints and closes the cross-section view of `texts`.
void OpenSectionViews(benchmark::State& state, const FieldTexts& texts) {
    ChannelState channel;
    channel.ChanType = ChannelType::Irregular;
    for (auto _ : state) {
        ui::SectionView view(DrawChannel(texts, channel, Numbers()));
        view.show();
        QApplication::processEvents();
        view.repaint();
        view.close();
    }
}

void BM_SectionViewOpen100(benchmark::State& state) {
    OpenSectionViews(state, RiverTexts());
}
BENCHMARK(BM_SectionViewOpen100)->Unit(benchmark::kMillisecond);

// The most broken water surface 100 points can give: every other point
// under water, 50 separate stretches, each a series of its own.
void BM_SectionViewOpen100Sawtooth(benchmark::State& state) {
    FieldTexts texts;
    for (int i = 1; i <= 100; ++i) {
        texts.IrregTable[i][1] = QString::number(10 * i);
        texts.IrregTable[i][2] = i % 2 == 0 ? QStringLiteral("100") : QStringLiteral("104");
    }
    texts.IrregCount = 100;
    texts.tbDepth = QStringLiteral("102");
    OpenSectionViews(state, texts);
}
BENCHMARK(BM_SectionViewOpen100Sawtooth)->Unit(benchmark::kMillisecond);

// The open view of the 100-point river resized by the user: each step a
// new size, laid out and painted again (target 16 ms, one frame).
void BM_SectionViewResized100(benchmark::State& state) {
    FieldTexts texts = RiverTexts();
    ChannelState channel;
    channel.ChanType = ChannelType::Irregular;
    ui::SectionView view(DrawSection(texts, channel, Numbers(), QStringLiteral("180"), false),
                         ui::SectionProject{texts, channel, Numbers()}, nullptr,
                         ui::StandardSectionSeams());
    view.show();
    QApplication::processEvents();
    const QSize sizes[] = {QSize(640, 420), QSize(900, 600), QSize(500, 340)};
    int k = 0;
    for (auto _ : state) {
        view.resize(sizes[k++ % 3]);
        QApplication::processEvents();
        view.repaint();
    }
}
BENCHMARK(BM_SectionViewResized100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrolark
