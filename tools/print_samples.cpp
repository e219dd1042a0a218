// Writes every printout of three sample channels as PDF files into the
// folder given, for looking at them (pdftoppm) and for the pictures in
// docs/images: a trapezoid in English units, a pipe in metric units and a
// surveyed section of 100 points. With "--dialogs" instead of a folder it
// runs the trapezoid's Print command with the real printer dialog, with
// "--preview" the print preview of the section's table, to look at them.
// Not part of the program or the tests.

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QPrinter>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <cstdio>

#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/tests/sample_projects.h"
#include "ui/print/print_commands.h"

namespace hydrolark {
namespace {

// One channel to print. The makers below fill file, texts and state; run starts empty and is set
// by Sweep, or by hand in main's preview branch. file points at a string literal and becomes the
// stem of each PDF name, as in "pipe-metric-table.pdf".
struct Sample {
    const char* file;
    FieldTexts texts;
    ChannelState state;
    RunDefinition run{};
};

// The tests' sample channels under the longer titles of the pictures.
Sample Trapezoid() {
    const SampleProject p = MillRaceSample();
    Sample s{"trapezoid", p.texts, p.state};
    s.texts.tbProjName = QStringLiteral("Mill race, lined section");
    return s;
}

Sample MetricPipe() {
    const SampleProject p = CulvertSample();
    Sample s{"pipe-metric", p.texts, p.state};
    s.texts.tbProjName = QStringLiteral("Culvert under the road");
    return s;
}

// A river with overbanks: 100 points over 990 ft, lowest at 92 ft.
Sample River() {
    // Starts from blank texts and state, so only the fields set here differ from their defaults.
    Sample s{"section-100", {}, {}};
    s.state.ChanType = ChannelType::Irregular;
    s.state.SolveForFlow = true;
    s.texts.tbProjName = QStringLiteral("Creek at mile 12, surveyed section of 100 points");
    s.texts.tbDepth = QStringLiteral("104");
    s.texts.tbSlope = QStringLiteral("0.0015");
    for (int i = 1; i <= 100; ++i) {
        const double x = (i - 1) * 10.0;
        const double d = std::abs(x - 495.0);
        // A symmetric profile around x = 495: a shallow V up to 60 ft out, steeper banks up to 120
        // ft, then nearly flat ground. Row 50 has x = 490, so d = 5 and elev = 92.5; row 39 has x
        // = 380, d = 115 and 98 + 55/6, stored as "107.2".
        const double elev = d < 60    ? 92 + d / 10
                            : d < 120 ? 98 + (d - 60) / 6
                                      : 108 + (d - 120) / 80;
        s.texts.IrregTable[i][1] = QString::number(x);
        s.texts.IrregTable[i][2] = QString::number(elev, 'f', 1);
        // The third column is filled only where its value changes: 0.06 from row 1, 0.03 from row
        // 39 (x = 380) and 0.06 again from row 63 (x = 620).
        if (i == 1 || i == 39 || i == 63) {
            s.texts.IrregTable[i][3] = i == 39 ? QStringLiteral("0.03") : QStringLiteral("0.06");
        }
    }
    // Has to match the last row the loop fills; rows count from 1.
    s.texts.IrregCount = 100;
    return s;
}

// Runs the settings model without its dialog: StartRun sets up s.run, load and accept pass it
// through the model, and RunSweep then hands over one point at a time. s.run keeps the settings
// afterwards, and main reads the graph's columns from it.
std::vector<SweepPoint> Sweep(Sample& s, RunKind kind, const NumberTexts& numbers) {
    StartRun(s.state, s.run, kind);
    RunSettingsModel settings(kind, s.state, s.run, numbers);
    settings.load();
    settings.accept();
    std::vector<SweepPoint> points;
    RunSweep(s.state, s.run, numbers, kind == RunKind::Table,
             [&](const SweepPoint& p) { points.push_back(p); });
    return points;
}

// Sets up a PDF printer for one file and lets the callback print to it. The printer choice is
// answered in code, so no dialog waits for a user, and failure messages go to stderr. Returns true
// only for the outcome Printed.
bool Write(const QString& path, QPageLayout::Orientation o,
           const std::function<ui::PrintOutcome(const ui::PrintJob&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(o);
    ui::PrintDialogs dialogs;
    dialogs.choosePrinter = [](QWidget*, QPrinter&) { return ui::PrintChoice::Print; };
    dialogs.reportFailure = [](QWidget*, ui::MessageIcon, const QString&, const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
    };
    return print(ui::PrintJob{printer, dialogs}) == ui::PrintOutcome::Printed;
}

}  // namespace
}  // namespace hydrolark

int main(int argc, char** argv) {
    using namespace hydrolark;
    QApplication app(argc, argv);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--dialogs")) {
        const NumberTexts numbers = NumberTexts::System();
        Sample s = Trapezoid();
        const ShownResults shown = ValidateAndSolve(s.texts, s.state, numbers);
        ui::PrintReportCommand(nullptr, s.texts, s.state, shown, numbers,
                               QStringLiteral("Untitled"));
        return 0;
    }
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--preview")) {
        const NumberTexts numbers = NumberTexts::System();
        Sample s = Trapezoid();
        ValidateAndSolve(s.texts, s.state, numbers);
        // Sets the run by hand instead of through Sweep: 0 to 5 in steps of 0.05 is 100 steps,
        // enough rows for a long table.
        s.run.VaryParam = kCodeLength;
        s.run.VaryMin = 0.0;
        s.run.VaryMax = 5.0;
        s.run.VaryIncrement = 0.05;
        std::vector<SweepPoint> rows;
        RunSweep(s.state, s.run, numbers, true, [&](const SweepPoint& p) { rows.push_back(p); });
        QPrinter printer(QPrinter::HighResolution);
        ui::PrintDialogs dialogs = ui::StandardPrintDialogs();
        dialogs.choosePrinter = [](QWidget*, QPrinter&) { return ui::PrintChoice::Preview; };
        ui::PrintTable(nullptr, ui::PrintJob{printer, dialogs}, rows, s.texts, s.state, numbers);
        return 0;
    }
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // A fixed locale keeps number formats in the PDFs the same on every machine; the two dialog
    // modes above use the system's.
    const NumberTexts numbers(QLocale(QLocale::English, QLocale::UnitedStates));
    bool ok = true;
    for (Sample s : {Trapezoid(), MetricPipe(), River()}) {
        const ShownResults shown = ValidateAndSolve(s.texts, s.state, numbers);
        const QString base = out.filePath(QString::fromLatin1(s.file));
        // The &= does not short-circuit, so a failed file still lets the remaining ones be
        // written.
        ok &= Write(base + "-report.pdf", QPageLayout::Portrait, [&](const ui::PrintJob& j) {
            return ui::PrintReport(nullptr, j, s.texts, s.state, shown, numbers);
        });
        const std::vector<SweepPoint> rows = Sweep(s, RunKind::Table, numbers);
        ok &= Write(base + "-table.pdf", QPageLayout::Landscape, [&](const ui::PrintJob& j) {
            return ui::PrintTable(nullptr, j, rows, s.texts, s.state, numbers);
        });

        const std::vector<SweepPoint> graph = Sweep(s, RunKind::Graph, numbers);
        // Read after the graph's Sweep, which has replaced the table's settings in s.run.
        const int xc = VariedColumn(s.run.VaryParam);
        const int yc = s.run.GraphY;
        const ColumnTexts headers = SweepHeaders(s.state, HeaderStyle::Graph);
        auto* series = new QLineSeries;
        for (const SweepPoint& p : graph) {
            // A point is dropped unless both values are numbers, since number() is wanted from
            // each; the line then joins its neighbours.
            if (p[xc].kind() == Value::Kind::Number && p[yc].kind() == Value::Kind::Number) {
                series->append(p[xc].number(), p[yc].number());
            }
        }
        QChartView view;
        // The chart takes ownership of the series, and both go with the view at the end of each
        // pass. The default axes are built from the series already added, so this comes before
        // createDefaultAxes, and the titles come after it.
        view.chart()->addSeries(series);
        view.chart()->createDefaultAxes();
        view.chart()->legend()->hide();
        view.chart()->axes(Qt::Horizontal).front()->setTitleText(headers[xc]);
        view.chart()->axes(Qt::Vertical).front()->setTitleText(headers[yc]);
        view.resize(640, 420);
        // The chart lays itself out once its view is shown.
        view.show();
        QApplication::processEvents();
        auto chart = [&](QPainter& p, const QRectF& r) {
            // The empty source rectangle means the whole viewport, scaled into r without
            // distortion.
            static_cast<QGraphicsView&>(view).render(&p, r, QRect(), Qt::KeepAspectRatio);
        };
        // Both orientations draw the same live view, whose 640 by 420 size is passed along as the
        // chart's size.
        for (auto [name, o] : {std::pair{"-graph-portrait.pdf", QPageLayout::Portrait},
                               std::pair{"-graph-landscape.pdf", QPageLayout::Landscape}}) {
            ok &= Write(base + name, o, [&](const ui::PrintJob& j) {
                return ui::PrintGraph(nullptr, j, chart, QSizeF(view.size()), s.texts, s.state,
                                      numbers);
            });
        }
    }
    return ok ? 0 : 1;
}
