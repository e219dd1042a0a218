#pragma once

#include <QByteArray>
#include <QString>

#include "cli/project_options.h"
#include "core/calculation.h"

// What "solve" prints: one JSON object, or a block of label, text and unit
// per line like the printed report.
namespace hydrolark::cli {

QByteArray SolveJson(const Project& project, const ShownResults& shown, const NumberTexts& numbers);
// `withMore`: the more results follow in a block of their own (the rows
// that belong to the channel type).
QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore = false);

}  // namespace hydrolark::cli
