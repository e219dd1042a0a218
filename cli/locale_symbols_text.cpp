// The number assembly by symbols alone: part of the Qt-free library, and
// compiled into the table's generator too, which keeps a locale only where
// this assembly is what Qt shows.
#include <algorithm>

#include "cli/locale_symbols.h"

namespace hydrolark::cli {

void AppendWithSymbols(std::string& out, std::string_view plain, const NumberSymbols& symbols) {
    std::string_view digits = plain;
    if (!digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
        if (std::any_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '1' && c <= '9'; })) {
            out += symbols.minus;
        }
    }
    const std::size_t point = std::min(digits.find('.'), digits.size());
    for (std::size_t i = 0; i < point; ++i) {
        out += digits[i];
        const std::size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0) {
            out += symbols.group;
        }
    }
    if (point < digits.size()) {
        out += symbols.decimal;
        out += digits.substr(point + 1);
    }
}

}  // namespace hydrolark::cli
