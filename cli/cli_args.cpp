/*
 * Turns the command line's words into a command, positionals and options, then reads single option
 * values as choices or numbers. Parsing stops at the first fault; ParseArgs and ReadChoice then
 * return nothing and set `error`, which they leave untouched on success.
 */
#include "cli/cli_args.h"

#include <QLocale>

#include "core/number_texts.h"

namespace hydrolark::cli {

// A flag must be in `known` as well as `flags`, since `known` is checked first.
std::optional<Args> ParseArgs(const QStringList& words, const std::set<QString>& known,
                              QString& error, const std::set<QString>& flags) {
    Args args;
    if (words.isEmpty()) {
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    args.command = words.front();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (!word.startsWith(QStringLiteral("--"))) {
            args.positional.append(word);
            continue;
        }
        QString name = word.mid(2);
        QString value;
        bool haveValue = false;
        // Only the first "=" splits: "--a=b=c" gives "a" the value "b=c", and "--a=" counts as an
        // empty value given.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            haveValue = true;
        }
        if (known.count(name) == 0) {
            error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
        if (flags.count(name) > 0) {
            if (haveValue) {
                error = QStringLiteral("option --%1 takes no value").arg(name);
                return std::nullopt;
            }
        } else if (!haveValue) {
            if (i + 1 >= words.size()) {
                error = QStringLiteral("option --%1 needs a value").arg(name);
                return std::nullopt;
            }
            // The next word is taken whatever it looks like, so "-5" works, but so would
            // "--other"; advancing `i` keeps it out of the positionals.
            value = words[++i];
        }
        if (args.has(name)) {
            error = QStringLiteral("option --%1 is given twice").arg(name);
            return std::nullopt;
        }
        // A flag is stored with an empty value, so ask has() for it.
        args.options.emplace(name, value);
    }
    return args;
}

std::optional<int> ReadChoice(const Args& args, const QString& name, const QStringList& words,
                              int fallback, QString& error) {
    const std::optional<QString> v = args.value(name);
    if (!v) {
        return fallback;
    }
    // Only the given word is lowered, so `words` must be lower case to match.
    const qsizetype index = words.indexOf(v->toLower());
    if (index < 0) {
        error = QStringLiteral("--%1 must be one of %2, got \"%3\"")
                    .arg(name, words.join(QStringLiteral("|")), *v);
        return std::nullopt;
    }
    return static_cast<int>(index);
}

std::set<QString> WithNames(std::set<QString> names, std::initializer_list<const char*> more) {
    for (const char* m : more) {
        names.insert(QString::fromLatin1(m));
    }
    return names;
}

// A comma is refused even where it groups correctly, as in "1,000".
std::optional<double> ParseCliNumber(const QString& text) {
    // The C locale's reading, without its grouping: on a command line "1,5"
    // is a mistake, not fifteen.
    static const NumberTexts plain{QLocale::c()};
    if (text.contains(u',')) {
        return std::nullopt;
    }
    return plain.read(text);
}

}  // namespace hydrolark::cli
