#pragma once

#include <QTextStream>

#include "cli/cli_args.h"
#include "core/number_texts.h"

// "table": a parametric table run with the defaults of the Table command.
namespace hydrolark::cli {

const std::set<QString>& TableOptionNames();
int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

}  // namespace hydrolark::cli
