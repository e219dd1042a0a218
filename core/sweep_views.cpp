/*
 * Runs the sweeps behind the table and graph views and turns their accepted points into cell
 * texts, file bytes, Copy text, graph points and axis ticks. BuildSweepTable and RunGraphSweep
 * each collect points through a callback from RunSweep. A SweepTable then owns its points with a
 * copy of the channel state, and CopyText reads it through the same cached cells as any view. The
 * graph goes another way: GraphSeriesOf picks two columns of the points, and GraphPointTexts
 * writes the numbers of that series, so both must be given a state with the same units.
 */
#include "core/sweep_views.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace hydrolark {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The target attribute permits an AVX instruction in this function alone, while the rest of the
// file is built for the baseline processor. Calling it on a processor without AVX would fault, so
// the caller tests for AVX first.
__attribute__((target("avx"))) void ZeroUpperAvx() {
    _mm256_zeroupper();
}
#endif

// Some of Qt's own code (run while the application starts and windows paint)
// leaves the upper halves of the AVX registers in use; every SSE instruction
// of the solvers then waits on them, and a sweep on the window's thread took
// five times as long as the same sweep without a window (70 ms against 15 ms
// for 10,000 trapezoid points). Clearing them before the sweep costs nothing.
void ClearUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx")) {
        ZeroUpperAvx();
    }
#endif
}

}  // namespace

// The order of the members matters here: points_ is declared before texts_, so texts_ can be sized
// from the member. The parameter `points` has already been moved from by then and must not be used
// for the size.
SweepTable::SweepTable(std::vector<SweepPoint> points, const ChannelState& state,
                       NumberTexts numbers, int varyParam, VariedDecimals varied)
    : points_(std::move(points)),
      state_(state),
      varyParam_(varyParam),
      varied_(varied),
      numbers_(std::move(numbers)),
      headers_(SweepHeaders(state, HeaderStyle::Table)),
      texts_(points_.size()) {}

// Fills the cache from a const method without a lock, so a table must not be asked from two
// threads at once. A default-constructed table has no number texts and gives empty cells.
QString SweepTable::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 1 || column > kSweepColumns || !numbers_) {
        return {};
    }
    // The whole row is formatted on its first request, so the other thirteen cells then cost only
    // a lookup. The reference stays valid because texts_ is never resized after construction.
    std::optional<ColumnTexts>& texts = texts_[static_cast<std::size_t>(row)];
    if (!texts) {
        texts = TableRowTexts(points_[static_cast<std::size_t>(row)], state_, *numbers_, varied_);
        ++formatted_;
    }
    return (*texts)[column];
}

QByteArray SweepTable::fileBytes(TableFileFormat format, const NumberTexts* numbers,
                                 const ColumnTexts* headers) const {
    // A table without number texts of its own can still write a file when the caller supplies
    // some; it then holds a head and no rows.
    if (numbers == nullptr && !numbers_) {
        return {};
    }
    // Works from the points and not from the cached texts, so writing a file leaves
    // formattedRows() as it was.
    return TableFileBytes(format, points_, state_, varyParam_,
                          numbers != nullptr ? *numbers : *numbers_, headers, varied_);
}

SweepTable BuildSweepTable(const ChannelState& state, const RunDefinition& run,
                           const NumberTexts& numbers) {
    std::vector<SweepPoint> points;
    // Has to come before RunSweep, since it is the solvers inside the sweep that would be slowed.
    ClearUpperVectorState();
    RunSweep(state, run, numbers, true, [&points](const SweepPoint& p) { points.push_back(p); });
    return SweepTable(std::move(points), state, numbers, run.VaryParam, VariedDecimalsOf(run));
}

QString CopyText(const SweepTable& table, const CellBlock& block) {
    // Sorts the two corners and cuts them to the table. A drag from row 5, column 6 back to row 2,
    // column 3 gives rows 2..5 and columns 3..6. With no rows lastRow is -1, so the row loop below
    // does not run.
    const int firstColumn = std::max(1, std::min(block.anchorColumn, block.currentColumn));
    const int lastColumn =
        std::min(kSweepColumns, std::max(block.anchorColumn, block.currentColumn));
    const int firstRow = std::max(0, std::min(block.anchorRow, block.currentRow));
    const int lastRow = std::min(table.rowCount() - 1, std::max(block.anchorRow, block.currentRow));

    // As the spreadsheets here copy: TAB between cells, LF after every line.
    const QChar tab(u'\t');
    const QChar lf(u'\n');
    QString text;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (c > firstColumn) {
            text += tab;
        }
        text += table.header(c);
    }
    text += lf;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn) {
                text += tab;
            }
            text += table.cellText(r, c);
        }
        text += lf;
    }
    return text;
}

GraphSeries GraphSeriesOf(const std::vector<SweepPoint>& points, const ChannelState& state,
                          const RunDefinition& run) {
    return GraphSeriesOf(points, state, run, run.GraphY);
}

GraphSeries GraphSeriesOf(const std::vector<SweepPoint>& points, const ChannelState& state,
                          const RunDefinition& run, int yColumn) {
    GraphSeries g;
    g.xColumn = VariedColumn(run.VaryParam);
    g.yColumn = yColumn;
    const ColumnTexts headers = SweepHeaders(state, HeaderStyle::Graph);
    // VariedColumn can give a column outside 1..14 for an unknown input code. The series then
    // keeps both column numbers, but its titles and points stay empty.
    const bool columnsKnown = g.xColumn >= 1 && g.xColumn <= kSweepColumns && g.yColumn >= 1 &&
                              g.yColumn <= kSweepColumns;
    if (!columnsKnown) {
        return g;
    }
    g.xTitle = headers[g.xColumn];
    g.yTitle = headers[g.yColumn];
    g.points.reserve(static_cast<qsizetype>(points.size()));
    for (const SweepPoint& p : points) {
        const Value& x = p[g.xColumn];
        const Value& y = p[g.yColumn];
        // The numeric tests come before number() is read. Points left out here close up the list,
        // so an index into g.points need not be the index of the same point in the sweep.
        if (x.isNumeric() && y.isNumeric() && std::isfinite(x.number()) &&
            std::isfinite(y.number())) {
            g.points.append(QPointF(x.number(), y.number()));
        }
    }
    return g;
}

std::vector<QString> GraphPointTexts(const GraphSeries& series, const ChannelState& state,
                                     const NumberTexts& numbers) {
    // The points are already in display units, hence the factor 1.0; applying the unit factor
    // again would convert them twice.
    const auto valueText = [&](double value, int column) {
        return ShownByDecimals(column) ? numbers.FormatDec(Value(value), 1.0, state.EngDigs)
                                       : numbers.FormatSig(Value(value), 1.0, state.SigDigs);
    };
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(series.points.size()));
    for (const QPointF& p : series.points) {
        texts.push_back(series.xTitle + QStringLiteral(": ") + valueText(p.x(), series.xColumn) +
                        u'\n' + series.yTitle + QStringLiteral(": ") +
                        valueText(p.y(), series.yColumn));
    }
    return texts;
}

std::vector<SweepPoint> RunGraphSweep(const ChannelState& state, const RunDefinition& run,
                                      const NumberTexts& numbers) {
    std::vector<SweepPoint> points;
    // Room for the two hundred or so steps of a graph without growing the vector on the way.
    points.reserve(256);
    ClearUpperVectorState();
    RunSweep(state, run, numbers, true, [&points](const SweepPoint& p) { points.push_back(p); });
    return points;
}

AxisTicks NiceAxis(double dataMin, double dataMax, int maxTicks) {
    AxisTicks a;
    if (!std::isfinite(dataMin) || !std::isfinite(dataMax)) {
        return a;
    }
    if (dataMin > dataMax) {
        std::swap(dataMin, dataMax);
    }
    maxTicks = std::max(2, maxTicks);
    // Without this a zero range would reach the logarithm below. A lone 5 is widened to 4.5..5.5,
    // and a lone 0 to -0.5..0.5.
    if (dataMax - dataMin <= std::fabs(dataMax) * 1e-12) {
        // One value (or none apart): a span of a tenth of it either side, or
        // 0..1 around zero.
        const double half = dataMax == 0.0 ? 0.5 : std::fabs(dataMax) * 0.1;
        dataMin -= half;
        dataMax += half;
    }
    const double rough = (dataMax - dataMin) / (maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double interval = power * 10.0;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        const double candidate = m * power;
        const double lo = std::floor(dataMin / candidate) * candidate;
        const double hi = std::ceil(dataMax / candidate) * candidate;
        // The quotient is whole but for rounding, so it is rounded, not truncated: 2.9999999 must
        // count as 3 intervals, which have 4 ticks.
        if (std::llround((hi - lo) / candidate) + 1 <= maxTicks) {
            interval = candidate;
            break;
        }
    }
    a.interval = interval;
    // Adding 0 turns a -0 into 0, which would otherwise label the axis "-0".
    a.lo = std::floor(dataMin / interval) * interval + 0.0;
    a.hi = std::ceil(dataMax / interval) * interval + 0.0;
    a.ticks = static_cast<int>(std::llround((a.hi - a.lo) / interval)) + 1;
    // An interval of 0.05 has a logarithm of about -1.3, whose floor -2 gives 2 decimals; 10 gives
    // -1, cut to 0. The 1e-9 keeps a power of ten whose logarithm comes out a hair low from
    // gaining a decimal.
    a.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(interval) + 1e-9)));
    return a;
}

}  // namespace hydrolark
