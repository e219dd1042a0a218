#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number symbols the system locale shows numbers with, known without Qt:
// a command that needs nothing else from Qt can answer without loading Qt
// Core, which is most of a process's start-up. Qt-free; the symbols come
// from a table the build writes by asking Qt itself (locale_table_main.cpp).
namespace hydrolark::cli {

// UTF-8.
struct NumberSymbols {
    std::string_view decimal, group, minus;
};

// The variables Qt's system locale is read from; nullptr where unset.
struct LocaleEnvironment {
    const char* lcAll;
    const char* lcNumeric;
    const char* lcMessages;
    const char* lang;
    const char* language;
};

LocaleEnvironment ProcessLocaleEnvironment();

// The symbols the system locale shows numbers with in this environment, when
// they are known for certain: the locale shows a number as the plain digits
// 0-9 grouped by three with these symbols (NumberFormat), exactly as
// NumberTexts::System() does. nullopt wherever there is any doubt (an
// unknown name, a modifier, another codeset, other digits or grouping).
std::optional<NumberSymbols> SystemNumberSymbols(const LocaleEnvironment& env);

}  // namespace hydrolark::cli
