#include "cli/locale_symbols.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace hydrolark::cli {

namespace {

struct LocaleEntry {
    std::string_view name;
    NumberSymbols symbols;
};

// kLocaleTable, sorted by name: every locale name whose QLocale shows numbers
// as NumberFormat does with its symbols, also with ".UTF-8" or ".utf8"
// after the name; written by hydrolark_locale_table at build time.
#include "locale_table.inc"

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// The table's entry for a name as the environment gives it. Qt ignores a
// codeset and a modifier ("sr_RS@latin" is the Cyrillic sr_RS); only the
// UTF-8 codeset, which the table was checked with, is taken, and no modifier.
const NumberSymbols* Lookup(std::string_view name) {
    if (name.find('@') != std::string_view::npos) {
        return nullptr;
    }
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        const std::string_view codeset = name.substr(dot + 1);
        if (codeset != "UTF-8" && codeset != "utf8") {
            return nullptr;
        }
        name = name.substr(0, dot);
    }
    const auto* const end = std::end(kLocaleTable);
    const auto* const at =
        std::lower_bound(std::begin(kLocaleTable), end, name,
                         [](const LocaleEntry& e, std::string_view n) { return e.name < n; });
    return at != end && at->name == name ? &at->symbols : nullptr;
}

}  // namespace

LocaleEnvironment ProcessLocaleEnvironment() {
    return {std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LC_MESSAGES"),
            std::getenv("LANG"), std::getenv("LANGUAGE")};
}

// Qt's system locale on Linux takes its decimal point, group separator, zero
// digit and minus from the numeric locale, QLocale(LC_ALL, else LC_NUMERIC,
// else LANG, else "C"), an empty variable counting as unset. Everything else,
// the digit grouping with it (India's lakh), comes from the locale it starts
// from: QLocale(LC_ALL, else LC_MESSAGES, else LANG), unless that is empty,
// "C" or "POSIX", replaced by LANGUAGE's first entry where that says more or
// otherwise. Every table entry groups by three, so the numeric locale's entry
// gives the answer when the starting locale, whichever of the two it is, has
// an entry too.
std::optional<NumberSymbols> SystemNumberSymbols(const LocaleEnvironment& env) {
    const char* const numeric = IsSet(env.lcAll)       ? env.lcAll
                                : IsSet(env.lcNumeric) ? env.lcNumeric
                                : IsSet(env.lang)      ? env.lang
                                                       : "C";
    const NumberSymbols* const symbols = Lookup(numeric);
    const std::string_view start = IsSet(env.lcAll)        ? env.lcAll
                                   : IsSet(env.lcMessages) ? env.lcMessages
                                   : IsSet(env.lang)       ? env.lang
                                                           : "";
    if (symbols == nullptr || Lookup(start) == nullptr) {
        return std::nullopt;
    }
    if (IsSet(env.language) && !start.empty() && start != "C" && start != "POSIX") {
        const std::string_view language = env.language;
        const std::string_view first = language.substr(0, language.find(':'));
        if (first.empty() || Lookup(first) == nullptr) {
            return std::nullopt;
        }
    }
    return *symbols;
}

}  // namespace hydrolark::cli
