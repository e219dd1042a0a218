/*
 * Each command is one blocking sequence: StartRun with its own RunKind, the settings dialog, then
 * the view's event loop. StartRun comes first so that the dialog opens on the new run.
 */
#include "ui/parametric/parametric_commands.h"

#include "core/run_definition.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/table_view.h"

namespace hydrolark::ui {

void ShowTable(QWidget* parent, FieldTexts& texts, ChannelState& state, const NumberTexts& numbers,
               const ViewPrintHooks& hooks) {
    StartRun(state, RunKind::Table);
    if (!EditRunSettings(parent, RunKind::Table, state, numbers)) {
        return;
    }
    // The view is a local whose exec() blocks until it closes, so the command returns with the
    // view already destroyed.
    TableView view(parent, texts, state, numbers, hooks);
    view.exec();
}

void ShowGraph(QWidget* parent, FieldTexts& texts, ChannelState& state, const NumberTexts& numbers,
               const ViewPrintHooks& hooks) {
    StartRun(state, RunKind::Graph);
    // A new run draws one line until a second result is chosen.
    int secondY = 0;
    if (!EditRunSettings(parent, RunKind::Graph, state, numbers, &secondY)) {
        return;
    }
    GraphView view(parent, texts, state, numbers, hooks, secondY);
    view.exec();
}

}  // namespace hydrolark::ui
