/*
 * Checks how a project turns into the bytes of a file and back. WriteProjectBytes and
 * ReadProjectBytes work on bytes alone, while FileSave and FileOpen add the disk, and the tests
 * cover both levels. Helpers build input files: StandardLines gives the items, Body joins them and
 * Sealed adds the fitting checksum, so that a refusal comes from the item under test. Later tests
 * save over pipes, devices and locked folders, and carry files between regional settings, where a
 * version item without quotes marks numbers in the file's own form.
 */
#include "core/project_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

const NumberTexts kEnglishUS{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};

// A project that uses every field: a grouped number, a comma and non-ASCII
// characters inside a text, and points with and without n.
FieldTexts SampleTexts(int points) {
    FieldTexts t;
    t.tbFlow = QStringLiteral("1,234.5");
    t.tbDepth = QStringLiteral("2.50");
    t.tbMann = QStringLiteral("0.013");
    t.tbSlope = QStringLiteral("0.0005");
    t.tbDiameter = QStringLiteral("36");
    t.tbBaseWidth = QStringLiteral("10");
    t.tbSSR = QStringLiteral("2");
    t.tbSSL = QStringLiteral("1.5");
    t.tbProjName = QString::fromUtf8("Kanal Süd, 20 °C");
    // Points count from 1; row 0 and column 0 stay empty. The columns are station, elevation and
    // n: row 1 holds 2.5, 99 and 0.035, and each third row has no n. The elevations stay between
    // 94 and 100.
    for (int i = 1; i <= points; ++i) {
        t.IrregTable[i][1] = QString::number(i * 2.5);
        t.IrregTable[i][2] = QString::number(100 - i % 7);
        t.IrregTable[i][3] = i % 3 == 0 ? QString() : QStringLiteral("0.035");
    }
    t.IrregCount = points;
    return t;
}

void ExpectSameTexts(const FieldTexts& expected, const FieldTexts& actual) {
    EXPECT_EQ(expected.tbFlow, actual.tbFlow);
    EXPECT_EQ(expected.tbDepth, actual.tbDepth);
    EXPECT_EQ(expected.tbMann, actual.tbMann);
    EXPECT_EQ(expected.tbSlope, actual.tbSlope);
    EXPECT_EQ(expected.tbDiameter, actual.tbDiameter);
    EXPECT_EQ(expected.tbBaseWidth, actual.tbBaseWidth);
    EXPECT_EQ(expected.tbSSR, actual.tbSSR);
    EXPECT_EQ(expected.tbSSL, actual.tbSSL);
    EXPECT_EQ(expected.tbProjName, actual.tbProjName);
    EXPECT_EQ(expected.IrregCount, actual.IrregCount);
    // Goes over the whole table and not just the IrregCount rows in use, so that points left over
    // from an earlier project are found too.
    for (int row = 0; row < kIrregRows; ++row) {
        for (int col = 0; col < kIrregCols; ++col) {
            EXPECT_EQ(expected.IrregTable[row][col], actual.IrregTable[row][col])
                << "point row " << row << ", column " << col;
        }
    }
}

void ExpectSameSettings(const ProjectSettings& expected, const ProjectSettings& actual) {
    EXPECT_EQ(expected.ChanType, actual.ChanType);
    EXPECT_EQ(expected.SolveForFlow, actual.SolveForFlow);
    EXPECT_EQ(expected.UnitsEorM, actual.UnitsEorM);
    EXPECT_EQ(expected.SigDigs, actual.SigDigs);
    EXPECT_EQ(expected.EngDigs, actual.EngDigs);
}

int LineCount(const QByteArray& bytes) {
    // Counts CR LF pairs, so a line ended by a lone line feed would be missed.
    return static_cast<int>(bytes.count("\r\n"));
}

// Lines 1 to 18 of a plain trapezoid project with no points.
std::vector<QByteArray> StandardLines() {
    // The items add up to 122.034: 2.02 + 100 + 0.013 + 0.001 + 10 + 2 + 2 + 3 + 3. The version is
    // quoted, so the file is unmarked and its quoted texts open as they stand.
    return {
        "\"Pub\"",                  // 1 publisher
        "\"Hydrolark\"",            // 2 title
        "\"2.02\"",                 // 3 version
        "\"100\"",                  // 4 flow
        "\"\"",                     // 5 depth
        "\"0.013\"",                // 6 Manning's n
        "\"0.001\"",                // 7 slope
        "\"\"",                     // 8 diameter
        "\"10\"",                   // 9 base width
        "\"2\"",                    // 10 right side slope
        "\"2\"",                    // 11 left side slope
        "\"Trapezoidal Channel\"",  // 12 channel type
        "#FALSE#",                  // 13 solve for flow
        "0",                        // 14 units
        "\"Ditch\"",                // 15 project name
        "3",                        // 16 significant digits
        "3",                        // 17 decimals
        "0",                        // 18 point count
    };
}

QByteArray Body(const std::vector<QByteArray>& lines) {
    QByteArray body;
    // The last line gets its CR LF too, so the checksum can be appended as a line of its own.
    for (const QByteArray& line : lines) {
        body += line + "\r\n";
    }
    return body;
}

// The body closed by its correct checksum line.
QByteArray Sealed(const QByteArray& body) {
    // The sum comes from the function under test; the layout and checksum tests tie that function
    // to sums worked out by hand.
    const std::optional<double> sum = BodyChecksum(body);
    EXPECT_TRUE(sum.has_value()) << body.toStdString();
    // The shortest form that reads back as the same double, so the text adds no rounding error of
    // its own.
    return body + QByteArray::number(sum.value_or(0.0), 'g', QLocale::FloatingPointShortest) +
           "\r\n";
}

// The standard project with line `number` (1-based) replaced.
QByteArray WithLine(int number, const QByteArray& item) {
    std::vector<QByteArray> lines = StandardLines();
    // Replaced before sealing, so the checksum fits the new item and the result depends on the
    // item alone.
    lines[static_cast<std::size_t>(number - 1)] = item;
    return Sealed(Body(lines));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // EXPECT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(ProjectFile, WritesTheLayoutItemByItemWithTheChecksumLast) {
    FieldTexts texts;
    texts.tbFlow = QStringLiteral("1,234.5");
    texts.tbMann = QStringLiteral("0.013");
    texts.tbSlope = QStringLiteral("0.001");
    texts.tbBaseWidth = QStringLiteral("10");
    texts.tbSSR = QStringLiteral("2");
    texts.tbSSL = QStringLiteral("1.5");
    texts.tbProjName = QStringLiteral("2 ditches");
    texts.IrregCount = 2;
    // Column 0 is not stored: a point line holds station, elevation and n. The second point has no
    // n, and such a cell is written as nothing after the last comma, while an empty field is
    // written as a pair of quotes.
    texts.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("10"),
                           QStringLiteral("0.03")};
    texts.IrregTable[2] = {QString(), QStringLiteral("5"), QStringLiteral("8.5"), QString()};
    const ProjectSettings settings{ChannelType::Trapezoidal, true, kEnglish, 3, 2};

    QByteArray bytes;
    // The checksum is 2.02 + 1 + 0.013 + 0.001 + 10 + 2 + 1.5 + 2 for the version and the fields,
    // 3 + 2 + 2 for the digits and the point count, and 10 + 0.03 + 5 + 8.5 for the points:
    // 49.064.
    ASSERT_EQ(WriteProjectBytes(texts, settings, kEnglishUS, bytes), FileStatus::Ok);
    // Texts count with their leading number (1,234.5 as 1, "2 ditches" as 2),
    // booleans and names as 0; the sum is written in its shortest exact form.
    // The version is bare: the numbers are in the file's own form.
    EXPECT_EQ(bytes.toStdString(),
              "\"Hydrolark Developers\"\r\n"
              "\"Hydrolark\"\r\n"
              "2.02\r\n"
              "\"1,234.5\"\r\n"
              "\"\"\r\n"
              "\"0.013\"\r\n"
              "\"0.001\"\r\n"
              "\"\"\r\n"
              "\"10\"\r\n"
              "\"2\"\r\n"
              "\"1.5\"\r\n"
              "\"Trapezoidal Channel\"\r\n"
              "#TRUE#\r\n"
              "0\r\n"
              "\"2 ditches\"\r\n"
              "3\r\n"
              "2\r\n"
              "2\r\n"
              "\"0\",\"10\",\"0.03\"\r\n"
              "\"5\",\"8.5\",\r\n"
              "49.064\r\n");
}

TEST(ProjectFile, BodyChecksumAddsLeadingNumbersInFileOrder) {
    struct Case {
        const char* name;
        QByteArray body;
        double expected;
    };
    // The third body shows the accepted number forms: -.5e1 is -5, the blanks around 0.25 are
    // skipped, and D serves as an exponent letter, so 1D2 is 100; together 95.25.
    const std::vector<Case> cases = {
        {"grouped text counts up to the comma", "\"1,234.5\"\r\n\"2 ditches\"\r\n", 3.0},
        {"booleans, names and empty items count 0", "#TRUE#\r\n\"Ditch\"\r\n,,\r\n", 0.0},
        {"bare numbers and exponents", "-.5e1, 0.25 ,1D2\r\n", 95.25},
        {"a sum that is not a short decimal", "\"0.1\"\r\n\"0.2\"\r\n", 0.1 + 0.2},
        {"nothing at all", "", 0.0},
    };
    for (const Case& c : cases) {
        // Compared without a tolerance: 0.1 + 0.2 must come out as the very double that C++ gives,
        // 0.30000000000000004.
        EXPECT_EQ(BodyChecksum(c.body), std::optional<double>(c.expected)) << c.name;
    }
    // A body that cannot be split into items has no checksum at all, which differs from the sum 0
    // of an empty body.
    EXPECT_EQ(BodyChecksum("\"never closed\r\n"), std::nullopt);
}

TEST(ProjectFile, SavedProjectReopensUnchangedAndSavesToTheSameBytes) {
    struct Case {
        const char* name;
        int points;
        ProjectSettings settings;
    };
    const std::vector<Case> cases = {
        {"no points, solving for depth", 0, {ChannelType::Trapezoidal, false, kEnglish, 3, 3}},
        {"three points, one without n", 3, {ChannelType::Irregular, true, kEnglish, 4, 2}},
        {"metric project keeps its metric texts",
         3,
         {ChannelType::Rectangular, true, kMetric, 5, 1}},
        {"the most points a file holds",
         kMaxFilePoints,
         {ChannelType::Irregular, false, kMetric, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("p.hyk"));
        const FieldTexts texts = SampleTexts(c.points);

        ChannelState saved;
        ApplySettings(c.settings, saved);
        ASSERT_EQ(FileSave(path, texts, saved, kEnglishUS), FileStatus::Ok);
        const QByteArray written = ReadFile(path);
        // Eighteen lines of fields and settings, one line for each point, and the checksum.
        EXPECT_EQ(LineCount(written), 19 + c.points);

        ChannelState opened;
        FieldTexts reopened;
        ASSERT_EQ(FileOpen(path, reopened, opened, kEnglishUS), FileStatus::Ok);
        ExpectSameTexts(texts, reopened);
        ExpectSameSettings(c.settings, SettingsOf(opened));

        QByteArray again;
        // Writing the reopened project must give the same bytes, so a text or digit does not drift
        // when a project is opened and saved repeatedly.
        ASSERT_EQ(WriteProjectBytes(reopened, SettingsOf(opened), kEnglishUS, again),
                  FileStatus::Ok);
        EXPECT_EQ(written, again);
    }
}

TEST(ProjectFile, EditedFileOpensOnlyWhenItsChecksumStillHolds) {
    QByteArray original;
    ASSERT_EQ(WriteProjectBytes(SampleTexts(2), {ChannelType::Trapezoidal, false, kEnglish, 3, 3},
                                kEnglishUS, original),
              FileStatus::Ok);
    // The checksum line, to change one of its digits.
    const qsizetype lastLine = original.lastIndexOf("\r\n", original.size() - 3) + 2;
    const QByteArray checksum = original.mid(lastLine);
    QByteArray otherChecksum = checksum;
    // Moves the first digit by one and keeps it a digit: 267.6035 becomes 367.6035, and a leading
    // 9 would become 8. The edited line still reads as a number, so only the sum is wrong.
    otherChecksum[0] = otherChecksum[0] == '9' ? '8' : static_cast<char>(otherChecksum[0] + 1);
    struct Case {
        const char* name;
        QByteArray from;
        QByteArray to;
        FileStatus expected;
    };
    // The checksum notices an edit only through the leading numbers: 0.013 to 0.014 moves the sum
    // by 0.001, while 1,234.5 and 1,934.5 both weigh 1.
    const std::vector<Case> cases = {
        {"a digit of Manning's n", "\"0.013\"", "\"0.014\"", FileStatus::ChecksumMismatch},
        {"a digit of the checksum", "\r\n" + checksum, "\r\n" + otherChecksum,
         FileStatus::ChecksumMismatch},
        // A digit after the grouping comma is not part of the leading number.
        {"a digit the checksum does not see", "\"1,234.5\"", "\"1,934.5\"", FileStatus::Ok},
        // Both weigh 0, so the edit goes unnoticed and the type changes.
        {"another valid channel type", "\"Trapezoidal Channel\"", "\"Rectangular Channel\"",
         FileStatus::Ok},
        {"a channel type that is none of the five", "\"Trapezoidal Channel\"",
         "\"Trapezoid Channel\"", FileStatus::BadItem},
    };
    for (const Case& c : cases) {
        // Without this, an edit whose text is not found would leave the file as it was, and a case
        // that expects Ok would pass without testing anything.
        ASSERT_TRUE(original.contains(c.from)) << c.name;
        QByteArray edited = original;
        edited.replace(c.from, c.to);
        FieldTexts texts;
        ProjectSettings settings;
        EXPECT_EQ(ReadProjectBytes(edited, texts, settings, kEnglishUS), c.expected) << c.name;
    }

    QByteArray retyped = original;
    retyped.replace("\"Trapezoidal Channel\"", "\"Rectangular Channel\"");
    FieldTexts texts;
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectBytes(retyped, texts, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(settings.ChanType, ChannelType::Rectangular);
}

TEST(ProjectFile, SettingItemsConvertOrFail) {
    struct Case {
        const char* name;
        int line;
        QByteArray item;
        FileStatus expected;
        int value;  // the setting read from that line, when it reads
    };
    // Digits are converted to a 16-bit integer first and brought into 1 to 5 afterwards: 32767
    // fits and becomes 5, while 40000 does not fit and fails. 2.5 becomes 2 and not 3, because
    // halves go to the even neighbour.
    const std::vector<Case> cases = {
        {"bare #TRUE#", 13, "#TRUE#", FileStatus::Ok, 1},
        {"the word True in any case, with blanks", 13, "  tRUE ", FileStatus::Ok, 1},
        {"quoted False", 13, "\"False\"", FileStatus::Ok, 0},
        {"a non-zero number is true", 13, "-1", FileStatus::Ok, 1},
        {"zero is false", 13, "0", FileStatus::Ok, 0},
        {"an empty boolean is false", 13, "", FileStatus::Ok, 0},
        {"a word that is no boolean", 13, "\"Yes\"", FileStatus::BadItem, 0},
        {"units given as a quoted number", 14, "\"1\"", FileStatus::Ok, 1},
        {"units given as a word", 14, "metric", FileStatus::BadItem, 0},
        // A unit code the program does not know would show as metric, yet
        // convert again on a switch to metric.
        {"unit code 2", 14, "2", FileStatus::BadItem, 0},
        {"unit code -1", 14, "-1", FileStatus::BadItem, 0},
        {"unit code 32767", 14, "32767", FileStatus::BadItem, 0},
        // Digits the display cannot use read as the nearest it can: 0
        // showed a flow of 32.008 as "0", 32767 showed nothing.
        {"significant digits 0 read as 1", 16, "0", FileStatus::Ok, 1},
        {"significant digits 32767 read as 5", 16, "32767", FileStatus::Ok, 5},
        {"significant digits 9 read as 5", 16, "9", FileStatus::Ok, 5},
        {"negative decimals read as 1", 17, "-3", FileStatus::Ok, 1},
        {"decimals 5 stay 5", 17, "5", FileStatus::Ok, 5},
        {"digits round half to even", 17, "2.5", FileStatus::Ok, 2},
        {"digits beyond 16 bits", 16, "40000", FileStatus::BadItem, 0},
        {"empty digits, an integer 0, read as 1", 17, "", FileStatus::Ok, 1},
        {"channel type given bare", 12, "Circular Channel", FileStatus::Ok,
         static_cast<int>(ChannelType::Circular)},
        {"channel type in another case", 12, "\"circular channel\"", FileStatus::BadItem, 0},
        {"point count above 101", 18, "102", FileStatus::BadPointCount, 0},
        {"negative point count", 18, "-1", FileStatus::BadPointCount, 0},
        {"point count as a word", 18, "\"three\"", FileStatus::BadItem, 0},
    };
    for (const Case& c : cases) {
        FieldTexts texts;
        ProjectSettings settings;
        ASSERT_EQ(ReadProjectBytes(WithLine(c.line, c.item), texts, settings, kEnglishUS),
                  c.expected)
            << c.name;
        // After a failure no setting was assigned, and the value in the case is a mere filler.
        if (c.expected != FileStatus::Ok) {
            continue;
        }
        const int actual = c.line == 12   ? static_cast<int>(settings.ChanType)
                           : c.line == 13 ? int{settings.SolveForFlow}
                           : c.line == 14 ? settings.UnitsEorM
                           : c.line == 16 ? settings.SigDigs
                                          : settings.EngDigs;
        EXPECT_EQ(actual, c.value) << c.name;
    }
}

TEST(ProjectFile, OpensAFileOfAnotherWriterOfTheFormat) {
    // Bare numbers in place of texts, blanks around items, the word True,
    // an LF-only line end, a quoted point cell and no final line end.
    const QByteArray file =
        "\"Other Co\"\r\n"
        " \"Hydrolark\" \r\n"
        "\"2.01\"\r\n"
        " 25 \r\n"
        "\"\"\r\n"
        "0.015\r\n"
        "\"0.002\"\n"
        "\"\"\r\n"
        "\"4\"\r\n"
        "\"\"\r\n"
        "\"\"\r\n"
        "\"Irregular Section\"\r\n"
        "True\r\n"
        "0\r\n"
        "\"Creek\"\r\n"
        "3\r\n"
        "2\r\n"
        " 3 \r\n"
        "0, 10.5, .035\r\n"
        "12.5 ,8,\r\n"
        "20,10.5,\"0.04\"\r\n"
        "100.602";
    struct Case {
        const char* name;
        const NumberTexts& numbers;
        const char* flow;
        const char* mann;
        const char* station2;
        const char* elevation1;
        const char* n1;
    };
    // Bare numbers become the regional text of the same number.
    const std::vector<Case> cases = {
        {"US regional settings", kEnglishUS, "25", "0.015", "12.5", "10.5", "0.035"},
        {"German regional settings", kGerman, "25", "0,015", "12,5", "10,5", "0,035"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts texts;
        ProjectSettings settings;
        // The version is quoted, so the file is unmarked: a quoted text stays as it stands, even
        // 0.002 under German settings, while the bare 0.015 becomes 0,015 there. The checksum
        // 100.602 is 39.027 for the items up to the point count plus 61.575 for the points.
        ASSERT_EQ(ReadProjectBytes(file, texts, settings, c.numbers), FileStatus::Ok);
        EXPECT_EQ(texts.tbFlow, QString::fromLatin1(c.flow));
        EXPECT_EQ(texts.tbMann, QString::fromLatin1(c.mann));
        EXPECT_EQ(texts.tbSlope, QStringLiteral("0.002"));
        EXPECT_EQ(texts.tbBaseWidth, QStringLiteral("4"));
        EXPECT_EQ(texts.tbProjName, QStringLiteral("Creek"));
        EXPECT_EQ(settings.ChanType, ChannelType::Irregular);
        EXPECT_TRUE(settings.SolveForFlow);
        EXPECT_EQ(settings.EngDigs, 2);
        ASSERT_EQ(texts.IrregCount, 3);
        EXPECT_EQ(texts.IrregTable[1][1], QStringLiteral("0"));
        EXPECT_EQ(texts.IrregTable[1][2], QString::fromLatin1(c.elevation1));
        EXPECT_EQ(texts.IrregTable[1][3], QString::fromLatin1(c.n1));
        EXPECT_EQ(texts.IrregTable[2][1], QString::fromLatin1(c.station2));
        EXPECT_EQ(texts.IrregTable[2][3], QString());
        EXPECT_EQ(texts.IrregTable[3][3], QStringLiteral("0.04"));
        EXPECT_EQ(c.numbers.read(texts.IrregTable[1][3]), std::optional<double>(0.035));
    }
}

TEST(ProjectFile, ShortFileReadsItsMissingItemsAsEmpty) {
    std::vector<QByteArray> lines = StandardLines();
    lines.resize(12);  // up to the channel type
    // Filled with three points beforehand, so that rows which reading fails to clear would show
    // below.
    FieldTexts texts = SampleTexts(3);
    ProjectSettings settings;
    // The checksum is the last item of the file, wherever that falls: here it is the thirteenth,
    // with the sum 116.034.
    ASSERT_EQ(ReadProjectBytes(Sealed(Body(lines)), texts, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(texts.tbFlow, QStringLiteral("100"));
    EXPECT_EQ(texts.tbProjName, QString());
    EXPECT_FALSE(settings.SolveForFlow);
    EXPECT_EQ(settings.UnitsEorM, 0);
    // Empty digits read as 0, which the display takes as its nearest, 1.
    EXPECT_EQ(settings.SigDigs, 1);
    EXPECT_EQ(settings.EngDigs, 1);
    EXPECT_EQ(texts.IrregCount, 0);
    // Rows of the project read before are not carried into this one.
    EXPECT_EQ(texts.IrregTable[1][1], QString());

    // A point count with its point lines missing gives empty points.
    FieldTexts points;
    // The promised point lines are absent, yet the file opens and the count of 2 is kept.
    ASSERT_EQ(ReadProjectBytes(WithLine(18, "2"), points, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(points.IrregCount, 2);
    EXPECT_EQ(points.IrregTable[2][2], QString());
}

TEST(ProjectFile, AtMost600ItemsIncludingTheChecksum) {
    // Items after the points are read but not used; they still count.
    const QByteArray base = Body(StandardLines());
    // The base has 18 items and the filler 580 + 1 = 581, which makes 599; the checksum is the
    // 600th.
    const QByteArray filler = QByteArray("1,").repeated(kMaxFileItems - 19 - 1) + "1\r\n";
    FieldTexts texts;
    ProjectSettings settings;
    const QByteArray full = Sealed(base + filler);
    // One item more fills the body to 600 and leaves no place for a checksum, so none is given.
    EXPECT_EQ(BodyChecksum(base + filler + "1\r\n"), std::nullopt);
    EXPECT_EQ(ReadProjectBytes(full, texts, settings, kEnglishUS), FileStatus::Ok);
    // The items add up to 704.034 and not to 582, yet the answer is TooManyItems: the count is
    // judged before the sum.
    EXPECT_EQ(ReadProjectBytes(base + filler + "1\r\n" + "582\r\n", texts, settings, kEnglishUS),
              FileStatus::TooManyItems);
    // A huge file stops being read at the 601st item.
    EXPECT_EQ(ReadProjectBytes(QByteArray(",").repeated(100000), texts, settings, kEnglishUS),
              FileStatus::TooManyItems);
}

TEST(ProjectFile, NonUtf8FileReadsAsWindows1252) {
    // A degree sign, curly quotes and a euro sign in the code page.
    const QByteArray name = "\"\x93Weir\x94 \xb0 \x80\"";
    std::vector<QByteArray> lines = StandardLines();
    lines[14] = name;
    FieldTexts texts;
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectBytes(Sealed(Body(lines)), texts, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(texts.tbProjName, QString::fromUtf8("\u201cWeir\u201d \u00b0 \u20ac"));

    // The same characters in UTF-8 read as themselves.
    lines[14] = "\"\u201cWeir\u201d \u00b0 \u20ac\"";
    ASSERT_EQ(ReadProjectBytes(Sealed(Body(lines)), texts, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(texts.tbProjName, QString::fromUtf8("\u201cWeir\u201d \u00b0 \u20ac"));
}

TEST(ProjectFile, DoubleQuoteInATextIsSavedAsAnApostrophe) {
    FieldTexts texts = SampleTexts(1);
    // Quotes enclose an item, so an inner one written as it is would close it early: the name
    // would end after "The ", with more text behind the closing quote, which the reader refuses as
    // Unreadable.
    texts.tbProjName = QStringLiteral("The \"Big\" Ditch");
    texts.IrregTable[1][3] = QStringLiteral("\"");
    QByteArray bytes;
    ASSERT_EQ(WriteProjectBytes(texts, {}, kEnglishUS, bytes), FileStatus::Ok);
    EXPECT_TRUE(bytes.contains("\r\n\"The 'Big' Ditch\"\r\n")) << bytes.toStdString();

    FieldTexts reopened;
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectBytes(bytes, reopened, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(reopened.tbProjName, QStringLiteral("The 'Big' Ditch"));
    EXPECT_EQ(reopened.IrregTable[1][3], QStringLiteral("'"));
}

TEST(ProjectFile, TextsWhoseSumOverflowsStillSaveAndReopen) {
    FieldTexts texts = SampleTexts(0);
    // The largest double is about 1.8e308, so these two make the sum infinite. The writer then
    // puts inf in the last line, and the reader has to accept that word as matching its own
    // infinite sum.
    texts.tbFlow = QStringLiteral("1e308");
    texts.tbDepth = QStringLiteral("1e308");
    QByteArray bytes;
    ASSERT_EQ(WriteProjectBytes(texts, {}, kEnglishUS, bytes), FileStatus::Ok);
    EXPECT_TRUE(bytes.endsWith("\r\ninf\r\n")) << bytes.toStdString();
    FieldTexts reopened;
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectBytes(bytes, reopened, settings, kEnglishUS), FileStatus::Ok);
    EXPECT_EQ(reopened.tbDepth, QStringLiteral("1e308"));
}

TEST(ProjectFile, WriterRefusesWhatNoFileCouldHold) {
    FieldTexts texts = SampleTexts(0);
    // The refusals below share this buffer, and the final check shows that none of them wrote to
    // it.
    QByteArray bytes = "untouched";
    texts.IrregCount = kMaxFilePoints + 1;
    EXPECT_EQ(WriteProjectBytes(texts, {}, kEnglishUS, bytes), FileStatus::BadPointCount);
    texts.IrregCount = 0;
    // 70000 does not fit the 16-bit integer that the reader converts digits to, so such a file
    // could not be opened again.
    EXPECT_EQ(WriteProjectBytes(texts, {ChannelType::Circular, false, kEnglish, 70000, 3},
                                kEnglishUS, bytes),
              FileStatus::BadItem);
    // The name alone reaches the size limit, so with the other items the file goes beyond it, and
    // reading would refuse it.
    texts.tbProjName = QString(kMaxFileBytes, u'x');
    EXPECT_EQ(WriteProjectBytes(texts, {}, kEnglishUS, bytes), FileStatus::Unreadable);
    EXPECT_EQ(bytes, QByteArray("untouched"));
}

TEST(ProjectFile, FailedOpenChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray good;
    ASSERT_EQ(WriteProjectBytes(SampleTexts(3), {}, kEnglishUS, good), FileStatus::Ok);
    QByteArray badDigit = good;
    badDigit.replace("\"0.013\"", "\"0.014\"");
    std::vector<QByteArray> late = StandardLines();
    // Only the last item is wrong, and Sealed fits the checksum to it, so the failure comes from
    // the point count and not from the sum.
    late.back() = "102";
    struct Case {
        const char* name;
        QByteArray bytes;  // written to the file; none for the path cases
        const char* path;
        FileStatus expected;
    };
    const std::vector<Case> cases = {
        {"checksum mismatch", badDigit, "a.hyk", FileStatus::ChecksumMismatch},
        // The fields before it would convert; they are not assigned either.
        {"point count out of range after the fields", Sealed(Body(late)), "b.hyk",
         FileStatus::BadPointCount},
        {"more than 600 items", QByteArray(",").repeated(700) + "0\r\n", "c.hyk",
         FileStatus::TooManyItems},
        {"a quote never closed", "\"Pub\r\n\"Hydrolark\"\r\n", "d.hyk", FileStatus::Unreadable},
        {"garbage after a closing quote", "\"Pub\"x\r\n0\r\n", "e.hyk", FileStatus::Unreadable},
        {"larger than any project file", QByteArray(kMaxFileBytes + 1, ' '), "f.hyk",
         FileStatus::Unreadable},
        {"an empty file has no checksum", "", "g.hyk", FileStatus::ChecksumMismatch},
        {"no such file", {}, "missing.hyk", FileStatus::Unreadable},
        {"a folder", {}, "folder", FileStatus::Unreadable},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.path));
        // The braces give a null array and mark the cases with no file to write. The empty file
        // has an array that is empty but not null, so it does get written.
        if (!c.bytes.isNull()) {
            WriteFile(path, c.bytes);
        }
        // The texts and settings are filled beforehand, so that a partial assignment or a reset to
        // blanks would both show.
        const FieldTexts before = SampleTexts(5);
        FieldTexts texts = before;
        ChannelState state;
        state.ChanType = ChannelType::Irregular;
        state.UnitsEorM = kMetric;
        state.SigDigs = 4;
        EXPECT_EQ(FileOpen(path, texts, state, kEnglishUS), c.expected);
        ExpectSameTexts(before, texts);
        // SolveForFlow false and the 3 decimals were not set above; they are what a new
        // ChannelState holds.
        ExpectSameSettings({ChannelType::Irregular, false, kMetric, 4, 3}, SettingsOf(state));
        // The same bytes again without the disk, since ReadProjectBytes has to leave its outputs
        // alone by itself.
        if (!c.bytes.isNull()) {
            ProjectSettings settings = SettingsOf(state);
            EXPECT_EQ(ReadProjectBytes(c.bytes, texts, settings, kEnglishUS), c.expected);
            ExpectSameTexts(before, texts);
            ExpectSameSettings({ChannelType::Irregular, false, kMetric, 4, 3}, settings);
        }
    }
}

TEST(ProjectFile, SaveReplacesTheOldFileCompletely) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.hyk"));
    WriteFile(path, QByteArray(5000, 'x'));  // longer than the project
    ChannelState state;
    ASSERT_EQ(FileSave(path, SampleTexts(2), state, kEnglishUS), FileStatus::Ok);
    QByteArray expected;
    // FileSave must write exactly what WriteProjectBytes gives, and nothing of the 5000 old bytes
    // may follow it.
    ASSERT_EQ(WriteProjectBytes(SampleTexts(2), SettingsOf(state), kEnglishUS, expected),
              FileStatus::Ok);
    EXPECT_EQ(ReadFile(path), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.hyk")});
}

TEST(ProjectFile, SaveThatCannotCompleteLeavesTheOldFileAndReportsWriteFailed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldBytes = "the previous project\r\n";
    struct Case {
        const char* name;
        QString path;
        bool oldFile;  // an old file sits at the path
        int points;
    };
    // The third case has a point count that WriteProjectBytes refuses; FileSave reports it as
    // WriteFailed and not as BadPointCount.
    std::vector<Case> cases = {
        {"the folder does not exist", dir.filePath(QStringLiteral("missing/p.hyk")), false, 2},
        {"the target is a folder", dir.filePath(QStringLiteral("folder.hyk")), false, 2},
        {"the project cannot be written", dir.filePath(QStringLiteral("p.hyk")), true,
         kMaxFilePoints + 1},
    };
    // Root writes into read-only folders anyway; the case then proves nothing.
    // (A writable file in a read-only folder is saved in place; see below.)
    const QString lockedDir = dir.filePath(QStringLiteral("locked"));
    if (geteuid() != 0) {
        cases.push_back({"neither the folder nor the file is writable",
                         lockedDir + QStringLiteral("/p.hyk"), true, 2});
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hyk")));
    WriteFile(dir.filePath(QStringLiteral("folder.hyk/inside.txt")), oldBytes);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    WriteFile(lockedDir + QStringLiteral("/p.hyk"), oldBytes);
    // The file was written before the permissions go, since a read-only folder takes no new file.
    // Both need locking: with a writable file the save would succeed in place.
    ASSERT_TRUE(QFile::setPermissions(lockedDir + QStringLiteral("/p.hyk"), QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(lockedDir, QFile::ReadOwner | QFile::ExeOwner));

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old file is put there only when its case comes and it is not there yet, so the
        // listing taken below already contains it.
        if (c.oldFile && !QFile::exists(c.path)) {
            WriteFile(c.path, oldBytes);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        ChannelState state;
        FieldTexts texts = SampleTexts(0);
        texts.IrregCount = c.points;
        EXPECT_EQ(FileSave(c.path, texts, state, kEnglishUS), FileStatus::WriteFailed);
        if (c.oldFile) {
            EXPECT_EQ(ReadFile(c.path), oldBytes);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("folder.hyk/inside.txt"))), oldBytes);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("folder.hyk"))).entryList(QDir::Files),
              QStringList{QStringLiteral("inside.txt")});
    // The folder must be writable again, or QTemporaryDir could not delete the file in it.
    QFile::setPermissions(lockedDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---------------------------------------------------------------------------
// Saving over what is not a plain file

bool IsFifo(const QString& path) {
    struct stat info {};
    // stat follows links, and a path that cannot be examined counts as no pipe.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(ProjectFile, SaveOverAPipeWritesThroughItAndLeavesThePipe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pipe.hyk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray received;
    // Opening a pipe for reading waits until a writer opens it, so the reader needs a thread of
    // its own.
    std::thread reader([&path, &received] {
        QFile pipe(path);
        if (pipe.open(QIODevice::ReadOnly)) {
            received = pipe.readAll();
        }
    });
    // The reader has the pipe open once a writer that does not wait gets in.
    int probe = -1;
    for (int i = 0; i < 1000 && probe < 0; ++i) {
        // With O_NONBLOCK this open fails at once while no reader has the pipe open, instead of
        // waiting. 1000 tries with 5 ms between them give the reader about 5 seconds to arrive.
        probe = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (probe < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_GE(probe, 0) << "no reader came";
    ChannelState state;
    // probe stays open during the save. If it were closed first, the reader could find no writer
    // left and stop before FileSave has written.
    const FileStatus status = FileSave(path, SampleTexts(2), state, kEnglishUS);
    ::close(probe);
    // probe has to be closed before this: readAll ends only when the last writer is gone, and join
    // would wait for ever. After join, received can be read without a race.
    reader.join();
    ASSERT_EQ(status, FileStatus::Ok);
    QByteArray expected;
    ASSERT_EQ(WriteProjectBytes(SampleTexts(2), SettingsOf(state), kEnglishUS, expected),
              FileStatus::Ok);
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(IsFifo(path)) << "the pipe was replaced by a file";
    // QDir::System is needed for the pipe to be listed at all, since Qt counts pipes and devices
    // as system files.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe.hyk")});
}

TEST(ProjectFile, SaveOverAPipeNobodyReadsIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pipe.hyk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ChannelState state;
    // An open that waits for a reader would hang here; the save has to give up and report
    // WriteFailed.
    EXPECT_EQ(FileSave(path, SampleTexts(2), state, kEnglishUS), FileStatus::WriteFailed);
    EXPECT_TRUE(IsFifo(path));
}

TEST(ProjectFile, SaveOverACharacterDeviceWritesThroughIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A second /dev/null, so that a fault replaces this one and not the system's.
    const QString path = dir.filePath(QStringLiteral("null"));
    ASSERT_EQ(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ChannelState state;
    // The device takes the bytes and keeps none, so only the status and the kind of the node can
    // be checked.
    EXPECT_EQ(FileSave(path, SampleTexts(2), state, kEnglishUS), FileStatus::Ok);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced by a file";
}

TEST(ProjectFile, WritableFileInAFolderThatRefusesNewFilesIsSavedInPlace) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder; the command-line tests run this as nobody";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString path = folder + QStringLiteral("/p.hyk");
    WriteFile(path, QByteArray(5000, 'x'));
    // Without write permission on the folder nothing can be created or renamed in it, so a new
    // file cannot take the old one's place; the old file has to be written directly.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ChannelState state;
    const FileStatus status = FileSave(path, SampleTexts(2), state, kEnglishUS);
    // Given back before the status is asserted, because a failing ASSERT would leave the folder
    // locked and QTemporaryDir unable to empty it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(status, FileStatus::Ok);
    QByteArray expected;
    ASSERT_EQ(WriteProjectBytes(SampleTexts(2), SettingsOf(state), kEnglishUS, expected),
              FileStatus::Ok);
    EXPECT_EQ(ReadFile(path), expected) << "the old, longer text is gone entirely";
}

// ---------------------------------------------------------------------------
// Files that travel between regional settings

const NumberTexts kSwiss{QLocale(QLocale::German, QLocale::Switzerland)};

// The sample project as a display under `numbers` shows it.
FieldTexts RegionalSample(const NumberTexts& numbers, int points) {
    FieldTexts t = SampleTexts(points);
    // The eight number fields; the project name is left out because it is never a number. Each
    // English text is read and written anew, 0.013 as 0,013 in German. value() throws if a text
    // does not read, so SampleTexts has to put a number into every one of these fields.
    for (QString* field : {&t.tbFlow, &t.tbDepth, &t.tbMann, &t.tbSlope, &t.tbDiameter,
                           &t.tbBaseWidth, &t.tbSSR, &t.tbSSL}) {
        *field = numbers.exactText(kEnglishUS.read(*field).value());
    }
    for (int i = 1; i <= points; ++i) {
        for (int col = 1; col <= 3; ++col) {
            QString& cell = t.IrregTable[i][col];
            if (!cell.isEmpty()) {
                cell = numbers.exactText(kEnglishUS.read(cell).value());
            }
        }
    }
    return t;
}

TEST(ProjectFile, NumbersTravelBetweenRegionalSettings) {
    struct Case {
        const char* name;
        const NumberTexts& writer;
        const char* typed;
        const char* inFile;  // the quoted item of line 6
        const NumberTexts& reader;
        const char* shown;
        double value;
    };
    // The typed digits survive and only the separators change: -1.234,50 goes into the file as
    // -1,234.50, trailing zero included. The file's own form has a point for decimals and commas
    // for groups.
    const std::vector<Case> cases = {
        {"German decimal comma, opened in English", kGerman, "0,001", "\"0.001\"", kEnglishUS,
         "0.001", 0.001},
        {"English grouping, opened in German", kEnglishUS, "1,500", "\"1,500\"", kGerman, "1.500",
         1500.0},
        {"German grouping and decimals, opened in English", kGerman, "-1.234,50", "\"-1,234.50\"",
         kEnglishUS, "-1,234.50", -1234.5},
        {"Swiss grouping, opened in German", kSwiss, "12\u2019345.5", "\"12,345.5\"", kGerman,
         "12.345,5", 12345.5},
        {"opened where it was written", kGerman, "2,50", "\"2.50\"", kGerman, "2,50", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts texts = RegionalSample(c.writer, 1);
        texts.tbMann = QString::fromUtf8(c.typed);
        texts.IrregTable[1][2] = QString::fromUtf8(c.typed);
        // Checks the case itself: the typed text must stand for the expected number under the
        // writer's settings.
        ASSERT_EQ(c.writer.read(texts.tbMann), std::optional<double>(c.value));
        QByteArray bytes;
        ASSERT_EQ(WriteProjectBytes(texts, {}, c.writer, bytes), FileStatus::Ok);
        // Splitting at the line feed leaves the CR on each line, hence the CR in the texts
        // compared. Index 2 is the version and index 5 is n.
        const QList<QByteArray> lines = bytes.split('\n');
        ASSERT_GT(lines.size(), 19);
        EXPECT_EQ(lines[2], QByteArray("2.02\r")) << "marked: the version bare";
        EXPECT_EQ(lines[5], QByteArray(c.inFile) + '\r');

        FieldTexts opened;
        ProjectSettings settings;
        // The bare version tells the reader to put the quoted numbers into its own form: 1,500
        // written in English must appear as 1.500 in German, where 1,500 would be one and a half.
        ASSERT_EQ(ReadProjectBytes(bytes, opened, settings, c.reader), FileStatus::Ok);
        EXPECT_EQ(opened.tbMann, QString::fromUtf8(c.shown));
        EXPECT_EQ(opened.IrregTable[1][2], QString::fromUtf8(c.shown));
        EXPECT_EQ(c.reader.read(opened.tbMann), std::optional<double>(c.value));
        // Names are never numbers, whatever they hold.
        EXPECT_EQ(opened.tbProjName, texts.tbProjName);
    }
}

TEST(ProjectFile, UnmarkedFilesOpenAsBefore) {
    // An older file: the version quoted, the texts as a German display gave them.
    std::vector<QByteArray> lines = StandardLines();
    lines[0] = "\"Hydrolark Developers\"";
    lines[5] = "\"0,013\"";
    const QByteArray old = Sealed(Body(lines));
    struct Case {
        const char* name;
        const NumberTexts& reader;
        std::optional<double> mann;
    };
    const std::vector<Case> cases = {
        {"German settings read it as written", kGerman, 0.013},
        // The comma groups there: 13, the fault the mark ends for new files.
        {"English settings read it by theirs", kEnglishUS, 13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts texts;
        ProjectSettings settings;
        ASSERT_EQ(ReadProjectBytes(old, texts, settings, c.reader), FileStatus::Ok);
        // Both settings show the text as written; they differ only in the number it stands for,
        // 0.013 or 13.
        EXPECT_EQ(texts.tbMann, QStringLiteral("0,013"));
        EXPECT_EQ(c.reader.read(texts.tbMann), c.mann);
    }
}

TEST(ProjectFile, TextOnlyTheFileFormReadsAsANumberLeavesTheFileUnmarked) {
    // "1.5" is no number under German settings, but would open as 1.5: the
    // file is written as before, so it opens to the same texts.
    FieldTexts texts = SampleTexts(0);
    texts.tbMann = QStringLiteral("1.5");
    // This one is a German number and would go into a marked file as 0.001. It must stay 0,001,
    // because the mark holds for the whole file and not for single items.
    texts.tbSlope = QStringLiteral("0,001");
    QByteArray bytes;
    ASSERT_EQ(WriteProjectBytes(texts, {}, kGerman, bytes), FileStatus::Ok);
    // The quotes around the version are the sign that the file is unmarked.
    EXPECT_EQ(bytes.split('\n')[2], QByteArray("\"2.02\"\r"));
    EXPECT_TRUE(bytes.contains("\"0,001\"")) << bytes.toStdString();
    FieldTexts opened;
    ProjectSettings settings;
    ASSERT_EQ(ReadProjectBytes(bytes, opened, settings, kGerman), FileStatus::Ok);
    EXPECT_EQ(opened.tbMann, QStringLiteral("1.5"));
    EXPECT_EQ(opened.tbSlope, QStringLiteral("0,001"));
}

TEST(ProjectFile, UnitCodeOtherThanEnglishOrMetricIsNeverWritten) {
    QByteArray bytes = "untouched";
    for (const int units : {2, -1, 32767}) {
        EXPECT_EQ(WriteProjectBytes(SampleTexts(0), {ChannelType::Circular, false, units, 3, 3},
                                    kEnglishUS, bytes),
                  FileStatus::BadItem)
            << units;
    }
    EXPECT_EQ(bytes, QByteArray("untouched"));
}

}  // namespace
}  // namespace hydrolark
