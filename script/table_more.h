#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <string>
#include <vector>

#include "core/more_shown.h"
#include "core/sweep.h"

// The more results as further columns of "table --more", after the
// fourteen: their headers, and each row's cells in the table's formats.
namespace hydrolark::script {

// "Sp.En., ft" ... "Seq.D., ft", all twelve whatever the channel type.
QStringList MoreHeaders(const ChannelState& state);

// Each function works out the more results of the point `state` was just
// solved at.
// ",cell" per column appended to a CSV line (before its line end), quoted
// where a cell needs it.
void AppendMoreCsv(const ChannelState& state, const NumberTexts& numbers, std::string& line);
// ",value" per column appended inside a JSON row's brackets: the number in
// display units, null when blank, and the regime as its text.
void AppendMoreJson(const ChannelState& state, const NumberTexts& numbers, std::string& line);
// The texts of a text table's row, carried in one string between the
// thread that made them and the writer.
std::string PackMoreTexts(const ChannelState& state, const NumberTexts& numbers);
QStringList UnpackMoreTexts(const std::string& packed);

// A text table of any number of columns, right-aligned, two blanks apart.
void WriteColumns(QTextStream& out, const std::vector<QStringList>& lines);

}  // namespace hydrolark::script
