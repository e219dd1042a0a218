// Draws the pictures of docs/images: the section editor with a surveyed
// river section pasted in, and the cross-section view of a trapezoid (also
// in true shape), a part-full pipe and that river, and that river's view
// exported as PNG. Run under a display (xvfb-run) with the
// output folder as its argument.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "core/calculation.h"
#include "output/section_export.h"
#include "output/section_geometry.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/irregular/point_grid_view.h"
#include "ui/section/section_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

// A river surveyed at 40 points: a wooded left bank, a side channel behind a
// low levee, the main channel with a gravel bar, a grassed right bank.
const char* const kRiver =
    "0\t108.2\t0.045\r\n8\t106.9\t\r\n15\t105.4\t\r\n22\t104.1\t\r\n30\t103.6\t0.035\r\n"
    "38\t103.2\t\r\n45\t102.4\t\r\n52\t101.1\t\r\n58\t99.2\t\r\n63\t98.6\t\r\n"
    "68\t99.5\t\r\n72\t100.8\t\r\n76\t101.3\t\r\n80\t100.2\t\r\n84\t97.5\t0.030\r\n"
    "88\t95.1\t\r\n92\t93.4\t\r\n96\t92.2\t\r\n100\t91.6\t\r\n104\t91.9\t\r\n"
    "108\t92.8\t\r\n112\t94.7\t\r\n116\t97.3\t\r\n119\t99.4\t\r\n122\t100.6\t\r\n"
    "125\t100.9\t\r\n128\t99.8\t\r\n131\t97.6\t\r\n135\t95.2\t\r\n139\t93.9\t\r\n"
    "143\t94.3\t\r\n147\t96.0\t\r\n151\t98.4\t\r\n155\t100.5\t0.040\r\n162\t102.0\t\r\n"
    "170\t103.1\t\r\n178\t103.9\t\r\n186\t104.8\t\r\n194\t106.3\t\r\n200\t108.0\t\r\n";

void Save(QWidget& w, const QDir& dir, const QString& name) {
    w.show();
    w.activateWindow();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
    const QString path = dir.filePath(name);
    if (!w.grab().save(path)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    w.hide();
}

// The view of a solved channel, as the main window's Section opens it.
void ShowView(FieldTexts texts, ChannelState state, const NumberTexts& numbers, const QDir& dir,
              const QString& name, bool trueShape = false) {
    const ShownResults shown = ValidateAndSolve(texts, state, numbers);
    SectionView view(DrawSection(texts, state, numbers, shown.tbTopW, trueShape),
                     SectionProject{texts, state, numbers}, nullptr, StandardSectionSeams());
    view.setTrueShape(trueShape);
    Save(view, dir, name);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};

    IrregularEditor editor(FieldTexts{}, kEnglish, numbers,
                           [](QWidget*, ui::MessageIcon, const QString&, const QString&) {});
    QGuiApplication::clipboard()->setText(QString::fromLatin1(kRiver));
    editor.show();
    editor.findChild<QPushButton*>(QStringLiteral("cmdPaste"))->click();
    editor.gridView()->scrollToTop();
    Save(editor, dir, QStringLiteral("section-editor-river.png"));

    FieldTexts trapezoid;
    trapezoid.tbDepth = QStringLiteral("2.5");
    trapezoid.tbBaseWidth = QStringLiteral("10");
    trapezoid.tbSSL = QStringLiteral("1.5");
    trapezoid.tbSSR = QStringLiteral("2");
    trapezoid.tbSlope = QStringLiteral("0.001");
    trapezoid.tbMann = QStringLiteral("0.013");
    ChannelState state;
    state.SolveForFlow = true;
    state.ChanType = ChannelType::Trapezoidal;
    ShowView(trapezoid, state, numbers, dir, QStringLiteral("section-trapezoid.png"));
    ShowView(trapezoid, state, numbers, dir, QStringLiteral("section-trapezoid-true-shape.png"),
             true);
    FieldTexts pipe;
    pipe.tbDiameter = QStringLiteral("36");
    pipe.tbDepth = QStringLiteral("1.80");
    pipe.tbSlope = QStringLiteral("0.005");
    pipe.tbMann = QStringLiteral("0.013");
    state.ChanType = ChannelType::Circular;
    ShowView(pipe, state, numbers, dir, QStringLiteral("section-pipe.png"));

    FieldTexts river;
    river.tbDepth = QStringLiteral("100.40");
    river.tbSlope = QStringLiteral("0.001");
    editor.storeInto(river);
    state.ChanType = ChannelType::Irregular;
    ShowView(river, state, numbers, dir, QStringLiteral("section-river.png"));

    // File > Export... of that view as PNG: black on white at twice the
    // screen's pixels.
    const ShownResults shown = ValidateAndSolve(river, state, numbers);
    QString error;
    if (!output::ExportSection(
            dir.filePath(QStringLiteral("section-river-export.png")), output::SectionFileType::Png,
            DrawSection(river, state, numbers, shown.tbTopW, false), QSize(390, 263), error)) {
        qFatal("%s", qPrintable(error));
    }
    return 0;
}
