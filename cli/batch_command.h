#pragma once

#include <QTextStream>
#include <set>

#include "cli/cli_args.h"
#include "core/number_texts.h"

// "batch": many cases, each solved as "solve" solves it, one output row per
// case in the order given.
namespace hydrolark::cli {

// `in` is standard input, for CASES "-".
int BatchCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

}  // namespace hydrolark::cli
