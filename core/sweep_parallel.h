#pragma once

#include <cstddef>
#include <vector>

#include "core/sweep_points.h"
#include "core/sweep_solver.h"

// The sweep spread over several threads: the values are solved ahead on
// workers and handed on in order, with the same bits, on the caller's thread.
namespace hydrolark::sweep {

// The threads a run of `points` values of `channel` is worth: `asked` when
// above 0, else as many as the modelled cost of its points pays for, at
// most the cores.
int ThreadsFor(int asked, std::size_t points, const ChannelState& channel);

// Solves `values` of the varied input on `threads` threads, each on its own
// copy of `channel`, and hands the accepted points and their rows to
// `onRow` in order; returns how many were accepted. An exception from a
// worker or from `onRow` ends the run at its point and is thrown on.
int SweepInParallel(const ChannelState& channel, int varyParam, const NumberTexts& numbers,
                    const std::vector<double>& values, const PointSolver& solver,
                    const SweepOptions& options, const SweepRowCallback& onRow, int threads);

}  // namespace hydrolark::sweep
