/*
 * Checks how the window program's arguments are read into an action, an exit code, texts to print
 * and the project to open. One parameterised test runs the cases through ParseWindowCommandLine
 * and applies the shared rules on output and errors. A second test looks at the wording of the
 * help and version texts.
 */
#include "core/window_command_line.h"

#include <gtest/gtest.h>

#include "core/project_file.h"

namespace hydrolark {
namespace {

using Action = WindowCommandLine::Action;

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    Action action;
    int exitCode;
    QString file;
    // The project's place in the arguments, counting the program name as 0, or -1 when there is
    // none.
    int fileIndex;
};

class WindowCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(WindowCommandLineTest, ReadsWhatTheUserAsked) {
    const CommandLineCase& c = GetParam();
    const WindowCommandLine got = ParseWindowCommandLine(c.arguments);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.exitCode, c.exitCode);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.fileIndex, c.fileIndex);
    // An error is one line; an exit by request writes to standard output.
    if (c.exitCode != 0) {
        EXPECT_TRUE(got.output.isEmpty());
        // The message must end its line and hold no further line break, so exactly one is counted.
        EXPECT_EQ(got.error.count(QLatin1Char('\n')), 1) << got.error.toStdString();
        EXPECT_TRUE(got.error.startsWith(QStringLiteral("hydrolark: "))) << got.error.toStdString();
    } else {
        EXPECT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    }
}

// Stands first in each list of arguments, as the program name does in argv.
const QString kProgram = QStringLiteral("hydrolark");

// Exit code 2 marks arguments that cannot be used: an unknown option or a second project. In the
// ToolkitOptions case -platform takes offscreen as its value and -reverse takes none, so p.hyk is
// the project, at index 4; taking offscreen for a project would make two.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLineTest,
    testing::Values(
        CommandLineCase{"Nothing", {kProgram}, Action::Run, 0, {}, -1},
        CommandLineCase{"OneProject", {kProgram, "river.hyk"}, Action::Run, 0, "river.hyk", 1},
        CommandLineCase{"Help", {kProgram, "--help"}, Action::Exit, 0, {}, -1},
        CommandLineCase{"ShortHelp", {kProgram, "-h"}, Action::Exit, 0, {}, -1},
        CommandLineCase{"Version", {kProgram, "--version"}, Action::Exit, 0, {}, -1},
        CommandLineCase{"ShortVersion", {kProgram, "-v"}, Action::Exit, 0, {}, -1},
        // Not a project named "--versoin" that then fails to open.
        CommandLineCase{"UnknownOption", {kProgram, "--versoin"}, Action::Exit, 2, {}, -1},
        CommandLineCase{"UnknownShortOption", {kProgram, "-x", "a.hyk"}, Action::Exit, 2, {}, -1},
        CommandLineCase{"TwoProjects", {kProgram, "a.hyk", "b.hyk"}, Action::Exit, 2, {}, -1},
        // "--" ends the options: a project may be called "--version".
        CommandLineCase{
            "DashDashEndsOptions", {kProgram, "--", "--version"}, Action::Run, 0, "--version", 2},
        // The toolkit's own options pass through to it, values and all.
        CommandLineCase{"ToolkitOptions",
                        {kProgram, "-platform", "offscreen", "-reverse", "p.hyk"},
                        Action::Run,
                        0,
                        "p.hyk",
                        4},
        CommandLineCase{
            "ToolkitOptionWithEquals", {kProgram, "-style=Fusion"}, Action::Run, 0, {}, -1}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

TEST(WindowCommandLine, HelpNamesTheOptionsAndVersionTheProgram) {
    // The usage text is checked at its start and for one option, which leaves the rest of its
    // wording free to change.
    const WindowCommandLine help = ParseWindowCommandLine({kProgram, "--help"});
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("Usage: hydrolark [options] [PROJECT.hyk]")));
    EXPECT_TRUE(help.output.contains(QStringLiteral("--version")));
    // The toolkit's options are accepted but are not ours to explain.
    EXPECT_FALSE(help.output.contains(QStringLiteral("platform")));
    const WindowCommandLine version = ParseWindowCommandLine({kProgram, "--version"});
    // The version goes to output with its own newline, and its number comes from VersionText, so a
    // new release needs no change here.
    EXPECT_EQ(version.output, QStringLiteral("Hydrolark ") + VersionText() + QStringLiteral("\n"));
}

}  // namespace
}  // namespace hydrolark
