/*
 * Checks the help path functions against real files in temporary folders, which QTemporaryDir
 * removes when a test ends. Touch builds up the tree, and the results are compared as whole
 * strings, so the wording of the messages is fixed here too. The steps inside a test depend on
 * their order, since files made by an earlier step stay for the later ones.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/tests/qt_print.h"

namespace hydrolark::help {
namespace {

// Makes the parent folders too, and leaves an empty file, as only existence matters here. A failed
// ASSERT in this helper marks the test as failed but returns only from the helper.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(HelpFileProblem, MessagesOfTheDisplayChecks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString present = dir.filePath(QStringLiteral("hydrolark.chm"));
    Touch(present);
    // Where the file system ignores case this is the same file as `present`, and the expectations
    // hold all the same.
    const QString capitals = dir.filePath(QStringLiteral("HYDROLARK.CHM"));
    Touch(capitals);
    const QString missing = dir.filePath(QStringLiteral("gone.chm"));
    const QString text = dir.filePath(QStringLiteral("hydrolark.txt"));
    Touch(text);

    // `message` is the whole expected text; nullopt means that the file may be shown.
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"present", present, std::nullopt},
        {"extension in capitals", capitals, std::nullopt},
        {"missing", missing,
         QStringLiteral("The file ") + missing +
             QStringLiteral(" does not exist.\nPlease make sure the correct path and file name "
                            "have been specified.")},
        // The extension is checked first: an existing file of another kind
        // is refused without being looked for.
        {"wrong extension", text, text + QStringLiteral(" is not a valid HTML Help file.")},
        {"missing, wrong extension", dir.filePath(QStringLiteral("x.htm")),
         dir.filePath(QStringLiteral("x.htm")) + QStringLiteral(" is not a valid HTML Help file.")},
        {"empty name", QString(), QStringLiteral(" is not a valid HTML Help file.")},
        {"a bare name is looked for in the program's folder", QStringLiteral("beside.chm"),
         QStringLiteral("The file ") + dir.filePath(QStringLiteral("bin/beside.chm")) +
             QStringLiteral(" does not exist.\nPlease make sure the correct path and file name "
                            "have been specified.")},
        {"a folder named like a help file", dir.path() + QStringLiteral("/folder.chm"),
         QStringLiteral("The file ") + dir.path() +
             QStringLiteral("/folder.chm does not exist.\nPlease make sure the correct path and "
                            "file name have been specified.")},
    };
    // Created before the loop runs, so the path exists but is not a file, and the answer must be
    // the same as for a missing one.
    QDir(dir.path()).mkdir(QStringLiteral("folder.chm"));
    // This folder does not exist yet during the loop, so the bare name "beside.chm" is completed
    // and then reported as missing.
    const QString programDir = dir.filePath(QStringLiteral("bin"));
    for (const Case& c : cases) {
        // A copy, because HelpFileProblem writes the completed path into its argument and the
        // cases are const.
        QString path = c.path;
        EXPECT_EQ(HelpFileProblem(path, programDir), c.message) << c.name;
    }
    // The completed path is kept, so that the file opened is the one checked.
    QString bare = QStringLiteral("hydrolark.chm");
    // Touch also creates the "bin" folder here.
    Touch(programDir + QStringLiteral("/hydrolark.chm"));
    EXPECT_EQ(HelpFileProblem(bare, programDir), std::nullopt);
    EXPECT_EQ(bare, programDir + QStringLiteral("/hydrolark.chm"));
}

TEST(FindHelpFile, BesideTheProgramThenInTheDataFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // FindHelpFile reaches this folder as bin/../share/hydrolark; the comparisons below hold only
    // because it cleans that path.
    const QString share = dir.filePath(QStringLiteral("share/hydrolark"));

    // Neither: the place beside the program is named.
    EXPECT_EQ(FindHelpFile(bin), bin + QStringLiteral("/hydrolark.chm"));

    // An installed tree has the data folder even when the file was removed.
    QDir().mkpath(share);
    EXPECT_EQ(FindHelpFile(bin), share + QStringLiteral("/hydrolark.chm"));
    // The answer must not change once the file is there: before, the folder alone decided it.
    Touch(share + QStringLiteral("/hydrolark.chm"));
    EXPECT_EQ(FindHelpFile(bin), share + QStringLiteral("/hydrolark.chm"));

    // A build tree keeps it beside the program, which wins.
    Touch(bin + QStringLiteral("/hydrolark.chm"));
    // Both files exist now, so this pins the order of the two lookups.
    EXPECT_EQ(FindHelpFile(bin), bin + QStringLiteral("/hydrolark.chm"));
}

// Works on the text of the paths alone, so the folders named here need not exist.
TEST(CompleteHelpPath, ABareNameIsInTheProgramFolder) {
    EXPECT_EQ(CompleteHelpPath(QStringLiteral("other.chm"), QStringLiteral("/opt/h/bin")),
              QStringLiteral("/opt/h/bin/other.chm"));
    // The "/" in the path makes the program folder irrelevant.
    EXPECT_EQ(CompleteHelpPath(QStringLiteral("/usr/share/x.chm"), QStringLiteral("/opt/h/bin")),
              QStringLiteral("/usr/share/x.chm"));
}

}  // namespace
}  // namespace hydrolark::help
