/*
 * Runs the command-line program and checks what a caller can observe: exit codes, the text on each
 * stream, JSON, saved project bytes and PDFs. Most cases are rows of a table whose words go
 * through Cli inside the test process; where real pipes and redirected files matter,
 * RunWithStreams starts the built program instead. The JSON tests share ExpectShape and the shape
 * tables, on which CheckSolveJson and CheckTableJson build. Projects come from the program's own
 * save command, written to a temporary directory and then read back by path or through standard
 * input.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "core/tests/qt_print.h"

#include "cli/cli_app.h"
#include "cli/tests/cli_run.h"
#include "core/project_file.h"
#include "output/tests/pdf_words.h"

// What scripts and shells expect of a command-line tool: help and version,
// "--" and "-", JSON whose shape does not move, numbers a program can read.
namespace hydrolark::cli {
namespace {

// Language and territory are both fixed, so the expected texts do not depend on the machine's
// settings. The three differ in their separators: a flow of 5760 reads "5,760" under kUs and
// "5.760" under kGerman.
const NumberTexts kUs{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};
const NumberTexts kFrench{QLocale(QLocale::French, QLocale::France)};

using in_process::Cli;
using in_process::CliRun;
using in_process::Words;

// Text that does not parse, or whose top level is no object, gives an empty object. The caller's
// shape check then reports the missing keys.
QJsonObject Object(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

TEST(CliConventions, HelpAndVersionPrintOnStandardOutput) {
    const QString version = QStringLiteral("hydrolark-cli ") + VersionText() + u'\n';
    const struct {
        const char* words;
        // Texts that must all appear in the help.
        std::vector<const char*> shown;
        // Texts that must be absent, so that the help for one command does not spill into
        // another's: "solve --help" may not mention --vary. An empty list checks nothing.
        std::vector<const char*> left;
    } cases[] = {
        {"-h", {"hydrolark-cli solve", "hydrolark-cli batch", "--version", "--plain-numbers"}, {}},
        {"--help", {"hydrolark-cli table", "hydrolark-cli save", "--vary"}, {}},
        {"help", {"hydrolark-cli report", "--pdf"}, {}},
        {"solve --help",
         {"hydrolark-cli solve", "--format text|json", "--plain-numbers", "--points"},
         {"hydrolark-cli table", "--vary", "--pdf", "--version"}},
        {"table -h", {"hydrolark-cli table", "--vary", "--paper"}, {"hydrolark-cli solve"}},
        {"help report", {"hydrolark-cli report", "--pdf"}, {"hydrolark-cli save", "--vary"}},
        {"batch --help", {"hydrolark-cli batch", "--output"}, {"--channel", "--vary"}},
        // Options before the help do not matter, nor do they need to be right.
        {"save out.hyk --channel oval --help", {"hydrolark-cli save"}, {"hydrolark-cli solve"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const CliRun r = Cli(Words(c.words));
        // Help that was asked for is a success, so the code is 0 and standard error stays empty
        // even when the options before it are wrong, as with "--channel oval".
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: "))) << r.out.toStdString();
        for (const char* s : c.shown) {
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(s))) << s;
        }
        for (const char* s : c.left) {
            EXPECT_FALSE(r.out.contains(QString::fromUtf8(s))) << s;
        }
    }
    const CliRun v = Cli({QStringLiteral("--version")});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, version);
    // The line above follows VersionText, whereas this one pins the number itself. A change of
    // version has to change this literal too.
    EXPECT_EQ(v.out, QStringLiteral("hydrolark-cli 2.02\n")) << "the About box's form";
}

// Faults they guard against: a file named like an option read as one, a
// flag that swallowed the next word, help taken for a file after "--".
TEST(CliConventions, OptionsEndAtDoubleDashAndFlagsTakeNoValue) {
    const struct {
        const char* words;
        int code;
        // How the message starts after the "hydrolark-cli: " prefix. An empty text means that
        // standard error must be empty.
        const char* err;
    } cases[] = {
        {"solve --channel circular -- --flow", 1, "Cannot open entire file. (--flow: "},
        {"solve -- -h", 1, "Cannot open entire file. (-h: "},
        {"solve --flow", 2, "option --flow needs a value"},
        {"solve --plain-numbers=yes", 2, "option --plain-numbers takes no value"},
        {"report --plain-numbers --pdf x.pdf", 2, "unknown option --plain-numbers"},
        {"save -- --bogus", 0, ""},
        {"table --channel circular --flow 2 --diameter 18 --slope 0.005 --n 0.013 --format csv "
         "--output -",
         0, ""},
        {"table --channel circular --flow 2 --diameter 18 --slope 0.005 --n 0.013 --format csv "
         "--output t.csv",
         2, "--output and --paper go with --format pdf"},
        {"solve --channel circular --plain-numbers --flow 2 --diameter 18 --slope 0.005 --n 0.013",
         0, ""},
    };
    // "save -- --bogus" writes a file under a relative name, so the cases run with the temporary
    // directory as the current one.
    QTemporaryDir dir;
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const CliRun r = Cli(Words(c.words));
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // The messages are compared by their beginning, so a row can stop at "(--flow: " and leave
        // out the reason that follows it.
        if (*c.err == '\0') {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        } else {
            EXPECT_TRUE(
                r.err.startsWith(QStringLiteral("hydrolark-cli: ") + QString::fromUtf8(c.err)))
                << r.err.toStdString();
        }
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("--bogus"))))
        << "the word after -- is the file to write";
    // The current directory belongs to the whole process, and the temporary one is deleted when
    // the test ends, so later tests need the old one back. The checks in between are EXPECTs,
    // which do not return early, so a failing case still gets here.
    ASSERT_TRUE(QDir::setCurrent(here));
}

// The machine output's shape: a key, the JSON types it may have.
using Types = std::vector<QJsonValue::Type>;
// The key must be present and its value must have one of the listed types. More than one type is
// for values that can be blank or out of range, as in kValue.
struct Required {
    const char* key;
    Types types;
};
// These sets must stay above the shape tables. The tables copy them while they are initialised,
// and objects at namespace scope in one file are initialised in the order they are written.
const Types kString{QJsonValue::String};
const Types kObject{QJsonValue::Object};
const Types kArray{QJsonValue::Array};
// A value in display units: a number, null when blank, or "Overflow".
const Types kValue{QJsonValue::Double, QJsonValue::Null, QJsonValue::String};

// Keys beyond those in the shape are accepted; a caller that wants an exact set has to count them.
// A missing key ends this call, because ASSERT_TRUE returns from the function, but the calling
// test goes on. A wrong type is reported and the next key is still checked.
void ExpectShape(const QJsonObject& object, const std::vector<Required>& shape,
                 const QString& where) {
    for (const Required& r : shape) {
        const QString key = QString::fromLatin1(r.key);
        ASSERT_TRUE(object.contains(key)) << where.toStdString() << " lacks " << r.key;
        const QJsonValue::Type type = object[key].type();
        EXPECT_NE(std::find(r.types.begin(), r.types.end(), type), r.types.end())
            << where.toStdString() << "." << r.key << " has type " << type;
    }
}

// The keys that solve and table output have in common. The channel test also walks this list to
// compare the two outputs value by value, leaving out "format", which names the kind of output.
const std::vector<Required> kHeadShape = {
    {"format", kString},    {"channel", kString}, {"channel_caption", kString},
    {"solve_for", kString}, {"units", kString},
};
// The exact set of results, for every channel type. A new result in the JSON fails CheckSolveJson
// until its key is added here.
const char* const kResultKeys[] = {
    "flow",     "depth",         "area",   "wetted_perimeter", "hydraulic_radius", "top_width",
    "velocity", "velocity_head", "froude", "critical_depth",   "critical_slope",
};
// Each result carries its number both as a JSON value and as text for display, with the unit apart
// from both.
const std::vector<Required> kResultShape = {
    {"value", kValue}, {"text", kString}, {"unit", kString}};
const std::vector<Required> kTableShape = {
    {"vary", kString}, {"columns", kArray}, {"headers", kArray}, {"rows", kArray}};

// Checks a solve object; returns its results' keys.
QStringList CheckSolveJson(const QJsonObject& root, const QString& channel) {
    ExpectShape(root, kHeadShape, QStringLiteral("solve"));
    ExpectShape(root, {{"results", kObject}}, QStringLiteral("solve"));
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("hydrolark-solve/1"));
    EXPECT_EQ(root[QStringLiteral("channel")].toString(), channel);
    const QJsonObject results = root[QStringLiteral("results")].toObject();
    // ExpectShape lets extra keys pass, so the count closes that gap: eleven entries, with each of
    // the eleven known keys found below, leave no room for another.
    EXPECT_EQ(results.size(), static_cast<qsizetype>(std::size(kResultKeys)));
    for (const char* key : kResultKeys) {
        const QString k = QString::fromLatin1(key);
        EXPECT_TRUE(results[k].isObject()) << key;
        ExpectShape(results[k].toObject(), kResultShape, QStringLiteral("results.") + k);
    }
    // QJsonObject returns its keys sorted, so lists from two runs can be compared whatever order
    // the program wrote them in.
    return results.keys();
}

// Checks a table object; returns its column keys.
QJsonArray CheckTableJson(const QJsonObject& root, const QString& channel) {
    ExpectShape(root, kHeadShape, QStringLiteral("table"));
    ExpectShape(root, kTableShape, QStringLiteral("table"));
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("hydrolark-table/1"));
    EXPECT_EQ(root[QStringLiteral("channel")].toString(), channel);
    const QJsonArray columns = root[QStringLiteral("columns")].toArray();
    const QJsonArray headers = root[QStringLiteral("headers")].toArray();
    // The same 14 as in fixedColumns in the channel test. Headers and the cells of each row must
    // match it, since a reader pairs them with the columns by position.
    EXPECT_EQ(columns.size(), 14);
    EXPECT_EQ(headers.size(), 14);
    for (const QJsonValue& c : columns) {
        // Column keys are plain identifiers, without units, spaces or capitals: "base_width"
        // passes, while a heading such as "Width (ft)" does not.
        EXPECT_TRUE(c.isString() &&
                    QRegularExpression(QStringLiteral("^[a-z_]+$")).match(c.toString()).hasMatch())
            << c.toString().toStdString();
    }
    for (const QJsonValue& h : headers) {
        EXPECT_TRUE(h.isString());
    }
    EXPECT_TRUE(columns.contains(root[QStringLiteral("vary")])) << "vary names a column";
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    // Without this, a table with no rows would pass, as the loop below would have nothing to
    // check.
    EXPECT_FALSE(rows.isEmpty());
    for (const QJsonValue& row : rows) {
        EXPECT_TRUE(row.isArray());
        EXPECT_EQ(row.toArray().size(), 14);
        for (const QJsonValue& cell : row.toArray()) {
            EXPECT_NE(std::find(kValue.begin(), kValue.end(), cell.type()), kValue.end());
        }
    }
    return columns;
}

// Every channel type, solve and table, in English units in the United
// States and converted to metric under German settings: the shape and the
// keys stay; only the texts (headers, units) follow.
TEST(CliConventions, JsonShapeIsTheSameForEveryChannelUnitsAndLocale) {
    QTemporaryDir dir;
    // Three points make a V 20 wide and 10 deep, so the depth of 5 used for the irregular channel
    // lies inside it. The roughness stands on the first row and is blank on the other two. The
    // inner block closes the file, which flushes it before the program reads it.
    const QString points = dir.filePath(QStringLiteral("section.csv"));
    {
        QFile f(points);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("station,elevation,n\n0,10,0.035\n10,0,\n20,10,\n");
    }
    const struct {
        const char* channel;
        const char* options;
        // The key expected in the one column that depends on the channel: "diameter" for circular
        // and "base_width" for the others, even triangular and irregular, whose options give no
        // base width.
        const char* size;
    } channels[] = {
        {"rectangular", "--solve-for flow --depth 2 --base-width 10 --slope 0.001 --n 0.013",
         "base_width"},
        {"trapezoidal",
         "--solve-for flow --depth 2 --base-width 10 --left-slope 2 --right-slope 3 --slope 0.001 "
         "--n 0.013",
         "base_width"},
        {"triangular",
         "--solve-for flow --depth 2 --left-slope 2 --right-slope 2 --slope 0.001 --n 0.013",
         "base_width"},
        {"circular", "--flow 2 --diameter 18 --slope 0.005 --n 0.013", "diameter"},
        {"irregular", "--solve-for flow --depth 5 --slope 0.001", "base_width"},
    };
    // The order counts, as the whole list is compared. "SIZE" is a placeholder at index 4 that
    // each channel replaces with its own key.
    const QStringList fixedColumns = {"flow",
                                      "depth",
                                      "slope",
                                      "n",
                                      "SIZE",
                                      "velocity",
                                      "velocity_head",
                                      "area",
                                      "wetted_perimeter",
                                      "hydraulic_radius",
                                      "top_width",
                                      "froude",
                                      "critical_depth",
                                      "critical_slope"};
    for (const auto& c : channels) {
        SCOPED_TRACE(c.channel);
        const QString channel = QString::fromLatin1(c.channel);
        QStringList options = QStringList{QStringLiteral("--channel"), channel} + Words(c.options);
        if (channel == QStringLiteral("irregular")) {
            options += {QStringLiteral("--points"), points};
        }
        // The project is saved once per channel and both passes read that file, so units and
        // locale are all that differs between them.
        const QString project = dir.filePath(channel + QStringLiteral(".hyk"));
        ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), project} + options).code, 0);

        // These carry the results of the first pass into the second, so they have to live outside
        // the loop over the units.
        QStringList solveKeys;
        QJsonArray tableColumns;
        QJsonArray tableHeaders;
        // English has to come first: the metric pass compares itself with what the English one
        // stored.
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(metric ? "metric, German" : "english, United States");
            const NumberTexts& numbers = metric ? kGerman : kUs;
            const QStringList from = {
                project, QStringLiteral("--units"),
                metric ? QStringLiteral("metric") : QStringLiteral("english")};
            const CliRun solve =
                Cli(QStringList{QStringLiteral("solve")} + from + Words("--format json"), numbers);
            ASSERT_EQ(solve.code, 0) << solve.err.toStdString();
            const QJsonObject solved = Object(solve.out);
            const QStringList keys = CheckSolveJson(solved, channel);
            EXPECT_EQ(solved[QStringLiteral("units")].toString(),
                      metric ? QStringLiteral("metric") : QStringLiteral("english"));

            const CliRun table =
                Cli(QStringList{QStringLiteral("table")} + from + Words("--format json"), numbers);
            ASSERT_EQ(table.code, 0) << table.err.toStdString();
            const QJsonObject tabled = Object(table.out);
            const QJsonArray columns = CheckTableJson(tabled, channel);
            QStringList expected = fixedColumns;
            expected.replace(4, QString::fromLatin1(c.size));
            EXPECT_EQ(columns.toVariantList(),
                      QJsonArray::fromStringList(expected).toVariantList());
            // Solve and table must describe the same project in the same words, including the
            // caption and the units.
            for (const auto& head : kHeadShape) {
                const QString key = QString::fromLatin1(head.key);
                if (key != QStringLiteral("format")) {
                    EXPECT_EQ(solved[key], tabled[key]) << head.key;
                }
            }
            if (metric) {
                EXPECT_EQ(keys, solveKeys);
                EXPECT_EQ(columns, tableColumns);
                EXPECT_NE(tabled[QStringLiteral("headers")].toArray(), tableHeaders)
                    << "the headers as shown name the units";
            }
            solveKeys = keys;
            tableColumns = columns;
            tableHeaders = tabled[QStringLiteral("headers")].toArray();
        }
    }
}

// A failure asked for JSON is one JSON object on standard error, with the
// words and exit code of the line it stands for.
TEST(CliConventions, FailuresAskedForJsonAreOneObjectOnStandardError) {
    const struct {
        // The rows cover three exit codes. For instance, a slope of 5 is refused with 2, a
        // trapezoid with no width and upright sides ends with 3, and a project file that does not
        // exist gives 1.
        const char* words;
        int code;
    } cases[] = {
        {"solve --bogus 1", 2},
        {"solve --channel oval", 2},
        {"solve --channel circular --flow 2 --diameter 18 --slope 5 --n 0.013", 2},
        {"solve --channel trapezoidal --solve-for flow --depth 2 --base-width 0 --left-slope 0 "
         "--right-slope 0 --slope 0.001 --n 0.013",
         3},
        {"solve /nonexistent/project.hyk", 1},
        {"table --channel circular --flow 2 --diameter 18 --slope 0.005 --n 0.013 --min 5 --max 1",
         2},
        {"batch /nonexistent/cases.csv", 2},
        // A text quoted that looks like a placeholder of the message.
        {"solve --channel circular --flow %2 --diameter 18 --slope 0.005 --n 0.013", 2},
        // A terminal's escape sequence in the text quoted.
        {"solve --channel circular --flow \x1b[2J --diameter 18 --slope 0.005 --n 0.013", 2},
    };
    for (const auto& c : cases) {
        // Both spellings of the option must work, as two words and joined by "=" with the value in
        // capitals. The option is added after the faulty words, so the failure must come out as
        // JSON even though the fault stands before the request for it.
        for (const char* format : {"--format json", "--format=JSON"}) {
            SCOPED_TRACE(std::string(c.words) + " " + format);
            const QStringList words = Words(c.words);
            const CliRun json = Cli(words + Words(format));
            // The same words without the format give the plain line that the JSON message is
            // compared with at the end.
            const CliRun plain = Cli(words);
            EXPECT_EQ(json.code, c.code) << json.err.toStdString();
            EXPECT_EQ(plain.code, c.code);
            ASSERT_TRUE(json.err.endsWith(u'\n'));
            EXPECT_EQ(json.err.count(u'\n'), 1) << json.err.toStdString();
            // The closing newline is itself below 0x20, so it is cut off first. In valid JSON an
            // escape character in the message has to appear as an escape made of printable
            // characters.
            for (const QChar ch : json.err.chopped(1)) {
                EXPECT_GE(ch.unicode(), 0x20) << "a control character on stderr";
            }
            QJsonParseError parse{};
            const QJsonDocument doc = QJsonDocument::fromJson(json.err.toUtf8(), &parse);
            ASSERT_EQ(parse.error, QJsonParseError::NoError) << json.err.toStdString();
            const QJsonObject error = doc.object();
            // Qt reports every JSON number as Double, whole ones such as the exit code included.
            ExpectShape(
                error,
                {{"format", kString}, {"error", kString}, {"exit_code", {QJsonValue::Double}}},
                QStringLiteral("error"));
            EXPECT_EQ(error[QStringLiteral("format")].toString(),
                      QStringLiteral("hydrolark-error/1"));
            // A value that is no whole number would read as 0 here, which none of the rows
            // expects.
            EXPECT_EQ(error[QStringLiteral("exit_code")].toInt(), c.code);
            // The plain line shows control characters as "?"; JSON escapes them.
            QString message = error[QStringLiteral("error")].toString();
            // Parsing has turned the JSON escape back into the real character, so "\x1b[2J" must
            // become "?[2J" before the two texts can be equal.
            message.replace(QChar(0x1B), u'?');
            // Just the first line of the plain output is taken, so further lines after the message
            // do not matter.
            EXPECT_EQ(QStringLiteral("hydrolark-cli: ") + message, plain.err.section(u'\n', 0, 0));
        }
    }
}

// --plain-numbers: the same bytes whatever the locale, with no grouping
// and the period, where the locale's own texts group (1,234.5 or 1.234,5).
TEST(CliConventions, PlainNumbersAreTheSameInEveryLocale) {
    // Sized to give a flow above 1000. The area is 200 and the wetted perimeter 50, so the
    // hydraulic radius is 4; Manning's formula then gives about 28.8 ft/s, or 5760 cfs.
    const char* big =
        "--channel rectangular --solve-for flow --depth 5 --base-width 40 --slope 0.01 --n 0.013";
    QTemporaryDir dir;
    // The batch run reads the same section from a file, so its output holds the same flow as the
    // other runs and one set of checks serves them all.
    const QString cases = dir.filePath(QStringLiteral("cases.csv"));
    {
        QFile f(cases);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("channel,solve_for,depth,base_width,slope,n\nrectangular,flow,5,40,0.01,0.013\n");
    }
    const struct {
        const char* what;
        QStringList words;
    } runs[] = {
        {"solve", Words("solve") + Words(big)},
        {"solve as JSON", Words("solve --format json") + Words(big)},
        {"table", Words("table --format text") + Words(big)},
        {"table as CSV", Words("table --format csv") + Words(big)},
        {"batch", {QStringLiteral("batch"), cases}},
    };
    for (const auto& c : runs) {
        SCOPED_TRACE(c.what);
        const QStringList& words = c.words;
        // The flow at depth 5 is 5760 cfs: grouped by the locales' own texts.
        const CliRun usGrouped = Cli(words, kUs);
        const CliRun germanGrouped = Cli(words, kGerman);
        ASSERT_EQ(usGrouped.code, 0) << usGrouped.err.toStdString();
        EXPECT_TRUE(usGrouped.out.contains(QStringLiteral("5,760"))) << "the fixture groups";
        EXPECT_TRUE(germanGrouped.out.contains(QStringLiteral("5.760"))) << "the fixture groups";
        const CliRun us = Cli(words + Words("--plain-numbers"), kUs);
        ASSERT_EQ(us.code, 0) << us.err.toStdString();
        EXPECT_TRUE(us.out.contains(QStringLiteral("5760"))) << us.out.toStdString();
        EXPECT_FALSE(us.out.contains(QStringLiteral("5,760")));
        // The United States output has been checked for "5760" above, so equality with it is
        // enough for the other locales. It also covers the decimal sign, which is a comma in both
        // German and French.
        for (const NumberTexts* other : {&kGerman, &kFrench}) {
            const CliRun r = Cli(words + Words("--plain-numbers"), *other);
            EXPECT_EQ(r.out, us.out) << other->locale().name().toStdString();
        }
    }
}

// save - writes the very bytes a file gets.
TEST(CliConventions, SaveToStandardOutputWritesTheFilesBytes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.hyk"));
    const QStringList options = Words(
        "--channel trapezoidal --solve-for flow --depth 2 --base-width 10 --left-slope 2 "
        "--right-slope 3 --slope 0.001 --n 0.013 --name Weir");
    // The file is written again for each locale and compared with standard output under that same
    // locale.
    for (const NumberTexts* numbers : {&kUs, &kGerman}) {
        ASSERT_EQ(Cli(QStringList{QStringLiteral("save"), file} + options, *numbers).code, 0);
        const CliRun r =
            Cli(QStringList{QStringLiteral("save"), QStringLiteral("-")} + options, *numbers);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Latin-1 makes one byte of each character. That suits this project, whose name, Weir, is
        // plain ASCII.
        EXPECT_EQ(r.out.toLatin1(), f.readAll());
    }
}

// The real program with its standard streams as a shell gives them: pipes
// or regular files.
struct ProcessRun {
    int code = -1;
    // Kept as bytes because the output may be a PDF; the error text is decoded as UTF-8.
    QByteArray out;
    QString err;
};

// File starts empty, like ">" in a shell, and AppendedFile already holds a line, like ">>". For
// input, the two kinds other than Pipe act alike.
enum class Stream { Pipe, File, AppendedFile };

// Starts the program, feeds it the input, waits for its end and returns the code and both outputs.
// The checks are EXPECTs because ASSERT cannot be used in a function that returns a value. The
// files for the streams have fixed names in the directory, so each run overwrites those of the
// last and two runs must not share a directory at once.
ProcessRun RunWithStreams(const QStringList& words, const QByteArray& input, Stream in, Stream out,
                          const QTemporaryDir& dir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child takes its locale from the environment, so it is fixed here. LC_ALL overrides the
    // other locale variables that the machine may have set.
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    const QString inFile = dir.filePath(QStringLiteral("stdin"));
    const QString outFile = dir.filePath(QStringLiteral("stdout"));
    const QByteArray before = "already here\n";
    if (in != Stream::Pipe) {
        QFile f(inFile);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(input);
        // Closing writes out what is still buffered, so the program finds the whole input when it
        // starts.
        f.close();
        p.setStandardInputFile(inFile);
    }
    if (out != Stream::Pipe) {
        QFile f(outFile);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (out == Stream::AppendedFile) {
            f.write(before);
        }
        f.close();
        // Truncate here would wipe the line written above and defeat the check for appending.
        p.setStandardOutputFile(
            outFile, out == Stream::AppendedFile ? QIODevice::Append : QIODevice::Truncate);
    }
    // The path macro has to expand to a string literal, as QStringLiteral is resolved at compile
    // time.
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
    if (in == Stream::Pipe) {
        p.write(input);
    }
    // Gives the program its end of input once the bytes have been sent. Without it, a command that
    // reads standard input to the end would wait until the time runs out.
    p.closeWriteChannel();
    // Waiting reads both pipes as they fill.
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray got = p.readAllStandardOutput();
    ProcessRun r{p.exitCode(), got, QString::fromUtf8(p.readAllStandardError())};
    // With a redirect the pipe yields nothing, so the output is read from the file.
    if (out != Stream::Pipe) {
        QFile f(outFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        r.out = f.readAll();
        if (out == Stream::AppendedFile) {
            EXPECT_TRUE(r.out.startsWith(before)) << "the redirect's file kept what it held";
            // With the old line removed, callers see just the program's own bytes and can make the
            // same checks for all three kinds of stream.
            r.out.remove(0, before.size());
        }
    }
    return r;
}

// Saves a small trapezoidal project and returns its bytes. The file stays in the directory as
// project.hyk, and the test of standard input solves it from there for comparison.
QByteArray ProjectBytes(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("project.hyk"));
    EXPECT_EQ(Cli(QStringList{QStringLiteral("save"), file} +
                  Words("--channel trapezoidal --solve-for flow --depth 2 --base-width 10 "
                        "--left-slope 2 --right-slope 3 --slope 0.001 --n 0.013 --name Weir"))
                  .code,
              0);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Faults: standard input of any size read into memory; "-" opened as a
// file named "-".
TEST(CliConventions, ProjectFromStandardInputIsReadBounded) {
    QTemporaryDir dir;
    const QByteArray project = ProjectBytes(dir);
    const CliRun fromFile =
        Cli({QStringLiteral("solve"), dir.filePath(QStringLiteral("project.hyk")),
             QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(fromFile.code, 0);
    // The two inputs stand on either side of the limit. The first is accepted for its size and
    // fails with 1 as no project; one byte more is refused with 2 for the size alone.
    const QByteArray justFits = QByteArray(kMaxFileBytes, ' ');
    const QByteArray tooLarge = QByteArray(kMaxFileBytes + 1, ' ');
    const struct {
        const char* what;
        QByteArray input;
        const char* words;
        int code;
        const char* err;
    } cases[] = {
        {"a project", project, "solve - --format json", 0, ""},
        {"a project, options over it", project, "solve - --n 0.02", 0, ""},
        {"1 MiB that is no project", justFits, "solve -", 1,
         "hydrolark-cli: Cannot open entire file. (standard input: "},
        {"a byte more than 1 MiB", tooLarge, "solve -", 2,
         "hydrolark-cli: standard input holds more than 1048576 bytes"},
        {"nothing", QByteArray(), "table -", 1, "hydrolark-cli: Cannot open entire file."},
        {"the project and the points", project, "solve - --points -", 2,
         "hydrolark-cli: standard input is read once"},
    };
    for (const auto& c : cases) {
        // The size of a regular file can be asked for, but that of a pipe is known only by reading
        // it, so the limit has to hold for both.
        for (const Stream in : {Stream::Pipe, Stream::File}) {
            SCOPED_TRACE(std::string(c.what) + (in == Stream::Pipe ? ", pipe" : ", file"));
            const ProcessRun r = RunWithStreams(Words(c.words), c.input, in, Stream::Pipe, dir);
            EXPECT_EQ(r.code, c.code) << r.err.toStdString();
            if (*c.err == '\0') {
                EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            } else {
                EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
            }
            if (c.code != 0) {
                EXPECT_EQ(r.err.count(u'\n'), 1) << "one line: " << r.err.toStdString();
            }
        }
    }
    // Parsed objects are compared, so spacing does not count, but the display texts do. The locale
    // set in RunWithStreams must therefore give the same texts as the one Cli uses when none is
    // passed.
    const ProcessRun json =
        RunWithStreams(Words("solve - --format json"), project, Stream::Pipe, Stream::Pipe, dir);
    EXPECT_EQ(Object(QString::fromUtf8(json.out)), Object(fromFile.out))
        << "the same results as from the file";
}

// The PDFs to standard output, whichever it is; a redirect's file is
// written where it stands, after what it held (">>").
TEST(CliConventions, PdfsToStandardOutput) {
    QTemporaryDir dir;
    const QByteArray project = ProjectBytes(dir);
    const struct {
        const char* words;
        // Whether the first page is wider than it is high. The report is upright and the table
        // lies on its side.
        bool landscape;
    } commands[] = {
        {"report - --pdf -", false},
        {"table - --format pdf --output - --paper a4", true},
    };
    for (const auto& c : commands) {
        for (const Stream out : {Stream::Pipe, Stream::File, Stream::AppendedFile}) {
            // The number in the trace is the position in Stream: 0 for Pipe, 1 for File, 2 for
            // AppendedFile.
            SCOPED_TRACE(std::string(c.words) + " " + std::to_string(static_cast<int>(out)));
            const ProcessRun r = RunWithStreams(Words(c.words), project, Stream::Pipe, out, dir);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            // The signature must be the very first bytes, so any other text printed to standard
            // output would show up here. The end is trimmed first, since a line break may follow
            // the last marker.
            EXPECT_TRUE(r.out.startsWith("%PDF-"));
            EXPECT_TRUE(r.out.trimmed().endsWith("%%EOF"));
            // ReadPdf takes a path, so the captured bytes go into a file, which must be closed
            // before it is read.
            const QString copy = dir.filePath(QStringLiteral("copy.pdf"));
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(r.out);
            f.close();
            const std::vector<output::testing::PdfPage> pages = output::testing::ReadPdf(copy);
            // An ASSERT, because the checks below use pages[0].
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(pages[0].width > pages[0].height, c.landscape);
            EXPECT_TRUE(pages[0].lineStarting(QStringLiteral("Weir")) ||
                        pages[0].lineStarting(QStringLiteral("Manning")));
        }
    }
}

}  // namespace
}  // namespace hydrolark::cli
