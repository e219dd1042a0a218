#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "core/project_file.h"
#include "core/tests/qt_print.h"
#include "engine/design.h"
#include "help/chm_file.h"
#include "help/help_file.h"

// The program's own help file, as the build made it: every page it lists
// and every link and picture in them must be there, and the licence topic
// must carry the licence.
namespace hydrolark::help {
namespace {

// ADD_FAILURE records the failure without leaving the function, so a null pointer can come back
// and the caller must assert on it before use.
std::unique_ptr<ChmFile> OpenHelp() {
    std::unique_ptr<ChmFile> file = ChmFile::Open(QStringLiteral(HYDROLARK_HELP_CHM));
    if (!file) {
        ADD_FAILURE() << "cannot open " << HYDROLARK_HELP_CHM;
    }
    return file;
}

// A topic's object name for a link written in page `from`.
QString Target(const QString& from, const QString& link) {
    // The scheme only makes the page name an absolute URL to resolve against. path() then drops
    // any fragment: from "/a/b.html", "../c.html#x" gives "/c.html".
    const QUrl base(QStringLiteral("chm:") + from);
    return base.resolved(QUrl(link)).path();
}

TEST(HelpPages, LicenceTopicShowsTheLicence) {
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const std::optional<QString> topic = file->topicById(kLicenceTopicId);
    ASSERT_TRUE(topic);
    const std::optional<QByteArray> page = file->object(*topic);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->contains("MIT License"));
    EXPECT_TRUE(page->contains("Copyright (c) 2026 Hydrolark Developers"));
    EXPECT_TRUE(page->contains("THE SOFTWARE IS PROVIDED &quot;AS IS&quot;") ||
                page->contains("THE SOFTWARE IS PROVIDED \"AS IS\""));
}

TEST(HelpPages, EveryListedTopicLinkAndPictureIsInTheFile) {
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title(), QStringLiteral("Hydrolark Help"));
    ASSERT_TRUE(file->object(file->defaultTopic())) << file->defaultTopic().toStdString();

    std::vector<SitemapEntry> listed = file->contents();
    const std::vector<SitemapEntry> index = file->index();
    // The lower bounds keep the loop below from passing on empty lists.
    EXPECT_GT(listed.size(), 10u);
    EXPECT_GT(index.size(), 30u);
    listed.insert(listed.end(), index.begin(), index.end());
    for (const SitemapEntry& entry : listed) {
        EXPECT_TRUE(file->object(Target(QStringLiteral("/"), entry.local)))
            << entry.name.toStdString() << " -> " << entry.local.toStdString();
    }

    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    int pages = 0;
    for (const QString& name : file->names()) {
        if (!name.endsWith(QStringLiteral(".html"))) {
            continue;
        }
        ++pages;
        const QString html = QString::fromUtf8(file->object(name).value_or(QByteArray()));
        for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
            const QString link = m.captured(1);
            // Web links lead out of the file, and a bare fragment stays on the same page.
            if (link.startsWith(QStringLiteral("http")) || link.startsWith(u'#')) {
                continue;
            }
            EXPECT_TRUE(file->object(Target(name, link)))
                << name.toStdString() << " links to " << link.toStdString();
        }
    }
    // Without a minimum, a file that lists no HTML pages would pass the loop unchecked.
    EXPECT_GE(pages, 15);
}

// The project file's page shows an example's bytes: they are what the
// program writes for that project, typed in English or in German settings
// alike, and the page's rules on the number form hold.
TEST(HelpPages, ProjectFileExampleIsWhatTheProgramWrites) {
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const QString page =
        QString::fromUtf8(file->object(QStringLiteral("/project_file.html")).value_or(""));
    const QRegularExpressionMatch pre =
        QRegularExpression(QStringLiteral("<pre>(.*?)</pre>"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(page);
    ASSERT_TRUE(pre.hasMatch());
    const QString shown = pre.captured(1) + u'\n';

    ProjectSettings settings;
    settings.ChanType = ChannelType::Trapezoidal;
    settings.SolveForFlow = false;
    const NumberTexts english(QLocale(QLocale::English, QLocale::UnitedStates));
    const NumberTexts german(QLocale(QLocale::German, QLocale::Germany));
    auto bytes = [&](const char* depth, const char* n, const char* slope,
                     const NumberTexts& numbers) {
        FieldTexts texts;
        texts.tbFlow = QStringLiteral("200");
        texts.tbDepth = QString::fromLatin1(depth);
        texts.tbMann = QString::fromLatin1(n);
        texts.tbSlope = QString::fromLatin1(slope);
        texts.tbBaseWidth = QStringLiteral("10");
        texts.tbSSL = QStringLiteral("2");
        texts.tbSSR = QStringLiteral("2");
        QByteArray out;
        EXPECT_EQ(WriteProjectBytes(texts, settings, numbers, out), FileStatus::Ok);
        return QString::fromUtf8(out.replace("\r\n", "\n"));
    };
    EXPECT_EQ(bytes("2.511", "0.013", "0.001", english), shown);
    EXPECT_EQ(bytes("2,511", "0,013", "0,001", german), shown);
    // A grouped German number is stored in the file's form; "1.5", no
    // number in German, leaves the file unmarked and the texts as typed.
    EXPECT_TRUE(bytes("1.234,5", "0,013", "0,001", german)
                    .contains(QStringLiteral("\n2.02\n\"200\"\n\"1,234.5\"\n")));
    EXPECT_TRUE(bytes("1.5", "0,013", "0,001", german)
                    .contains(QStringLiteral("\n\"2.02\"\n\"200\"\n\"1.5\"\n\"0,013\"\n")));
}

// The nominal pipe sizes the help lists are those the next standard size
// is taken from.
TEST(HelpPages, StandardPipeSizesAreTheProgramsList) {
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const QString page =
        QString::fromUtf8(file->object(QStringLiteral("/main_window.html")).value_or(""));
    for (const auto& [id, system] : {std::pair{"sizes-in", kEnglish}, {"sizes-mm", kMetric}}) {
        const QRegularExpressionMatch list =
            QRegularExpression(
                QStringLiteral("<span id=\"%1\">(.*?)</span>").arg(QString::fromLatin1(id)),
                QRegularExpression::DotMatchesEverythingOption)
                .match(page);
        ASSERT_TRUE(list.hasMatch()) << id;
        QStringList listed = list.captured(1).simplified().split(QStringLiteral(", "));
        QStringList program;
        for (const double size : StandardDiameters(system)) {
            program.append(QString::number(size));
        }
        EXPECT_EQ(listed, program) << id;
    }
}

}  // namespace
}  // namespace hydrolark::help
