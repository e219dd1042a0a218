/*
 * Builds the print hooks of the table and graph views; each hook reads the project only when it is
 * called, so a printout shows the project as it stands then, not as it stood when the hooks were
 * made.
 */
#include "ui/print/view_print_hooks_for.h"

#include "ui/print/print_commands.h"

namespace hydrolark::ui {

ViewPrintHooks PrintHooksFor(const ProjectDocument& document) {
    ViewPrintHooks hooks;
    hooks.printTable = [&document](QWidget* parent, const std::vector<SweepPoint>& points) {
        PrintTableCommand(parent, points, document.texts(), document.state(), document.numbers(),
                          document.fileTitle(), VariedDecimalsOf(document.run()));
    };
    hooks.printGraph = [&document](QWidget* parent, const ChartPainter& chart) {
        PrintGraphCommand(parent, chart, document.texts(), document.state(), document.numbers(),
                          document.fileTitle());
    };
    return hooks;
}

}  // namespace hydrolark::ui
