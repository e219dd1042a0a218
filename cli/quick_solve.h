#pragma once

#include <optional>
#include <string>

#include "cli/locale_symbols.h"

// The common "solve" of a script, answered without loading Qt or the
// commands module: most of such a process's start is loading them.
namespace hydrolark::cli {

// The exit status when this path answered the command line, its output
// written and checked; std::nullopt when the commands module must.
std::optional<int> QuickSolve(int argc, const char* const* argv);

// What QuickSolve prints for this command line under this environment, with
// the exit status 0; std::nullopt where it leaves the command line to the
// commands module.
std::optional<std::string> QuickSolveAnswer(int argc, const char* const* argv,
                                            const LocaleEnvironment& env);

}  // namespace hydrolark::cli
