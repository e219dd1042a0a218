#include "cli/quick_solve.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/locale_symbols.h"
#include "cli/qt_match.h"
#include "engine/more_results.h"
#include "model/calculate.h"
#include "model/inputs.h"
#include "model/json_plain.h"
#include "model/more_rows.h"
#include "model/number_format.h"
#include "model/solve_answer.h"
#include "script/option_table.h"

// A solve answered without starting Qt, whose load is most of a process's
// start. It takes only what it is certain to answer exactly as the command
// on Qt would: a channel given wholly by options, plain numbers, a locale
// whose symbols are known, inputs that pass their checks and a solve that
// succeeds. Anything else (a project file, a message to give, an unusual
// locale) is declined before anything is written, and the command on Qt
// answers it from the start.
namespace hydrolark::cli {

namespace {

// The options a quick solve reads besides the input fields' (InputTable()),
// by the command line's names.
enum Option { kChannel, kSolveFor, kUnits, kSigDigits, kDecDigits, kName, kFormat, kChoiceCount };
constexpr const char* kOptionNames[kChoiceCount] = {
    "channel", "solve-for", "units", "sig-digits", "dec-digits", "name", "format",
};
constexpr std::size_t kOptionCount = kChoiceCount + kInputCount;

struct Words {
    // The choices', then the fields' values in InputTable()'s order.
    const char* values[kOptionCount] = {};
    bool more = false;
    bool plainNumbers = false;

    const char* field(std::size_t i) const { return values[kChoiceCount + i]; }
};

// Printable ASCII only: such a text is UTF-8, needs no change to be fit for
// a terminal, and needs no escape in JSON but the quote and backslash.
bool Plain(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

int OptionIndex(std::string_view name) {
    for (int i = 0; i < kChoiceCount; ++i) {
        if (name == kOptionNames[i]) {
            return i;
        }
    }
    const auto table = InputTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (name == table[i].option) {
            return kChoiceCount + static_cast<int>(i);
        }
    }
    return -1;
}

// The options of "solve", each once, every one known; false for anything
// the command on Qt must see (help, a project file, a stray word).
bool ReadWords(int argc, const char* const* argv, Words& words) {
    for (int i = 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!Plain(word) || word.size() < 3 || word.substr(0, 2) != "--") {
            return false;
        }
        std::string_view name = word.substr(2);
        const char* value = nullptr;
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            value = argv[i] + 2 + eq + 1;
            name = name.substr(0, eq);
        }
        if (name == "more" || name == "plain-numbers") {
            bool& flag = name == "more" ? words.more : words.plainNumbers;
            if (value != nullptr || flag) {
                return false;
            }
            flag = true;
            continue;
        }
        const int option = OptionIndex(name);
        if (option < 0 || words.values[option] != nullptr) {
            return false;
        }
        if (value == nullptr) {
            if (i + 1 >= argc || !Plain(argv[i + 1])) {
                return false;
            }
            value = argv[++i];
        }
        words.values[option] = value;
    }
    return true;
}

// The index of `text` among `choices`, or -1; exactly as written, where the
// command on Qt also takes other cases.
template <typename Choices>
int Choice(const char* text, const Choices& choices, int fallback) {
    if (text == nullptr) {
        return fallback;
    }
    int i = 0;
    for (const std::string_view c : choices) {
        if (c == text) {
            return i;
        }
        ++i;
    }
    return -1;
}

// A number in the plain form "-12.5": digits, a period and digits.
bool ReadNumber(std::string_view text, double& x) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t whole = text.find_first_not_of("0123456789", i);
    const std::size_t end = whole == std::string_view::npos ? text.size() : whole;
    if (end == i || text.size() > 64) {
        return false;
    }
    if (end < text.size()) {
        if (text[end] != '.' || end + 1 == text.size() ||
            text.find_first_not_of("0123456789", end + 1) != std::string_view::npos) {
            return false;
        }
    }
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(x);
}

// The text a number option shows, as the window reads it in this locale:
// as typed where the period is the decimal symbol, else the shortest
// digits that read back, with the locale's decimal symbol. A whole number
// may take the exponent form there, which is left to the command on Qt.
bool ShownText(std::string_view typed, double x, const NumberFormat& format, std::string& text) {
    text = typed;
    if (format.decimal() == "." || typed.find('.') == typed.npos) {
        return true;
    }
    if (x == std::trunc(x)) {
        return false;
    }
    std::string shortest;
    AppendJsonNumber(shortest, x);
    const std::size_t point = shortest.find('.');
    if (shortest.find('e') != std::string::npos || point == std::string::npos) {
        return false;
    }
    text = shortest.replace(point, 1, format.decimal());
    return true;
}

// The inputs and their texts, when every field the channel takes is given
// as a plain number and no other is: the given flow or depth and the
// geometry the type takes; the fields it fixes show "0".
bool ReadFields(const Words& w, const ChannelState& s, const NumberFormat& format, Inputs& in,
                AnswerTexts& texts) {
    const InputField given = s.SolveForFlow ? InputField::Depth : InputField::Flow;
    const auto table = InputTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const InputField field = table[i].field;
        const bool geometry = field != InputField::Flow && field != InputField::Depth;
        const bool fixed = geometry && IsFixed(s.ChanType, field);
        const bool needed = field == given || (geometry && Shows(s.ChanType, field) && !fixed);
        if ((w.field(i) != nullptr) != needed) {
            return false;
        }
        if (fixed) {
            in.set(field, 0.0);
            // One character assigned, which GCC 12 at -O3 does not misread
            // as an overlapping copy (-Wrestrict).
            texts.fields[i].assign(1, '0');
        } else if (needed) {
            double x = 0.0;
            if (!ReadNumber(w.field(i), x) || !ShownText(w.field(i), x, format, texts.fields[i])) {
                return false;
            }
            in.set(field, x);
        }
    }
    return true;
}

// The answer written whole to standard output; a failure says why, as the
// command on Qt does.
int Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string line = std::string("hydrolark-cli: cannot write the output: ") +
                                     (n < 0 ? std::strerror(errno) : "write error") + "\n";
            [[maybe_unused]] const ssize_t shown = ::write(STDERR_FILENO, line.data(), line.size());
            return 1;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

std::optional<std::string> QuickSolveAnswer(int argc, const char* const* argv,
                                            const LocaleEnvironment& env) {
    Words w;
    if (argc < 2 || std::string_view(argv[1]) != "solve" || !ReadWords(argc, argv, w)) {
        return std::nullopt;
    }
    // A new project's settings (circular, solving for depth, English, three
    // digits), switched by the options; a design is left to the command on
    // Qt, which also lists a pipe's standard size.
    ChannelState s;
    const std::string_view modes[] = {SolveModeWord(SolveMode::Flow),
                                      SolveModeWord(SolveMode::Depth)};
    auto choices = [](const char* option) -> const std::vector<std::string>& {
        return script::FindOption(option, script::kSolveCommand)->choices;
    };
    const int channel = Choice(w.values[kChannel], ChannelWords(), -2);
    const int solveFor = Choice(w.values[kSolveFor], modes, 1);
    const int units = Choice(w.values[kUnits], UnitsWords(), 0);
    const int format = Choice(w.values[kFormat], choices("format"), 0);
    const int sig = Choice(w.values[kSigDigits], choices("sig-digits"), s.SigDigs - 1);
    const int dec = Choice(w.values[kDecDigits], choices("dec-digits"), s.EngDigs - 1);
    if (channel == -1 || solveFor < 0 || units < 0 || format < 0 || sig < 0 || dec < 0) {
        return std::nullopt;
    }
    if (channel >= 0) {
        s.ChanType = *ChannelOfWord(ChannelWords()[static_cast<std::size_t>(channel)]);
    }
    s.SolveForFlow = solveFor == 0;
    s.UnitsEorM = units == 0 ? kEnglish : kMetric;
    s.SigDigs = sig + 1;
    s.EngDigs = dec + 1;

    std::optional<NumberFormat> numbers;
    if (w.plainNumbers) {
        numbers.emplace();
    } else if (const std::optional<NumberSymbols> symbols = SystemNumberSymbols(env)) {
        numbers.emplace(symbols->decimal, symbols->group, symbols->minus);
    } else {
        return std::nullopt;
    }
    Inputs in;
    AnswerTexts texts;
    if (!ReadFields(w, s, *numbers, in, texts) ||
        Calculate(in, s).outcome != Answer::Outcome::Solved) {
        return std::nullopt;
    }
    if (w.values[kName] != nullptr) {
        texts.name = w.values[kName];
    }
    SolveAnswer answer = SolveAnswerOf(s, true, in, texts, *numbers);
    answer.more = MoreAnswerRows(s, ComputeMoreResults(s), *numbers);
    const bool json = choices("format")[static_cast<std::size_t>(format)] == "json";
    return json ? SolveAnswerJson(answer) : SolveAnswerText(answer, w.more);
}

std::optional<int> QuickSolve(int argc, const char* const* argv) {
    if (!RunsOnTheTablesQt()) {
        return std::nullopt;
    }
    if (const std::optional<std::string> answer =
            QuickSolveAnswer(argc, argv, ProcessLocaleEnvironment())) {
        return Write(*answer);
    }
    return std::nullopt;
}

}  // namespace hydrolark::cli
