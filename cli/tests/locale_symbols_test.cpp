/*
 * Holds the quick lookup of the system's number symbols against Qt itself, which is run as a child
 * process for the purpose. For each environment in a table, the lookup either declines or returns
 * symbols; with those, this process formats a few sample numbers. The child, started under the
 * same variables, prints the same samples, and the two texts must be identical. A separate test
 * changes this process's own variables to see that each is read into its own field, then puts them
 * back.
 */
#include "cli/locale_symbols.h"
#include "model/number_format.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace hydrolark::cli {
namespace {

// The numbers the child shows: the large negative the fast path must get
// right, a four-digit one (Spain groups from five digits), a negative that
// rounds to zero and a long integer.
struct Sample {
    // Passed to the child as an argument, while `x` is formatted here; both must name the same
    // number or the texts cannot agree.
    const char* text;
    double x;
    int decimals;
};
// With two decimals, 1234.5678 becomes 1234.57 and -0.0004 becomes zero, where the two sides must
// agree on whether a minus stays. The last one drops its fraction and leaves eleven digits to
// group.
constexpr Sample kSamples[] = {{"-1234567.891", -1234567.891, 3},
                               {"1234.5678", 1234.5678, 2},
                               {"-0.0004", -0.0004, 2},
                               {"98765432109.123", 98765432109.123, 0}};

// NumberTexts::System()'s texts of kSamples, one a line, from a child Qt
// process started under exactly `env` and nothing else.
std::string QtSystemTexts(const LocaleEnvironment& env) {
    std::vector<std::string> vars;
    // A null pointer leaves the variable out, while an empty string gives "LANG=". The child thus
    // sees unset and empty as the separate cases they are in the table below.
    const auto add = [&vars](const char* name, const char* value) {
        if (value != nullptr) {
            vars.push_back(std::string(name) + "=" + value);
        }
    };
    add("LC_ALL", env.lcAll);
    add("LC_NUMERIC", env.lcNumeric);
    add("LC_MESSAGES", env.lcMessages);
    add("LANG", env.lang);
    add("LANGUAGE", env.language);
    // Pointers are taken only once `vars` is complete: a later push_back could move the strings
    // and leave them dangling.
    std::vector<char*> envp;
    for (std::string& v : vars) {
        envp.push_back(v.data());
    }
    // posix_spawn finds the end of the environment, and of the arguments below, by a null pointer.
    envp.push_back(nullptr);
    std::vector<std::string> words = {HYDROLARK_LOCALE_TABLE_PATH, "--system"};
    for (const Sample& s : kSamples) {
        words.push_back(s.text);
        words.push_back(std::to_string(s.decimals));
    }
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added: the write end must become standard output before the
    // original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the reading starts. While it is open the
    // pipe never reports its end, and the loop below would wait forever.
    close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    // Reads up to the end of the output before waiting for the child, which could otherwise block
    // on a full pipe while this side waits for it to exit. After a failed spawn the first
    // condition ends the loop without a read.
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = -1;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    // `status` is meaningful only after a successful spawn, so that is tested first.
    EXPECT_TRUE(spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not run";
    return out;
}

std::string AssembledTexts(const NumberSymbols& symbols) {
    std::string out;
    // One line for each sample, in the order the child gets them, since the two texts are compared
    // as a whole.
    for (const Sample& s : kSamples) {
        hydrolark::NumberFormat(symbols.decimal, symbols.group, symbols.minus)
            .appendNumberText(out, s.x, s.decimals);
        out += '\n';
    }
    return out;
}

struct Case {
    LocaleEnvironment env;
    // True when the lookup must return symbols, false when it must decline.
    bool answers;
};

// Where the table answers, the symbols give Qt's texts exactly; the usual
// environments answer, and every unusual one declines.
TEST(SystemNumberSymbols, AnswersAsQtDoesOrDeclines) {
    const char* const unset = nullptr;
    // The columns are LC_ALL, LC_NUMERIC, LC_MESSAGES, LANG and LANGUAGE. For example, en_US
    // numbers with LANG hi_IN decline because of the grouping, but adding LC_MESSAGES de_DE makes
    // them answer, as LANG is then no longer consulted.
    const Case cases[] = {
        // LANG alone.
        {{unset, unset, unset, "C", unset}, true},
        {{unset, unset, unset, "POSIX", unset}, true},
        {{unset, unset, unset, "C.UTF-8", unset}, true},
        {{unset, unset, unset, "", unset}, true},
        {{unset, unset, unset, unset, unset}, true},
        {{unset, unset, unset, "en_US.UTF-8", unset}, true},
        {{unset, unset, unset, "de_DE.UTF-8", unset}, true},
        {{unset, unset, unset, "fr_FR.UTF-8", unset}, true},
        {{unset, unset, unset, "de_DE.utf8", unset}, true},
        {{unset, unset, unset, "de_CH", unset}, true},
        {{unset, unset, unset, "de", unset}, true},
        {{unset, unset, unset, "sr_Latn_RS", unset}, true},
        {{unset, unset, unset, "sr_RS", unset}, true},
        // Other codesets, modifiers, names Qt reads but the table does not hold.
        {{unset, unset, unset, "de_DE.ISO-8859-1", unset}, false},
        {{unset, unset, unset, "de_DE@euro", unset}, false},
        {{unset, unset, unset, "sr_RS@latin", unset}, false},
        {{unset, unset, unset, "xx_YY", unset}, false},
        {{unset, unset, unset, "de-DE", unset}, false},
        {{unset, unset, unset, "DE_de", unset}, false},
        // Other digits, direction marks, other groupings.
        {{unset, unset, unset, "ar_EG.UTF-8", unset}, false},
        {{unset, unset, unset, "fa_IR", unset}, false},
        {{unset, unset, unset, "he_IL", unset}, false},
        {{unset, unset, unset, "hi_IN", unset}, false},
        {{unset, unset, unset, "es_ES.UTF-8", unset}, false},
        // LC_ALL beats everything; an empty one counts as unset.
        {{"fr_FR.UTF-8", "en_US", "hi_IN", "de_DE.UTF-8", unset}, true},
        {{"C", unset, unset, "hi_IN", unset}, true},
        {{"hi_IN", "en_US", "en_US", "en_US", unset}, false},
        {{"", unset, unset, "de_DE", unset}, true},
        // LC_NUMERIC gives the symbols; the grouping comes from the messages
        // locale or LANG.
        {{unset, "de_DE.UTF-8", unset, "en_US.UTF-8", unset}, true},
        {{unset, "de_DE", unset, unset, unset}, true},
        {{unset, "ar_EG", unset, "en_US", unset}, false},
        {{unset, "en_US", unset, "hi_IN", unset}, false},
        {{unset, "en_US", unset, "es_ES", unset}, false},
        {{unset, "de_DE@euro", unset, "de_DE", unset}, false},
        {{unset, unset, "hi_IN", "en_US", unset}, false},
        {{unset, unset, "C", "de_DE", unset}, true},
        {{unset, "en_US", "de_DE", "hi_IN", unset}, true},
        // LANGUAGE's first entry may replace the messages locale.
        {{unset, unset, unset, "de_DE.UTF-8", "de:en"}, true},
        {{unset, unset, unset, "en_US", "fr_FR:en"}, true},
        {{unset, unset, unset, "de_DE", "hi"}, false},
        {{unset, unset, unset, "C", "hi"}, true},
        {{unset, unset, unset, "en_US", ":de"}, false},
    };
    for (const Case& c : cases) {
        const LocaleEnvironment& e = c.env;
        // Shows unset as - and empty as "", so a failure message tells the two apart.
        const auto show = [](const char* v) {
            return v == nullptr ? std::string("-") : '"' + std::string(v) + '"';
        };
        const std::string where = "LC_ALL " + show(e.lcAll) + " LC_NUMERIC " + show(e.lcNumeric) +
                                  " LC_MESSAGES " + show(e.lcMessages) + " LANG " + show(e.lang) +
                                  " LANGUAGE " + show(e.language);
        const std::optional<NumberSymbols> symbols = SystemNumberSymbols(e);
        EXPECT_EQ(symbols.has_value(), c.answers) << where;
        // Asks whether there are symbols, not what the row expects: an environment that answers
        // unexpectedly still has its texts compared. The child is started only for those that
        // answer.
        if (symbols) {
            EXPECT_EQ(AssembledTexts(*symbols), QtSystemTexts(e)) << where;
        }
    }
}

TEST(SystemNumberSymbols, ReadsEachVariableForItself) {
    // Each variable is given its own name as its value, so two fields swapped, or one variable
    // read twice, show up at once.
    const char* const names[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // The value is copied, since the setenv below may invalidate what getenv returned. Nullopt
        // remembers a variable that was not set, which is not the same as an empty one.
        saved.push_back(v == nullptr ? std::nullopt : std::optional<std::string>(v));
        setenv(name, name, 1);
    }
    const LocaleEnvironment env = ProcessLocaleEnvironment();
    // EXPECT and not ASSERT: leaving the test here would skip the restoring below and hand later
    // tests a changed environment.
    EXPECT_STREQ(env.lcAll, "LC_ALL");
    EXPECT_STREQ(env.lcNumeric, "LC_NUMERIC");
    EXPECT_STREQ(env.lcMessages, "LC_MESSAGES");
    EXPECT_STREQ(env.lang, "LANG");
    EXPECT_STREQ(env.language, "LANGUAGE");
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            setenv(names[i], saved[i]->c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

}  // namespace
}  // namespace hydrolark::cli
