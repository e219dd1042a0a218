// hydrolark_completion OUT: writes hydrolark-cli's bash completion, made
// from the command line's table of options, to the file OUT.
#include <cstdio>
#include <string>

#include "script/option_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hydrolark_completion OUT\n", stderr);
        return 2;
    }
    const std::string script = hydrolark::script::CompletionScript();
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written =
        out != nullptr && std::fwrite(script.data(), 1, script.size(), out) == script.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "hydrolark_completion: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
