// Shows one parametric view as the program shows it and saves a picture of
// it, for the README: parametric_shots table|pipe|river|pipe-second|
// pipe-export|table-settings|graph-settings[-dark] FILE.png. Run under Xvfb;
// the run definition is what the Table or Graph command starts with.
// "pipe-second" adds the velocity on a right-hand axis; "pipe-export" writes
// FILE.png through the graph's own File > Export Picture... instead; "-dark"
// shows the view under a dark palette (Fusion).
#include <QApplication>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/calculation.h"
#include "core/run_definition.h"
#include "tools/showcase.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/table_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

// The view the picture is taken of, built for `which`.
std::unique_ptr<QDialog> ViewFor(const QString& which, const QString& file, showcase::Project& p,
                                 const NumberTexts& numbers) {
    if (which.endsWith(QLatin1String("-settings"))) {
        const RunKind kind =
            which.startsWith(QLatin1String("table")) ? RunKind::Table : RunKind::Graph;
        StartRun(p.state, p.run, kind);
        return std::make_unique<RunSettingsDialog>(kind, p.state, p.run, numbers);
    }
    if (which == QLatin1String("table")) {
        StartRun(p.state, p.run, RunKind::Table);
        auto view = std::make_unique<TableView>(nullptr, p.state, p.run, numbers);
        view->resize(1100, 520);
        return view;
    }
    // Solved as the main window solves its inputs, for the design point.
    ValidateAndSolve(p.texts, p.state, numbers);
    StartRun(p.state, p.run, RunKind::Graph);
    p.run.VaryIncrement = (p.run.VaryMax.number() - p.run.VaryMin.number()) / 200.0;
    // The pipe draws one line; the others a second result too.
    p.run.SecondY = which == QLatin1String("river") || which == QLatin1String("pipe")
                        ? 0
                        : static_cast<int>(kColVelocity);
    ViewPrintHooks hooks;
    hooks.exports.saveFileName = [file](QWidget*, const QString&, const QString&, QString& filter) {
        filter = QStringLiteral("PNG picture (*.png)");
        return file;
    };
    auto view = std::make_unique<GraphView>(nullptr, p.state, p.run, numbers, hooks);
    view->resize(820, 560);
    return view;
}

// A selection in a table and a hovered point on a one-line graph, as a
// user's pointer leaves them.
void MarkAsAUserWould(QDialog& view) {
    if (auto* grid = view.findChild<QTableView*>()) {
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(4, 0), grid->model()->index(7, 2)),
            QItemSelectionModel::Select);
    }
    auto* graph = dynamic_cast<GraphView*>(&view);
    if (graph != nullptr && graph->secondY() == 0) {
        QTimer::singleShot(300, graph, [graph] {
            GraphChartView* chart = graph->chartView();
            const QList<QPointF>& points = graph->series().points;
            if (!points.isEmpty()) {
                const QPointF at = chart->chart()->mapToPosition(points[points.size() * 2 / 3]);
                chart->hoverTextAt(chart->mapFromScene(at));
            }
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: parametric_shots table|pipe|river|pipe-second|pipe-export|table-settings|"
            "graph-settings[-dark] FILE.png\n");
        return 2;
    }
    QString which = QString::fromLocal8Bit(argv[1]);
    if (which.endsWith(QLatin1String("-dark"))) {
        which.chop(5);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(showcase::DarkPalette());
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const NumberTexts numbers = NumberTexts::System();
    showcase::Project p = which == QLatin1String("table")           ? showcase::Trapezoid()
                          : which.startsWith(QLatin1String("pipe")) ? showcase::Pipe()
                                                                    : showcase::River();
    const std::unique_ptr<QDialog> view = ViewFor(which, file, p, numbers);
    if (which == QLatin1String("pipe-export")) {
        view->show();
        QCoreApplication::processEvents();
        const bool written = !static_cast<GraphView*>(view.get())->exportPicture().isEmpty();
        return written ? 0 : 1;
    }
    view->move(0, 0);
    view->show();
    MarkAsAUserWould(*view);
    QTimer::singleShot(900, view.get(), [&view, file] {
        if (!view->grab().save(file)) {
            std::fprintf(stderr, "parametric_shots: cannot write %s\n", qPrintable(file));
        }
        QApplication::quit();
    });
    return app.exec();
}
