#pragma once

#include <QStringList>
#include <QTextStream>

#include "core/number_texts.h"

// hydrolark-cli: the engine for scripts and batch work. `words` are the
// arguments after the program name; returns the exit status.
namespace hydrolark::cli {

int RunCli(const QStringList& words, QTextStream& out, QTextStream& err,
           const NumberTexts& numbers);

}  // namespace hydrolark::cli
