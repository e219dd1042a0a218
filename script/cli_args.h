#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/number_texts.h"
#include "script/option_table.h"

// The command line's words: a command, positional arguments and
// "--name value" (or "--name=value") options, each given at most once; a
// flag ("--plain-numbers") takes no value. "--" ends the options: every
// word after it is positional, "--odd-name.hyk" included.
namespace hydrolark::script {

struct Args {
    QString command;
    QStringList positional;
    std::map<QString, QString> options;
    // "--help" or "-h" among the options: the command's usage is asked for.
    bool help = false;

    bool has(const QString& name) const { return options.count(name) > 0; }
    std::optional<QString> value(const QString& name) const {
        auto it = options.find(name);
        if (it == options.end()) {
            return std::nullopt;
        }
        return it->second;
    }
};

// The program's arguments (without its name) as texts. A file name is used
// by its text, so an argument that is not UTF-8 would name another file:
// nothing then, with `error` set to one line that names the argument.
std::optional<QStringList> ArgumentTexts(int argc, const char* const* argv, QString& error);

// "--more": the more results as well; "--with-section": the report's
// section drawing. Flags: they take no value.
inline constexpr char kMoreOption[] = "more";
inline constexpr char kWithSectionOption[] = "with-section";
inline constexpr char kQuietOption[] = "quiet";
// The options that every command of `commands` (bits of option_table.h)
// takes, flags included, and the flags among them: what ParseArgs knows.
std::set<QString> KnownOptionNames(unsigned commands);
std::set<QString> FlagNamesOf(unsigned commands);

// Splits `words` (without the program name). Every option in `known` takes
// a value, which may begin with "-" (a negative number); one in `flags`
// takes none and is held with an empty value. On a fault returns nothing
// and sets `error` to one line.
std::optional<Args> ParseArgs(const QStringList& words, const std::set<QString>& known,
                              QString& error, const std::set<QString>& flags = {});

// The index in `words` of option `name`'s value (any case), or `fallback`
// when the option is not given; nothing, with `error` set, for another value.
std::optional<int> ReadChoice(const Args& args, const QString& name, const QStringList& words,
                              int fallback, QString& error);

// A number written with a period as the decimal point, whatever the locale.
std::optional<double> ParseCliNumber(const QString& text);
// The same for the UTF-8 bytes of a text.
std::optional<double> ParseCliNumber(std::string_view text);

// Whether the text is in the plain form ("-12.5e-3": digits, a period with
// digits after it, an exponent; no sign other than a leading minus and the
// exponent's, no blank, no grouping), which every locale of the period,
// comma grouping and ASCII signs reads as the C locale does.
bool IsPlainNumberForm(const QString& text);
bool IsPlainNumberForm(std::string_view text);

// The text of `x` as the window would read it in this locale: the text as
// typed when it reads back the same, else the shortest regional text.
QString RegionalText(const QString& typed, double x, const NumberTexts& numbers);

}  // namespace hydrolark::script
