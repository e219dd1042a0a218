#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

#include "core/calculation.h"
#include "core/table_file.h"
#include "script/project_options.h"

// What "solve" prints: one JSON object, or a block of label, text and unit
// per line like the printed report.
namespace hydrolark::script {

// One shown quantity: its key in the JSON, its caption, the text shown, its
// unit and its value in display units at full precision (the input as typed
// when it was given).
struct SolveResult {
    const char* key;
    QString label;
    QString text;
    QString unit;
    QJsonValue value;
};
// The results of a solve in the order shown: flow, depth, then the others.
std::vector<SolveResult> SolveResults(const Project& project, const ShownResults& shown,
                                      const NumberTexts& numbers);

// The one JSON object of "solve": "format" (kSolveJsonFormat, with the
// table file's JsonHeadMembers in core), then the members of SolveJsonLine,
// one a line.
QByteArray SolveJson(const Project& project, const ShownResults& shown, const NumberTexts& numbers);
// The members of that object but "format", on one line:
// "channel":...,"channel_caption":...,"solve_for":...,"units":...,"results":{...}.
QByteArray SolveJsonLine(const Project& project, const ShownResults& shown,
                         const NumberTexts& numbers);
// `withMore`: the more results follow in a block of their own (the rows
// that belong to the channel type).
QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore = false);

}  // namespace hydrolark::script
