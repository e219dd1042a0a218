#pragma once

#include <vector>

#include "core/sweep.h"
#include "output/print_page.h"
#include "output/report.h"

// The landscape listing of a table run: the table view's grid (an empty
// first column, then the fourteen result columns) under the page header,
// with the underlined heading row, rows and footer repeated on every page.
namespace hydrolark::output {

// Rows go on while the cursor stands no lower than this above the bottom.
inline constexpr double kTableBreakFromBottom = 3008;
inline constexpr PageFont kTableFont{8.0, false, false, false};
inline constexpr PageFont kTableHeadingFont{8.0, false, false, true};

// x(0) = 0 and x(c) = 1152 + (W - 3024)(c - 1) / C for c = 1..C, in whole
// twips (halves to the even neighbour).
std::vector<double> TableColumnPositions(double pageWidth, int lastColumn);

// The heading row at Y = 2008, underlined: headings[c] at x[c], each cut
// to its column.
void PrintTableHeadings(TwipsPage& page, const std::vector<double>& x,
                        const std::vector<QString>& headings);

// All pages of the listing, the varied column with at least the decimals of
// `varied` as the table view shows it; false when the device could not start
// a page (the listing is then incomplete and the caller must discard it).
bool PrintTable(TwipsPage& page, const PrintSource& source, const std::vector<SweepPoint>& points,
                const VariedDecimals& varied = {});

}  // namespace hydrolark::output
