#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <vector>

#include "cli/project_options.h"
#include "core/calculation.h"

// What "solve" prints: one JSON object, or a block of label, text and unit
// per line like the printed report.
namespace hydrolark::cli {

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

QByteArray SolveJson(const Project& project, const ShownResults& shown, const NumberTexts& numbers);
// The members of that object on one line: "channel":...,"results":{...}.
QByteArray SolveJsonLine(const Project& project, const ShownResults& shown,
                         const NumberTexts& numbers);
// `withMore`: the more results follow in a block of their own (the rows
// that belong to the channel type).
QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore = false);

}  // namespace hydrolark::cli
