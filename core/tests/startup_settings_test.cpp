/*
 * Checks how the start-up choices pass through a QSettings store, and what they become when the
 * store is empty or holds a rejected value. The fixture's stores all open one ini file in a
 * temporary folder, so a test saves through one store, lets it go and loads through the next.
 * SaveSettings writes a channel state and a folder path under the "Startup/" keys, and
 * LoadSettings fills both again, with the documents folder as its fallback. The tests without the
 * fixture need no store: they cover the search for the documents folder, the digit counts offered
 * for a state, and the selection and texts of the roughness list.
 */
#include "core/startup_settings.h"

#include "model/solve_mode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/digits_choice.h"
#include "core/roughness_values.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// gtest builds a new fixture object for each test, so each test has its own folder and no stored
// value leaks from one test into another.
class StartupSettingsTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A settings file of its own, never the user's.
    std::unique_ptr<QSettings> store(const std::map<QString, QString>& values = {}) {
        // Every call opens the same file, which is how a later store sees what an earlier one
        // saved. The destructor of QSettings writes out pending changes, so a test ends the saving
        // store before it loads.
        auto s = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                             QSettings::IniFormat);
        // Keys come without their group and values as plain texts, the form an ini file holds, so
        // a case can also store words that are no number or boolean.
        for (const auto& [key, value] : values) {
            s->setValue(QStringLiteral("Startup/") + key, value);
        }
        return s;
    }
    // The fixture does not create this folder. LoadSettings is still expected to return it as the
    // default, so the default is not checked for existence as a stored path is.
    QString documents() const { return dir.path() + QStringLiteral("/Documents"); }

    // The folder is deleted with the fixture, after the test body and the stores local to it are
    // gone.
    QTemporaryDir dir;
};

TEST_F(StartupSettingsTest, NothingStoredGivesTheFirstRunDefaults) {
    std::unique_ptr<QSettings> s = store();
    ChannelState state;
    // Each field starts with something other than its default, so a load that merely left a field
    // alone would fail below.
    state.ChanType = ChannelType::Irregular;
    state.SolveForFlow = true;
    state.UnitsEorM = kMetric;
    state.SigDigs = 5;
    state.EngDigs = 1;
    QString userPath = QStringLiteral("/stale/");
    LoadSettings(*s, state, userPath, documents());
    EXPECT_EQ(state.ChanType, ChannelType::Circular);
    EXPECT_FALSE(state.SolveForFlow);
    EXPECT_EQ(state.UnitsEorM, kEnglish);
    EXPECT_EQ(state.SigDigs, 3);
    EXPECT_EQ(state.EngDigs, 3);
    // The fallback folder gets a closing slash, the same form in which the tests save a path.
    EXPECT_EQ(userPath, documents() + u'/');
}

TEST_F(StartupSettingsTest, EachRejectedValueFallsBackAloneToItsDefault) {
    struct Case {
        const char* name;
        const char* key;
        const char* stored;
        // A std::function and not a plain function pointer, because the folder case captures the
        // fixture to ask for its documents folder.
        std::function<bool(const ChannelState&, const QString& userPath)> holds;
    };
    // Both digit counts default to 3 but differ in range: 7 and 0 are refused for SigDigs, while
    // an EngDigs of 5 is kept although OfferedDigits has no button for it. Channel type texts must
    // match in case as well.
    const Case cases[] = {
        {"SigDigs of 7", "SigDigs", "7",
         [](const ChannelState& s, const QString&) { return s.SigDigs == 3; }},
        {"SigDigs no number", "SigDigs", "many",
         [](const ChannelState& s, const QString&) { return s.SigDigs == 3; }},
        {"SigDigs of 0", "SigDigs", "0",
         [](const ChannelState& s, const QString&) { return s.SigDigs == 3; }},
        {"EngDigs of 5 is kept", "EngDigs", "5",
         [](const ChannelState& s, const QString&) { return s.EngDigs == 5; }},
        {"unknown channel type", "ChanType", "Oval Channel",
         [](const ChannelState& s, const QString&) { return s.ChanType == ChannelType::Circular; }},
        {"channel type in other case", "ChanType", "trapezoidal channel",
         [](const ChannelState& s, const QString&) { return s.ChanType == ChannelType::Circular; }},
        {"units of 2", "UnitsEorM", "2",
         [](const ChannelState& s, const QString&) { return s.UnitsEorM == kEnglish; }},
        {"solve for flow not a boolean", "SolveForFlow", "yes",
         [](const ChannelState& s, const QString&) { return !s.SolveForFlow; }},
        {"a folder that no longer exists", "UserPath", "/no/such/folder/",
         [this](const ChannelState&, const QString& userPath) {
             return userPath == documents() + u'/';
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These four values are valid and differ from the defaults (4 against 3, triangular
        // against circular, metric against English, True against False), so a load that reset
        // everything after one bad value would be caught.
        std::map<QString, QString> values = {
            {QStringLiteral("SigDigs"), QStringLiteral("4")},
            {QStringLiteral("ChanType"), QStringLiteral("Triangular Channel")},
            {QStringLiteral("UnitsEorM"), QStringLiteral("1")},
            {QStringLiteral("SolveForFlow"), QStringLiteral("True")}};
        // This replaces a valid value where the key is in the map, and adds one for EngDigs and
        // UserPath, which are not.
        values[QLatin1String(c.key)] = QString::fromUtf8(c.stored);
        // The file is shared by all cases. The four keys above are rewritten each time, but the
        // EngDigs of 5 stays stored for the later cases, which therefore must not expect its
        // default.
        std::unique_ptr<QSettings> s = store(values);
        ChannelState state;
        QString userPath;
        LoadSettings(*s, state, userPath, documents());
        EXPECT_TRUE(c.holds(state, userPath));
        // The other stored values are unaffected.
        if (std::string(c.key) != "SigDigs") {
            EXPECT_EQ(state.SigDigs, 4);
        }
        if (std::string(c.key) != "ChanType") {
            EXPECT_EQ(state.ChanType, ChannelType::Triangular);
        }
        if (std::string(c.key) != "UnitsEorM") {
            EXPECT_EQ(state.UnitsEorM, kMetric);
        }
        if (std::string(c.key) != "SolveForFlow") {
            EXPECT_TRUE(state.SolveForFlow);
        }
    }
}

// A design mode chosen before the last exit is the mode of the next start,
// where the channel type takes it.
TEST_F(StartupSettingsTest, ADesignModeIsKeptForTheNextStart) {
    const struct {
        const char* name;
        ChannelType saved;
        SolveMode mode;
        ChannelType loadedAs;
        SolveMode expected;
    } cases[] = {
        {"base width of a trapezoid", ChannelType::Trapezoidal, SolveMode::BaseWidth,
         ChannelType::Trapezoidal, SolveMode::BaseWidth},
        {"diameter of a pipe", ChannelType::Circular, SolveMode::Diameter, ChannelType::Circular,
         SolveMode::Diameter},
        {"slope of a river", ChannelType::Irregular, SolveMode::Slope, ChannelType::Irregular,
         SolveMode::Slope},
        {"flow, after a design", ChannelType::Trapezoidal, SolveMode::Flow,
         ChannelType::Trapezoidal, SolveMode::Flow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState saved;
        saved.ChanType = c.saved;
        // Another design saved first: the last exit's mode is the one kept.
        SetMode(saved, c.mode == SolveMode::Diameter ? SolveMode::Slope : SolveMode::BaseWidth);
        {
            std::unique_ptr<QSettings> s = store();
            SaveSettings(*s, saved, dir.path() + u'/');
        }
        // The second save must replace the design left by the first. In the last case BaseWidth is
        // stored and then Flow is saved; a leftover design would bring the trapezoid back solving
        // for its base width.
        SetMode(saved, c.mode);
        {
            std::unique_ptr<QSettings> s = store();
            SaveSettings(*s, saved, dir.path() + u'/');
        }
        std::unique_ptr<QSettings> s = store();
        ChannelState loaded;
        QString path;
        LoadSettings(*s, loaded, path, documents());
        EXPECT_EQ(loaded.ChanType, c.loadedAs);
        EXPECT_EQ(ModeOf(loaded), c.expected);
    }
    // A stored design the stored type cannot take starts as depth.
    std::unique_ptr<QSettings> s = store();
    // The loop ended by saving a trapezoid in flow mode to this same file, so type and flag are
    // both rewritten. A pipe has no base width to solve for, and with the flag False the load
    // falls back to depth.
    s->setValue(QStringLiteral("Startup/ChanType"), QStringLiteral("Circular Channel"));
    s->setValue(QStringLiteral("Startup/SolveForFlow"), QStringLiteral("False"));
    s->setValue(QStringLiteral("Startup/Design"), QStringLiteral("base-width"));
    ChannelState loaded;
    QString path;
    LoadSettings(*s, loaded, path, documents());
    EXPECT_EQ(ModeOf(loaded), SolveMode::Depth);
}

TEST_F(StartupSettingsTest, SavedSettingsReadBackAsTheyWereWithTheirStoredTexts) {
    ChannelState saved;
    saved.ChanType = ChannelType::Irregular;
    saved.SolveForFlow = true;
    saved.UnitsEorM = kMetric;
    saved.SigDigs = 5;
    saved.EngDigs = 2;
    // The path must name a folder that exists, as the temporary one does, or loading would replace
    // it with the default.
    const QString savedPath = dir.path() + u'/';
    {
        std::unique_ptr<QSettings> s = store();
        SaveSettings(*s, saved, savedPath);
        // The round trip alone would still pass if writer and reader changed their words together;
        // these checks pin the stored texts themselves.
        EXPECT_EQ(s->value(QStringLiteral("Startup/SolveForFlow")).toString(),
                  QStringLiteral("True"));
        EXPECT_EQ(s->value(QStringLiteral("Startup/UnitsEorM")).toString(), QStringLiteral("1"));
        EXPECT_EQ(s->value(QStringLiteral("Startup/ChanType")).toString(),
                  QStringLiteral("Irregular Section"));
    }
    std::unique_ptr<QSettings> s = store();
    ChannelState loaded;
    QString loadedPath;
    LoadSettings(*s, loaded, loadedPath, documents());
    EXPECT_EQ(loaded.ChanType, ChannelType::Irregular);
    EXPECT_TRUE(loaded.SolveForFlow);
    EXPECT_EQ(loaded.UnitsEorM, kMetric);
    EXPECT_EQ(loaded.SigDigs, 5);
    EXPECT_EQ(loaded.EngDigs, 2);
    EXPECT_EQ(loadedPath, savedPath);
}

// A fresh account or a server often has no documents folder: the dialogs
// then start in the home folder, not wherever the program was started.
TEST(DocumentsFolder, IsTheHomeFolderWhereThereIsNoDocumentsFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The guard also runs when an ASSERT leaves the test early, so later tests do not inherit the
    // temporary home.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    // On Linux Qt reads the user's folder names from a file in the configuration folder. Pointing
    // that at a folder that does not exist keeps the real account's choice out of the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    EXPECT_EQ(DocumentsFolder(), home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    // The same call gives a new answer once the folder exists, so the result must not be cached
    // between calls.
    EXPECT_EQ(DocumentsFolder(), home.filePath(QStringLiteral("Documents")));
}

TEST(OfferedDigits, ACountWithoutAButtonShowsAsOneAndTheStateKeepsIt) {
    struct Case {
        const char* name;
        int sig, eng, shownSig, shownEng;
    };
    // SigDigs are offered from 1 to 5 and EngDigs from 1 to 4. A count outside shows as 1 and not
    // as the nearest end: 9 gives 1, not 4.
    const Case cases[] = {
        {"in range", 4, 2, 4, 2},
        {"a stored 5 decimals", 3, 5, 3, 1},
        {"out of range both", 0, 9, 1, 1},
        {"the largest offered", 5, 4, 5, 4},
    };
    for (const Case& c : cases) {
        ChannelState state;
        state.SigDigs = c.sig;
        state.EngDigs = c.eng;
        const DigitsChoice shown = OfferedDigits(state);
        EXPECT_EQ(shown.sigDigs, c.shownSig) << c.name;
        EXPECT_EQ(shown.engDigs, c.shownEng) << c.name;
        // Showing a stored 5 as 1 must not write the 1 back into the state.
        EXPECT_EQ(state.EngDigs, c.eng) << c.name;
    }
}

TEST(RoughnessValues, TheOpeningSelectionMatchesTheFieldsValueExactly) {
    const NumberTexts us(QLocale(QLocale::English, QLocale::UnitedStates));
    const NumberTexts german(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const NumberTexts& numbers;
        const char* mann;
        int index;
    };
    // Index 0 is both the first entry and the answer when nothing matches, so "0.012", an empty
    // field and "abc" all give 0. Matching goes by value and not by text: "0.1" finds the entry
    // written 0.100.
    const Case cases[] = {
        {us, "0.013", 1},
        {us, "0.0130", 1},
        {us, "0.012", 0},
        {us, "", 0},
        {us, "0.1", 7},
        {us, ".035", 5},
        {us, "0.03 ", 4},
        {us, "abc", 0},
        // Where the decimal symbol is a comma, the leading value alone would
        // stop at it and read "0,013" as 0.
        {german, "0,013", 1},
        {german, "0,1", 7},
        {german, "0,035", 5},
        {german, "0,012", 0},
        // The field reads "0.013" there as 13, as the calculation does.
        {german, "0.013", 0},
        {german, "0,05x", 0},
        {german, "abc", 0},
        {german, " 0,030 ", 4},
        {german, "1e-1", 7},
        // Not a regional number: the leading value is the fallback.
        {german, "0.1x", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialRoughnessIndex(QString::fromUtf8(c.mann), c.numbers), c.index)
            << '"' << c.mann << "\" in " << c.numbers.locale().name().toStdString();
    }
}

TEST(RoughnessValues, TheChosenTextHasThreeDecimals) {
    const NumberTexts us(QLocale(QLocale::English, QLocale::UnitedStates));
    const NumberTexts german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(RoughnessText(7, us), QStringLiteral("0.100"));
    EXPECT_EQ(RoughnessText(4, us), QStringLiteral("0.030"));
    EXPECT_EQ(RoughnessText(4, german), QStringLiteral("0,030"));
    // An index outside the list falls back to 0.011 instead of reading past the end.
    EXPECT_EQ(RoughnessText(99, us), QStringLiteral("0.011"));
    EXPECT_EQ(QString::fromLatin1(kRoughnessValues[4].text),
              QStringLiteral("0.030   Natural Stream (Clean)"));
}

}  // namespace
}  // namespace hydrolark
