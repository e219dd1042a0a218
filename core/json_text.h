#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <string>

#include "engine/value.h"
#include "model/json_plain.h"

// JSON values as this program writes them: the command line's answers and
// the table files.
namespace hydrolark {

// A value in display units: its number at full precision, "Overflow", or
// null when blank. A full pipe's false Froude number reads 0.
QJsonValue JsonValueOf(const Value& v);

// One JSON value as text (numbers in the shortest form that reads back).
QByteArray JsonText(const QJsonValue& v);

}  // namespace hydrolark
