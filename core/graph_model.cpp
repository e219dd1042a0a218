/*
 * Picks out of sweep columns what a graph shows beside its line, and writes the plotted points as
 * text. Both public functions turn the run's varied input into an X column and take GraphY as the
 * Y column, and both return empty when either is no result column. DesignPointOf then tests the
 * current input against the run's range and builds one point with its label, while GraphDataCsv
 * filters a whole series row by row. Nothing is kept between calls.
 */
#include "core/graph_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/json_text.h"
#include "core/run_definition.h"

namespace hydrolark {

namespace {

// Being numeric is not enough: an infinity or a NaN is turned away too, so neither reaches a plot
// coordinate or a CSV cell.
bool IsNumber(const Value& v) {
    return v.isNumeric() && std::isfinite(v.number());
}

QString ValueText(const Value& v, int column, const ChannelState& state,
                  const NumberTexts& numbers) {
    return ShownByDecimals(column) ? numbers.FormatDec(v, 1.0, state.EngDigs)
                                   : numbers.FormatSig(v, 1.0, state.SigDigs);
}

// Column 0 is refused, which is how a secondY of 0 comes to mean no second result.
bool IsResultColumn(int column) {
    return column >= 1 && column <= kSweepColumns;
}

// A CSV cell of a title: quoted, as every title with a unit holds a comma.
void AppendCsvText(std::string& out, const QString& text) {
    const std::string bytes = text.toStdString();
    if (bytes.find_first_of(",\"\r\n") == std::string::npos) {
        out += bytes;
        return;
    }
    out += '"';
    for (const char ch : bytes) {
        // A quote inside a quoted cell is doubled, so 6" pipe, long is written as "6"" pipe,
        // long".
        if (ch == '"') {
            out += '"';
        }
        out += ch;
    }
    out += '"';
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
    // The tolerance scales with the range: for 0.5 to 2.5 it is 2.5e-9, so a current value of
    // 2.500000002 is still covered and 2.51 is not.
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
    // Each line brings its own line break in front, so the label never ends with an empty line.
    const auto line = [&](int column) {
        d.label += u'\n' + headers[column] + QStringLiteral(": ") +
                   ValueText(point[column], column, channel, numbers);
    };
    line(xColumn);
    line(yColumn);
    // A second result that is no number does not drop the point; its value stays unset and its
    // label line is left out.
    if (IsResultColumn(secondY) && IsNumber(point[secondY])) {
        d.second = point[secondY].number();
        line(secondY);
    }
    return d;
}

QByteArray GraphDataCsv(const std::vector<SweepPoint>& points, const ChannelState& state,
                        const RunDefinition& run, int secondY) {
    const int xColumn = VariedColumn(run.VaryParam);
    const int yColumn = run.GraphY;
    const bool second = IsResultColumn(secondY);
    std::string out;
    if (!IsResultColumn(xColumn) || !IsResultColumn(yColumn)) {
        return {};
    }
    const ColumnTexts headers = SweepHeaders(state, HeaderStyle::Graph);
    AppendCsvText(out, headers[xColumn]);
    out += ',';
    AppendCsvText(out, headers[yColumn]);
    if (second) {
        out += ',';
        AppendCsvText(out, headers[secondY]);
    }
    out += "\r\n";
    // Writes nothing for a non-number; the commas are written outside, so later cells keep their
    // column.
    const auto cell = [&out](const Value& v) {
        if (IsNumber(v)) {
            AppendJsonNumber(out, v.number());
        }
    };
    for (const SweepPoint& p : points) {
        // One plotted result is enough to keep a row: X 1.5 with no Y and a second result of 3.5
        // gives 1.5,,3.5.
        const bool plotted = IsNumber(p[yColumn]) || (second && IsNumber(p[secondY]));
        if (!IsNumber(p[xColumn]) || !plotted) {
            continue;
        }
        cell(p[xColumn]);
        out += ',';
        cell(p[yColumn]);
        if (second) {
            out += ',';
            cell(p[secondY]);
        }
        out += "\r\n";
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace hydrolark
