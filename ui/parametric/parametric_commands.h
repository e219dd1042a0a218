#pragma once

#include <QWidget>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/run_definition.h"
#include "engine/channel_state.h"
#include "ui/parametric/view_print_hooks.h"

// The main window's Output > Table... and Graph... commands (and their
// toolbar buttons): reset the run definition, show the run's settings and,
// unless they were cancelled, the view, all modal over `parent`.
namespace hydrolark::ui {

void ShowTable(QWidget* parent, const ChannelState& channel, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks = {});
void ShowGraph(QWidget* parent, const ChannelState& channel, RunDefinition& run,
               const NumberTexts& numbers, const ViewPrintHooks& hooks = {});

}  // namespace hydrolark::ui
