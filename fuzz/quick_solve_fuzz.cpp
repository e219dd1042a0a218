// Feeds arbitrary command lines to the quick solve, which answers a solve
// without Qt, and holds every answer it gives to the command on Qt: the same
// bytes on standard output, nothing on standard error, exit status 0. Where
// it declines, the command on Qt answers, so declining is always right.
// The first byte picks the locale; the rest are the words after "solve",
// one a line.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/quick_solve.h"
#include "core/number_texts.h"

namespace hydrolark::cli {
namespace {

struct Locale {
    const char* environment;  // LANG
    const char* name;         // the same locale for the command on Qt
};
constexpr Locale kLocales[] = {
    {"C.UTF-8", "C"},         {"en_US.UTF-8", "en_US"}, {"de_DE.UTF-8", "de_DE"},
    {"fr_FR.UTF-8", "fr_FR"}, {"de_CH.UTF-8", "de_CH"},
};

[[noreturn]] void Fail(const char* what, const QStringList& words, const std::string& quick,
                       const QString& qt) {
    std::fprintf(stderr, "quick solve fuzz: %s\nwords: %s\n--- quick ---\n%s\n--- on Qt ---\n%s\n",
                 what, words.join(QStringLiteral(" | ")).toUtf8().constData(), quick.c_str(),
                 qt.toUtf8().constData());
    std::abort();
}

void Check(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const Locale& locale = kLocales[data[0] % std::size(kLocales)];
    std::vector<std::string> words = {"hydrolark-cli", "solve"};
    std::string word;
    for (std::size_t i = 1; i < size && words.size() < 40; ++i) {
        // A real argument holds no NUL: it ends a word here too.
        if (data[i] == '\n' || data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    argv.push_back(nullptr);
    const LocaleEnvironment env{nullptr, nullptr, nullptr, locale.environment, nullptr};
    const std::optional<std::string> quick =
        QuickSolveAnswer(static_cast<int>(words.size()), argv.data(), env);
    if (!quick) {
        return;
    }
    // It answers only for printable ASCII, which is UTF-8 as it stands.
    QStringList texts;
    for (std::size_t i = 1; i < words.size(); ++i) {
        texts.append(QString::fromStdString(words[i]));
    }
    static const std::vector<NumberTexts> kNumbers = [] {
        std::vector<NumberTexts> numbers;
        for (const Locale& l : kLocales) {
            numbers.emplace_back(QLocale(QString::fromLatin1(l.name)));
        }
        return numbers;
    }();
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = RunCli(texts, outStream, errStream, kNumbers[data[0] % std::size(kLocales)]);
    outStream.flush();
    errStream.flush();
    if (code != 0 || !err.isEmpty()) {
        Fail("the quick solve answered what the command on Qt refuses", texts, *quick, err);
    }
    if (out.toStdString() != *quick) {
        Fail("the quick solve's answer differs", texts, *quick, out);
    }
}

}  // namespace
}  // namespace hydrolark::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hydrolark::cli::Check(data, size);
    return 0;
}
