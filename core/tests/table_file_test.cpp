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

ChannelState Rectangle(double min, double max, double increment, double baseWidth = 10.0) {
    ChannelState s = EnglishChannel(ChannelType::Rectangular, true);
    s.SigDigs = 3;
    s.EngDigs = 3;
    s.BaseWidth = baseWidth;
    s.VaryParam = kCodeLength;
    s.VaryMin = min;
    s.VaryMax = max;
    s.VaryIncrement = increment;
    return s;
}

ChannelState VSection() {
    ChannelState s = EnglishChannel(ChannelType::Irregular, true);
    SetVSection(s);
    s.VaryParam = kCodeLength;
    s.VaryMin = 100.0;
    s.VaryMax = 104.0;
    s.VaryIncrement = 1.0;
    return s;
}

TEST(TableFile, CsvIsTheHeadersAndTheTablesCellsQuotedWhereNeeded) {
    ChannelState s = Rectangle(10.0, 20.0, 10.0, 100.0);
    const SweepTable table = BuildSweepTable(s, {}, UsNumbers());
    ASSERT_EQ(table.rowCount(), 2);
    const QString csv = QString::fromUtf8(table.fileBytes(TableFileFormat::Csv));
    QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << "two rows and the header, each ended by CR LF";
    EXPECT_EQ(lines.back(), QString());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Flow, cfs\",\"Depth, ft\",")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",n,\"B.Width, ft\",")));
    // 42,600 cfs is grouped, so quoted; every other cell as the table shows it.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"42,600\",20.000,")))
        << lines[2].toStdString();
    QStringList cells;
    for (int c = 1; c <= kSweepColumns; ++c) {
        const QString cell = table.cellText(1, c);
        cells << (cell.contains(u',') ? u'"' + cell + u'"' : cell);
    }
    EXPECT_EQ(lines[2], cells.join(u','));
}

TEST(TableFile, JsonHoldsFullPrecisionValuesNullsAndDashes) {
    ChannelState s = VSection();
    const SweepTable table = BuildSweepTable(s, {}, UsNumbers());
    ASSERT_EQ(table.rowCount(), 4) << "the lowest elevation is dropped";
    const QByteArray bytes = table.fileBytes(TableFileFormat::Json);
    EXPECT_TRUE(bytes.endsWith("]}\n"));
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    const QJsonArray headers = root[QStringLiteral("headers")].toArray();
    ASSERT_EQ(headers.size(), kSweepColumns);
    EXPECT_EQ(headers[1].toString(), QStringLiteral("WSEL, ft"));
    EXPECT_EQ(headers[4].toString(), QStringLiteral("Irr.Geom."));
    const QJsonArray rows = root[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < 4; ++r) {
        const QJsonArray row = rows[r].toArray();
        const SweepPoint& p = table.points()[static_cast<std::size_t>(r)];
        EXPECT_EQ(row[0].toDouble(), p[kColFlow].number()) << "full precision";
        EXPECT_EQ(row[3].toString(), QStringLiteral("-"));
        EXPECT_EQ(row[4].toString(), QStringLiteral("-"));
        EXPECT_TRUE(row[13].isNull()) << "no critical slope";
    }
}

TEST(TableFile, AnEmptyTableIsItsHeadersAlone) {
    ChannelState s = Rectangle(-2.0, 0.0, 0.5);
    const SweepTable table = BuildSweepTable(s, {}, UsNumbers());
    ASSERT_EQ(table.rowCount(), 0);
    const QByteArray csv = table.fileBytes(TableFileFormat::Csv);
    EXPECT_EQ(csv.count("\r\n"), 1);
    EXPECT_TRUE(csv.endsWith("\"Crit.S., ft/ft\"\r\n"));
    const QByteArray json = table.fileBytes(TableFileFormat::Json);
    EXPECT_TRUE(json.endsWith(",\"rows\":[]}\n")) << json.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(json).isObject());
}

// Rows made one at a time, as the command line makes them on its threads,
// joined by the separator, give the whole file's bytes.
TEST(TableFile, PiecesMakeTheWholeFile) {
    for (const TableFileFormat format : {TableFileFormat::Csv, TableFileFormat::Json}) {
        ChannelState s = Rectangle(0.0, 2.0, 0.25);
        const SweepTable table = BuildSweepTable(s, {}, UsNumbers());
        std::string out;
        AppendTableFileHead(out, format, SweepHeaders(s, HeaderStyle::Table));
        for (std::size_t i = 0; i < table.points().size(); ++i) {
            if (i > 0) {
                out += TableFileRowSeparator(format);
            }
            std::string row;
            AppendTableFileRow(row, format, table.points()[i], s, UsNumbers());
            out += row;
        }
        AppendTableFileTail(out, format);
        EXPECT_EQ(QByteArray::fromStdString(out), table.fileBytes(format));
    }
}

}  // namespace
}  // namespace hydrolark
