#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/number_texts.h"
#include "core/sweep.h"
#include "engine/channel_state.h"
#include "model/solve_answer.h"

// A table run as a file: CSV (the table's cell texts, CR LF line ends) or
// JSON (every value at full precision). The table view's Export and the
// command line's `table --format csv|json` write it through these functions
// alone, so the two give the same bytes for the same run.
namespace hydrolark {

enum class TableFileFormat { Csv, Json };

// The "format" members of the machine-read JSON objects: a shape and its
// version, which never depend on the units or the locale.
inline constexpr char kTableJsonFormat[] = "hydrolark-table/1";

// "rectangular", ...: the word the command line's --channel takes.
QString ChannelWord(ChannelType type);
// The fixed key of a table column (1..14) in the JSON's "columns": the key
// of the same result in a solve, whatever the units or the locale; column 5
// is "diameter" for a pipe and "base_width" otherwise.
const char* TableColumnKey(ChannelType type, int column);
// The members that say what was run, first in a solve's and a table's JSON:
// "channel" (the word), "channel_caption", "solve_for", "units".

// What comes before the rows: the CSV header line, or the JSON object's
// members (format, what was run, the varied column's key, the columns' keys
// and their headers as shown) and the opening of its rows. `moreHeaders`
// follow the fourteen, for the more results a caller appends to each row
// after these cells.
void AppendTableFileHead(std::string& out, TableFileFormat format, const ColumnTexts& headers,
                         const ChannelState& state, int varyParam,
                         const QStringList& moreHeaders = {});

// One row: a CSV line (cells quoted where they hold a comma, a quote or a
// line break, CR LF at its end), or a JSON array (numbers at full precision,
// "Overflow", null when blank, "-" where the table shows it). Safe to call on
// several threads at once with their own state and number texts.
// The CSV's varied column shows at least the decimals of `varied`.
void AppendTableFileRow(std::string& out, TableFileFormat format, const SweepPoint& point,
                        const ChannelState& state, const NumberTexts& numbers,
                        const VariedDecimals& varied = {});

// What goes between two rows: a comma in JSON, nothing in CSV.
inline std::string_view TableFileRowSeparator(TableFileFormat format) {
    return format == TableFileFormat::Json ? std::string_view(",") : std::string_view();
}

// What ends the file after the last row.
void AppendTableFileTail(std::string& out, TableFileFormat format);

// The whole file of a table's points; `state` gives the unit system, digits
// and channel type of the texts and headers. `headers` are the columns'
// headers as a window shows them; none gives the core's own (the command
// line's).
QByteArray TableFileBytes(TableFileFormat format, const std::vector<SweepPoint>& points,
                          const ChannelState& state, int varyParam, const NumberTexts& numbers,
                          const ColumnTexts* headers = nullptr, const VariedDecimals& varied = {});

// Some columns of a table's points as CSV, by the rules of the table's own:
// the `headers` of `columns` (each 1..14, in the order given) as the first
// line, then a line a point with each cell as the table shows it by
// `numbers`; cells quoted where they hold a comma, a quote or a line break,
// CR LF line ends. The graph's Export Data is written by this.
QByteArray TableColumnsCsv(const std::vector<SweepPoint>& points, const std::vector<int>& columns,
                           const ColumnTexts& headers, const ChannelState& state,
                           const NumberTexts& numbers, const VariedDecimals& varied = {});

}  // namespace hydrolark
