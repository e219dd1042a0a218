#include "cli/quick_solve.h"

namespace hydrolark::cli {

std::optional<int> QuickSolve(int /*argc*/, const char* const* /*argv*/) {
    return std::nullopt;
}

}  // namespace hydrolark::cli
