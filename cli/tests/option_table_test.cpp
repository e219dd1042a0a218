#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "core/tests/qt_print.h"

#include "cli/tests/cli_run.h"
#include "script/cli_args.h"
#include "script/option_table.h"

// The table of options against what the program does with them: each
// command's usage names just the options it takes, the parser takes them and
// refuses the others, and the commands read the choice words the table (and
// so the completion) offers.
namespace hydrolark::cli {
namespace {

using namespace hydrolark::script;

using in_process::Cli;
using in_process::CliRun;
using in_process::Process;

std::set<QString> UsageOptions(const QString& usage) {
    static const QRegularExpression option(QStringLiteral("--([a-z][a-z-]*)"));
    std::set<QString> names;
    for (auto it = option.globalMatch(usage); it.hasNext();) {
        names.insert(it.next().captured(1));
    }
    return names;
}

TEST(OptionTable, EachCommandsUsageNamesJustTheOptionsItTakes) {
    for (const CommandInfo& c : CliCommands()) {
        const CliRun r = Cli({QString::fromLatin1(c.name), QStringLiteral("--help")});
        ASSERT_EQ(r.code, 0) << c.name;
        std::set<QString> expected = KnownOptionNames(c.bit);
        expected.insert(QStringLiteral("help"));
        EXPECT_EQ(UsageOptions(r.out), expected) << c.name << "\n" << r.out.toStdString();
        // Every head the usage takes from the table is filled in.
        EXPECT_FALSE(r.out.contains(u'{')) << r.out.toStdString();
    }
}

TEST(OptionTable, EachCommandTakesItsOptionsAndRefusesTheOthers) {
    for (const CommandInfo& c : CliCommands()) {
        for (const OptionInfo& o : OptionTable()) {
            const QString name = QString::fromLatin1(o.name);
            // A value that begins with "-", as a negative number does.
            const QStringList words{
                QString::fromLatin1(c.name),
                o.flag() ? QStringLiteral("--") + name : QStringLiteral("--%1=-1").arg(name),
                QStringLiteral("--help")};
            const CliRun r = Cli(words);
            if (KnownOptionNames(c.bit).count(name) > 0) {
                EXPECT_EQ(r.code, 0) << words.join(u' ').toStdString() << "\n"
                                     << r.err.toStdString();
                EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: ")))
                    << words.join(u' ').toStdString();
            } else {
                EXPECT_EQ(r.code, 2) << words.join(u' ').toStdString();
                EXPECT_TRUE(r.err.startsWith(QStringLiteral("hydrolark-cli: unknown option --") +
                                             name + u'\n'))
                    << words.join(u' ').toStdString() << "\n"
                    << r.err.toStdString();
            }
        }
    }
}

// The rest of a command line that reaches the reading of an option's
// value; nothing is written, the folder does not exist.
QStringList ContextOf(CommandBit command, const QString& option) {
    if (command == kSaveCommand) {
        return {QStringLiteral("/nonexistent/out.hyk")};
    }
    if (command == kReportCommand) {
        return {QStringLiteral("--pdf"), QStringLiteral("/nonexistent/out.pdf")};
    }
    if (command == kTableCommand && option == QStringLiteral("paper")) {
        return {QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"),
                QStringLiteral("/nonexistent/out.pdf")};
    }
    return {};
}

TEST(OptionTable, CommandsReadTheChoiceWordsTheTableOffers) {
    // The digits are read as a whole number in the choices' range.
    const std::set<QString> counted{QStringLiteral("sig-digits"), QStringLiteral("dec-digits")};
    for (const OptionInfo& o : OptionTable()) {
        // The inputs a table can step depend on the channel (below).
        if (o.kind != ValueKind::Choice || std::string_view(o.name) == "vary") {
            continue;
        }
        const QString name = QString::fromLatin1(o.name);
        QStringList words;
        for (const std::string& w : o.choices) {
            words.append(QString::fromStdString(w));
        }
        const QString expected =
            counted.count(name) > 0
                ? QStringLiteral("--%1 must be a whole number from %2 to %3, got \"oval\"")
                      .arg(name, words.front(), words.back())
                : QStringLiteral("--%1 must be one of %2, got \"oval\"")
                      .arg(name, words.join(u'|'));
        for (const CommandInfo& c : CliCommands()) {
            if ((o.commands & c.bit) == 0) {
                continue;
            }
            // The program itself: the solve it answers without Qt as well.
            const QStringList line =
                QStringList{QString::fromLatin1(c.name)} + ContextOf(c.bit, name) +
                QStringList{QStringLiteral("--") + name, QStringLiteral("oval")};
            const CliRun r = Process(line);
            EXPECT_EQ(r.code, 2) << line.join(u' ').toStdString();
            EXPECT_EQ(r.err.section(u'\n', 0, 0), QStringLiteral("hydrolark-cli: ") + expected)
                << line.join(u' ').toStdString();
        }
    }
}

// A table offers to step the inputs the channel and mode take; between them
// a pipe solving for the depth and a trapezoid solving for the flow offer
// every --vary word, and no other.
TEST(OptionTable, TablesStepTheInputsTheVaryWordsName) {
    const char* const channels[] = {
        "--channel circular --flow 10 --slope 0.01 --n 0.013 --diameter 24",
        "--channel trapezoidal --solve-for flow --depth 1 --slope 0.01 --n 0.013 --base-width 2 "
        "--left-slope 1 --right-slope 1",
    };
    static const QRegularExpression offered(
        QStringLiteral("^hydrolark-cli: --vary oval is not "
                       "offered for .*; choose one of (.*)$"));
    std::set<QString> words;
    for (const char* channel : channels) {
        const QStringList line = QStringList{QStringLiteral("table")} +
                                 QString::fromLatin1(channel).split(u' ') +
                                 QStringList{QStringLiteral("--vary"), QStringLiteral("oval")};
        const CliRun r = Cli(line);
        const QRegularExpressionMatch m = offered.match(r.err.section(u'\n', 0, 0));
        ASSERT_TRUE(m.hasMatch()) << r.err.toStdString();
        for (const QString& w : m.captured(1).split(QStringLiteral(", "))) {
            words.insert(w);
        }
    }
    std::set<QString> expected;
    for (const std::string& w : FindOption("vary", kTableCommand)->choices) {
        expected.insert(QString::fromStdString(w));
    }
    EXPECT_EQ(words, expected);
}

}  // namespace
}  // namespace hydrolark::cli
