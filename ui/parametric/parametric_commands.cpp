#include "ui/parametric/parametric_commands.h"

#include "core/run_definition.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/run_settings_dialog.h"
#include "ui/parametric/table_view.h"

namespace hydrolark::ui {

void ShowTable(QWidget* parent, const ChannelState& channel, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks) {
    StartRun(channel, run, RunKind::Table);
    if (!EditRunSettings(parent, RunKind::Table, channel, run, numbers)) {
        return;
    }
    TableView view(parent, channel, run, numbers, hooks);
    view.exec();
}

void ShowGraph(QWidget* parent, const ChannelState& channel, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks) {
    StartRun(channel, run, RunKind::Graph);
    if (!EditRunSettings(parent, RunKind::Graph, channel, run, numbers)) {
        return;
    }
    GraphView view(parent, channel, run, numbers, hooks);
    view.exec();
}

}  // namespace hydrolark::ui
