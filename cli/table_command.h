#pragma once

#include <QTextStream>
#include <string>

#include "cli/cli_args.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"

// "table": a parametric table run with the defaults of the Table command.
namespace hydrolark::cli {

const std::set<QString>& TableOptionNames();

// The "format" of the table's JSON object.
inline constexpr char kTableJsonFormat[] = "hydrolark-table/1";
// The fixed key of a table column (1..14) in the JSON's "columns": the key
// of the same result in "solve", whatever the units or the locale;
// column 5 is "diameter" for a pipe and "base_width" otherwise.
const char* TableColumnKey(ChannelType type, int column);
// Puts finished UTF-8 lines on the stream as they are: straight into the
// device behind it, after what the stream already holds, rather than
// through a QString and back (a 10,000-row table is about 0.7 MB).
void WriteUtf8(QTextStream& out, const std::string& bytes);

int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

}  // namespace hydrolark::cli
