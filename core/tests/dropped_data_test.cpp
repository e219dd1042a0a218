/*
 * Checks what a drop onto the window turns into: a list of URLs becomes the path of one project to
 * open, or an empty string, and dropped points text becomes TAB-separated text for the grid. Both
 * functions are driven by tables of input and expected result.
 */
#include "core/dropped_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// Only the folder is created on disk, because it must exist to be told from a file. The two
// accepted projects do not exist, so a path is returned without asking whether the file is there.
TEST(DroppedDataTest, OneLocalProjectFileIsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hyk")));
    const QString river = dir.filePath(QStringLiteral("river.hyk"));
    const QString upper = dir.filePath(QStringLiteral("LAKE.HYK"));
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString opened;
    };
    const Case cases[] = {
        {"a project", {QUrl::fromLocalFile(river)}, river},
        {"the suffix in capitals", {QUrl::fromLocalFile(upper)}, upper},
        {"nothing", {}, {}},
        {"two projects", {QUrl::fromLocalFile(river), QUrl::fromLocalFile(upper)}, {}},
        {"another kind of file", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("p.csv")))}, {}},
        {"a folder so named",
         {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder.hyk")))},
         {}},
        {"a web address", {QUrl(QStringLiteral("https://example.org/river.hyk"))}, {}},
        {"a name ending in hyk", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("xhyk")))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DroppedProjectPath(c.urls), c.opened);
    }
}

// A TAB in the text leaves it as it is, which keeps the decimal comma of "2,5". Otherwise a
// semicolon outside quotes is the separator before a comma is: "0;10,5" gives the cells 0 and
// 10,5. Line ends stay as dropped, except that one inside quotes becomes a space.
TEST(DroppedDataTest, PointsTextBecomesTheGridsPasteText) {
    struct Case {
        const char* name;
        const char* dropped;
        const char* pasted;
    };
    const Case cases[] = {
        {"TAB text as it is", "0\t10\n5\t2,5\n", "0\t10\n5\t2,5\n"},
        {"comma CSV", "0,10,0.035\r\n5,2\r\n", "0\t10\t0.035\r\n5\t2\r\n"},
        {"semicolon CSV with decimal commas", "0;10,5\n5;2,25\n", "0\t10,5\n5\t2,25\n"},
        {"a quoted cell keeps its comma", "\"1,000.5\",3\n", "1,000.5\t3\n"},
        {"a quoted semicolon is no separator", "\"a;b\",1\n", "a;b\t1\n"},
        {"a doubled quote inside quotes", "\"say \"\"x\"\"\",1", "say \"x\"\t1"},
        {"a line end inside quotes stays in its row", "\"a\nb\",1\n2,3", "a b\t1\n2\t3"},
        {"a header row passes through", "Station,Elevation\n0,1\n", "Station\tElevation\n0\t1\n"},
        {"one number", "12.5", "12.5"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DroppedPointsText(QString::fromUtf8(c.dropped)), QString::fromUtf8(c.pasted));
    }
}

}  // namespace
}  // namespace hydrolark
