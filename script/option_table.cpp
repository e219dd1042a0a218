/*
 * Holds the command line's options as rows of one table and derives from them the option lookup,
 * the option heads and the bash completion script. An option whose values differ by command has
 * several rows under one name with different command bits, so a lookup has to match name and
 * command together. The table is built on the first call of OptionTable, and the other functions
 * read it through that call. The script builders walk the rows and the command list from the top,
 * so their order is also the order of the script's words.
 */
#include "script/option_table.h"

#include <algorithm>
#include <array>

#include "model/inputs.h"
#include "model/solve_mode.h"

namespace hydrolark::script {

namespace {

// The completion script names the commands in this order, whatever their bits; a bit with no row
// here yields no name.
constexpr CommandInfo kCommands[] = {
    {"solve", kSolveCommand}, {"table", kTableCommand}, {"report", kReportCommand},
    {"save", kSaveCommand},   {"batch", kBatchCommand},
};

// The significant and decimal digits a number is shown with.
constexpr int kFewestDigits = 1;
constexpr int kMostDigits = 5;

// The inputs a table can step, in the usage's order.
constexpr std::array kVaried = {InputField::Depth, InputField::Flow,     InputField::Slope,
                                InputField::Mann,  InputField::Diameter, InputField::BaseWidth};

// The iterator pair picks the vector's range constructor, which makes a string of each element and
// so also takes string views.
template <typename Range>
std::vector<std::string> Words(const Range& words) {
    return {std::begin(words), std::end(words)};
}

std::vector<OptionInfo> BuildTable() {
    std::vector<OptionInfo> t;
    // The row keeps the name as a bare pointer, so it must outlive the table. With an empty
    // placeholder OptionHead shows the choices instead.
    auto add = [&t](const char* name, unsigned commands, ValueKind kind, const char* placeholder,
                    std::vector<std::string> choices = {}) {
        t.push_back({name, commands, kind, placeholder, std::move(choices)});
    };
    add("channel", kProjectCommands, ValueKind::Choice, "", Words(ChannelWords()));
    std::vector<std::string> modes;
    for (const SolveModeInfo& m : SolveModes()) {
        modes.emplace_back(m.word);
    }
    add("solve-for", kProjectCommands, ValueKind::Choice, "", std::move(modes));
    add("depth-ratio", kProjectCommands, ValueKind::Number, "PERCENT");
    add("units", kProjectCommands, ValueKind::Choice, "", Words(UnitsWords()));
    for (const InputInfo& input : InputTable()) {
        add(input.option, kProjectCommands, ValueKind::Number, "X");
    }
    add("points", kProjectCommands, ValueKind::File, "FILE|-");
    std::vector<std::string> digits;
    for (int d = kFewestDigits; d <= kMostDigits; ++d) {
        digits.push_back(std::to_string(d));
    }
    // Passed as a copy, not moved, because the next row needs the same list, "1" to "5".
    add("sig-digits", kProjectCommands, ValueKind::Choice, "N", digits);
    add("dec-digits", kProjectCommands, ValueKind::Choice, "N", digits);
    add("name", kProjectCommands, ValueKind::Text, "TEXT");
    std::vector<std::string> varied;
    for (const InputField f : kVaried) {
        varied.emplace_back(InputOf(f).option);
    }
    add("vary", kTableCommand, ValueKind::Choice, "Q", std::move(varied));
    add("min", kTableCommand, ValueKind::Number, "X");
    add("max", kTableCommand, ValueKind::Number, "X");
    add("increment", kTableCommand, ValueKind::Number, "X");
    // The three rows of this name must not share a command: FindOption returns the first match, so
    // a later row for the same command would never be reached.
    add("format", kSolveCommand, ValueKind::Choice, "", {"text", "json"});
    add("format", kTableCommand, ValueKind::Choice, "", {"text", "csv", "json", "pdf"});
    add("format", kBatchCommand, ValueKind::Choice, "", {"csv", "json"});
    add("output", kTableCommand, ValueKind::PdfFile, "OUT.pdf|-");
    add("output", kBatchCommand, ValueKind::File, "OUT|-");
    add("pdf", kReportCommand, ValueKind::PdfFile, "OUT.pdf|-");
    add("paper", kTableCommand | kReportCommand, ValueKind::Choice, "", {"letter", "a4"});
    add("more", kSolveCommand | kTableCommand | kReportCommand, ValueKind::Flag, "");
    add("with-section", kReportCommand, ValueKind::Flag, "");
    add("quiet", kBatchCommand, ValueKind::Flag, "");
    add("plain-numbers", kSolveCommand | kTableCommand | kBatchCommand, ValueKind::Flag, "");
    return t;
}

std::string Joined(const std::vector<std::string>& words, std::string_view between) {
    std::string out;
    for (const std::string& w : words) {
        out += (out.empty() ? "" : between);
        out += w;
    }
    return out;
}

// What Tab offers after an option: the shell lines (each ending in a
// newline, indented by `indent`) that fill COMPREPLY; none for a number or
// a text, which have nothing to offer.
std::string Offer(const OptionInfo& o, const std::string& indent) {
    switch (o.kind) {
        case ValueKind::Choice:
            // The choices stand in single quotes and compgen splits them at blanks, so a choice
            // may hold neither. The "--" keeps a typed word that begins with "-" from being read
            // as an option of compgen.
            return indent + "COMPREPLY=($(compgen -W '" + Joined(o.choices, " ") +
                   "' -- \"$cur\"))\n";
        case ValueKind::File:
            return indent + "_filedir\n";
        case ValueKind::PdfFile:
            return indent + "_filedir pdf\n";
        default:
            return {};
    }
}

// The words joined by `between`, a line ending in `end` and going on at
// `indent` where the next word would pass the script's hundredth column.
std::string Wrapped(const std::vector<std::string>& words, std::string_view between,
                    std::string_view end, const std::string& indent, std::size_t column) {
    // The caller passes in `column` the width already taken on the first line. Room for `end` is
    // counted for each further word, since the line may have to break after it: with " | " between
    // and " | \" at the end, an 11-character word at column 80 needs 80+3+11+4 = 98 and stays, at
    // column 83 it needs 101 and moves down. The first word is never moved, however long.
    constexpr std::size_t kWidth = 100;
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty() && column + between.size() + w.size() + end.size() > kWidth) {
            out += std::string(end) + "\n" + indent;
            column = indent.size();
        } else if (!out.empty()) {
            out += between;
            column += between.size();
        }
        out += w;
        column += w.size();
    }
    return out;
}

std::string CommandNames(unsigned commands, std::string_view between) {
    std::string out;
    for (const CommandInfo& c : kCommands) {
        if ((commands & c.bit) != 0) {
            out += (out.empty() ? "" : between);
            out += c.name;
        }
    }
    return out;
}

// The cases of `case $prev`: what Tab offers after each option that takes
// a value, options offering the same sharing a case.
std::string ValueCases() {
    struct Case {
        std::vector<std::string> options;
        std::string body;
    };
    std::vector<Case> cases;
    // Names already handled. An option with several rows gets one case, made at its first row,
    // because bash runs only the first case that matches.
    std::vector<std::string> done;
    for (const OptionInfo& o : OptionTable()) {
        // A flag takes no value, so the word after it must go on to the general completion below
        // this case.
        if (o.flag() || std::find(done.begin(), done.end(), o.name) != done.end()) {
            continue;
        }
        done.emplace_back(o.name);
        std::vector<const OptionInfo*> rows;
        for (const OptionInfo& r : OptionTable()) {
            if (std::string_view(r.name) == o.name) {
                rows.push_back(&r);
            }
        }
        std::string body;
        // With a single row the offer does not depend on the command, so the script need not look
        // at it.
        if (rows.size() == 1) {
            body = Offer(o, "            ");
        } else {
            // Each command's own values of the option.
            body = "            case ${words[1]} in\n";
            // For "output" this gives table PDF files and batch any file. A command without a row
            // matches no branch and gets no offer.
            for (const OptionInfo* r : rows) {
                body += "                " + CommandNames(r->commands, " | ") + ")\n" +
                        Offer(*r, "                    ") + "                    ;;\n";
            }
            body += "            esac\n";
        }
        // Bodies are compared as text, which works because the indents are fixed: "sig-digits" and
        // "dec-digits" come out alike and share a case, as do the number and text options, whose
        // bodies are empty.
        auto same = std::find_if(cases.begin(), cases.end(),
                                 [&body](const Case& c) { return c.body == body; });
        if (same == cases.end()) {
            cases.push_back({{std::string("--") + o.name}, body});
        } else {
            same->options.push_back(std::string("--") + o.name);
        }
    }
    std::string out;
    for (const Case& c : cases) {
        // The return stands even after an empty body: without it, Tab after an option such as
        // --min would go on to offer options or project files. The 8 is the width of the blanks
        // before the pattern.
        out += "        " + Wrapped(c.options, " | ", " | \\", "            ", 8) + ")\n" + c.body +
               "            return\n            ;;\n";
    }
    return out;
}

// The cases of `case ${words[1]}` that set each command's options.
std::string OptionCases() {
    std::string out;
    for (const CommandInfo& c : kCommands) {
        std::vector<std::string> names;
        for (const OptionInfo& o : OptionTable()) {
            const std::string name = std::string("--") + o.name;
            if ((o.commands & c.bit) != 0 &&
                std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
        // The blank after the opening quote parts these names from the "--help" already in the
        // variable. Wrapping puts newlines inside the quoted string, which compgen splits at like
        // blanks.
        const std::string head = std::string("            ") + c.name + ") options+=\" ";
        out += head + Wrapped(names, " ", "", "                ", head.size()) + "\" ;;\n";
    }
    return out;
}

}  // namespace

std::span<const CommandInfo> CliCommands() {
    return kCommands;
}

std::span<const OptionInfo> OptionTable() {
    // Built once, at the first call, and never changed, so the spans and the row pointers from
    // FindOption stay valid while the program runs.
    static const std::vector<OptionInfo> table = BuildTable();
    return table;
}

// One shared bit is enough, and the first such row wins: "format" for the table command passes
// over the solve row and returns the one with csv and pdf. The name comes without its dashes; no
// match, or no command bits, gives null.
const OptionInfo* FindOption(std::string_view name, unsigned commands) {
    for (const OptionInfo& o : OptionTable()) {
        if (name == o.name && (o.commands & commands) != 0) {
            return &o;
        }
    }
    return nullptr;
}

std::string OptionHead(const OptionInfo& option, bool words) {
    std::string head = std::string("--") + option.name;
    if (option.flag()) {
        return head;
    }
    const std::string_view placeholder(option.placeholder);
    // "paper" has no placeholder and always reads "--paper letter|a4"; "sig-digits" reads
    // "--sig-digits N", or "--sig-digits 1|2|3|4|5" when `words` is set.
    return head + ' ' +
           (placeholder.empty() || words ? Joined(option.choices, "|") : std::string(placeholder));
}

// The order of the script's steps matters. The word before the cursor is looked at first, so a
// value that begins with "-", such as a negative number after --min, is not completed as an
// option. File names come last, once the first word, help and options are ruled out.
std::string CompletionScript() {
    return "# bash completion for hydrolark-cli                        -*- shell-script -*-\n"
           "# Written by the build from the command line's table of options\n"
           "# (cli/option_table.cpp): change the table, not this file.\n"
           "\n"
           "_hydrolark_cli()\n"
           "{\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "\n"
           "    local commands=\"" +
           CommandNames(kEveryCommand, " ") +
           "\"\n"
           "\n"
           "    case $prev in\n" +
           ValueCases() +
           "    esac\n"
           "\n"
           "    if ((cword == 1)); then\n"
           "        COMPREPLY=($(compgen -W \"$commands help --help -h --version\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    if [[ ${words[1]} == help ]]; then\n"
           "        ((cword == 2)) && COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    [[ ${words[1]} == --version ]] && return\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        local options=\"--help\"\n"
           "        case ${words[1]} in\n" +
           OptionCases() +
           "        esac\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    # A project command reads a project, the others any file.\n"
           "    case ${words[1]} in\n"
           "        " +
           CommandNames(kEveryCommand & ~kProjectCommands, " | ") +
           ") _filedir ;;\n"
           "        *) _filedir hyk ;;\n"
           "    esac\n"
           "} &&\n"
           "    complete -F _hydrolark_cli hydrolark-cli\n"
           "\n"
           "# ex: filetype=sh\n";
}

}  // namespace hydrolark::script
