#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What the windows take from a drag and drop, decided without a window: a
// project file dropped on the main window, points dropped on the section
// editor's grid.
namespace hydrolark {

// The local path of the one project file ("*.hyk", in any case) among
// `urls`, or the empty text: several files, a folder name or a file of
// another kind is no project to open.
QString DroppedProjectPath(const QList<QUrl>& urls);

// Dropped text as the grid's paste reads it (TAB between cells, a line a
// row): text holding a TAB is taken as it is; otherwise its lines are CSV,
// cells split at ";" when the text has one outside quotes (the CSV of a
// regional decimal comma) and at "," else, with "..." quoting a cell and
// "" inside it a quote.
QString DroppedPointsText(const QString& text);

}  // namespace hydrolark
