/*
 * Checks the copy of the results that goes to other programs. ResultsLines turns a document's
 * texts, state and shown results into rows of caption, text and unit; ResultsCopyText writes them
 * as tab-separated lines and ResultsCopyHtml as a table. Both are expected to fit the project name
 * into one cell the way SpreadsheetCell does, which has its own table of cases. The rows are
 * tested first by channel type, then the two forms, then the extra rows of the More Results frame,
 * and at the end a real spreadsheet converter reads both forms back.
 */
#include "core/results_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "core/project_document.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// Gives the captions in row order, so that one comparison catches a missing, extra or misplaced
// row.
QStringList Captions(const std::vector<ResultsLine>& lines) {
    QStringList captions;
    for (const ResultsLine& l : lines) {
        captions << l.caption;
    }
    return captions;
}

// The seven results that follow the inputs in each case below; with the critical pair they make
// nine.
const QStringList kResults{"Velocity",         "Velocity Head", "Flow Area", "Wetted Perimeter",
                           "Hydraulic Radius", "Top Width",     "Froude No."};

// What changes with the channel type: the inputs and the caption of one critical result. Irregular
// shows WSElev in place of Depth, so its critical caption changes along with it.
struct CaptionCase {
    ChannelType type;
    QStringList inputs;  // after "Project Name", "Channel Type"
    QString critical;
};

class ResultsCaptions : public ::testing::TestWithParam<CaptionCase> {};

// Every input the window shows for the channel type, and only those.
TEST_P(ResultsCaptions, AreTheWindowsFieldsOfTheChannelType) {
    const CaptionCase& c = GetParam();
    // Nothing is typed in: the rows depend on the channel type, not on whether there is a
    // solution.
    ProjectDocument doc(UsNumbers());
    doc.setChannelType(c.type);
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), doc.shown());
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
    doc.setSolveForFlow(true);
    doc.setProjectName(QStringLiteral("Mill <race> & weir"));
    doc.setInputText(InputField::Depth, QStringLiteral("2"));
    doc.setInputText(InputField::BaseWidth, QStringLiteral("10"));
    doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
    doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
    ASSERT_TRUE(doc.shown().outputsEnabled());
    const ShownResults& s = doc.shown();
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), s);
    const QString text = ResultsCopyText(lines, UsNumbers());
    // Each row ends in a line break, the last one too. The first two rows have no unit column,
    // while a quantity without a unit, such as Manning's n, keeps an empty one after its tab.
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
    // The expected text borrows the flow from the document, so its value is pinned here. With area
    // 20 and wetted perimeter 14, 1.486 / 0.013 * 20 * (20 / 14)^(2/3) * 0.001^(1/2) gives 91.7.
    EXPECT_EQ(doc.texts().tbFlow, QStringLiteral("91.7"));

    const QString html = ResultsCopyHtml(lines, UsNumbers());
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td align=\"right\">Mill &lt;race&gt; &amp; weir</td>")))
        << html.toStdString();
    // One table row for each line and no heading row. The cast avoids comparing a signed count
    // with an unsigned size.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), static_cast<qsizetype>(lines.size()));
    EXPECT_TRUE(html.contains(QStringLiteral("<th align=\"left\">Flow Area</th><td "
                                             "align=\"right\">") +
                              s.tbArea + QStringLiteral("</td><td>sf</td>")));

    doc.setUnits(kMetric);
    // The rows are built again after the switch, since they carry the unit labels: Flow Area goes
    // from sf to m^2.
    const QString metric =
        ResultsCopyText(ResultsLines(doc.texts(), doc.state(), doc.shown()), UsNumbers());
    EXPECT_TRUE(metric.contains(QStringLiteral("\nFlow Area\t") + doc.shown().tbArea +
                                QStringLiteral("\tm^2\n")))
        << metric.toStdString();
}

TEST(ResultsCopy, BlankResultsStayEmpty) {
    ProjectDocument doc(UsNumbers());
    const QString text =
        ResultsCopyText(ResultsLines(doc.texts(), doc.state(), doc.shown()), UsNumbers());
    // An empty result keeps its row, both tabs and its unit, so the columns stay in line.
    EXPECT_TRUE(text.contains(QStringLiteral("\nVelocity\t\tfps\n"))) << text.toStdString();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Project Name\t\nChannel Type\tCircular Channel\n")));
}

// One text and the cell expected for it. The locale settles whether a text with a sign is a
// number, as -0,5 is in German; cases that name no locale use US English.
struct CellCase {
    const char* name;
    QString text;
    QString cell;
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

class SpreadsheetCells : public ::testing::TestWithParam<CellCase> {};

// What a pasted cell must not do: start a cell or a row of its own, or be
// worked out as a formula; a number with its sign stays a number.
TEST_P(SpreadsheetCells, StayOneCellOfText) {
    const CellCase& c = GetParam();
    EXPECT_EQ(SpreadsheetCell(c.text, NumberTexts(c.locale)), c.cell) << c.name;
}

// A first character of =, +, - or @ gets an apostrophe in front unless the text reads as a number
// in the locale. A tab, CR or LF turns into one space each, so CR LF leaves two. A line break
// before =1+1 leaves a space in front, and no apostrophe is added; with = first and a tab after
// it, one is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadsheetCells,
    ::testing::Values(
        CellCase{"plain", QStringLiteral("Mill race"), QStringLiteral("Mill race")},
        CellCase{"empty", QString(), QString()},
        CellCase{"formula", QStringLiteral("=B3*10"), QStringLiteral("'=B3*10")},
        CellCase{"link", QStringLiteral("=HYPERLINK(\"http://x\")"),
                 QStringLiteral("'=HYPERLINK(\"http://x\")")},
        CellCase{"plus", QStringLiteral("+1+1"), QStringLiteral("'+1+1")},
        CellCase{"minus", QStringLiteral("-A1"), QStringLiteral("'-A1")},
        CellCase{"at", QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        CellCase{"dash alone", QStringLiteral("-"), QStringLiteral("'-")},
        CellCase{"negative", QStringLiteral("-0.5"), QStringLiteral("-0.5")},
        CellCase{"grouped negative", QStringLiteral("-1,000.5"), QStringLiteral("-1,000.5")},
        CellCase{"signed", QStringLiteral("+2"), QStringLiteral("+2")},
        CellCase{"german negative", QStringLiteral("-0,5"), QStringLiteral("-0,5"),
                 QLocale(QLocale::German, QLocale::Germany)},
        CellCase{"rows", QStringLiteral("Mill\nFlow\t9999\tcfs"),
                 QStringLiteral("Mill Flow 9999 cfs")},
        CellCase{"cr lf", QStringLiteral("a\r\nb"), QStringLiteral("a  b")},
        CellCase{"formula on a second line", QStringLiteral("x\n=1+1"), QStringLiteral("x =1+1")},
        CellCase{"formula after a break", QStringLiteral("\n=1+1"), QStringLiteral(" =1+1")},
        CellCase{"blank formula", QStringLiteral("=\t1"), QStringLiteral("'= 1")},
        CellCase{"overflow", QStringLiteral("Overflow"), QStringLiteral("Overflow")}),
    [](const ::testing::TestParamInfo<CellCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in such a name, so spaces are
        // replaced: "cr lf" becomes cr_lf. The names must also stay unique within the suite.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

ProjectDocument SolvedRectangle(const QString& name) {
    ProjectDocument doc(UsNumbers());
    doc.setChannelType(ChannelType::Rectangular);
    doc.setSolveForFlow(true);
    doc.setProjectName(name);
    doc.setInputText(InputField::Depth, QStringLiteral("2"));
    doc.setInputText(InputField::BaseWidth, QStringLiteral("10"));
    doc.setInputText(InputField::Slope, QStringLiteral("0.001"));
    doc.setInputText(InputField::Mann, QStringLiteral("0.013"));
    return doc;
}

// A project file's name with a line break and a formula in it: one line
// still a row, the name a text in both forms.
TEST(ResultsCopy, ANameAddsNoRowAndNoFormula) {
    const ProjectDocument doc = SolvedRectangle(QStringLiteral("=B3*10\nFlow\t9999\tcfs"));
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), doc.shown());
    const QString text = ResultsCopyText(lines, UsNumbers());
    // The text ends in a line break, so split() yields an empty last part, which is dropped before
    // the count. A rectangle has 2 + 7 + 9 = 18 rows; a break let through from the name would make
    // 19.
    QStringList rows = text.split(u'\n');
    rows.removeLast();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(lines.size())) << text.toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("Project Name\t'=B3*10 Flow 9999 cfs"));
    // The row after the channel type is still the computed flow and not the 9999 from the name.
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("Flow\t91.7\tcfs"))) << rows[2].toStdString();
    const QString html = ResultsCopyHtml(lines, UsNumbers());
    EXPECT_TRUE(html.contains(QStringLiteral(">'=B3*10 Flow 9999 cfs</td>"))) << html.toStdString();
}

// While the More Results frame is shown its rows follow the nine results,
// those of the channel type only; every caption, the channel type and the
// regime are in the window's words, the numbers as they are.
TEST(ResultsCopy, CarriesTheMoreResultsFrameInTheWindowsWords) {
    const ProjectDocument doc = SolvedRectangle(QStringLiteral("Weir"));
    const MoreShown more = ShowMoreResults(doc.state(), doc.shown(), doc.numbers());
    // Puts a mark around whatever passes through it, so a caption or word that skipped it, or a
    // number that did not, shows up below.
    const ShownWords words = [](const QString& t) { return QStringLiteral("<") + t + u'>'; };
    const std::vector<ResultsLine> plain = ResultsLines(doc.texts(), doc.state(), doc.shown());
    const std::vector<ResultsLine> lines =
        ResultsLines(doc.texts(), doc.state(), doc.shown(), &more, words);
    std::vector<const MoreShownRow*> applying;
    for (const MoreShownRow& r : more.rows) {
        if (r.applies) {
            applying.push_back(&r);
        }
    }
    ASSERT_FALSE(applying.empty());
    ASSERT_LT(applying.size(), more.rows.size());  // the pipe's rows are not a rectangle's
    ASSERT_EQ(lines.size(), plain.size() + applying.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(lines[i].caption, words(plain[i].caption));
        // Row 1 is the channel type, the one plain row whose text is a word; the project name in
        // row 0 must come through unmarked, as must the numbers.
        EXPECT_EQ(lines[i].text, i == 1 ? words(plain[i].text) : plain[i].text);
    }
    EXPECT_EQ(lines[plain.size() - 1].caption, QStringLiteral("<Critical Slope>"));
    for (std::size_t i = 0; i < applying.size(); ++i) {
        const ResultsLine& l = lines[plain.size() + i];
        const MoreShownRow& r = *applying[i];
        EXPECT_EQ(l.caption, words(r.caption));
        EXPECT_EQ(l.text, r.row == MoreRow::FlowRegime ? words(r.text) : r.text);
        EXPECT_EQ(l.unit, r.unit);
    }
}

// What a spreadsheet reads of the copy: gnumeric's ssconvert takes the TAB
// text and the HTML table as a paste would and writes the cells it read.
TEST(ResultsCopy, ASpreadsheetReadsTheNameAsText) {
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (ssconvert.isEmpty()) {
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
    }
    const ProjectDocument doc =
        SolvedRectangle(QStringLiteral("=HYPERLINK(\"http://x\";\"y\")\nFlow\t9999\tcfs"));
    const std::vector<ResultsLine> lines = ResultsLines(doc.texts(), doc.state(), doc.shown());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One form of the copy: its file name, its content and the import arguments. The tab text
    // names its importer; for HTML the choice is left to ssconvert.
    struct Form {
        const char* file;
        QString bytes;
        QStringList importer;
    };
    const Form forms[] = {
        {"copy.tsv",
         ResultsCopyText(lines, UsNumbers()),
         {QStringLiteral("-I"), QStringLiteral("Gnumeric_stf:stf_csvtab")}},
        {"copy.html", ResultsCopyHtml(lines, UsNumbers()), {}},
    };
    for (const Form& f : forms) {
        const QString in = dir.filePath(QString::fromLatin1(f.file));
        // The .csv ending tells ssconvert what to write, giving copy.tsv.csv and copy.html.csv.
        const QString out = in + QStringLiteral(".csv");
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes.toUtf8());
        file.close();
        QProcess convert;
        convert.start(ssconvert, f.importer + QStringList{in, out});
        // Waits up to 30 seconds; a process that never started fails here too.
        ASSERT_TRUE(convert.waitForFinished(30000)) << f.file;
        QFile csv(out);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << f.file;
        const QStringList rows = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(lines.size())) << f.file;
        // A cell worked out as a formula would be exported as its result, so the formula's own
        // characters in the output show that it was read as text.
        EXPECT_TRUE(rows[0].contains(QStringLiteral("=HYPERLINK(")))
            << f.file << ": " << rows[0].toStdString();
        EXPECT_TRUE(rows[2].startsWith(QStringLiteral("Flow,91.7,cfs")))
            << f.file << ": " << rows[2].toStdString();
    }
}

}  // namespace
}  // namespace hydrolark
