#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_texts.h"
#include "core/sweep.h"
#include "engine/channel_state.h"

// A table run as a file: CSV (the table's cell texts, CR LF line ends) or
// JSON (every value at full precision). The table view's Export and the
// command line's `table --format csv|json` write it through these functions
// alone, so the two give the same bytes for the same run.
namespace hydrolark {

enum class TableFileFormat { Csv, Json };

// What comes before the rows: the CSV header line, or the JSON object's
// headers and the opening of its rows. `moreHeaders` follow the fourteen,
// for columns a caller appends to each row after these cells.
void AppendTableFileHead(std::string& out, TableFileFormat format, const ColumnTexts& headers,
                         const QStringList& moreHeaders = {});

// One row: a CSV line (cells quoted where they hold a comma, a quote or a
// line break, CR LF at its end), or a JSON array (numbers at full precision,
// "Overflow", null when blank, "-" where the table shows it). Safe to call on
// several threads at once with their own state and number texts.
void AppendTableFileRow(std::string& out, TableFileFormat format, const SweepPoint& point,
                        const ChannelState& state, const NumberTexts& numbers);

// What goes between two rows: a comma in JSON, nothing in CSV.
inline std::string_view TableFileRowSeparator(TableFileFormat format) {
    return format == TableFileFormat::Json ? std::string_view(",") : std::string_view();
}

// What ends the file after the last row.
void AppendTableFileTail(std::string& out, TableFileFormat format);

// The whole file of a table's points; `state` gives the unit system, digits
// and channel type of the texts and headers.
QByteArray TableFileBytes(TableFileFormat format, const std::vector<SweepPoint>& points,
                          const ChannelState& state, const NumberTexts& numbers);

}  // namespace hydrolark
