#pragma once

// Whether the Qt Core the commands module would load is the one the build
// asked for the locale table: a newer Qt may number its locales otherwise,
// and then only the commands module, on the Qt it runs on, answers.
namespace hydrolark::cli {

// Whether `link` (the library's name as the loader finds it) names the file
// `file` (the versioned name it had at build time), and nothing in the
// environment can send the loader elsewhere.
bool LinkNamesFile(const char* link, const char* file);

// LinkNamesFile for the Qt Core this program was built with.
bool RunsOnTheTablesQt();

}  // namespace hydrolark::cli
