/*
 * Checks the results copy from rows to finished text. A ProjectDocument supplies texts(), state()
 * and shown(); ResultsLines turns these into rows, and ResultsCopyText and ResultsCopyHtml write
 * the same rows as tab-separated text or as a table. The caption tests compare the row order for
 * several channel types, the others the written output. Most expected figures are read from the
 * document itself, so these tests are about copying and hardly about the hydraulics.
 */
#include "core/results_copy.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/project_document.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// Keeps the row order, so one list comparison finds a missing, extra or misplaced row.
QStringList Captions(const std::vector<ResultsLine>& lines) {
    QStringList captions;
    for (const ResultsLine& l : lines) {
        captions << l.caption;
    }
    return captions;
}

// These seven follow the inputs for each type tested. The critical depth is kept out because its
// caption changes with the type.
const QStringList kResults{"Velocity",         "Velocity Head", "Flow Area", "Wetted Perimeter",
                           "Hydraulic Radius", "Top Width",     "Froude No."};

struct CaptionCase {
    ChannelType type;
    QStringList inputs;  // after "Project Name", "Channel Type"
    // An irregular section reports an elevation, "Critical WSElev", where the others report
    // "Critical Depth".
    QString critical;
};

class ResultsCaptions : public ::testing::TestWithParam<CaptionCase> {};

// Every input the window shows for the channel type, and only those.
TEST_P(ResultsCaptions, AreTheWindowsFieldsOfTheChannelType) {
    const CaptionCase& c = GetParam();
    ProjectDocument doc(UsNumbers());
    doc.setChannelType(c.type);
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), doc.shown());
    // For a circular channel this makes 2 + 5 + 7 + 2 = 16 rows.
    const QStringList expected = QStringList{"Project Name", "Channel Type"} + c.inputs + kResults +
                                 QStringList{c.critical, "Critical Slope"};
    EXPECT_EQ(Captions(lines), expected);
    EXPECT_EQ(lines[1].text, ChannelTypeName(c.type));
}

INSTANTIATE_TEST_SUITE_P(
    ChannelTypes, ResultsCaptions,
    ::testing::Values(CaptionCase{ChannelType::Circular,
                                  {"Flow", "Depth", "Slope", "Manning's n", "Diameter"},
                                  "Critical Depth"},
                      CaptionCase{
                          ChannelType::Irregular, {"Flow", "WSElev", "Slope"}, "Critical WSElev"},
                      CaptionCase{ChannelType::Rectangular,
                                  {"Flow", "Depth", "Slope", "Manning's n", "Base Width",
                                   "Side Slope Lt. (H:1)", "Side Slope Rt.(H:1)"},
                                  "Critical Depth"},
                      CaptionCase{ChannelType::Triangular,
                                  {"Flow", "Depth", "Slope", "Manning's n", "Base Width",
                                   "Side Slope Lt. (H:1)", "Side Slope Rt.(H:1)"},
                                  "Critical Depth"}));

// A rectangle 10 ft wide at depth 2, in metric after a switch: the texts
// and unit labels are the window's own.
TEST(ResultsCopy, TextIsTheFieldsAsShownWithTheirUnits) {
    ProjectDocument doc(UsNumbers());
    doc.setChannelType(ChannelType::Rectangular);
    // Flow becomes the computed value, so depth, width, slope and roughness are enough to solve
    // the channel.
    doc.setSolveForFlow(true);
    // The characters <, > and & must pass unchanged into the plain text and be escaped in the
    // HTML.
    doc.setProjectName(QStringLiteral("Mill <race> & weir"));
    doc.setInputText(InputField::Depth, QStringLiteral("2"));
    doc.setInputText(InputField::BaseWidth, QStringLiteral("10"));
    doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
    doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
    // Without solved results the figures compared below would prove nothing about the copy.
    ASSERT_TRUE(doc.shown().outputsEnabled());
    const ShownResults& s = doc.shown();
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), s);
    const QString text = ResultsCopyText(lines);
    // Rows come in two shapes. The project name and channel type end after their text, while a
    // quantity has a further tab and its unit. That tab stays when there is no unit, as in
    // "Manning's n\t0.013\t\n", so the columns line up when pasted.
    const QString expected = QStringLiteral(
                                 "Project Name\tMill <race> & weir\n"
                                 "Channel Type\tRectangular Channel\n"
                                 "Flow\t") +
                             doc.texts().tbFlow +
                             QStringLiteral(
                                 "\tcfs\n"
                                 "Depth\t2\tft\n"
                                 "Slope\t0.001\tft/ft\n"
                                 "Manning's n\t0.013\t\n"
                                 "Base Width\t10\tft\n"
                                 "Side Slope Lt. (H:1)\t0\t\n"
                                 "Side Slope Rt.(H:1)\t0\t\n"
                                 "Velocity\t") +
                             s.tbVelocity + "\tfps\nVelocity Head\t" + s.tbVelHead +
                             "\tft\nFlow Area\t" + s.tbArea + "\tsf\nWetted Perimeter\t" + s.tbWP +
                             "\tft\nHydraulic Radius\t" + s.tbHRad + "\tft\nTop Width\t" +
                             s.tbTopW + "\tft\nFroude No.\t" + s.tbFroude + "\t\nCritical Depth\t" +
                             s.tbCritD + "\tft\nCritical Slope\t" + s.tbCritS + "\tft/ft\n";
    EXPECT_EQ(text, expected);
    // Pins one figure by Manning's equation: area 20 sf and wetted perimeter 14 ft give 1.486 /
    // 0.013 * 20 * (20 / 14)^(2/3) * sqrt(0.001), about 91.7 cfs.
    EXPECT_EQ(doc.texts().tbFlow, QStringLiteral("91.7"));

    const QString html = ResultsCopyHtml(lines);
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td align=\"right\">Mill &lt;race&gt; &amp; weir</td>")))
        << html.toStdString();
    // One table row for each line, so there is no heading row.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), static_cast<qsizetype>(lines.size()));
    EXPECT_TRUE(html.contains(QStringLiteral("<th align=\"left\">Flow Area</th><td "
                                             "align=\"right\">") +
                              s.tbArea + QStringLiteral("</td><td>sf</td>")));

    // The rows are built anew after the switch, as both the figure and its unit label change. The
    // leading newline in the text looked for ties the caption to the start of a row.
    doc.setUnits(kMetric);
    const QString metric = ResultsCopyText(ResultsLines(doc.texts(), doc.state(), doc.shown()));
    EXPECT_TRUE(metric.contains(QStringLiteral("\nFlow Area\t") + doc.shown().tbArea +
                                QStringLiteral("\tm^2\n")))
        << metric.toStdString();
}

TEST(ResultsCopy, BlankResultsStayEmpty) {
    ProjectDocument doc(UsNumbers());
    const QString text = ResultsCopyText(ResultsLines(doc.texts(), doc.state(), doc.shown()));
    // The value between the two tabs is empty, yet the row and its unit remain.
    EXPECT_TRUE(text.contains(QStringLiteral("\nVelocity\t\tfps\n"))) << text.toStdString();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Project Name\t\nChannel Type\tCircular Channel\n")));
}

}  // namespace
}  // namespace hydrolark
