#include "ui/parametric/parametric_commands.h"

#include "core/run_definition.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/table_view.h"

namespace hydrolark::ui {

void ShowTable(QWidget* parent, FieldTexts& texts, ChannelState& state, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks) {
    StartRun(state, run, RunKind::Table);
    if (!EditRunSettings(parent, RunKind::Table, state, run, numbers)) {
        return;
    }
    TableView view(parent, texts, state, run, numbers, hooks);
    view.exec();
}

void ShowGraph(QWidget* parent, FieldTexts& texts, ChannelState& state, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks) {
    StartRun(state, run, RunKind::Graph);
    if (!EditRunSettings(parent, RunKind::Graph, state, run, numbers)) {
        return;
    }
    GraphView view(parent, texts, state, run, numbers, hooks);
    view.exec();
}

}  // namespace hydrolark::ui
