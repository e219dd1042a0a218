#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>

// The command line's words: a command, positional arguments and
// "--name value" (or "--name=value") options, each given at most once.
namespace hydrolark::cli {

struct Args {
    QString command;
    QStringList positional;
    std::map<QString, QString> options;

    bool has(const QString& name) const { return options.count(name) > 0; }
    std::optional<QString> value(const QString& name) const {
        auto it = options.find(name);
        if (it == options.end()) {
            return std::nullopt;
        }
        return it->second;
    }
};

// Splits `words` (without the program name). Every option takes a value;
// a value may begin with "-" (a negative number). On a fault returns
// nothing and sets `error` to one line.
std::optional<Args> ParseArgs(const QStringList& words, const std::set<QString>& known,
                              QString& error);

// A number written with a period as the decimal point, whatever the locale.
std::optional<double> ParseCliNumber(const QString& text);

}  // namespace hydrolark::cli
