// The quick solve, which answers without starting Qt, against the command on
// Qt: the same bytes and exit status for every channel type, both units and
// modes, both forms, and the locales it answers for or declines. A choice
// written in capitals ("--format JSON") is the same choice to the command on
// Qt but one the quick solve leaves to it, so each case runs both ways in
// the real program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include "cli/qt_match.h"

namespace {

struct ProcessRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

ProcessRun RunProgram(const QString& program, const QStringList& args, const QStringList& env) {
    QProcess p;
    QProcessEnvironment e;
    e.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    for (const QString& pair : env) {
        const qsizetype eq = pair.indexOf(u'=');
        e.insert(pair.left(eq), pair.mid(eq + 1));
    }
    p.setProcessEnvironment(e);
    p.start(program, args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QStringList Words(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// The same words with the form's choice in capitals.
QStringList OnQt(QStringList words) {
    for (QString& w : words) {
        if (w == QStringLiteral("text") || w == QStringLiteral("json")) {
            w = w.toUpper();
        }
    }
    return words;
}

constexpr const char* kCases[] = {
    "solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 --base-width 10 "
    "--left-slope 2 --right-slope 2 --format json",
    "solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 --base-width 10 "
    "--left-slope 2 --right-slope 2 --format text --more",
    "solve --channel trapezoidal --solve-for flow --depth 1234.5 --slope 0.0005 --n 0.03 "
    "--base-width 1000 --left-slope 3 --right-slope 1.5 --units metric --format text "
    "--sig-digits 5 --dec-digits 1 --name Creek",
    "solve --channel rectangular --flow 35 --slope 0.02 --n 0.015 --base-width 4 --format json",
    "solve --channel rectangular --flow 35 --slope 0.02 --n 0.015 --base-width 4 --format text "
    "--more --units metric",
    "solve --channel triangular --solve-for flow --depth 2 --slope 0.01 --n 0.02 --left-slope 4 "
    "--right-slope 0 --format text --more",
    "solve --channel circular --flow 30 --slope 0.004 --n 0.013 --diameter 3 --format json",
    "solve --flow 1400 --slope 0.004 --n 0.013 --diameter 1500 --units metric --format text "
    "--more",
    "solve --channel circular --solve-for flow --depth 3 --slope 0.004 --n 0.013 --diameter 3 "
    "--format json",
    // More than the pipe can carry: "Overflow".
    "solve --channel circular --flow 900 --slope 0.004 --n 0.013 --diameter 3 --format text "
    "--more",
    "solve --channel trapezoidal --flow 12345678 --slope 0.001 --n 0.013 --base-width 10 "
    "--left-slope 2 --right-slope 2 --format text --plain-numbers --sig-digits 5",
    "solve --channel=trapezoidal --flow=200 --slope=0.001 --n=0.013 --base-width=10 "
    "--left-slope=2 --right-slope=2 --format=json --plain-numbers",
    // Integers only, which every locale shows as given.
    "solve --channel trapezoidal --flow 1500000 --slope 1 --n 1 --base-width 100 "
    "--left-slope 2 --right-slope 2 --format text",
    "solve --channel trapezoidal --flow 1500000 --slope 0.5 --n 0.5 --base-width 100 "
    "--left-slope 2 --right-slope 2 --format json",
    // Texts a comma locale shows in its own form: trailing and leading
    // zeros, a whole number with a period, a slope in the exponent form.
    "solve --channel trapezoidal --flow 0200.50 --slope 0.0010 --n 0.0130 --base-width 10.50 "
    "--left-slope 2.25 --right-slope 0.5 --format json",
    "solve --channel trapezoidal --flow 200.0 --slope 0.00001 --n 0.013 --base-width 10 "
    "--left-slope 2 --right-slope 2 --format text",
    // Declined: a message to give, a field the type does not take.
    "solve --channel trapezoidal --flow 200 --slope 0 --n 0.013 --base-width 10 "
    "--left-slope 2 --right-slope 2 --format text",
    "solve --channel rectangular --flow 35 --slope 0.02 --n 0.015 --base-width 4 --left-slope 2 "
    "--format json",
    // Declined: a design is the commands module's.
    "solve --channel circular --solve-for diameter --flow 20 --n 0.013 --slope 0.002 "
    "--depth-ratio 80 --format json",
    "solve --channel rectangular --solve-for slope --flow 35 --depth 1.2 --n 0.015 "
    "--base-width 4 --format text",
};

constexpr const char* kEnvironments[] = {
    "",
    "LANG=C",
    "LANG=en_US.UTF-8",
    "LANG=de_DE.UTF-8",
    "LANG=fr_FR.UTF-8",
    "LANG=de_CH.UTF-8",
    "LANG=sv_SE.UTF-8",
    "LANG=hi_IN.UTF-8",
    "LANG=ar_EG.UTF-8",
    "LANG=en_US.UTF-8 LC_ALL=de_DE.UTF-8",
    "LANG=en_US.UTF-8 LC_NUMERIC=fr_FR.UTF-8",
};

TEST(QuickSolve, AnswersAsTheCommandOnQtDoes) {
    const QString program = QStringLiteral(HYDROLARK_CLI_PATH);
    for (const char* environment : kEnvironments) {
        const QStringList env = Words(environment);
        for (const char* line : kCases) {
            const QStringList words = Words(line);
            const ProcessRun quick = RunProgram(program, words, env);
            const ProcessRun qt = RunProgram(program, OnQt(words), env);
            SCOPED_TRACE(std::string(environment) + ": " + line);
            EXPECT_EQ(quick.code, qt.code);
            EXPECT_EQ(quick.out.toStdString(), qt.out.toStdString());
            EXPECT_EQ(quick.err.toStdString(), qt.err.toStdString());
        }
    }
}

// Copied alone into a folder of its own the program has no module of
// commands on Qt: a solve it answers itself still answers, anything else
// says in one line that it cannot start.
TEST(QuickSolve, AnswersWithoutTheCommandsOnQt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString alone = folder.filePath(QStringLiteral("hydrolark-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HYDROLARK_CLI_PATH), alone));
    const QStringList env = {QStringLiteral("LANG=C.UTF-8")};
    const ProcessRun solved = RunProgram(alone, Words(kCases[0]), env);
    EXPECT_EQ(solved.code, 0);
    EXPECT_TRUE(solved.out.contains("\"critical_depth\"")) << solved.out.toStdString();
    EXPECT_EQ(solved.err, QByteArray());
    // The last two: designs.
    for (const char* line : {"solve --help", "--version", kCases[16], kCases[std::size(kCases) - 2],
                             kCases[std::size(kCases) - 1]}) {
        const ProcessRun declined = RunProgram(alone, Words(line), env);
        EXPECT_EQ(declined.code, 1) << line;
        EXPECT_TRUE(declined.err.startsWith("hydrolark-cli: cannot start: ")) << line;
        EXPECT_EQ(declined.err.count('\n'), 1) << declined.err.toStdString();
    }
}

// Where the Qt the commands module would load may not be the one the locale
// table came from, the quick solve leaves the command line to the module.
TEST(QuickSolve, AnswersOnlyOnTheTablesQt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray dir = folder.path().toUtf8();
    ASSERT_EQ(symlink("libQt6Core.so.6.4.2", dir + "/same"), 0);
    ASSERT_EQ(symlink("/usr/lib/libQt6Core.so.6.4.2", dir + "/absolute"), 0);
    ASSERT_EQ(symlink("libQt6Core.so.6.5.0", dir + "/newer"), 0);
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const struct {
        const char* link;
        bool matches;
    } links[] = {
        {"same", true}, {"absolute", true}, {"newer", false}, {"plain", false}, {"missing", false}};
    for (const auto& l : links) {
        EXPECT_EQ(hydrolark::cli::LinkNamesFile(dir + '/' + l.link, "libQt6Core.so.6.4.2"),
                  l.matches)
            << l.link;
    }
    qputenv("LD_LIBRARY_PATH", "/opt/qt");
    EXPECT_FALSE(hydrolark::cli::LinkNamesFile(dir + "/same", "libQt6Core.so.6.4.2"));
    qunsetenv("LD_LIBRARY_PATH");

    // The real program, alone in a folder: what it answers itself works
    // without the commands module, and a library path turns that off.
    const QString alone = folder.filePath(QStringLiteral("hydrolark-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HYDROLARK_CLI_PATH), alone));
    const ProcessRun quick = RunProgram(alone, Words(kCases[0]), {QStringLiteral("LANG=C.UTF-8")});
    EXPECT_EQ(quick.code, 0) << quick.err.toStdString();
    const ProcessRun declined =
        RunProgram(alone, Words(kCases[0]),
                   {QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LD_LIBRARY_PATH=/opt/qt")});
    EXPECT_EQ(declined.code, 1);
    EXPECT_TRUE(declined.err.startsWith("hydrolark-cli: cannot start: "))
        << declined.err.toStdString();
}

// A full disk is a failure the quick solve reports as the command on Qt does.
TEST(QuickSolve, AFullDiskIsAnError) {
    const QStringList words = Words(kCases[0]);
    for (const QStringList& args : {words, OnQt(words)}) {
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(HYDROLARK_CLI_PATH), args);
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError(),
                  QByteArray("hydrolark-cli: cannot write the output: No space left on device\n"));
    }
}

}  // namespace
