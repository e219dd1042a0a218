#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command line's commands and options, each described once: which
// commands take an option, whether it is a flag, its value's placeholder in
// the usage, its choice words (the model's own lists where the model has
// them) and what kind of value it is for completion. The parser's option
// sets, the usage's option heads and the bash completion the build writes
// all read this table. Qt-free, for the build's completion writer.
namespace hydrolark::script {

// The commands as bits of a set.
enum CommandBit : unsigned {
    kSolveCommand = 1,
    kTableCommand = 2,
    kReportCommand = 4,
    kSaveCommand = 8,
    kBatchCommand = 16,
};
// The commands that build a project from a file and the project options.
inline constexpr unsigned kProjectCommands =
    kSolveCommand | kTableCommand | kReportCommand | kSaveCommand;
inline constexpr unsigned kEveryCommand = kProjectCommands | kBatchCommand;

struct CommandInfo {
    const char* name;  // "solve"
    CommandBit bit;
};
// Every command, in the usage's order.
std::span<const CommandInfo> CliCommands();

// What an option's value is, for the completion to offer.
enum class ValueKind {
    Flag,     // no value
    Number,   // a number: nothing to offer
    Text,     // a text: nothing to offer
    Choice,   // one of the choice words
    File,     // any file, "-" for a standard stream
    PdfFile,  // a PDF file, "-" for standard output
};

struct OptionInfo {
    const char* name;  // "solve-for", without the leading "--"
    unsigned commands;
    ValueKind kind;
    // The value in the usage ("X", "FILE|-"); empty where the usage shows
    // the choice words instead, and for a flag.
    const char* placeholder;
    std::vector<std::string> choices;

    bool flag() const { return kind == ValueKind::Flag; }
};

// Every option, in the usage's order. An option whose value differs by
// command (--format, --output) has a row for each.
std::span<const OptionInfo> OptionTable();

// The option `name` as the commands `commands` take it: the first row
// naming one of them, or nothing.
const OptionInfo* FindOption(std::string_view name, unsigned commands);

// The usage's head of an option: "--name PLACEHOLDER", "--name a|b|c" for
// one that shows its choices, "--name" for a flag; `words` shows the choice
// words even where the option has a placeholder ("--vary Q").
std::string OptionHead(const OptionInfo& option, bool words = false);

// The bash completion script of hydrolark-cli, in bash-completion's
// conventions.
std::string CompletionScript();

}  // namespace hydrolark::script
