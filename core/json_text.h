#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <string>

#include "engine/value.h"

// JSON values as this program writes them: the command line's answers and
// the table files.
namespace hydrolark {

// A value in display units: its number at full precision, "Overflow", or
// null when blank. A full pipe's false Froude number reads 0.
QJsonValue JsonValueOf(const Value& v);

// One JSON value as text (numbers in the shortest form that reads back).
QByteArray JsonText(const QJsonValue& v);

// A number appended as JsonText writes it, without building a JSON value:
// a whole number up to 2^53 as an integer, any other in the shorter of the
// fixed and the exponent form of its shortest digits (the fixed one when
// they are as long), and null when it is not finite.
void AppendJsonNumber(std::string& out, double x);

}  // namespace hydrolark
