#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/commands_module.h"
#include "cli/quick_solve.h"
#include "script/module_path.h"

// The program links no Qt: the common solve is answered here, and every
// other command line by the commands module, which holds the command line
// on Qt and is loaded only then.
namespace {

using Entry = decltype(&hydrolark_cli_run);

// The module's entry, or nullptr with the reason in `reason`.
Entry LoadCommands(std::string& reason) {
    const char* const name = HYDROLARK_COMMANDS_MODULE_NAME;
    reason = std::string("the commands module ") + name + " is not installed";
    for (const std::string& path : hydrolark::script::ModuleCandidates(name)) {
        if (access(path.c_str(), F_OK) != 0) {
            // Only its absence is "not installed": a folder this user may
            // not enter says so.
            if (errno != ENOENT) {
                reason = "cannot reach the commands module " + path + ": " + std::strerror(errno);
            }
            continue;
        }
        // Each library binds its functions as its own link says, as when
        // the program linked Qt itself: RTLD_NOW would bind every function
        // of Qt Core's libraries at once, a sixth more of a --help
        // process's instructions. Never unloaded: the process ends in the
        // module.
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module == nullptr) {
            reason = dlerror();
            continue;
        }
        if (void* entry = dlsym(module, "hydrolark_cli_run")) {
            return reinterpret_cast<Entry>(entry);
        }
        reason = dlerror();
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit met by the output or a file written is an error the
    // command reports, not the end of the process with the file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::optional<int> code = hydrolark::cli::QuickSolve(argc, argv)) {
        return *code;
    }
    std::string reason;
    const Entry run = LoadCommands(reason);
    if (run == nullptr) {
        std::fprintf(stderr, "hydrolark-cli: cannot start: %s\n", reason.c_str());
        return 1;
    }
    return run(argc, argv);
}
