/*
 * Checks the bytes a sweep table gives as a CSV or JSON file. Most tests pair a channel with a run
 * over it, build a SweepTable from the two and compare its fileBytes with the table's own cells
 * and points. The last two call the functions that append the head, rows and tail to a
 * std::string, and hold those pieces to the same format. The tests share fixtures but no state, so
 * they can run in any order.
 */
#include "core/table_file.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "core/sweep_views.h"
#include "core/tests/parametric_fixtures.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// A channel and the table run over it.
struct Run {
    ChannelState state;
    RunDefinition run;
};

// Both digit settings are set here so that expected texts such as 42,600 and 20.000 do not hang on
// the fixture's defaults.
Run Rectangle(double min, double max, double increment, double baseWidth = 10.0) {
    ChannelState s = EnglishChannel(ChannelType::Rectangular, true);
    s.SigDigs = 3;
    s.EngDigs = 3;
    s.BaseWidth = baseWidth;
    return {s, Vary(kCodeLength, min, max, increment)};
}

// The limits are water surface elevations, not depths: 100 to 104 by 1 asks for five, of which the
// JSON test expects four rows.
Run VSection() {
    ChannelState s = EnglishChannel(ChannelType::Irregular, true);
    SetVSection(s);
    return {s, Vary(kCodeLength, 100.0, 104.0, 1.0)};
}

TEST(TableFile, CsvIsTheHeadersAndTheTablesCellsQuotedWhereNeeded) {
    const auto [s, run] = Rectangle(10.0, 20.0, 10.0, 100.0);
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 2);
    const QString csv = QString::fromUtf8(table.fileBytes(TableFileFormat::Csv));
    // split keeps the empty piece after the last CR LF, so a header and two rows give 1 + 2 + 1 =
    // 4 pieces; without the final CR LF there would be 3.
    QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << "two rows and the header, each ended by CR LF";
    EXPECT_EQ(lines.back(), QString());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Flow, cfs\",\"Depth, ft\",")));
    // The header n holds no comma and so stands bare between its neighbours; quoting everything
    // would fail here.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",n,\"B.Width, ft\",")));
    // 42,600 cfs is grouped, so quoted; every other cell as the table shows it.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"42,600\",20.000,")))
        << lines[2].toStdString();
    // Rebuilds the second row from the cells shown. Table rows count from 0 and its columns from
    // 1, while lines[0] is the header, so table row 1 is lines[2].
    QStringList cells;
    for (int c = 1; c <= kSweepColumns; ++c) {
        const QString cell = table.cellText(1, c);
        cells << (cell.contains(u',') ? u'"' + cell + u'"' : cell);
    }
    EXPECT_EQ(lines[2], cells.join(u','));
}

// The table view's Export: the headers it shows and, for other programs,
// the plain numbers of the command line's --plain-numbers.
TEST(TableFile, HeadersAndNumbersAsGiven) {
    const auto [s, run] = Rectangle(10.0, 20.0, 10.0, 100.0);
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ColumnTexts headers;
    // Columns count from 1, so slot 0 is left unset, and the JSON check below shows the first
    // header written is that of slot 1. The comma in each text forces quotes in CSV.
    for (int c = 1; c <= kSweepColumns; ++c) {
        headers[c] = QStringLiteral("H%1, x").arg(c);
    }
    const QStringList csv =
        QString::fromUtf8(table.fileBytes(TableFileFormat::Csv, nullptr, &headers))
            .split(QStringLiteral("\r\n"));
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral("\"H1, x\",\"H2, x\",\"H3, x\",")))
        << csv[0].toStdString();
    // Replacing the headers leaves the numbers alone: with a null number argument the row keeps
    // the grouping the table was built with.
    EXPECT_TRUE(csv[2].startsWith(QStringLiteral("\"42,600\",20.000,")));
    const QJsonObject json =
        QJsonDocument::fromJson(table.fileBytes(TableFileFormat::Json, nullptr, &headers)).object();
    EXPECT_EQ(json.value(QStringLiteral("headers")).toArray().first().toString(),
              QStringLiteral("H1, x"));
    // Numbers passed to fileBytes take the place of those the table was built with. The flow goes
    // from 42,600 in quotes to a bare 42600, having lost its comma, while 20.000 keeps its
    // decimals.
    const NumberTexts plain = NumberTexts::Plain();
    const QStringList plainCsv = QString::fromUtf8(table.fileBytes(TableFileFormat::Csv, &plain))
                                     .split(QStringLiteral("\r\n"));
    EXPECT_TRUE(plainCsv[0].startsWith(QStringLiteral("\"Flow, cfs\",\"Depth, ft\",")));
    EXPECT_TRUE(plainCsv[2].startsWith(QStringLiteral("42600,20.000,")))
        << plainCsv[2].toStdString();
    // The free function, given the same points, channel and varied parameter, must give the same
    // bytes as the table's member.
    EXPECT_EQ(table.fileBytes(TableFileFormat::Csv, &plain),
              TableFileBytes(TableFileFormat::Csv, table.points(), s, run.VaryParam, plain));
}

TEST(TableFile, JsonHoldsFullPrecisionValuesNullsAndDashes) {
    const auto [s, run] = VSection();
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 4) << "the lowest elevation is dropped";
    const QByteArray bytes = table.fileBytes(TableFileFormat::Json);
    EXPECT_TRUE(bytes.endsWith("]}\n"));
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
    // Stops at a parse error, because object() of a failed parse is empty and the checks below
    // would only report absent keys.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    const QJsonArray headers = root[QStringLiteral("headers")].toArray();
    ASSERT_EQ(headers.size(), kSweepColumns);
    EXPECT_EQ(headers[1].toString(), QStringLiteral("WSEL, ft"));
    EXPECT_EQ(headers[4].toString(), QStringLiteral("Irr.Geom."));
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < 4; ++r) {
        // JSON columns count from 0, so row[0] is the flow of column 1 and row[4] lies under the
        // Irr.Geom. header checked above.
        const QJsonArray row = rows[r].toArray();
        const SweepPoint& p = table.points()[static_cast<std::size_t>(r)];
        // Compared without tolerance, so a flow rounded to the digits on display would fail.
        EXPECT_EQ(row[0].toDouble(), p[kColFlow].number()) << "full precision";
        EXPECT_EQ(row[3].toString(), QStringLiteral("-"));
        EXPECT_EQ(row[4].toString(), QStringLiteral("-"));
        // A cell past the end of the array would be undefined, not null, so this also shows that
        // the cell is written.
        EXPECT_TRUE(row[13].isNull()) << "no critical slope";
    }
}

TEST(TableFile, AnEmptyTableIsItsHeadersAlone) {
    // The depths -2, -1.5, -1, -0.5 and 0 are all zero or below, and none of them makes a row.
    const auto [s, run] = Rectangle(-2.0, 0.0, 0.5);
    const SweepTable table = BuildSweepTable(s, run, UsNumbers());
    ASSERT_EQ(table.rowCount(), 0);
    const QByteArray csv = table.fileBytes(TableFileFormat::Csv);
    EXPECT_EQ(csv.count("\r\n"), 1);
    EXPECT_TRUE(csv.endsWith("\"Crit.S., ft/ft\"\r\n"));
    const QByteArray json = table.fileBytes(TableFileFormat::Json);
    // The rows key stays, with an empty array, so a reader need not treat an empty table as a
    // special case.
    EXPECT_TRUE(json.endsWith(",\"rows\":[]}\n")) << json.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(json).isObject());
}

// Rows made one at a time, as the command line makes them on its threads,
// joined by the separator, give the whole file's bytes.
TEST(TableFile, PiecesMakeTheWholeFile) {
    for (const TableFileFormat format : {TableFileFormat::Csv, TableFileFormat::Json}) {
        const auto [s, run] = Rectangle(0.0, 2.0, 0.25);
        const SweepTable table = BuildSweepTable(s, run, UsNumbers());
        std::string out;
        AppendTableFileHead(out, format, SweepHeaders(s, HeaderStyle::Table), s, run.VaryParam);
        for (std::size_t i = 0; i < table.points().size(); ++i) {
            // The separator goes before each row but the first, so n rows take n - 1 of them and
            // none is left before the tail.
            if (i > 0) {
                out += TableFileRowSeparator(format);
            }
            // Each row starts in an empty string, so its text cannot depend on what came before
            // it; that is what lets rows be made apart and joined later.
            std::string row;
            AppendTableFileRow(row, format, table.points()[i], s, UsNumbers());
            out += row;
        }
        AppendTableFileTail(out, format);
        EXPECT_EQ(QByteArray::fromStdString(out), table.fileBytes(format));
    }
}

// Columns a caller appends to each row after the fourteen have their headers
// after the fourteen's, quoted and escaped as those are.
TEST(TableFile, MoreHeadersFollowTheFourteen) {
    const auto [s, run] = Rectangle(0.0, 2.0, 1.0);
    const ColumnTexts headers = SweepHeaders(s, HeaderStyle::Table);
    // One text for each quoting case: a bare word, a comma, and quotation marks inside.
    const QStringList more{QStringLiteral("Regime"), QStringLiteral("Shear, psf"),
                           QStringLiteral("say \"hi\"")};
    struct Case {
        TableFileFormat format;
        const char* tail;
    };
    // CSV leaves Regime bare and doubles inner quotes; JSON quotes every header and puts a
    // backslash before inner quotes. The JSON head runs on to the opening of the rows array, ready
    // for the first row.
    for (const Case& c : {Case{TableFileFormat::Csv,
                               ",\"Crit.S., ft/ft\",Regime,\"Shear, psf\",\"say \"\"hi\"\"\"\r\n"},
                          Case{TableFileFormat::Json,
                               ",\"Crit.S., ft/ft\",\"Regime\",\"Shear, psf\",\"say \\\"hi\\\"\"],"
                               "\"rows\":["}}) {
        std::string plain;
        AppendTableFileHead(plain, c.format, headers, s, run.VaryParam);
        std::string out;
        AppendTableFileHead(out, c.format, headers, s, run.VaryParam, more);
        EXPECT_TRUE(out.ends_with(c.tail)) << out;
        // The fourteen headers as they are without more (in JSON, after the
        // columns' keys, which name the more columns too).
        const auto fourteen = [&c](const std::string& text) {
            // CSV is cut from its start, JSON from its headers key, both up to Crit.S., the last
            // of the fourteen.
            const std::size_t from =
                c.format == TableFileFormat::Json ? text.find("\"headers\"") : 0;
            const std::size_t to = text.find("Crit.S.");
            return from == std::string::npos || to == std::string::npos
                       ? std::string()
                       : text.substr(from, to - from);
        };
        // A mark that is not found gives an empty string, so without this check two failed cuts
        // would pass as equal.
        EXPECT_FALSE(fourteen(plain).empty());
        EXPECT_EQ(fourteen(out), fourteen(plain));
    }
}

}  // namespace
}  // namespace hydrolark
