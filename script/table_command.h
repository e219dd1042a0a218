#pragma once

#include <QTextStream>
#include <string>

#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "script/cli_args.h"

// "table": a parametric table run with the defaults of the Table command.
namespace hydrolark::script {

const std::set<QString>& TableOptionNames();

// Puts finished UTF-8 lines on the stream as they are: straight into the
// device behind it, after what the stream already holds, rather than
// through a QString and back (a 10,000-row table is about 0.7 MB).
void WriteUtf8(QTextStream& out, const std::string& bytes);

int TableCommand(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers);

}  // namespace hydrolark::script
