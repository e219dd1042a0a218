#pragma once

#include "core/project_document.h"
#include "ui/parametric/view_print_hooks.h"

// The table and graph views' File > Print, printing under the page frame of
// the project the main window shows.
namespace hydrolark::ui {

// `document` outlives the views the hooks are given to.
ViewPrintHooks PrintHooksFor(const ProjectDocument& document);

}  // namespace hydrolark::ui
