/*
 * Checks that a window's size survives in the settings and comes back fit for use. The size is
 * kept as the text "width,height" under the window's own group, and loading limits it to a
 * smallest and a largest size. A text that cannot be read as two numbers gives no size at all.
 */
#include "core/window_size_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

namespace hydrolark {
namespace {

const QSize kSmallest(200, 150);
const QSize kLargest(1920, 1080);

// What comes back of a stored text: the size within the limits, or
// nothing for a text that is no size.
TEST(WindowSizeSettings, StoredTextsComeBackWithinTheLimits) {
    struct Case {
        const char* name;
        std::optional<QString> stored;  // nothing: never written
        std::optional<QSize> loaded;
    };
    // The sides are limited separately: 800,5000 keeps its width and has its height cut to 1080,
    // while 10,0 is raised to 200 by 150 and not rejected.
    const Case cases[] = {
        {"never stored", std::nullopt, std::nullopt},
        {"a size", QStringLiteral("640,480"), QSize(640, 480)},
        {"blanks around", QStringLiteral(" 640 , 480 "), QSize(640, 480)},
        {"too small", QStringLiteral("10,0"), kSmallest},
        {"negative", QStringLiteral("-400,-300"), kSmallest},
        {"larger than the screen", QStringLiteral("100000,90000"), kLargest},
        {"one side too large", QStringLiteral("800,5000"), QSize(800, 1080)},
        {"not a number", QStringLiteral("wide,tall"), std::nullopt},
        {"one number", QStringLiteral("640"), std::nullopt},
        {"three numbers", QStringLiteral("1,2,3"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        // The cases share one file, so a value left by the case before must go first.
        store.clear();
        // Leaves the key out altogether for a case without a text, which differs from storing an
        // empty one.
        if (c.stored) {
            store.setValue(QStringLiteral("SectionView/size"), *c.stored);
        }
        EXPECT_EQ(LoadWindowSize(store, QStringLiteral("SectionView"), kSmallest, kLargest),
                  c.loaded);
    }
}

TEST(WindowSizeSettings, SavedSizeReadsBackInItsOwnGroup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    {
        // The inner block ends this object's life, and with it the settings are written to the
        // file before the second object reads them.
        QSettings store(path, QSettings::IniFormat);
        store.setValue(QStringLiteral("Startup/Units"), QStringLiteral("0"));
        SaveWindowSize(store, QStringLiteral("SectionView"), QSize(700, 500));
    }
    QSettings store(path, QSettings::IniFormat);
    EXPECT_EQ(LoadWindowSize(store, QStringLiteral("SectionView"), kSmallest, kLargest),
              QSize(700, 500));
    EXPECT_EQ(store.value(QStringLiteral("SectionView/size")).toString(),
              QStringLiteral("700,500"));
    store.beginGroup(QStringLiteral("Startup"));
    // Saving must leave other groups as they were, with no size key slipped in among theirs.
    EXPECT_EQ(store.childKeys(), QStringList{QStringLiteral("Units")});
    store.endGroup();
    // Another window's group has no size of its own and must not pick up this one.
    EXPECT_EQ(LoadWindowSize(store, QStringLiteral("GraphView"), kSmallest, kLargest),
              std::nullopt);
}

}  // namespace
}  // namespace hydrolark
