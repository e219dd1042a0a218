#pragma once

#include <QString>
#include <optional>

#include "core/field_texts.h"
#include "core/number_texts.h"

// The section editor's checks and its hand-over of the grid, without the
// window. The grid is the editor's 100 point rows of cell texts (rows 1..100,
// columns 1 station, 2 elevation, 3 n); the editor shows the failure's message
// in a "Warning" box, the command line with the line of its points file.
namespace hydrolark {

struct TableFailure {
    int row = 0;      // the grid row the failed check looked at
    QString message;  // exactly as the editor shows it
};

// The first failed check, or nothing when the grid is acceptable. `lastRow`
// is the grid's last point row: 100, or 101 when a project file brought 101
// points and the editor keeps them all.
std::optional<TableFailure> CheckTable(const IrregTextTable& grid, const NumberTexts& numbers,
                                       int lastRow = kMaxEditorPoints);

// Copies rows 1, 2, ... up to the first blank station (at most `lastRow`)
// into the point table and sets the point count; later rows of the table are
// not written.
void LoadArray(const IrregTextTable& grid, FieldTexts& texts, int lastRow = kMaxEditorPoints);

}  // namespace hydrolark
