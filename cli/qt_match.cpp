#include "cli/qt_match.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace hydrolark::cli {

bool LinkNamesFile(const char* link, const char* file) {
    // A library path of the user's may hold another Qt of the same name.
    const char* paths = std::getenv("LD_LIBRARY_PATH");
    if (paths != nullptr && *paths != '\0') {
        return false;
    }
    // Debian links the soname straight to the versioned file: one call.
    char target[256];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return false;
    }
    target[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : target, file) == 0;
}

bool RunsOnTheTablesQt() {
    return LinkNamesFile(HYDROLARK_QT_CORE_LINK, HYDROLARK_QT_CORE_FILE);
}

}  // namespace hydrolark::cli
