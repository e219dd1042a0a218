#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/more_shown.h"
#include "core/project_document.h"
#include "core/project_file.h"
#include "core/project_file_items.h"
#include "core/run_definition.h"
#include "core/tests/edit_document.h"
#include "core/tests/qt_print.h"
#include "engine/solve.h"
#include "model/solve_mode.h"

namespace hydrolark {
namespace {

const NumberTexts kEnglishUS{QLocale(QLocale::English, QLocale::UnitedStates)};

struct Channel {
    ChannelType type;
    const char* flow;
    const char* depth;
};

// A channel of the type with every input of every mode typed: 8 ft wide,
// 1.5 and 2.5 side slopes, a 36 in pipe, an irregular creek of one n.
void TypeChannel(ProjectDocument& doc, ChannelType type, const QString& flow,
                 const QString& depth) {
    doc.setChannelType(type);
    doc.setSolveMode(SolveMode::Depth);
    doc.setInputText(InputField::Flow, flow);
    doc.setInputText(InputField::Mann, QStringLiteral("0.015"));
    doc.setInputText(InputField::Slope, QStringLiteral("0.002"));
    doc.setInputText(InputField::Diameter, QStringLiteral("36"));
    if (type == ChannelType::Trapezoidal) {
        doc.setInputText(InputField::BaseWidth, QStringLiteral("8"));
        doc.setInputText(InputField::SSL, QStringLiteral("1.5"));
        doc.setInputText(InputField::SSR, QStringLiteral("2.5"));
    } else if (type == ChannelType::Rectangular) {
        doc.setInputText(InputField::BaseWidth, QStringLiteral("8"));
    } else if (type == ChannelType::Triangular) {
        doc.setInputText(InputField::SSL, QStringLiteral("1.5"));
        doc.setInputText(InputField::SSR, QStringLiteral("2.5"));
    }
    if (type == ChannelType::Irregular) {
        FieldTexts t = doc.texts();
        const char* points[][3] = {{"0", "10", "0.035"}, {"15", "4", ""}, {"20", "2", ""},
                                   {"26", "2.5", ""},    {"34", "5", ""}, {"50", "10", ""}};
        t.IrregCount = 6;
        for (int i = 0; i < 6; ++i) {
            for (int c = 0; c < 3; ++c) {
                t.IrregTable[i + 1][c + 1] = QString::fromLatin1(points[i][c]);
            }
        }
        EditTexts(doc, [&](FieldTexts& edited) { edited = t; });
        doc.markChanged();
    }
    // The depth is the program's in the depth solve: given as a design's.
    EditTexts(doc, [&](FieldTexts& t) { t.tbDepth = depth; });
}

// Each design mode of each channel that takes it, with the channel typed
// in and the mode chosen: `check(doc, info, channel)`.
template <typename Check>
void ForEachDesign(std::initializer_list<Channel> channels, const char* ratio, Check check) {
    for (const Channel& c : channels) {
        for (const SolveModeInfo& info : SolveModes()) {
            if (!info.design || !ModeTakes(info.mode, c.type)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << ' ' << info.word);
            ProjectDocument doc(kEnglishUS);
            TypeChannel(doc, c.type, QString::fromLatin1(c.flow), QString::fromLatin1(c.depth));
            EditTexts(doc, [&](FieldTexts& t) { t.tbDepthRatio = QString::fromLatin1(ratio); });
            ASSERT_TRUE(doc.setSolveMode(info.mode));
            check(doc, info, c);
        }
    }
}

// Every mode of every type that takes it: the answer stands in its field,
// the nine results are those of the channel so completed, and solving that
// channel for the flow gives the flow back.
TEST(DesignMode, AnswerInItsFieldAndTheFlowComesBack) {
    int solved = 0;
    ForEachDesign({{ChannelType::Rectangular, "40", "1.3"},
                   {ChannelType::Trapezoidal, "120", "2.1"},
                   {ChannelType::Triangular, "15", "1.4"},
                   {ChannelType::Circular, "20", "1.6"},
                   {ChannelType::Irregular, "300", "4.5"}},
                  "80", [&](ProjectDocument& doc, const SolveModeInfo& info, const Channel& c) {
                      EXPECT_EQ(doc.computedField(), SolvedField(info.mode));
                      ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved)
                          << doc.shown().faultLine.toStdString();
                      EXPECT_EQ(doc.texts().tbFlow, QString::fromLatin1(c.flow));
                      const QString answer = FieldText(doc.texts(), SolvedField(info.mode));
                      EXPECT_TRUE(kEnglishUS.read(answer).has_value()) << answer.toStdString();
                      const QString area = doc.shown().tbArea;
                      const QString depth = doc.texts().tbDepth;
                      // The field texts are rounded to the digits shown: the flow to
                      // 2 % for three significant digits of the answer.
                      doc.setSolveMode(SolveMode::Flow);
                      ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
                      EXPECT_NEAR(*kEnglishUS.read(doc.texts().tbFlow), *kEnglishUS.read(c.flow),
                                  0.02 * *kEnglishUS.read(c.flow));
                      EXPECT_EQ(doc.texts().tbDepth, depth);
                      EXPECT_NEAR(*kEnglishUS.read(doc.shown().tbArea), *kEnglishUS.read(area),
                                  0.02 * *kEnglishUS.read(area));
                      ++solved;
                  });
    EXPECT_EQ(solved, 13);
}

// A pipe at 80 %: the depth is the program's too, 80 % of the diameter.
TEST(DesignMode, PipeDepthFollowsTheRatio) {
    ProjectDocument doc(kEnglishUS);
    TypeChannel(doc, ChannelType::Circular, QStringLiteral("20"), QStringLiteral("1"));
    doc.setSolveMode(SolveMode::Diameter);
    EXPECT_TRUE(doc.setDepthRatioText(QStringLiteral("80")));
    ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
    EXPECT_TRUE(doc.isComputed(InputField::Depth));
    EXPECT_FALSE(doc.setInputText(InputField::Depth, QStringLiteral("2")));
    EXPECT_NEAR(doc.state().Depth.number(), 0.8 * doc.state().Diameter.number(), 1e-12);
    EXPECT_NEAR(*kEnglishUS.read(doc.texts().tbDepth), 0.8 * doc.state().Diameter.number(), 0.001);
}

// Leaving a field tidies a design's given depth and depth ratio as it
// tidies every input: ".5" becomes "0.5".
TEST(DesignMode, TidyingTakesTheDepthAndTheRatio) {
    for (const SolveMode mode : {SolveMode::Slope, SolveMode::Diameter}) {
        ProjectDocument doc(kEnglishUS);
        TypeChannel(doc, ChannelType::Circular, QStringLiteral("2"), QString());
        doc.setSolveMode(mode);
        doc.setInputText(InputField::Depth, QStringLiteral(".5"));
        doc.setDepthRatioText(QStringLiteral(".5"));
        EXPECT_TRUE(doc.tidyInputs());
        EXPECT_EQ(doc.texts().tbDepthRatio,
                  mode == SolveMode::Diameter ? QStringLiteral("0.5") : QStringLiteral(".5"));
        if (mode == SolveMode::Slope) {
            EXPECT_EQ(doc.texts().tbDepth, QStringLiteral("0.5"));
        }
    }
}

// No answer: blank results, the solved field blank, one line saying why.
TEST(DesignMode, NoAnswerGivesBlankResultsAndOneLine) {
    struct Case {
        const char* name;
        ChannelType type;
        SolveMode mode;
        const char* flow;
        const char* ratio;
        bool severalN;
        DesignFault fault;
        const char* line;
    } cases[] = {
        {"sides carry more", ChannelType::Trapezoidal, SolveMode::BaseWidth, "5", "100", false,
         DesignFault::SideSlopesCarryMore,
         "No base width: the side slopes alone carry 37.3 cfs at this depth."},
        {"ratio 0", ChannelType::Circular, SolveMode::Diameter, "20", "0", false,
         DesignFault::BadDepthRatio, "The depth ratio must be above 0 % and at most 100 %."},
        {"ratio above 100", ChannelType::Circular, SolveMode::Diameter, "20", "100.5", false,
         DesignFault::BadDepthRatio, "The depth ratio must be above 0 % and at most 100 %."},
        {"above the crown", ChannelType::Circular, SolveMode::Slope, "20", "100", false,
         DesignFault::BeyondLimits, "The depth is above the pipe's crown."},
        {"several n", ChannelType::Irregular, SolveMode::Roughness, "300", "100", true,
         DesignFault::SeveralRoughness,
         "The section's points carry more than one n: n cannot be solved for."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectDocument doc(kEnglishUS);
        TypeChannel(doc, c.type, QString::fromLatin1(c.flow),
                    QString::fromLatin1(c.type == ChannelType::Irregular ? "4.5"
                                        : c.mode == SolveMode::Slope     ? "3.5"
                                                                         : "2.1"));
        if (c.severalN) {
            EditTexts(doc, [&](FieldTexts& t) { t.IrregTable[3][3] = QStringLiteral("0.05"); });
        }
        EditTexts(doc, [&](FieldTexts& t) { t.tbDepthRatio = QString::fromLatin1(c.ratio); });
        doc.setSolveMode(c.mode);
        EXPECT_EQ(doc.shown().outcome, ShownResults::Outcome::Fault);
        EXPECT_EQ(doc.shown().fault, c.fault);
        EXPECT_EQ(FaultLineOf(doc.shown(), [](const QString& s) { return s; }),
                  QString::fromLatin1(c.line));
        EXPECT_EQ(FieldText(doc.texts(), SolvedField(c.mode)), QString());
        EXPECT_EQ(doc.shown().tbArea, QString());
        EXPECT_FALSE(doc.shown().outputsEnabled());
        EXPECT_EQ(ModeUnavailable(c.mode, doc.state()),
                  c.severalN ? DesignFault::SeveralRoughness : DesignFault::None);
    }
}

TEST(DesignMode, TypesWithoutTheModeRefuseIt) {
    ProjectDocument doc(kEnglishUS);
    doc.setChannelType(ChannelType::Triangular);
    EXPECT_FALSE(doc.setSolveMode(SolveMode::BaseWidth));
    EXPECT_FALSE(doc.setSolveMode(SolveMode::Diameter));
    EXPECT_EQ(ModeUnavailable(SolveMode::Diameter, doc.state()), DesignFault::NotTaken);
    // A design the new type has not falls back to the depth solve.
    doc.setChannelType(ChannelType::Circular);
    ASSERT_TRUE(doc.setSolveMode(SolveMode::Diameter));
    doc.setChannelType(ChannelType::Rectangular);
    EXPECT_EQ(doc.solveMode(), SolveMode::Depth);
}

// Saved and reopened in each mode; the design line is the only addition to
// the depth solve's file, so a reader that knows no design (the fixed lines
// and the counted points) opens it as that depth solve, checksum and all.
TEST(DesignMode, FileReopensInItsModeAndReadsAsADepthSolveWithoutTheLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ForEachDesign(
        {{ChannelType::Trapezoidal, "120", "2.1"},
         {ChannelType::Circular, "20", "1.6"},
         {ChannelType::Irregular, "300", "4.5"}},
        "75", [&](ProjectDocument& doc, const SolveModeInfo& info, const Channel&) {
            ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
            const QString path = dir.filePath(QStringLiteral("design.hyk"));
            ASSERT_EQ(doc.saveAs(path), FileStatus::Ok);

            ProjectDocument back(kEnglishUS);
            ASSERT_EQ(back.open(path), FileStatus::Ok);
            EXPECT_EQ(back.solveMode(), info.mode);
            if (info.mode == SolveMode::Diameter) {
                EXPECT_EQ(back.texts().tbDepthRatio, doc.texts().tbDepthRatio);
            }
            EXPECT_EQ(FieldText(back.texts(), SolvedField(info.mode)),
                      FieldText(doc.texts(), SolvedField(info.mode)));
            EXPECT_EQ(back.shown().tbArea, doc.shown().tbArea);

            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray design = file.readAll();
            QByteArray depth;
            ProjectSettings asDepth = SettingsOf(doc.state());
            asDepth.Design.reset();
            ASSERT_EQ(WriteProjectBytes(doc.texts(), asDepth, kEnglishUS, depth), FileStatus::Ok);
            // The design file is the depth file with one line before the
            // checksum, and a checksum over both.
            const QByteArray word = "\"" + QByteArray(info.word) + "\"";
            const qsizetype at = design.indexOf("\r\n" + word) + 2;
            ASSERT_GT(at, 1);
            const qsizetype end = design.indexOf("\r\n", at) + 2;
            const QByteArray designBody = design.left(at) + design.mid(end);
            EXPECT_EQ(designBody.left(designBody.lastIndexOf("\r\n", designBody.size() - 3)),
                      depth.left(depth.lastIndexOf("\r\n", depth.size() - 3)));
            EXPECT_EQ(
                design.mid(design.lastIndexOf("\r\n", design.size() - 3) + 2).trimmed(),
                file_items::ChecksumText(
                    *BodyChecksum(design.left(design.lastIndexOf("\r\n", design.size() - 3) + 2)))
                    .toLatin1());
            FieldTexts texts;
            ProjectSettings settings;
            ASSERT_EQ(ReadProjectBytes(depth, texts, settings, kEnglishUS), FileStatus::Ok);
            EXPECT_FALSE(settings.Design.has_value());
            EXPECT_FALSE(settings.SolveForFlow);
        });
}

// A depth or flow file is what it always was: no design line.
TEST(DesignMode, FlowAndDepthFilesHaveNoDesignLine) {
    for (const SolveMode mode : {SolveMode::Flow, SolveMode::Depth}) {
        ProjectDocument doc(kEnglishUS);
        TypeChannel(doc, ChannelType::Circular, QStringLiteral("20"), QStringLiteral("1.6"));
        doc.setSolveMode(mode);
        QByteArray bytes;
        ASSERT_EQ(WriteProjectBytes(doc.texts(), SettingsOf(doc.state()), kEnglishUS, bytes),
                  FileStatus::Ok);
        EXPECT_EQ(bytes.count("\r\n"), 19);
    }
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// The runs vary every input of the type but the solved one (a pipe at a
// depth ratio has no depth to vary either); a graph plots the answer.
TEST(DesignMode, RunsVaryEveryInputButTheSolvedOne) {
    const struct {
        ChannelType type;
        SolveMode mode;
        QStringList items;
        int column;
    } cases[] = {
        {ChannelType::Trapezoidal,
         SolveMode::Slope,
         {"Flow", "Depth", "Mannings n", "Base Width"},
         3},
        {ChannelType::Rectangular,
         SolveMode::BaseWidth,
         {"Flow", "Depth", "Slope", "Mannings n"},
         5},
        {ChannelType::Circular, SolveMode::Diameter, {"Flow", "Slope", "Mannings n"}, 5},
        {ChannelType::Triangular, SolveMode::Roughness, {"Flow", "Depth", "Slope"}, 4},
        {ChannelType::Irregular, SolveMode::Roughness, {"Flow", "Depth", "Slope"}, 4},
        {ChannelType::Circular, SolveMode::Depth, {"Flow", "Slope", "Mannings n", "Diameter"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SolveModeWord(c.mode));
        EXPECT_EQ(VaryItems(c.type, c.mode), c.items);
        EXPECT_EQ(GraphYOfItem(0, c.mode), c.column);
        for (int i = 0; i < c.items.size(); ++i) {
            const int code = VaryParamOfItem(i, c.type, c.mode);
            EXPECT_EQ(VaryItemOfParam(code, c.type, c.mode), i);
        }
    }
}

// A pipe designed for 20 cfs at 80 %: 31.26 in, so the next size sold is
// 33 in, which runs lower and less full at the same flow; above the
// largest size (144 in) there is none.
TEST(DesignMode, PipeDesignAddsTheNextStandardSize) {
    const struct {
        const char* flow;
        const char* size;
    } cases[] = {{"20", "33.000"}, {"20000", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow);
        ProjectDocument doc(kEnglishUS);
        TypeChannel(doc, ChannelType::Circular, QString::fromLatin1(c.flow), QString());
        doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
        EditTexts(doc, [&](FieldTexts& t) { t.tbDepthRatio = QStringLiteral("80"); });
        doc.setSolveMode(SolveMode::Diameter);
        ASSERT_EQ(doc.shown().outcome, ShownResults::Outcome::Solved);
        const MoreShown more = ShowMoreResults(doc.state(), doc.shown(), kEnglishUS);
        ASSERT_EQ(more.rows.size(), static_cast<std::size_t>(kMoreRows + kStandardSizeRows));
        const MoreShownRow& size = more.rows[kMoreRows];
        EXPECT_STREQ(size.key, "standard_diameter");
        EXPECT_EQ(size.text, QString::fromLatin1(c.size));
        EXPECT_EQ(size.unit, QStringLiteral("in"));
        const MoreShownRow& ratio = more.rows[kMoreRows + 2];
        const MoreShownRow& full = more.rows[kMoreRows + 3];
        if (*c.size == '\0') {
            EXPECT_TRUE(ratio.value.isBlank());
            EXPECT_EQ(full.text, QString());
            continue;
        }
        ASSERT_TRUE(ratio.value.isNumeric());
        EXPECT_LT(ratio.value.number(), 80.0);
        EXPECT_GT(ratio.value.number(), 50.0);
        // The standard pipe solved for its depth at the flow: the same
        // y / D, and Q / Qfull below the designed pipe's.
        ChannelState standard = doc.state();
        standard.Design.reset();
        standard.Diameter = 33.0 / 12.0;
        ASSERT_EQ(Solve(standard), SolveStatus::Ok);
        EXPECT_NEAR(ratio.value.number(), 100.0 * standard.Depth.number() / (33.0 / 12.0), 1e-9);
        EXPECT_LT(full.value.number(), more[MoreRow::FlowRatio].value.number());
        EXPECT_EQ(more.rows[kMoreRows + 1].unit, QStringLiteral("ft"));
    }
    // Flow and depth solves show the more results alone.
    ProjectDocument doc(kEnglishUS);
    TypeChannel(doc, ChannelType::Circular, QStringLiteral("20"), QString());
    EXPECT_EQ(ShowMoreResults(doc.state(), doc.shown(), kEnglishUS).rows.size(),
              static_cast<std::size_t>(kMoreRows));
}

}  // namespace
}  // namespace hydrolark
