#include "help/chm_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "core/tests/qt_print.h"

namespace hydrolark::help {
namespace {

// Compiled at build time by chmcmd from tests/fixture/: a start page with a
// link and a picture, a second page, and a terms page in a subfolder that
// the [MAP] gives the number 2000.
std::unique_ptr<ChmFile> OpenFixture() {
    std::unique_ptr<ChmFile> file = ChmFile::Open(QStringLiteral(HYDROLARK_FIXTURE_CHM));
    if (!file) {
        ADD_FAILURE() << "cannot open " << HYDROLARK_FIXTURE_CHM;
    }
    return file;
}

TEST(ChmFile, ReadsTitleAndDefaultTopic) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title(), QStringLiteral("Fixture Help"));
    EXPECT_EQ(file->defaultTopic(), QStringLiteral("/start.html"));
}

TEST(ChmFile, ContentsKeepTheirNesting) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const std::vector<SitemapEntry> contents = file->contents();
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[0].name, QStringLiteral("Start"));
    EXPECT_EQ(contents[0].level, 0);
    EXPECT_EQ(contents[1].name, QStringLiteral("Second & last"));
    EXPECT_EQ(contents[1].local, QStringLiteral("second.html"));
    EXPECT_EQ(contents[1].level, 1);
    EXPECT_EQ(contents[2].local, QStringLiteral("legal/terms.html"));
    EXPECT_EQ(contents[2].level, 0);
    for (const SitemapEntry& entry : contents) {
        EXPECT_TRUE(file->object(entry.local)) << entry.local.toStdString();
    }
}

TEST(ChmFile, IndexEntriesNameTheirTopics) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const std::vector<SitemapEntry> index = file->index();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].name, QStringLiteral("licence"));
    EXPECT_EQ(index[0].local, QStringLiteral("legal/terms.html"));
    EXPECT_EQ(index[1].name, QStringLiteral("square picture"));
}

// chmcmd stores the source file's absolute build path for a numbered topic;
// the topic must still come back as the name inside the help file.
TEST(ChmFile, TopicByIdResolvesTheStoredSourcePath) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->topicById(2000), std::optional<QString>(QStringLiteral("/legal/terms.html")));
    EXPECT_EQ(file->topicById(17), std::optional<QString>(QStringLiteral("/second.html")));
    EXPECT_EQ(file->topicById(2001), std::nullopt);
    EXPECT_EQ(file->topicById(0), std::nullopt);
}

TEST(ChmFile, TopicsHoldTheirLinksAndPictures) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const std::optional<QByteArray> start = file->object(QStringLiteral("/start.html"));
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->contains("href=\"second.html\""));
    EXPECT_TRUE(start->contains("src=\"images/square.png\""));
    const std::optional<QByteArray> png = file->object(QStringLiteral("images/square.png"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    // The terms page links back with "..": the link resolves inside the file.
    EXPECT_TRUE(file->object(QStringLiteral("/legal/../start.html")));
    const std::optional<QByteArray> second = file->object(QStringLiteral("SECOND.HTML"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(QString::fromUtf8(*second).contains(QString::fromUtf8("Ünïcödé")));
}

TEST(ChmFile, MissingObjectsAndEscapesGiveNothing) {
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->object(QStringLiteral("/nothing.html")), std::nullopt);
    EXPECT_EQ(file->object(QStringLiteral("../start.html")), std::nullopt);
    EXPECT_EQ(file->object(QString()), std::nullopt);
}

TEST(ChmFile, NormalNames) {
    struct Case {
        const char* name;
        const char* given;
        const char* normal;
    };
    const Case cases[] = {
        {"relative", "a/b.html", "/a/b.html"},
        {"absolute", "/a/b.html", "/a/b.html"},
        {"dot steps", "./a/./b.html", "/a/b.html"},
        {"parent step", "a/c/../b.html", "/a/b.html"},
        {"backslashes", "a\\b.html", "/a/b.html"},
        {"named help file", "hydrolark.chm::/a/b.html", "/a/b.html"},
        {"above the root", "a/../../b.html", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChmFile::NormalName(QString::fromUtf8(c.given)), QString::fromUtf8(c.normal))
            << c.name;
    }
}

TEST(ChmFile, RefusesWhatIsNoHelpFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.chm"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("ITSF but not really a help file");
    out.close();
    EXPECT_FALSE(ChmFile::Open(path));
    EXPECT_FALSE(ChmFile::Open(dir.filePath(QStringLiteral("absent.chm"))));
}

// A damaged help file (cut short, or with a burst of changed bytes anywhere,
// the settings and the topic map included) opens or not, but every read of
// it stays within what it holds; the sanitizer build checks the reads.
TEST(ChmFile, DamagedFilesAreReadSafely) {
    QFile fixture(QStringLiteral(HYDROLARK_FIXTURE_CHM));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray good = fixture.readAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.chm"));
    int opened = 0;
    for (const bool cut : {true, false}) {
        for (qsizetype at = 0; at < good.size(); at += cut ? 97 : 61) {
            QByteArray bad = cut ? good.left(at) : good;
            for (qsizetype k = at; !cut && k < std::min(at + 8, bad.size()); ++k) {
                bad[k] = static_cast<char>(bad[k] ^ 0x5a);
            }
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bad);
            out.close();
            const std::unique_ptr<ChmFile> file = ChmFile::Open(path);
            if (!file) {
                continue;
            }
            ++opened;
            (void)file->contents();
            (void)file->index();
            (void)file->topicById(2000);
            for (const QString& name : file->names()) {
                (void)file->object(name);
            }
        }
    }
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace hydrolark::help
