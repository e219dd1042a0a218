// hydrolark_locale_table OUT.inc: writes the table of locale_symbols.cpp,
// every locale name whose symbols give exactly what Qt shows.
// hydrolark_locale_table --system X D...: NumberTexts::System()'s texts of
// the numbers X at D decimals, one a line, for the tests to hold the table
// to Qt under a given environment.
#include <QLocale>
#include <QString>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/locale_symbols.h"
#include "core/number_texts.h"

namespace {

using hydrolark::NumberTexts;
using hydrolark::cli::NumberSymbols;

struct Sample {
    double x;
    int decimals;
};

// Whether x lies exactly halfway between two texts of `decimals` decimals,
// where std::to_chars and Qt round apart: x = m 2^e, and x 10^d has a
// fraction of one half when the lowest set bit of m 2^(e+d) is 2^-1.
bool ExactHalf(double x, int decimals) {
    int e = 0;
    const auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &e), 53));
    return m != 0 && e - 53 + std::countr_zero(m) + decimals == -1;
}

// Integer parts of every length from one to sixteen digits, both signs, 0 to
// 6 decimals, zero and a negative that rounds to zero.
std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    const auto add = [&samples](double x) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            if (!ExactHalf(x, decimals)) {
                samples.push_back({x, decimals});
            }
        }
    };
    double x = 7.391827;
    for (int digits = 1; digits <= 16; ++digits, x = x * 10.0 + 3.0) {
        add(x);
        add(-x);
    }
    for (const double small : {0.0, 0.000123, -0.0456, 0.987654}) {
        add(small);
    }
    samples.push_back({-0.0004, 2});
    return samples;
}

std::string Plain(double x, int decimals) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals);
    return std::string(text, r.ptr);
}

// A symbol the plain assembly can use: neither empty nor holding a control
// character or a direction mark, which would change how the text shows
// around it.
bool PlainSymbol(const QString& symbol) {
    if (symbol.isEmpty()) {
        return false;
    }
    for (const char32_t c : symbol.toUcs4()) {
        const bool mark = c == 0x200E || c == 0x200F || c == 0x061C ||
                          (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        const QChar::Category category = QChar::category(c);
        if (mark || category == QChar::Other_Control || category == QChar::Other_Format) {
            return false;
        }
    }
    return true;
}

struct Symbols {
    std::string decimal, group, minus;
};

// The symbols of QLocale(name), where it and QLocale(name + a UTF-8 codeset)
// show every sample as the plain assembly does with them.
std::optional<Symbols> Checked(const QString& name) {
    std::optional<Symbols> found;
    for (const QString& form :
         {name, name + QStringLiteral(".UTF-8"), name + QStringLiteral(".utf8")}) {
        QLocale locale(form);
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        if (locale.zeroDigit() != u"0" || !PlainSymbol(locale.decimalPoint()) ||
            !PlainSymbol(locale.groupSeparator()) || !PlainSymbol(locale.negativeSign())) {
            return std::nullopt;
        }
        const Symbols symbols{locale.decimalPoint().toStdString(),
                              locale.groupSeparator().toStdString(),
                              locale.negativeSign().toStdString()};
        if (found && (found->decimal != symbols.decimal || found->group != symbols.group ||
                      found->minus != symbols.minus)) {
            return std::nullopt;
        }
        found = symbols;
        const NumberSymbols view{symbols.decimal, symbols.group, symbols.minus};
        const NumberTexts texts(locale);
        static const std::vector<Sample> samples = Samples();
        for (const Sample& s : samples) {
            const std::string plain = Plain(s.x, s.decimals);
            std::string want;
            hydrolark::NumberFormat(view.decimal, view.group, view.minus)
                .appendNumberText(want, s.x, s.decimals);
            if (texts.numberText(s.x, s.decimals).toStdString() != want) {
                return std::nullopt;
            }
            // QLocale itself keeps the minus of a negative zero.
            const bool negativeZero =
                want.compare(0, symbols.minus.size(), symbols.minus) != 0 && plain.front() == '-';
            if (!negativeZero && locale.toString(s.x, 'f', s.decimals).toStdString() != want) {
                return std::nullopt;
            }
        }
    }
    return found;
}

// The names a locale may be given by in the environment: its language alone,
// with its territory, its script, or both, and the C locale's names.
std::set<QString> Names() {
    std::set<QString> names = {QStringLiteral("C"), QStringLiteral("POSIX"), QString()};
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        if (locale.language() == QLocale::C) {
            continue;
        }
        const QString language = QLocale::languageToCode(locale.language());
        const QString script = QLocale::scriptToCode(locale.script());
        const QString territory = QLocale::territoryToCode(locale.territory());
        names.insert(language);
        if (!territory.isEmpty()) {
            names.insert(language + u'_' + territory);
        }
        if (!script.isEmpty()) {
            names.insert(language + u'_' + script);
            if (!territory.isEmpty()) {
                names.insert(language + u'_' + script + u'_' + territory);
            }
        }
    }
    return names;
}

// A C++ string literal of UTF-8 text, every byte outside printable ASCII as
// an octal escape (which, unlike a hex one, cannot run into what follows).
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

int WriteTable(const char* path) {
    std::vector<std::pair<std::string, Symbols>> kept;
    int declined = 0;
    for (const QString& name : Names()) {
        if (const std::optional<Symbols> symbols = Checked(name)) {
            kept.emplace_back(name.toStdString(), *symbols);
        } else {
            ++declined;
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = "// Written by hydrolark_locale_table with Qt " + std::string(qVersion()) +
                       ": " + std::to_string(kept.size()) + " names kept, " +
                       std::to_string(declined) + " declined.\n" +
                       "constexpr LocaleEntry kLocaleTable[] = {\n";
    for (const auto& [name, s] : kept) {
        text += "    {" + Literal(name) + ", {" + Literal(s.decimal) + ", " + Literal(s.group) +
                ", " + Literal(s.minus) + "}},\n";
    }
    text += "};\n";
    std::ofstream out(path, std::ios::binary);
    out.imbue(std::locale::classic());
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "hydrolark_locale_table: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int PrintSystemTexts(int count, char** words) {
    const NumberTexts system = NumberTexts::System();
    for (int i = 0; i + 1 < count; i += 2) {
        // Read as the command line reads numbers, whatever the C library's
        // locale says of the decimal point.
        double x = 0.0;
        int decimals = 0;
        const std::string_view number(words[i]);
        const std::string_view places(words[i + 1]);
        const auto rx = std::from_chars(number.data(), number.data() + number.size(), x);
        const auto rd = std::from_chars(places.data(), places.data() + places.size(), decimals);
        if (rx.ec != std::errc() || rx.ptr != number.data() + number.size() ||
            rd.ec != std::errc() || rd.ptr != places.data() + places.size()) {
            std::fprintf(stderr, "hydrolark_locale_table: not a number and decimals: %s %s\n",
                         words[i], words[i + 1]);
            return 2;
        }
        std::printf("%s\n", system.numberText(x, decimals).toStdString().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--system") {
        return PrintSystemTexts(argc - 2, argv + 2);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: hydrolark_locale_table OUT.inc | --system X D...\n");
        return 2;
    }
    return WriteTable(argv[1]);
}
