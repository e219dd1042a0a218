/*
 * Checks one project document from typing to disk: what a typed text does to the results, when a
 * change counts as unsaved, and what saving, opening and starting anew leave behind. Each test
 * builds its own document, so no document state passes between tests. Edits go in first, then the
 * outcome is read through texts(), shown(), state() and checkUnsaved(). Where starting texts must
 * not count as an edit, EditTexts puts them in instead of setInputText(). Tests that need a file
 * work in a temporary folder of their own.
 */
#include "core/project_document.h"
#include "core/tests/edit_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "core/run_definition.h"
#include "core/sweep.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// Fixes point decimals for typed and expected texts alike, so the tests give the same result on a
// machine set to another locale.
const NumberTexts kEnglishUS{QLocale(QLocale::English, QLocale::UnitedStates)};

// A trapezoid 10 ft wide with 2:1 side slopes, solved for flow at 2 ft.
void TypeTrapezoid(ProjectDocument& doc) {
    // Type and solve direction come before the texts, because the computed field refuses typing
    // and a type switch may rewrite the geometry fields. At 2 ft this gives an area of 10 * 2 + 2
    // * 2 * 2 = 28 sq ft, the 28.0 expected below.
    doc.setChannelType(ChannelType::Trapezoidal);
    doc.setSolveForFlow(true);
    doc.setInputText(InputField::Depth, QStringLiteral("2"));
    doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
    doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
    doc.setInputText(InputField::BaseWidth, QStringLiteral("10"));
    doc.setInputText(InputField::SSL, QStringLiteral("2"));
    doc.setInputText(InputField::SSR, QStringLiteral("2"));
}

TEST(ProjectDocument, StartsUntitledUnchangedAndBlank) {
    ProjectDocument doc(kEnglishUS);
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Hydrolark - Untitled"));
    EXPECT_TRUE(doc.saveNeedsName());
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);
    EXPECT_EQ(doc.shown().outcome, ShownResults::Outcome::NotValid);
    EXPECT_EQ(doc.saveQuestion(), QStringLiteral("Save changes to Untitled?"));
}

TEST(ProjectDocument, TypingRecalculatesAndOnlyRealChangesCountAsEdits) {
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    EXPECT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
    EXPECT_EQ(doc.shown().tbArea, QStringLiteral("28.0"));
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);

    // newProject() clears the texts and the unsaved mark but keeps solving for flow, on which the
    // refused Flow text below depends; a fresh document accepts a typed flow, as the metric test
    // shows.
    doc.newProject();
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);
    EXPECT_FALSE(doc.setInputText(InputField::Slope, QString()));
    EXPECT_FALSE(doc.tidyInputs());
    // The computed field is the program's: typing there is refused.
    EXPECT_FALSE(doc.setInputText(InputField::Flow, QStringLiteral("5")));
    EXPECT_EQ(doc.texts().tbFlow, QString());
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);
}

TEST(ProjectDocument, OnlyARealChangeOfTheProjectNameAsksToSave) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool changed;
    };
    const Case cases[] = {
        {"typed into a new project", "", "Reach 4", true},
        {"the same name again", "Reach 4", "Reach 4", false},
        {"cleared", "Reach 4", "", true},
        {"one letter more", "Reach 4", "Reach 4a", true},
    };
    for (const Case& c : cases) {
        ProjectDocument doc(kEnglishUS);
        // Puts the old name in without marking an edit; otherwise the row with the same name twice
        // could not end with nothing unsaved.
        EditTexts(doc, [&](FieldTexts& t) { t.tbProjName = QString::fromUtf8(c.before); });
        EXPECT_EQ(doc.setProjectName(QString::fromUtf8(c.after)), c.changed) << c.name;
        EXPECT_EQ(doc.texts().tbProjName, QString::fromUtf8(c.after)) << c.name;
        EXPECT_EQ(doc.checkUnsaved(), c.changed ? UnsavedChanges::AskToSave : UnsavedChanges::None)
            << c.name;
        // The name is no input of the calculation.
        EXPECT_EQ(doc.shown().outcome, ShownResults::Outcome::NotValid) << c.name;
    }
}

TEST(ProjectDocument, TidyingWritesLeadingZerosAndCountsAsAnEdit) {
    ProjectDocument doc(kEnglishUS);
    EditTexts(doc, [&](FieldTexts& t) { t.tbMann = QStringLiteral(".013"); });
    EXPECT_TRUE(doc.tidyInputs());
    EXPECT_EQ(doc.texts().tbMann, QStringLiteral("0.013"));
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
}

TEST(ProjectDocument, MetricTwiceConvertsOnceAndBackRestoresTheFlow) {
    ProjectDocument doc(kEnglishUS);
    doc.setChannelType(ChannelType::Rectangular);
    doc.setInputText(InputField::Flow, QStringLiteral("100"));
    // 100 cfs is 2.8317 m^3/s, shown as 2.832. A second conversion would shrink it to about 0.080,
    // so asking for the system already in use must return false and change nothing. Going back
    // from 2.832 gives 100.01, which shows as 100.0.
    EXPECT_TRUE(doc.setUnits(kMetric));
    EXPECT_FALSE(doc.setUnits(kMetric));
    EXPECT_EQ(doc.texts().tbFlow, QStringLiteral("2.832"));
    EXPECT_TRUE(doc.setUnits(kEnglish));
    EXPECT_EQ(doc.texts().tbFlow, QStringLiteral("100.0"));
}

// One input typed in one unit system. The small values are the hard ones: 0.0004 cfs is about
// 0.0000113 m^3/s, which a text of three fixed decimals would turn into 0.000.
struct SmallSwitch {
    const char* name;
    int typedIn;
    bool solveForFlow;
    const char* given;  // the depth or the flow, in the system typed in
};

// A rectangle 1 ft wide: a unit switch there and back keeps the given value
// and the answer within half a percent, and a sweep puts the given value
// back as the switch left it.
TEST(ProjectDocument, UnitSwitchKeepsSmallInputs) {
    const SmallSwitch cases[] = {
        {"small flow", kEnglish, false, "0.0004"},
        {"flow of one digit", kEnglish, false, "0.04"},
        {"small metric flow", kMetric, false, "0.0012"},
        {"small metric depth", kMetric, true, "0.004"},
        {"ordinary flow", kEnglish, false, "100"},
        {"ordinary depth", kEnglish, true, "1.25"},
    };
    for (const SmallSwitch& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectDocument doc(kEnglishUS);
        // The units are set while the fields are blank, so the texts that follow are read in this
        // system and not converted.
        doc.setUnits(c.typedIn);
        doc.setChannelType(ChannelType::Rectangular);
        doc.setSolveForFlow(c.solveForFlow);
        const InputField given = c.solveForFlow ? InputField::Depth : InputField::Flow;
        doc.setInputText(given, QString::fromUtf8(c.given));
        doc.setInputText(InputField::BaseWidth, QStringLiteral("1"));
        doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
        doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
        ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
        // A copy, since the later switches work on the document's own state. Flow and Depth are
        // compared with it in both systems without conversion, which holds only while the state
        // keeps them in one unit system whatever is shown.
        const ChannelState before = doc.state();
        // The difference is measured against b, so 100 allows 0.5 and 0.0004 allows 0.000002.
        // isNumeric() comes first because a Value need not hold a number.
        auto near = [](const Value& a, const Value& b) {
            return a.isNumeric() && b.isNumeric() &&
                   std::fabs(a.number() - b.number()) <= 0.005 * std::fabs(b.number());
        };

        const int other = c.typedIn == kEnglish ? kMetric : kEnglish;
        for (const int system : {other, c.typedIn}) {
            doc.setUnits(system);
            ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved)
                << "after switching to " << system;
            EXPECT_TRUE(near(doc.state().Flow, before.Flow)) << doc.state().Flow;
            EXPECT_TRUE(near(doc.state().Depth, before.Depth)) << doc.state().Depth;
        }

        doc.setUnits(other);
        ChannelState s = doc.state();
        const ChannelState switched = s;
        RunDefinition run;
        StartRun(s, run, RunKind::Table);
        RunSweep(s, run, doc.numbers(), true, {});
        // Only the given quantity has to come back from the sweep. It is checked against the
        // switch and against the first typing, so that small losses cannot add up unseen.
        const Value& put = c.solveForFlow ? s.Depth : s.Flow;
        const Value& was = c.solveForFlow ? switched.Depth : switched.Flow;
        EXPECT_TRUE(near(put, was)) << put;
        EXPECT_TRUE(near(put, c.solveForFlow ? before.Depth : before.Flow)) << put;
    }
}

TEST(ProjectDocument, SaveAndOpenRestoreTheProjectUnderItsNewName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("reach.hyk"));
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    doc.setProjectName(QStringLiteral("Reach 4"));
    doc.setDigits(4, 2);
    ASSERT_EQ(doc.saveAs(path), FileStatus::Ok);
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Hydrolark - reach.hyk"));
    EXPECT_EQ(doc.userPath(), dir.path() + u'/');
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);

    // A second document shares nothing in memory with the first, so what it shows came through the
    // file. Its results are there right after open(), with no edit needed to start the
    // calculation.
    ProjectDocument other(kEnglishUS);
    ASSERT_EQ(other.open(path), FileStatus::Ok);
    EXPECT_EQ(other.fileTitle(), QStringLiteral("reach.hyk"));
    EXPECT_EQ(other.filePath(), path);
    EXPECT_EQ(other.state().ChanType, ChannelType::Trapezoidal);
    EXPECT_TRUE(other.state().SolveForFlow);
    EXPECT_EQ(other.state().SigDigs, 4);
    EXPECT_EQ(other.state().EngDigs, 2);
    EXPECT_EQ(other.texts().tbProjName, QStringLiteral("Reach 4"));
    EXPECT_EQ(other.texts().tbFlow, doc.texts().tbFlow);
    EXPECT_EQ(other.shown().tbArea, doc.shown().tbArea);
    EXPECT_EQ(other.checkUnsaved(), UnsavedChanges::None);
}

TEST(ProjectDocument, SaveToItsOwnFileAndNewEachLeaveNothingUnsaved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("reach.hyk"));
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    ASSERT_EQ(doc.saveAs(path), FileStatus::Ok);
    doc.setInputText(InputField::Slope, QStringLiteral("0.002"));
    ASSERT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
    ASSERT_EQ(doc.save(), FileStatus::Ok);
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);

    doc.setInputText(InputField::Slope, QStringLiteral("0.003"));
    // newProject() drops the unsaved 0.003 without asking, so a caller has to consult
    // checkUnsaved() before it.
    doc.newProject();
    EXPECT_TRUE(doc.isUntitled());
    // With no file, filePath() gives the word Untitled and not an empty path; isUntitled() tells a
    // caller not to use it as one.
    EXPECT_EQ(doc.filePath(), QStringLiteral("Untitled"));
    EXPECT_EQ(doc.fileTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);
    EXPECT_EQ(doc.userPath(), dir.path() + u'/') << "the dialogs' folder stays";
}

TEST(ProjectDocument, ARelativeNameIsKeptAsTheFullPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the status is
    // asserted, because a failed ASSERT leaves the test at once and later tests would run in a
    // folder that has been deleted.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    const FileStatus status = doc.saveAs(QStringLiteral("relative.hyk"));
    QDir::setCurrent(before);
    ASSERT_EQ(status, FileStatus::Ok);
    EXPECT_EQ(doc.filePath(), QDir(dir.path()).filePath(QStringLiteral("relative.hyk")));
    EXPECT_EQ(doc.fileTitle(), QStringLiteral("relative.hyk"));
    // Saving again writes the same file, wherever the program now runs.
    doc.setInputText(InputField::Slope, QStringLiteral("0.002"));
    EXPECT_EQ(doc.save(), FileStatus::Ok);
    ProjectDocument reopened(kEnglishUS);
    ASSERT_EQ(reopened.open(doc.filePath()), FileStatus::Ok);
    EXPECT_EQ(reopened.texts().tbSlope, QStringLiteral("0.002"));
}

TEST(ProjectDocument, AFailedSaveKeepsTheNameThePathAndTheEdits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.hyk"));
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    ASSERT_EQ(doc.saveAs(good), FileStatus::Ok);
    doc.setInputText(InputField::Slope, QStringLiteral("0.002"));

    // The parent folders do not exist, so the write fails. saveAs() may take over name, path and
    // folder only after a successful write, or the next save() would aim at a file that was never
    // made.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/x.hyk"));
    EXPECT_EQ(doc.saveAs(nowhere), FileStatus::WriteFailed);
    EXPECT_EQ(doc.filePath(), good);
    EXPECT_EQ(doc.fileTitle(), QStringLiteral("good.hyk"));
    EXPECT_EQ(doc.userPath(), dir.path() + u'/');
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
    EXPECT_EQ(doc.texts().tbSlope, QStringLiteral("0.002"));
}

TEST(ProjectDocument, SaveOfAnUntitledProjectIsRefusedUntilItHasAName) {
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    // An untitled project gets a failure status from save(), and its edits stay marked;
    // saveNeedsName() tells a caller beforehand to go through saveAs().
    EXPECT_EQ(doc.save(), FileStatus::WriteFailed);
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
}

TEST(ProjectDocument, AFileThatFailsLeavesTheProjectAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.hyk"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Five lines, then the end. The project has edits of its own, so a loader that assigned values
    // while still reading would show up in the name, the width or the area.
    f.write("\"x\"\r\n\"Hydrolark\"\r\n\"2.02\"\r\n\"5\"\r\n17\r\n");
    f.close();
    ProjectDocument doc(kEnglishUS);
    TypeTrapezoid(doc);
    const QString areaBefore = doc.shown().tbArea;
    EXPECT_NE(doc.open(bad), FileStatus::Ok);
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Hydrolark - Untitled"));
    EXPECT_EQ(doc.texts().tbBaseWidth, QStringLiteral("10"));
    EXPECT_EQ(doc.shown().tbArea, areaBefore);
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
}

TEST(ProjectDocument, ChannelTypeSwitchAdjustsTheGeometryAndCountsItsChanges) {
    ProjectDocument doc(kEnglishUS);
    doc.setChannelType(ChannelType::Trapezoidal);
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::None);  // nothing to adjust
    doc.setInputText(InputField::BaseWidth, QStringLiteral("0"));
    doc.newProject();
    // The zero width is put in without marking an edit. The switch to a rectangle blanks that zero
    // and writes 0 into both side slopes, and these changes alone make the project unsaved.
    EditTexts(doc, [&](FieldTexts& t) { t.tbBaseWidth = QStringLiteral("0"); });
    doc.setChannelType(ChannelType::Rectangular);
    EXPECT_EQ(doc.texts().tbBaseWidth, QString());
    EXPECT_EQ(doc.texts().tbSSL, QStringLiteral("0"));
    EXPECT_EQ(doc.texts().tbSSR, QStringLiteral("0"));
    EXPECT_EQ(doc.checkUnsaved(), UnsavedChanges::AskToSave);
}

TEST(ProjectDocument, DigitsOutsideTheirRangeAreTakenAsTheNearest) {
    ProjectDocument doc(kEnglishUS);
    // 0 is raised to 1 for SigDigs and 9 is lowered to 5 for EngDigs, so neither reaches the state
    // as given.
    doc.setDigits(0, 9);
    EXPECT_EQ(doc.state().SigDigs, 1);
    EXPECT_EQ(doc.state().EngDigs, 5);
}

}  // namespace
}  // namespace hydrolark
