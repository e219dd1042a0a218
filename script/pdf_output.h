#pragma once

#include <QString>
#include <QTextStream>
#include <optional>
#include <set>
#include <vector>

#include "core/number_texts.h"
#include "core/sweep.h"
#include "script/cli_args.h"
#include "script/project_options.h"

// The printouts as PDF files: "report" (the one-page report of a
// calculation) and "table --format pdf" (the landscape table printout), laid
// out by the same code as the window's Print commands.
namespace hydrolark::script {

int ReportCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

// Checked before a table run: a PDF needs --output, and --paper must be one
// the command knows. One line in `error` when not.
bool CheckTablePdfOptions(const Args& args, QString& error);
// Writes the table printout of `points` to the file of --output, or to
// `out` for "-".
int WriteTablePdf(const Args& args, const Project& project, const std::vector<SweepPoint>& points,
                  const VariedDecimals& varied, QTextStream& out, QTextStream& err,
                  const NumberTexts& numbers);

}  // namespace hydrolark::script
