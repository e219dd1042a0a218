#pragma once

#include <optional>

// The common "solve" of a script, answered without loading Qt or the
// commands module: most of such a process's start is loading them.
namespace hydrolark::cli {

// The exit status when this path answered the command line, its output
// written and checked; std::nullopt when the commands module must.
std::optional<int> QuickSolve(int argc, const char* const* argv);

}  // namespace hydrolark::cli
