#pragma once

#include <QString>
#include <QTextStream>
#include <array>
#include <optional>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/project_document.h"
#include "engine/channel_state.h"
#include "script/cli_args.h"
#include "script/failure.h"

// Builds the project a command works on: from a project file when one is
// given, then the options over it, exactly as the window's commands would.
namespace hydrolark::script {

// The command's project: the document the window would hold, with its
// texts and state at hand.
struct Project {
    explicit Project(const NumberTexts& numbers) : document(numbers) {}
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    ProjectDocument document;
    const FieldTexts& texts = document.texts();
    const ChannelState& state = document.state();
};

// The word of --channel for a channel type ("trapezoidal").
QString ChannelOptionWord(ChannelType type);

// Opens `projectPath` (when not empty) and applies the options. Returns
// nothing on success. Its steps follow, in the order it takes them; a
// batch case takes the same steps with its cells as the options.
std::optional<Failure> BuildProject(const Args& args, const QString& projectPath,
                                    const NumberTexts& numbers, Project& project);

// Opens the project file as the Open command does.
std::optional<Failure> OpenProjectFile(const QString& projectPath, Project& project);

// The channel type, mode, units (-1: not given) and digits the options ask for.
struct ProjectChoices {
    int channel = -1;   // index of the channel word
    int solveFor = -1;  // index of the mode word (SolveModes(): 0 flow, 1 depth, ...)
    int units = -1;     // 0 english, 1 metric
    int sigDigs = 3;
    int engDigs = 3;
};
// Reads the choices; the digits not given stay the state's.
std::optional<Failure> ReadProjectChoices(const Args& args, const ChannelState& state,
                                          ProjectChoices& choices);
// Switches the project to the choices by the document's commands; a project
// not opened from a file is a new one first.
void ApplyProjectChoices(const ProjectChoices& choices, bool fromFile, ProjectDocument& document);
// After them: a design the channel type has not is refused, and a pipe
// design takes --depth-ratio (refused for any other mode).
std::optional<Failure> ApplyDesignChoices(const Args& args, const ProjectChoices& choices,
                                          const NumberTexts& numbers, Project& project);

// The number options that set input fields (--flow, --depth, --slope, --n,
// --diameter, --base-width, --left-slope, --right-slope), in this order.
inline constexpr std::size_t kFieldOptionCount = kInputCount;
using FieldOptionValues = std::array<std::optional<QString>, kFieldOptionCount>;
using FieldOptionTexts = std::array<std::optional<QString>, kFieldOptionCount>;
FieldOptionValues FieldOptionValuesOf(const Args& args);
// The field an option of that order sets, and the option's name ("base-width").
InputField FieldOfOption(std::size_t index);
QString FieldOptionName(std::size_t index);
// Checks the values given and turns them into field texts (OptionNumberText);
// the first fault is reported: the computed field given, or a number in a
// regional form.
std::optional<Failure> ReadFieldOptions(const FieldOptionValues& values, const ChannelState& state,
                                        const NumberTexts& numbers, FieldOptionTexts& texts);
// --name and --points, the last of the options.
std::optional<Failure> ApplyNameAndPoints(const Args& args, const NumberTexts& numbers,
                                          Project& project);

// What a range check asks for: "a number greater than 0 and less than 1".
QString RangeRuleText(const RangeRule& rule);

// One line that says which check the inputs fail and why.
QString CheckFailureMessage(const CheckFailure& failure, const Project& project);

// The project of a command that takes at most one project file and works on
// inputs that pass the checks (solve, table, report): the file when given,
// the options over it, then the checks. Nothing when `project` is ready.
std::optional<Failure> BuildCheckedProject(const Args& args, const QString& command,
                                           const NumberTexts& numbers, Project& project);

// Writes the failure's line to `err`; returns its exit code.
// Why the calculation has no answer, for "cannot solve: ...": a design's
// own line, or the solver's.
QString CannotSolveText(const ShownResults& shown);

int ReportFailure(const Failure& failure, QTextStream& err);

// The option that sets an input field ("--slope").
QString OptionOf(InputField field);

// The field text of a number option `name` (without "--") as typed: its
// regional text, or the text itself when it is no number at all (the checks
// name it then). Nothing, with `problem` set, for a text that reads as a
// number only by regional rules: a comma or digit grouping.
std::optional<QString> OptionNumberText(const QString& name, const QString& typed,
                                        const NumberTexts& numbers, QString& problem);

}  // namespace hydrolark::script
