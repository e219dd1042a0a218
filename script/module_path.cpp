#include "script/module_path.h"

#include <filesystem>
#include <system_error>

namespace hydrolark::script {

std::vector<std::string> ModuleCandidates(std::string_view name) {
    namespace fs = std::filesystem;
    // The kernel gives the program's own path with every link resolved:
    // one call, where a canonical path asks once for each folder.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path() : self.parent_path();
    return {(folder / name).string(),
            (folder / HYDROLARK_MODULE_FROM_BIN / name).lexically_normal().string()};
}

}  // namespace hydrolark::script
