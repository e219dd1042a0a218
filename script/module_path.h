#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the command line's modules are (the commands, the PDF drawing):
// beside the program in a build, or where the installation puts them,
// relative to the program's own folder. Qt-free, as the launcher is.
namespace hydrolark::script {

// The paths to try for the module file `name`, in order.
std::vector<std::string> ModuleCandidates(std::string_view name);

}  // namespace hydrolark::script
