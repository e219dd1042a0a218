/*
 * Checks how an export settles its file name, kind and folder, and how its bytes reach the disk.
 * Two parameterised suites feed names and filters, as a file dialog would give them, through
 * ExportPath and ExportKindOf. The writing and folder tests use real files in a QTemporaryDir,
 * which removes them afterwards, and the settings go to an ini file there instead of the user's
 * own.
 */
#include "core/view_exports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// The name and filter as the dialog gives them, then the path expected back.
struct PathCase {
    const char* chosen;
    const char* filter;
    const char* written;
};

class ExportPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExportPaths, TakeTheChosenFiltersSuffixWhenTheNameHasNone) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ExportPath(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter), PictureKinds()),
              QString::fromUtf8(c.written));
}

// graph.PDF stays under the PNG filter, since the suffix of any listed kind counts, in any case.
// graph.v2 ends in none of them, so .pdf is added after .v2 and does not replace it. An empty
// filter falls back to the first kind, png, but an empty name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ExportPaths,
    ::testing::Values(PathCase{"/t/graph", "SVG picture (*.svg)", "/t/graph.svg"},
                      PathCase{"/t/graph.PDF", "PNG picture (*.png)", "/t/graph.PDF"},
                      PathCase{"/t/graph.png", "SVG picture (*.svg)", "/t/graph.png"},
                      PathCase{"/t/graph.v2", "PDF document (*.pdf)", "/t/graph.v2.pdf"},
                      PathCase{"/t/graph", "", "/t/graph.png"}, PathCase{"", "", ""}));

// The numbers are positions in the kind lists. In the table list csv stands at 0 and again at 2,
// and the path alone gives the first.
TEST(ExportKinds, SuffixesInTheirOrder) {
    EXPECT_EQ(ExportKindOfPath(QStringLiteral("a.svg"), PictureKinds()), 1);
    EXPECT_EQ(ExportKindOfPath(QStringLiteral("a.Json"), TableFileKinds()), 1);
    EXPECT_EQ(ExportKindOfPath(QStringLiteral("a.csv"), TableFileKinds()), 0);
    EXPECT_EQ(ExportKindOfPath(QStringLiteral("a.txt"), TableFileKinds()), std::nullopt);
    EXPECT_EQ(ExportFilters(TableFileKinds()),
              QStringLiteral("CSV table (*.csv);;JSON table (*.json);;CSV for other programs, "
                             "plain numbers (*.csv)"));
}

struct KindCase {
    const char* path;
    const char* filter;
    std::optional<int> kind;
};

class ExportKindsOfAFilter : public ::testing::TestWithParam<KindCase> {};

// Two kinds of one suffix: the chosen filter tells them apart, where the
// name agrees with it.
TEST_P(ExportKindsOfAFilter, FollowTheChosenFilter) {
    const KindCase& c = GetParam();
    const QString filter = QString::fromUtf8(c.filter);
    // The name is completed first because the kind is read from its suffix: /t/a has none until
    // ExportPath makes it /t/a.csv.
    const QString path = ExportPath(QString::fromUtf8(c.path), filter, TableFileKinds());
    EXPECT_EQ(ExportKindOf(path, filter, TableFileKinds()), c.kind) << c.path << " " << c.filter;
}

// Must equal the filter text in TableFileKinds to the letter; otherwise the PlainCsv cases would
// come out as Csv.
const char kPlainCsv[] = "CSV for other programs, plain numbers (*.csv)";

// Where name and filter disagree the name decides: a.json is Json under the plain CSV filter, and
// a.csv under the JSON filter is the first csv kind.
INSTANTIATE_TEST_SUITE_P(
    Table, ExportKindsOfAFilter,
    ::testing::Values(
        KindCase{"/t/a", kPlainCsv, static_cast<int>(TableFileKind::PlainCsv)},
        KindCase{"/t/a.CSV", kPlainCsv, static_cast<int>(TableFileKind::PlainCsv)},
        KindCase{"/t/a.csv", "CSV table (*.csv)", static_cast<int>(TableFileKind::Csv)},
        KindCase{"/t/a.json", kPlainCsv, static_cast<int>(TableFileKind::Json)},
        KindCase{"/t/a.csv", "", static_cast<int>(TableFileKind::Csv)},
        KindCase{"/t/a.csv", "JSON table (*.json)", static_cast<int>(TableFileKind::Csv)}));

TEST(WriteExport, AFailureSaysSoAndLeavesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QString message;
    ASSERT_TRUE(WriteExport(path, "old\r\n", message));
    EXPECT_EQ(message, QString());
    // A folder of the same name as the file beside it cannot be written.
    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(WriteExport(folder, "new\r\n", message));
    // Only the two ends are compared, as the reason between them comes from WriteWholeFile.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write folder.csv: ")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(". A file of that name is left as it was.")));
    // A folder that is gone: nothing written, the message says why.
    const QString missing = dir.filePath(QStringLiteral("gone/table.csv"));
    EXPECT_FALSE(WriteExport(missing, "new\r\n", message));
    EXPECT_FALSE(QFile::exists(missing));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\r\n"));
    ASSERT_TRUE(WriteExport(path, "new\r\n", message));
    old.seek(0);
    // The write renames a new file over the path, so the open handle may still stand for the
    // former one; opening again reads what the name now holds.
    old.close();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("new\r\n"));
}

// An export starts where the last one was written, in a later run too; a
// folder since removed, or none kept, gives the documents folder.
TEST(ExportFolders, TheNextExportStartsWhereTheLastWasWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Works out the expected fallback here, so the test also holds on a machine without a
    // documents folder.
    if (documents.isEmpty() || !QFileInfo(documents).isDir()) {
        documents = QDir::homePath();
    }
    {
        // Lives in its own scope so that it is gone before the next QSettings opens the same ini
        // file, as between two runs.
        QSettings store(ini, QSettings::IniFormat);
        EXPECT_EQ(ExportFolder(store), documents);
        // The folder must exist, since ExportFolder passes over a kept path that is no folder. The
        // picture need not, as only its folder is kept.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("exports/river")));
        KeepExportFolder(store, dir.filePath(QStringLiteral("exports/river/section.png")));
    }
    QSettings later(ini, QSettings::IniFormat);
    EXPECT_EQ(ExportFolder(later), dir.filePath(QStringLiteral("exports/river")));
    // Kept apart from the start-up preferences.
    EXPECT_EQ(later.childGroups(), QStringList{QStringLiteral("Exports")});
    // The key stays in the store, but ExportFolder looks at the disk on each call and so falls
    // back.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("exports/river"))).removeRecursively());
    EXPECT_EQ(ExportFolder(later), documents);
}

}  // namespace
}  // namespace hydrolark
