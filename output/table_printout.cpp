#include "output/table_printout.h"

#include <algorithm>
#include <cmath>

namespace hydrolark::output {

namespace {

// The grid's cells of one row: column 0 empty, then columns 1..14.
std::vector<QString> GridRow(const ColumnTexts& columns) {
    std::vector<QString> row;
    row.reserve(kSweepColumns + 1);
    row.emplace_back();
    for (const QString& text : columns) {
        row.push_back(text);
    }
    return row;
}

// Prints the cells of one grid row at x, each cut short of the next column.
void PrintCells(TwipsPage& page, const std::vector<double>& x, const std::vector<QString>& cells) {
    const double gap = page.textWidth(QStringLiteral(" "));
    const std::size_t last = std::min(x.size(), cells.size());
    for (std::size_t c = 0; c < last; ++c) {
        page.setX(x[c]);
        const double end = c + 1 < x.size() ? x[c + 1] : page.width() - kRightMargin + gap;
        page.print(cells[c], std::max(0.0, end - x[c] - gap));
    }
}

}  // namespace

std::vector<double> TableColumnPositions(double pageWidth, int lastColumn) {
    std::vector<double> x(static_cast<std::size_t>(std::max(lastColumn, 0)) + 1, 0.0);
    for (int c = 1; c <= lastColumn; ++c) {
        // nearbyint rounds halves to the even neighbour in the default mode.
        x[static_cast<std::size_t>(c)] =
            std::nearbyint(kLeftMargin + (pageWidth - 3024.0) * (c - 1) / lastColumn);
    }
    return x;
}

void PrintTableHeadings(TwipsPage& page, const std::vector<double>& x,
                        const std::vector<QString>& headings) {
    page.setFont(kTableHeadingFont);
    page.setY(kBodyTop);
    PrintCells(page, x, headings);
    page.setFont(kTableFont);
    page.endLine();
}

bool PrintTable(TwipsPage& page, const PrintSource& source, const std::vector<SweepPoint>& points,
                const VariedDecimals& varied) {
    const std::vector<double> x = TableColumnPositions(page.width(), kSweepColumns);
    const std::vector<QString> headings = GridRow(SweepHeaders(source.state, HeaderStyle::Table));
    auto startPage = [&] {
        PrintHeader(page, source);
        PrintTableHeadings(page, x, headings);
        page.setFont(kTableFont);
    };
    startPage();
    const double limit = page.height() - kTableBreakFromBottom;
    for (const SweepPoint& point : points) {
        // A row whose top would lie below the limit starts the next page, so
        // a page holds the rows it always held and the last page is never
        // one without rows.
        if (page.y() > limit) {
            PrintFooter(page, source);
            if (!page.newPage()) {
                return false;
            }
            startPage();
        }
        PrintCells(page, x, GridRow(TableRowTexts(point, source.state, source.numbers, varied)));
        page.endLine();
    }
    PrintFooter(page, source);
    return true;
}

}  // namespace hydrolark::output
