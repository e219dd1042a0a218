#pragma once

#include <QTextStream>
#include <vector>

#include "core/number_texts.h"
#include "core/sweep.h"
#include "script/cli_args.h"
#include "script/project_options.h"

// The PDF commands' drawing lives in a module of its own, which needs Qt
// Gui (fonts, pages, the offscreen platform). The command line loads it
// only for "report" and "table --format pdf", so every other command starts
// without loading Qt Gui and the libraries it brings.
namespace hydrolark::script {

struct PdfCommands {
    // "report": the checks of --pdf and --paper, the project, its
    // calculation and the one-page report; "--pdf -" writes it to `out`.
    int (*report)(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);
    // The table printout of `points` to the file of --output ("-": `out`).
    int (*table)(const Args& args, const Project& project, const std::vector<SweepPoint>& points,
                 const VariedDecimals& varied, QTextStream& out, QTextStream& err,
                 const NumberTexts& numbers);
};

}  // namespace hydrolark::script

// The module's one entry point, found by this name.
extern "C" const hydrolark::script::PdfCommands* hydrolark_cli_pdf_commands();
