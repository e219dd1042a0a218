#include "script/cli_args.h"

#include <QLocale>
#include <charconv>
#include <cmath>

#include "core/file_access.h"
#include "core/number_texts.h"

namespace hydrolark::script {

namespace {

// An argument quoted in a message: each byte that is no printable ASCII as
// \xHH, so the line shows what was given and cannot steer the terminal.
QString Escaped(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            shown.append(QLatin1Char(c));
        } else {
            shown.append(QStringLiteral("\\x") +
                         QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
        }
    }
    return shown;
}

}  // namespace

std::optional<QStringList> ArgumentTexts(int argc, const char* const* argv, QString& error) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const std::optional<QString> text = PathText(bytes);
        if (!text) {
            error = QStringLiteral(
                        "argument %1 (\"%2\") is not UTF-8 text; file names and texts must be "
                        "UTF-8")
                        .arg(i)
                        .arg(Escaped(bytes));
            return std::nullopt;
        }
        words.append(*text);
    }
    return words;
}

namespace {

std::set<QString> NamesOf(unsigned commands, bool onlyFlags) {
    std::set<QString> names;
    for (const OptionInfo& o : OptionTable()) {
        // An option with a row per command is taken by each of its rows'.
        unsigned takers = 0;
        for (const OptionInfo& row : OptionTable()) {
            if (std::string_view(row.name) == o.name) {
                takers |= row.commands;
            }
        }
        if ((takers & commands) == commands && (!onlyFlags || o.flag())) {
            names.insert(QString::fromLatin1(o.name));
        }
    }
    return names;
}

}  // namespace

std::set<QString> KnownOptionNames(unsigned commands) {
    return NamesOf(commands, false);
}

std::set<QString> FlagNamesOf(unsigned commands) {
    return NamesOf(commands, true);
}

std::optional<Args> ParseArgs(const QStringList& words, const std::set<QString>& known,
                              QString& error, const std::set<QString>& flags) {
    Args args;
    if (words.isEmpty()) {
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    args.command = words.front();
    bool optionsEnded = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (!optionsEnded && word == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (word == QStringLiteral("--help") || word == QStringLiteral("-h"))) {
            args.help = true;
            continue;
        }
        if (optionsEnded || !word.startsWith(QStringLiteral("--"))) {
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
        const bool flag = flags.count(name) > 0;
        if (!flag && known.count(name) == 0) {
            error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
        if (flag && haveValue) {
            error = QStringLiteral("option --%1 takes no value").arg(name);
            return std::nullopt;
        }
        if (!flag && !haveValue) {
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

std::optional<int> ReadChoice(const Args& args, const QString& name, const QStringList& words,
                              int fallback, QString& error) {
    const std::optional<QString> v = args.value(name);
    if (!v) {
        return fallback;
    }
    const qsizetype index = words.indexOf(v->toLower());
    if (index < 0) {
        error = QStringLiteral("--%1 must be one of %2, got \"%3\"")
                    .arg(name, words.join(QStringLiteral("|")), *v);
        return std::nullopt;
    }
    return static_cast<int>(index);
}

namespace {

// The length of the plain form ("-12.5e-3": digits, a period with digits
// after it, an exponent; no sign other than a leading minus and the
// exponent's, no blank, no grouping) at the start of the `n` characters
// `at` gives; 0 when they do not start with it.
template <typename At>
std::size_t PlainFormLength(std::size_t n, At at) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && at(i) >= '0' && at(i) <= '9') {
            ++i;
        }
        return i > start;
    };
    if (i < n && at(i) == '-') {
        ++i;
    }
    if (!digits()) {
        return 0;
    }
    if (i < n && at(i) == '.') {
        ++i;
        if (!digits()) {
            return 0;
        }
    }
    if (i < n && (at(i) == 'e' || at(i) == 'E')) {
        ++i;
        if (i < n && (at(i) == '-' || at(i) == '+')) {
            ++i;
        }
        if (!digits()) {
            return 0;
        }
    }
    return i;
}

// The number of ASCII text in the plain form, read by the standard
// library, which rounds exactly as the locale's reading does; any other
// form (a sign "+", blanks, a number out of range) is left to the locale.
constexpr std::size_t kLongestPlain = 64;

std::optional<double> ReadPlainAscii(const char* text, std::size_t n) {
    double x = 0.0;
    const std::from_chars_result r = std::from_chars(text, text + n, x);
    if (r.ec != std::errc() || r.ptr != text + n || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

std::optional<double> PlainNumber(const QString& text) {
    const auto n = static_cast<std::size_t>(text.size());
    if (n == 0 || n > kLongestPlain || !IsPlainNumberForm(text)) {
        return std::nullopt;
    }
    char ascii[kLongestPlain];
    for (std::size_t k = 0; k < n; ++k) {
        ascii[k] = static_cast<char>(text[static_cast<qsizetype>(k)].unicode());
    }
    return ReadPlainAscii(ascii, n);
}

}  // namespace

bool IsPlainNumberForm(const QString& text) {
    const auto n = static_cast<std::size_t>(text.size());
    return PlainFormLength(n,
                           [&text](std::size_t i) {
                               const char16_t c = text[static_cast<qsizetype>(i)].unicode();
                               return c < 0x80 ? static_cast<char>(c) : '\0';
                           }) == n &&
           n > 0;
}

bool IsPlainNumberForm(std::string_view text) {
    return !text.empty() &&
           PlainFormLength(text.size(), [text](std::size_t i) { return text[i]; }) == text.size();
}

std::optional<double> ParseCliNumber(std::string_view text) {
    if (text.size() <= kLongestPlain && IsPlainNumberForm(text)) {
        return ReadPlainAscii(text.data(), text.size());
    }
    return ParseCliNumber(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<double> ParseCliNumber(const QString& text) {
    if (const std::optional<double> x = PlainNumber(text)) {
        return x;
    }
    // The C locale's reading, without its grouping: on a command line "1,5"
    // is a mistake, not fifteen.
    static const NumberTexts plain{QLocale::c()};
    if (text.contains(u',')) {
        return std::nullopt;
    }
    return plain.read(text);
}

QString RegionalText(const QString& typed, double x, const NumberTexts& numbers) {
    const std::optional<double> back = numbers.read(typed);
    if (back && *back == x) {
        return typed;
    }
    return numbers.exactText(x);
}

}  // namespace hydrolark::script
