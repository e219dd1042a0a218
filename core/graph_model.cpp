/*
 * Turns a solved channel and a run definition into what the graph shows beside its line: the
 * marked design point and the CSV of plotted points. Both paths take X from the run's varied
 * parameter and Y from its graph column, and give up when either is not a result column. The
 * design point is built from the channel's own values, while the CSV filters sweep points handed
 * in and leaves the cell texts to the table code. Nothing is kept between calls.
 */
#include "core/graph_model.h"

#include <algorithm>
#include <cmath>

#include "core/run_definition.h"

namespace hydrolark {

namespace {

bool IsNumber(const Value& v) {
    return v.isNumeric() && std::isfinite(v.number());
}

QString ValueText(const Value& v, int column, const ChannelState& state,
                  const NumberTexts& numbers) {
    return ShownByDecimals(column) ? numbers.FormatDec(v, 1.0, state.EngDigs)
                                   : numbers.FormatSig(v, 1.0, state.SigDigs);
}

// Guards every index into a sweep point here; 0, the value for no second result, fails it, as does
// a negative column.
bool IsResultColumn(int column) {
    return column >= 1 && column <= kSweepColumns;
}

}  // namespace

std::optional<DesignPoint> DesignPointOf(const ChannelState& channel, const RunDefinition& run,
                                         const NumberTexts& numbers, int secondY) {
    const int xColumn = VariedColumn(run.VaryParam);
    const int yColumn = run.GraphY;
    if (!IsResultColumn(xColumn) || !IsResultColumn(yColumn) || !IsNumber(run.VaryMin) ||
        !IsNumber(run.VaryMax)) {
        return std::nullopt;
    }
    const Value* varied = VariedField(channel, run.VaryParam);
    if (varied == nullptr || !IsNumber(*varied)) {
        return std::nullopt;
    }
    // The range as the run steps it, in internal units; the end a rounding
    // away from the current value (a maximum typed as it was shown) still
    // covers it.
    const double lo = run.VaryMin.number();
    const double hi = run.VaryMax.number();
    // The slack grows with the range: for 0 to 10 it is 1e-8, so 10.000000005 still counts as
    // inside. A range whose minimum lies clearly above its maximum covers no value.
    const double slack = 1e-9 * std::max({std::fabs(lo), std::fabs(hi), hi - lo});
    const double x = varied->number();
    if (x < lo - slack || x > hi + slack) {
        return std::nullopt;
    }
    const SweepPoint point = SweepPointOf(channel);
    if (!IsNumber(point[xColumn]) || !IsNumber(point[yColumn])) {
        return std::nullopt;
    }
    DesignPoint d;
    d.at = QPointF(point[xColumn].number(), point[yColumn].number());
    const ColumnTexts headers = SweepHeaders(channel, HeaderStyle::Graph);
    d.label = QStringLiteral("Design point");
    const auto line = [&](int column) {
        d.label += u'\n' + headers[column] + QStringLiteral(": ") +
                   ValueText(point[column], column, channel, numbers);
    };
    line(xColumn);
    line(yColumn);
    // A missing second result costs only its label line and leaves `second` empty; the point is
    // still returned, unlike with a missing X or Y.
    if (IsResultColumn(secondY) && IsNumber(point[secondY])) {
        d.second = point[secondY].number();
        line(secondY);
    }
    return d;
}

QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY, const NumberTexts& numbers,
                        const ColumnTexts& headers) {
    const int xColumn = VariedColumn(run.VaryParam);
    const int yColumn = run.GraphY;
    const bool second = IsResultColumn(secondY);
    // The result is wholly empty here, without even a header line.
    if (!IsResultColumn(xColumn) || !IsResultColumn(yColumn)) {
        return {};
    }
    std::vector<int> columns{xColumn, yColumn};
    if (second) {
        columns.push_back(secondY);
    }
    std::vector<SweepPoint> plotted;
    plotted.reserve(points.size());
    for (const SweepPoint& p : points) {
        // `second` is tested first, so an invalid `secondY` never indexes the point. With Y blank
        // and a second result of 3.2 the row stays; without a second axis it is dropped.
        if (IsNumber(p[xColumn]) && (IsNumber(p[yColumn]) || (second && IsNumber(p[secondY])))) {
            plotted.push_back(p);
        }
    }
    return TableColumnsCsv(plotted, columns, headers, state, numbers, VariedDecimalsOf(run));
}

QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY, const NumberTexts& numbers) {
    return GraphDataCsv(points, state, run, secondY, numbers,
                        SweepHeaders(state, HeaderStyle::Graph));
}

}  // namespace hydrolark
