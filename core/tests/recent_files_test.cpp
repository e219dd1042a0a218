/*
 * Exercises RecentFiles, a newest-first list of file paths, through its public calls. The list
 * tests feed names to add and remove and compare paths() as a whole, so order, repeats and length
 * are checked together. The menu test reads menuText by position in that same list. The two
 * settings tests go through QSettings on an INI file in a temporary directory, so the user's own
 * settings stay out of it. No test creates the .hyk files it names.
 */
#include "core/recent_files.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

QStringList Listed(const RecentFiles& recent) {
    return recent.paths();
}

// Each case: the paths added in turn, then the list newest first.
struct Order {
    const char* name;
    std::vector<const char*> added;
    std::vector<const char*> listed;
};

TEST(RecentFilesTest, NewestFirstNoRepeatsAtMostFour) {
    // Order of work matters in the last-but-two case: adding b to the full list d, c, b, a must
    // take out the old b before the length is cut to four. The result is b, d, c, a; cutting first
    // would lose a.
    const Order cases[] = {
        {"one", {"/p/a.hyk"}, {"/p/a.hyk"}},
        {"newest first",
         {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk"},
         {"/p/c.hyk", "/p/b.hyk", "/p/a.hyk"}},
        {"reopened moves to the front",
         {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk", "/p/a.hyk"},
         {"/p/a.hyk", "/p/c.hyk", "/p/b.hyk"}},
        {"the oldest falls off beyond four",
         {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk", "/p/d.hyk", "/p/e.hyk"},
         {"/p/e.hyk", "/p/d.hyk", "/p/c.hyk", "/p/b.hyk"}},
        {"a moved entry keeps the others",
         {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk", "/p/d.hyk", "/p/b.hyk"},
         {"/p/b.hyk", "/p/d.hyk", "/p/c.hyk", "/p/a.hyk"}},
        {"one file by two names", {"/p/a.hyk", "/p/x/../a.hyk", "/p//a.hyk"}, {"/p/a.hyk"}},
        {"no name is no entry", {"/p/a.hyk", ""}, {"/p/a.hyk"}},
    };
    for (const Order& c : cases) {
        // Puts the case name into a failure message, since the cases share one expectation.
        SCOPED_TRACE(c.name);
        RecentFiles recent;
        for (const char* path : c.added) {
            recent.add(QString::fromUtf8(path));
        }
        QStringList expected;
        for (const char* path : c.listed) {
            expected << QString::fromUtf8(path);
        }
        EXPECT_EQ(Listed(recent), expected);
    }
}

TEST(RecentFilesTest, ARelativeNameIsKeptAbsolute) {
    RecentFiles recent;
    // The name is made absolute against the current directory, which differs between runs, so the
    // checks below look at the start and the end of the path and not at the whole.
    recent.add(QStringLiteral("river.hyk"));
    ASSERT_EQ(recent.paths().size(), 1);
    EXPECT_TRUE(recent.paths().front().startsWith(u'/'));
    EXPECT_TRUE(recent.paths().front().endsWith(QStringLiteral("/river.hyk")));
}

TEST(RecentFilesTest, RemoveDropsOnlyThatFile) {
    RecentFiles recent;
    for (const char* p : {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk"}) {
        recent.add(QString::fromUtf8(p));
    }
    // The spelling differs from the stored /p/b.hyk, so this passes only if remove tidies names
    // the way add does.
    recent.remove(QStringLiteral("/p/x/../b.hyk"));
    EXPECT_EQ(Listed(recent),
              (QStringList{QStringLiteral("/p/c.hyk"), QStringLiteral("/p/a.hyk")}));
    // Removing a path that is not listed must leave the other two alone.
    recent.remove(QStringLiteral("/p/none.hyk"));
    EXPECT_EQ(recent.paths().size(), 2);
}

TEST(RecentFilesTest, MenuTextsNumberTheEntriesAndTellNamesApart) {
    struct Case {
        const char* name;
        std::vector<const char*> added;  // oldest first
        std::vector<const char*> texts;  // newest first
    };
    // An entry shows its bare file name unless another entry has the same one: both river.hyk
    // entries get their full paths while lake.hyk stays short. The single & before the number
    // marks the menu's shortcut key, so an & inside a name has to be doubled to be seen.
    const Case cases[] = {
        {"names", {"/p/a.hyk", "/q/b.hyk"}, {"&1 b.hyk", "&2 a.hyk"}},
        {"one name in two folders",
         {"/p/river.hyk", "/q/river.hyk", "/q/lake.hyk"},
         {"&1 lake.hyk", "&2 /q/river.hyk", "&3 /p/river.hyk"}},
        {"an ampersand shows as itself", {"/p/R&D.hyk"}, {"&1 R&&D.hyk"}},
        {"four",
         {"/a.hyk", "/b.hyk", "/c.hyk", "/d.hyk"},
         {"&1 d.hyk", "&2 c.hyk", "&3 b.hyk", "&4 a.hyk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecentFiles recent;
        for (const char* p : c.added) {
            recent.add(QString::fromUtf8(p));
        }
        // Stops here on a wrong length, so the loop does not ask menuText for a position beyond
        // the list.
        ASSERT_EQ(recent.paths().size(), static_cast<qsizetype>(c.texts.size()));
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(recent.menuText(static_cast<int>(i)), QString::fromUtf8(c.texts[i]));
        }
    }
}

TEST(RecentFilesTest, KeptUnderItsOwnGroupAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        // This store lives in the inner block alone; its destructor writes out what is pending
        // before a second QSettings opens the same file.
        QSettings store(file, QSettings::IniFormat);
        // A key of another group, to show that saving the list leaves it in place.
        store.setValue(QStringLiteral("Startup/ChanType"), QStringLiteral("Irregular Section"));
        RecentFiles recent;
        for (const char* p : {"/p/a.hyk", "/p/b.hyk", "/p/c.hyk"}) {
            recent.add(QString::fromUtf8(p));
        }
        recent.save(store);
        // A shorter list leaves no old entry behind.
        recent.remove(QStringLiteral("/p/a.hyk"));
        recent.save(store);
    }
    QSettings store(file, QSettings::IniFormat);
    RecentFiles read;
    read.load(store);
    EXPECT_EQ(Listed(read), (QStringList{QStringLiteral("/p/c.hyk"), QStringLiteral("/p/b.hyk")}));
    // childGroups answers relative to the current group, so this also shows that load closed the
    // group it opened.
    EXPECT_EQ(store.childGroups(),
              (QStringList{QStringLiteral("RecentFiles"), QStringLiteral("Startup")}));
    store.beginGroup(QStringLiteral("Startup"));
    EXPECT_EQ(store.childKeys(), QStringList{QStringLiteral("ChanType")});
}

TEST(RecentFilesTest, AKeptListWithGapsAndRepeatsReadsClean) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // Four keys give two entries: the empty one is skipped and the second a.hyk is dropped, so a
    // keeps its first place ahead of b.
    store.setValue(QStringLiteral("RecentFiles/File1"), QStringLiteral("/p/a.hyk"));
    store.setValue(QStringLiteral("RecentFiles/File2"), QString());
    store.setValue(QStringLiteral("RecentFiles/File3"), QStringLiteral("/p/a.hyk"));
    store.setValue(QStringLiteral("RecentFiles/File4"), QStringLiteral("/p/b.hyk"));
    RecentFiles recent;
    // Present before the load and absent after it: load replaces the list and does not add to it.
    recent.add(QStringLiteral("/p/old.hyk"));
    recent.load(store);
    EXPECT_EQ(Listed(recent),
              (QStringList{QStringLiteral("/p/a.hyk"), QStringLiteral("/p/b.hyk")}));
}

}  // namespace
}  // namespace hydrolark
