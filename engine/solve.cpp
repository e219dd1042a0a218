/*
 * Picks a solver by channel type, then by SolveForFlow, and hands back its status unchanged.
 */
#include "engine/solve.h"

#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/manning_trap.h"

namespace hydrolark {

SolveStatus Solve(ChannelState& s) {
    switch (s.ChanType) {
        case ChannelType::Circular:
            return s.SolveForFlow ? CircSolveFlow(s) : CircSolveDepth(s);
        case ChannelType::Irregular:
            return s.SolveForFlow ? IrregSolveFlow(s) : IrregSolveDepth(s);
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            // Leaving the switch also sends a type outside the enum to the trapezoid solvers, so
            // every path returns.
            break;
    }
    return s.SolveForFlow ? TrapSolveFlow(s) : TrapSolveDepth(s);
}

}  // namespace hydrolark
