#include "cli/cli_args.h"

#include <QLocale>
#include <cmath>

namespace hydrolark::cli {

std::optional<Args> ParseArgs(const QStringList& words, const std::set<QString>& known,
                              QString& error) {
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
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            haveValue = true;
        }
        if (known.count(name) == 0) {
            error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
        if (!haveValue) {
            if (i + 1 >= words.size()) {
                error = QStringLiteral("option --%1 needs a value").arg(name);
                return std::nullopt;
            }
            value = words[++i];
        }
        if (args.has(name)) {
            error = QStringLiteral("option --%1 is given twice").arg(name);
            return std::nullopt;
        }
        args.options.emplace(name, value);
    }
    return args;
}

std::optional<double> ParseCliNumber(const QString& text) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    for (QChar ch : text) {
        if (ch.isLetter() && ch != u'e' && ch != u'E') {
            return std::nullopt;  // "inf", "nan"
        }
    }
    bool ok = false;
    const double x = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

}  // namespace hydrolark::cli
