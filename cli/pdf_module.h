#pragma once

#include <QTextStream>
#include <vector>

#include "cli/cli_args.h"
#include "cli/project_options.h"
#include "core/number_texts.h"
#include "core/sweep.h"

// The PDF commands' drawing lives in a module of its own, which needs Qt
// Gui (fonts, pages, the offscreen platform). The command line loads it
// only for "report" and "table --format pdf", so every other command starts
// without loading Qt Gui and the libraries it brings.
namespace hydrolark::cli {

struct PdfCommands {
    // "report": the checks of --pdf and --paper, the project, its
    // calculation and the one-page report; "--pdf -" writes it to `out`.
    int (*report)(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);
    // The table printout of `points` to the file of --output ("-": `out`).
    int (*table)(const Args& args, const Project& project, const std::vector<SweepPoint>& points,
                 const VariedDecimals& varied, QTextStream& out, QTextStream& err,
                 const NumberTexts& numbers);
};

}  // namespace hydrolark::cli

// The module's one entry point, found by this name.
extern "C" const hydrolark::cli::PdfCommands* hydrolark_cli_pdf_commands();
