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
#include "engine/solve.h"
#include "model/json_plain.h"
#include "model/more_rows.h"
#include "model/number_format.h"
#include "model/solve_answer.h"

// A solve answered without starting Qt, whose load is most of a process's
// start. It takes only what it is certain to answer exactly as the command
// on Qt would: a channel given wholly by options, plain numbers, a locale
// whose symbols are known, inputs that pass their checks and a solve that
// succeeds. Anything else (a project file, a message to give, an unusual
// locale) is declined before anything is written, and the command on Qt
// answers it from the start.
namespace hydrolark::cli {

namespace {

// The options a quick solve reads, by the command line's names.
enum Option {
    kChannel,
    kSolveFor,
    kUnits,
    kFlow,
    kDepth,
    kSlope,
    kMann,
    kDiameter,
    kBaseWidth,
    kLeftSlope,
    kRightSlope,
    kSigDigits,
    kDecDigits,
    kName,
    kFormat,
    kOptionCount
};
constexpr const char* kOptionNames[kOptionCount] = {
    "channel",     "solve-for",  "units",      "flow",       "depth",
    "slope",       "n",          "diameter",   "base-width", "left-slope",
    "right-slope", "sig-digits", "dec-digits", "name",       "format",
};

struct Words {
    const char* values[kOptionCount] = {};
    bool more = false;
    bool plainNumbers = false;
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
    for (int i = 0; i < kOptionCount; ++i) {
        if (name == kOptionNames[i]) {
            return i;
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
int Choice(const char* text, std::initializer_list<std::string_view> choices, int fallback) {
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

// What the options give of the channel: the state to solve and the input
// texts as shown.
struct Inputs {
    ChannelState state;
    AnswerInputTexts texts;
    Value given;  // the flow or depth given, in display units
    std::string givenText;
};

// The input options a channel type takes: the flow or depth given, the
// slope, and its geometry; the fields it fixes ("0") take no option.
bool Takes(ChannelType type, int option) {
    switch (option) {
        case kSlope:
            return true;
        case kMann:
            return type != ChannelType::Irregular;
        case kDiameter:
            return type == ChannelType::Circular;
        case kBaseWidth:
            return type == ChannelType::Rectangular || type == ChannelType::Trapezoidal;
        case kLeftSlope:
        case kRightSlope:
            return type == ChannelType::Trapezoidal || type == ChannelType::Triangular;
        default:
            return false;
    }
}

// The inputs, when every field the channel needs is given as a plain number
// that passes the window's checks.
bool ReadInputs(const Words& w, const NumberFormat& format, Inputs& in) {
    ChannelState& s = in.state;
    const int given = s.SolveForFlow ? kDepth : kFlow;
    if (w.values[s.SolveForFlow ? kFlow : kDepth] != nullptr) {
        return false;
    }
    const bool periodIsDecimal = format.decimal() == ".";
    double values[kOptionCount] = {};
    std::string texts[kOptionCount];
    for (int o = kFlow; o <= kRightSlope; ++o) {
        const bool needed = o == given || Takes(s.ChanType, o);
        if ((w.values[o] != nullptr) != needed) {
            return false;
        }
        if (!needed) {
            continue;
        }
        const std::string_view text = w.values[o];
        if (!ReadNumber(text, values[o])) {
            return false;
        }
        texts[o] = text;
        // Where the period is no decimal symbol, the text shows in the
        // locale's form: the shortest digits that read back, with its
        // decimal symbol. A whole number may take the exponent form there,
        // which is left to the command on Qt.
        if (!periodIsDecimal && text.find('.') != text.npos) {
            if (values[o] == std::trunc(values[o])) {
                return false;
            }
            std::string shortest;
            AppendJsonNumber(shortest, values[o]);
            const std::size_t point = shortest.find('.');
            if (shortest.find('e') != std::string::npos || point == std::string::npos) {
                return false;
            }
            texts[o] = shortest.replace(point, 1, format.decimal());
        }
    }
    // The window's checks, in its words: a positive flow or depth, slope and
    // n between 0 and 1, a positive diameter, a width and side slopes not
    // negative.
    auto between = [&](int o) { return values[o] > 0.0 && values[o] < 1.0; };
    const bool pass = values[given] > 0.0 && between(kSlope) &&
                      (s.ChanType == ChannelType::Circular
                           ? values[kDiameter] > 0.0 && between(kMann)
                           : between(kMann) && values[kBaseWidth] >= 0.0 &&
                                 values[kLeftSlope] >= 0.0 && values[kRightSlope] >= 0.0);
    if (!pass) {
        return false;
    }
    if (s.SolveForFlow) {
        s.Depth = values[kDepth] * s.factor(kCodeLength);
    } else {
        s.Flow = values[kFlow] * s.factor(kCodeFlow);
    }
    s.Mann = values[kMann];
    s.Slope = values[kSlope];
    // As the texts are read: a field the type does not show is blank and
    // leaves the state's value, a fixed "0" is 0.
    if (s.ChanType == ChannelType::Circular) {
        s.Diameter = values[kDiameter] * s.factor(kCodeDiameter);
    } else {
        s.BaseWidth = values[kBaseWidth] * s.factor(kCodeLength);
        s.SSL = values[kLeftSlope];
        s.SSR = values[kRightSlope];
    }
    in.given = values[given];
    in.givenText = texts[given];
    auto text = [&](int o) { return w.values[o] != nullptr ? texts[o] : std::string("0"); };
    in.texts = {text(kSlope),     text(kMann),      text(kDiameter),
                text(kBaseWidth), text(kLeftSlope), text(kRightSlope)};
    return true;
}

SolveAnswer Answer(const Inputs& in, const NumberWriter& numbers) {
    const ChannelState& s = in.state;
    SolveAnswer a;
    a.type = s.ChanType;
    a.solveForFlow = s.SolveForFlow;
    a.units = s.UnitsEorM;
    a.inputs = AnswerInputs(s, in.texts);
    for (int i = 0; i < kAnswerRows; ++i) {
        const AnswerRowInfo& info = kAnswerRowInfo[i];
        const Value& v = s.*info.member;
        AnswerRow r;
        r.key = info.key;
        r.label = AnswerCaption(info, s.ChanType);
        r.unit = info.unitCode == kCodeNone ? std::string() : s.label(info.unitCode);
        if ((i == 0 && !s.SolveForFlow) || (i == 1 && s.SolveForFlow)) {
            r.text = in.givenText;
            r.value = in.given;
        } else {
            const double m = 1.0 / s.factor(info.unitCode);
            if (info.decimals) {
                numbers.appendDec(r.text, v, m, s.EngDigs);
            } else {
                numbers.appendSig(r.text, v, m, s.SigDigs);
            }
            r.value = info.unitCode == kCodeNone ? v : s.displayed(v, info.unitCode);
        }
        a.results.push_back(std::move(r));
    }
    a.more = MoreAnswerRows(s, ComputeMoreResults(s), numbers);
    return a;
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
    // digits), switched by the options.
    Inputs in;
    ChannelState& s = in.state;
    const int channel =
        Choice(w.values[kChannel], {"rectangular", "trapezoidal", "triangular", "circular"}, 3);
    constexpr ChannelType kTypes[] = {ChannelType::Rectangular, ChannelType::Trapezoidal,
                                      ChannelType::Triangular, ChannelType::Circular};
    const int solveFor = Choice(w.values[kSolveFor], {"flow", "depth"}, 1);
    const int units = Choice(w.values[kUnits], {"english", "metric"}, 0);
    const int format = Choice(w.values[kFormat], {"text", "json"}, 0);
    const int sig = Choice(w.values[kSigDigits], {"1", "2", "3", "4", "5"}, s.SigDigs - 1);
    const int dec = Choice(w.values[kDecDigits], {"1", "2", "3", "4", "5"}, s.EngDigs - 1);
    if (channel < 0 || solveFor < 0 || units < 0 || format < 0 || sig < 0 || dec < 0) {
        return std::nullopt;
    }
    s.ChanType = kTypes[channel];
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
    if (!ReadInputs(w, *numbers, in) || Solve(s) != SolveStatus::Ok) {
        return std::nullopt;
    }
    SolveAnswer answer = Answer(in, *numbers);
    if (w.values[kName] != nullptr) {
        answer.name = w.values[kName];
    }
    return format == 1 ? SolveAnswerJson(answer) : SolveAnswerText(answer, w.more);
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
