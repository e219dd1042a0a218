#pragma once

#include <QTextStream>
#include <set>

#include "core/number_texts.h"
#include "script/cli_args.h"

// "batch": many cases, each solved as "solve" solves it, one output row per
// case in the order given.
namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

// `in` is standard input, for CASES "-".
int BatchCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

}  // namespace hydrolark::cli
