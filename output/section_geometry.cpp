#include "output/section_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/calculation.h"
#include "engine/manning_circular.h"

namespace hydrolark {

namespace {

// The drawn height of the banks when there is no water to measure it by.
constexpr double kDryBankHeight = 1.0;
constexpr int kPipeSides = 50;
constexpr double kDrawingPi = 3.141592654;

std::optional<double> Read(const NumberTexts& numbers, const QString& text) {
    return numbers.read(text);
}

SectionGeometry TrapezoidFromFields(const FieldTexts& texts, const NumberTexts& numbers) {
    const std::optional<double> b = Read(numbers, texts.tbBaseWidth);
    const std::optional<double> zl = Read(numbers, texts.tbSSL);
    const std::optional<double> zr = Read(numbers, texts.tbSSR);
    // The base width and both slopes are needed for an outline, so one unreadable field empties
    // the drawing. An unreadable depth counts as 0 and gives dry banks.
    if (!b || !zl || !zr) {
        return {};
    }
    return TrapezoidSection(*b, *zl, *zr, Read(numbers, texts.tbDepth).value_or(0.0));
}

SectionGeometry PipeFromFields(const FieldTexts& texts, int unitsEorM, const NumberTexts& numbers) {
    const std::optional<double> diameter = Read(numbers, texts.tbDiameter);
    if (!diameter) {
        return {};
    }
    // The diameter is entered in a smaller unit than the depth and is brought to the same length
    // unit here: 18 becomes 1.5 in the English system, and 450 becomes 0.45 otherwise.
    const double dm = *diameter / (unitsEorM == kEnglish ? 12.0 : 1000.0);
    // The depth is held between the invert and the crown, so the top width is worked out for a
    // level inside the pipe. The inner max keeps the upper bound from falling below the lower one
    // for a negative diameter, which std::clamp does not allow.
    const double depth =
        std::clamp(Read(numbers, texts.tbDepth).value_or(0.0), 0.0, std::max(dm, 0.0));
    return PipeSection(dm, depth, CircTopWidth(depth, dm));
}

SectionGeometry RiverFromFields(const FieldTexts& texts, const NumberTexts& numbers) {
    // The count is held to the table's limit before it is used as an index. Rows are read from 1
    // to `count`, with the station in column 1 and the elevation in column 2.
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    std::vector<SectionPoint> ground;
    ground.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const std::optional<double> sta = Read(numbers, texts.IrregTable[k][1]);
        const std::optional<double> elev = Read(numbers, texts.IrregTable[k][2]);
        // One unreadable row empties the whole drawing, since leaving it out would join its
        // neighbours by a ground line nobody entered.
        if (!sta || !elev) {
            return {};
        }
        ground.push_back({*sta, *elev});
    }
    // Here tbDepth is a water-surface elevation, for which 0 is an ordinary value. Text that is no
    // number therefore gives the ground alone and is not read as 0, as it is for the other channel
    // types.
    if (const std::optional<double> ws = Read(numbers, texts.tbDepth)) {
        return RiverSection(ground, *ws);
    }
    SectionGeometry dry;
    if (!ground.empty()) {
        dry.outline.push_back(std::move(ground));
    }
    return dry;
}

}  // namespace

SectionGeometry TrapezoidSection(double b, double zl, double zr, double depth) {
    SectionGeometry g;
    const bool wet = depth > 0.0;
    const double h = wet ? 1.2 * depth : kDryBankHeight;
    const double leftBottom = zl * h;
    const double rightBottom = leftBottom + b;
    g.outline.push_back(
        {{0.0, h}, {leftBottom, 0.0}, {rightBottom, 0.0}, {rightBottom + zr * h, h}});
    if (wet) {
        const SectionPoint left{zl * (h - depth), depth};
        const SectionPoint right{rightBottom + zr * depth, depth};
        g.water.push_back({left, right});
        g.wetBed.push_back({left, {leftBottom, 0.0}, {rightBottom, 0.0}, right});
    }
    return g;
}

SectionGeometry PipeSection(double diameter, double depth, double topWidth) {
    SectionGeometry g;
    g.uniformAxes = true;
    if (!(diameter > 0.0)) {
        return g;
    }
    const double r = diameter / 2.0;
    SectionLine wall;
    wall.reserve(kPipeSides + 1);
    for (int k = 1; k <= kPipeSides + 1; ++k) {
        const double theta = (k - 1) * 2.0 * kDrawingPi / kPipeSides;
        wall.push_back({r * std::sin(theta) + r, r * std::cos(theta) + r});
    }
    if (depth > 0.0) {
        const SectionPoint left{r - topWidth / 2.0, depth};
        const SectionPoint right{r + topWidth / 2.0, depth};
        g.water.push_back({left, right});
        // The wall below the water runs clockwise from the right side down
        // to the invert and up the left side: from left to right it is that
        // run backwards.
        SectionLine bed{left};
        for (auto p = wall.rbegin(); p != wall.rend(); ++p) {
            if (p->y < left.y) {
                bed.push_back(*p);
            }
        }
        bed.push_back(right);
        g.wetBed.push_back(std::move(bed));
    }
    g.outline.push_back(std::move(wall));
    return g;
}

// Walks the ground one segment at a time, opening a wet stretch where the ground dips below `ws`
// and closing it where it rises again. For ground (0,10), (10,0), (20,10) and ws = 5, the
// crossings are at x = 5 and x = 15: the water runs between them, and its bed is (5,5), (10,0),
// (15,5).
SectionGeometry RiverSection(const std::vector<SectionPoint>& ground, double ws) {
    SectionGeometry g;
    if (ground.empty()) {
        return g;
    }
    g.outline.push_back(ground);
    const auto wet = [ws](const SectionPoint& p) { return p.y < ws; };
    SectionLine stretch;
    SectionLine bed;  // the ground under the stretch, crossing to crossing
    // Stores the open stretch together with its bed, which keeps the two lists paired. It does
    // nothing when no stretch is open, so it may be called at every dry segment. The clears are
    // needed because a moved-from vector has no guaranteed contents.
    const auto breakHere = [&] {
        if (!stretch.empty()) {
            g.water.push_back(std::move(stretch));
            g.wetBed.push_back(std::move(bed));
            stretch.clear();
            bed.clear();
        }
    };
    // When the first station is under water, the bed starts with a vertical edge from the surface
    // down to the ground, so the shaded area has a left side.
    if (wet(ground.front())) {
        bed = {{ground.front().x, ws}, ground.front()};
    }
    for (std::size_t k = 0; k + 1 < ground.size(); ++k) {
        const SectionPoint& a = ground[k];
        const SectionPoint& b = ground[k + 1];
        // Each wet segment adds its left end to the surface and its right end to the bed. The
        // surface's right end comes later, from a crossing or from the last station.
        if (wet(a) && wet(b)) {
            stretch.push_back({a.x, ws});
            bed.push_back(b);
        } else if (!wet(a) && wet(b)) {
            breakHere();
            // Linear interpolation between the two stations. The divisor cannot be zero, since a.y
            // is at least `ws` and b.y is below it; if `a` lies exactly at the surface, the
            // crossing is `a` itself.
            const SectionPoint in{a.x + (b.x - a.x) * (a.y - ws) / (a.y - b.y), ws};
            stretch.push_back(in);
            bed = {in, b};
        } else if (wet(a) && !wet(b)) {
            // A section that starts under water has its surface from the
            // first station, as one that ends under water reaches the last.
            if (k == 0) {
                stretch.push_back({a.x, ws});
            }
            // The same interpolation on the way up, where b.y is at least `ws` and a.y is below
            // it. This point ends both the surface and the bed.
            const SectionPoint out{a.x + (b.x - a.x) * (ws - a.y) / (b.y - a.y), ws};
            stretch.push_back(out);
            bed.push_back(out);
            breakHere();
        } else {
            breakHere();
        }
    }
    // Ground that ends under water has no crossing to close the stretch, so the surface is carried
    // to the last station and the bed gets a vertical edge up to it.
    if (wet(ground.back())) {
        stretch.push_back({ground.back().x, ws});
        bed.push_back({ground.back().x, ws});
    }
    breakHere();
    return g;
}

namespace {

bool AllFinite(const SectionGeometry& g) {
    for (const auto* lines : {&g.outline, &g.water, &g.wetBed}) {
        for (const SectionLine& line : *lines) {
            for (const SectionPoint& p : line) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    return false;
                }
            }
        }
    }
    return true;
}

SectionGeometry FromFields(const FieldTexts& texts, const ChannelState& state,
                           const NumberTexts& numbers) {
    if (IsTrapezoidFamily(state.ChanType)) {
        return TrapezoidFromFields(texts, numbers);
    }
    if (state.ChanType == ChannelType::Circular) {
        return PipeFromFields(texts, state.UnitsEorM, numbers);
    }
    // Whatever is neither in the trapezoid family nor circular is drawn from the point table.
    return RiverFromFields(texts, numbers);
}

}  // namespace

SectionGeometry DrawChannel(const FieldTexts& texts, const ChannelState& state,
                            const NumberTexts& numbers) {
    SectionGeometry g = FromFields(texts, state, numbers);
    // Numbers near the end of the double range can overflow on the way (the
    // banks are 1.2 times the depth): such a drawing is no drawing.
    if (!AllFinite(g)) {
        // Only the lines are emptied. uniformAxes stays as it was, so DrawSection still chooses
        // the scale by channel type.
        g.outline.clear();
        g.water.clear();
        g.wetBed.clear();
    }
    return g;
}

SectionExtent ExtentOf(const SectionGeometry& geometry) {
    SectionExtent e;
    const auto take = [&e](const std::vector<SectionLine>& lines) {
        for (const SectionLine& line : lines) {
            for (const SectionPoint& p : line) {
                // The first point replaces the default box, so the zeros in it do not count:
                // stations from 100 to 200 give just that range and not 0 to 200.
                if (e.empty) {
                    e = {p.x, p.x, p.y, p.y, false};
                }
                e.minX = std::min(e.minX, p.x);
                e.maxX = std::max(e.maxX, p.x);
                e.minY = std::min(e.minY, p.y);
                e.maxY = std::max(e.maxY, p.y);
            }
        }
    };
    take(geometry.outline);
    // The beds are left out because, in the geometry built here, their points are already corners
    // of the outline or ends of the water.
    take(geometry.water);
    return e;
}

namespace {

QString LengthUnit(const ChannelState& state) {
    return UnitLabelText(state, kCodeLength);
}

// The widest wet stretch, where the marker goes; nullptr when dry.
const SectionLine* WidestWater(const SectionGeometry& g) {
    const SectionLine* widest = nullptr;
    double width = -1.0;
    for (const SectionLine& line : g.water) {
        if (line.empty()) {
            continue;
        }
        const double w = line.back().x - line.front().x;
        // The strict comparison keeps the leftmost of equally wide stretches. Starting from -1
        // lets a stretch of zero width still be chosen. The pointer returned points into `g` and
        // lasts only as long as its lines do.
        if (w > width) {
            width = w;
            widest = &line;
        }
    }
    return widest;
}

// The first of the steps 1, 2 and 5 times a power of ten at least `rough`.
double NiceStepAtLeast(double rough) {
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    const double nice = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0;
    return nice * power;
}

// The nice step after `step`: 1 to 2, 2 to 5, 5 to 10.
double NextNiceStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double f = std::round(step / power);
    return (f < 2.0 ? 2.0 : f < 5.0 ? 5.0 : 10.0) * power;
}

// At most this many steps along an axis, whatever its length.
constexpr int kMostSteps = 10;
// At equal scale the longer axis shares the shorter one's step and so may
// take more, but never more than this.
constexpr int kMostSharedSteps = 25;
// Enough steps tried to pass from any finite rough step to any other.
constexpr int kMostStepTries = 2100;
// Rounding rests of a range's ends, in steps.
constexpr double kStepRest = 1e-9;

// One axis: its range and the step of its ticks.
struct AxisScale {
    double lo = 0.0;
    double hi = 1.0;
    double step = 1.0;
};

// [lo, hi] rounded out to whole steps.
AxisScale RoundedOut(double lo, double hi, double step) {
    return {std::floor(lo / step + kStepRest) * step, std::ceil(hi / step - kStepRest) * step,
            step};
}

double Steps(const AxisScale& a) {
    return std::round((a.hi - a.lo) / a.step);
}

// How many steps an axis of `pixels` takes with ticks at least `spacing`
// apart.
double StepsFor(double pixels, double spacing) {
    return std::clamp(std::floor(pixels / spacing), 1.0, static_cast<double>(kMostSteps));
}

// The finest nice step whose whole steps over [lo, hi] number at most
// `steps`, and the range rounded out to it; nothing when the numbers give
// none.
std::optional<AxisScale> ScaleOf(double lo, double hi, double steps) {
    double step = NiceStepAtLeast((hi - lo) / steps);
    for (int k = 0; k < kMostStepTries && std::isfinite(step) && step > 0.0; ++k) {
        const AxisScale a = RoundedOut(lo, hi, step);
        if (!std::isfinite(a.hi - a.lo)) {
            return std::nullopt;
        }
        if (Steps(a) <= steps) {
            return a;
        }
        step = NextNiceStep(step);
    }
    return std::nullopt;
}

// The tick label of `v` on an axis of `step`: as many decimals as the step
// has, so that 0.2, 0.4 and 1000.5 read as written.
QString TickText(double v, double step, const QLocale& locale) {
    const double big = std::abs(v);
    if (big < 1e7 && step >= 1e-6) {
        const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
        return locale.toString(v, 'f', decimals);
    }
    const double lead = big > 0.0 ? std::floor(std::log10(big)) : 0.0;
    const int digits =
        static_cast<int>(std::clamp(lead - std::floor(std::log10(step) + 1e-9) + 1.0, 1.0, 15.0));
    return locale.toString(v, 'g', digits);
}

// The ticks of `a` at its whole steps from lo to hi.
std::vector<SectionTick> Ticks(const AxisScale& a, QLocale locale) {
    // Tick labels are short: no digit grouping.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    std::vector<SectionTick> ticks;
    const double first = std::ceil(a.lo / a.step - kStepRest);
    const double last = std::floor(a.hi / a.step + kStepRest);
    for (double k = first; k <= last && ticks.size() <= static_cast<std::size_t>(kMostSharedSteps);
         k += 1.0) {
        // A tick at zero written as 0, not as a rounding rest.
        const double v = k == 0.0 ? 0.0 : k * a.step;
        ticks.push_back({v, TickText(v, a.step, locale)});
    }
    return ticks;
}

double WidestText(const std::vector<SectionTick>& ticks, const SectionTextMetrics& m) {
    double w = 0.0;
    for (const SectionTick& t : ticks) {
        w = std::max(w, m.width(t.text));
    }
    return w;
}

// A range of no width (one point, a level line) widened about itself.
std::pair<double, double> Widened(double lo, double hi) {
    if (hi - lo > 0.0) {
        return {lo, hi};
    }
    const double pad = std::max(std::abs(lo) * 0.05, 1.0);
    return {lo - pad, hi + pad};
}

// Both axes of an equal-scale drawing on one step, so that the ticks stand
// as far apart across as up, at least `spacing` pixels. The axis the scale
// fits to runs from tick to tick; the other widens about its ticks' middle.
std::optional<std::pair<AxisScale, AxisScale>> EqualScales(double x0, double x1, double y0,
                                                           double y1, QSizeF pixels,
                                                           double spacing) {
    const double most =
        std::min(StepsFor(pixels.width(), spacing), StepsFor(pixels.height(), spacing));
    const std::optional<AxisScale> fx = ScaleOf(x0, x1, most);
    const std::optional<AxisScale> fy = ScaleOf(y0, y1, most);
    if (!fx || !fy) {
        return std::nullopt;
    }
    // The shorter side takes no more steps than an axis of its own would, the
    // longer one no more than the most an axis shares.
    const double least = std::max({spacing, std::min(pixels.width(), pixels.height()) / kMostSteps,
                                   std::max(pixels.width(), pixels.height()) / kMostSharedSteps});
    // From finer than either axis alone takes, up to the first that fits.
    double step = std::min(fx->step, fy->step) / 10.0;
    for (int k = 0; k < kMostStepTries && std::isfinite(step) && step > 0.0; ++k) {
        AxisScale ax = RoundedOut(x0, x1, step);
        AxisScale ay = RoundedOut(y0, y1, step);
        const double per =
            std::max((ax.hi - ax.lo) / pixels.width(), (ay.hi - ay.lo) / pixels.height());
        if (!std::isfinite(per) || !(per > 0.0)) {
            return std::nullopt;
        }
        if (step / per >= least || k + 1 == kMostStepTries) {
            const auto widen = [per](AxisScale& a, double length) {
                const double half = per * length / 2.0;
                const double mid = (a.lo + a.hi) / 2.0;
                a.lo = std::min(a.lo, mid - half);
                a.hi = std::max(a.hi, mid + half);
            };
            widen(ax, pixels.width());
            widen(ay, pixels.height());
            return std::pair{ax, ay};
        }
        step = NextNiceStep(step);
    }
    return std::nullopt;
}

}  // namespace

SectionDrawing DrawSection(const FieldTexts& texts, const ChannelState& state,
                           const NumberTexts& numbers, const QString& topWidth, bool trueShape) {
    SectionDrawing d;
    d.geometry = DrawChannel(texts, state, numbers);
    d.equalScale = d.geometry.uniformAxes || trueShape;
    d.locale = numbers.locale();
    const QString unit = LengthUnit(state);
    if (state.ChanType == ChannelType::Irregular) {
        d.xTitle = QStringLiteral("Station, ") + unit;
        d.yTitle = QStringLiteral("Elevation, ") + unit;
    } else {
        d.xTitle = unit;
        d.yTitle = unit;
    }
    // Only a wet drawing gets a label. The depth is shown as the field's own text and not
    // reformatted, and an empty `topWidth` leaves out the second line.
    if (WidestWater(d.geometry) != nullptr) {
        d.waterLabel.append(DepthCaption(state.ChanType) + u' ' + texts.tbDepth + u' ' + unit);
        if (!topWidth.isEmpty()) {
            d.waterLabel.append(QStringLiteral("Top Width ") + topWidth + u' ' + unit);
        }
    }
    return d;
}

SectionDrawing DrawingOf(const SectionGeometry& geometry) {
    SectionDrawing d;
    d.geometry = geometry;
    d.equalScale = geometry.uniformAxes;
    d.xTitle = QStringLiteral("ft");
    d.yTitle = QStringLiteral("ft");
    return d;
}

QString ShownTopWidth(const ChannelState& state, const NumberTexts& numbers) {
    return numbers.FormatSig(state.TopW, 1.0 / state.factor(kCodeLength), state.SigDigs);
}

// Box coordinates grow downwards while elevations grow upwards, so y is measured from the plot's
// bottom. With xMin = 0, xMax = 10 and a plot 200 wide starting at 50, x = 2.5 lands at 100. Both
// ranges must have a width other than zero.
QPointF SectionFrame::map(const SectionPoint& p) const {
    return {plot.left() + (p.x - xMin) / (xMax - xMin) * plot.width(),
            plot.bottom() - (p.y - yMin) / (yMax - yMin) * plot.height()};
}

namespace {

// The plot's rectangle and both axes' scales and ticks in `f`, from the
// drawing's ranges: the tick labels' widths set the left margin and the
// right one (the last X label is centred on the end of the axis), and the
// margins change the ranges and so the labels, so they are measured twice.
// The Y labels' width in `labelWidth`; false where nothing can be drawn.
bool ScaleAxes(SectionFrame& f, const SectionDrawing& drawing, const SectionExtent& range,
               const QRectF& box, const SectionTextMetrics& metrics, double& labelWidth) {
    const double lh = metrics.lineHeight;
    const double gap = 0.4 * lh;
    const double top = box.top() + 0.8 * lh + gap;
    const double bottom = box.bottom() - 2.6 * lh - gap;
    labelWidth = 3.0 * lh;
    double rightRoom = 1.2 * lh;
    for (int pass = 0; pass < 2; ++pass) {
        f.plot = QRectF(QPointF(box.left() + 1.8 * lh + labelWidth + gap, top),
                        QPointF(box.right() - rightRoom - gap, bottom));
        if (f.plot.width() < 2.0 * lh || f.plot.height() < 2.0 * lh) {
            return false;
        }
        // Each X label clear of the next by a line's height or more.
        const double xLabel = pass == 0 ? 3.0 * lh : WidestText(f.xTicks, metrics);
        std::optional<AxisScale> ax;
        std::optional<AxisScale> ay;
        if (drawing.equalScale) {
            // Ticks as far apart across as up.
            const double spacing = std::max(2.0 * lh, xLabel + 1.0 * lh);
            if (const auto both = EqualScales(range.minX, range.maxX, range.minY, range.maxY,
                                              f.plot.size(), spacing)) {
                ax = both->first;
                ay = both->second;
            }
        } else {
            ax = ScaleOf(range.minX, range.maxX,
                         StepsFor(f.plot.width(), std::max(4.0 * lh, xLabel + 1.5 * lh)));
            ay = ScaleOf(range.minY, range.maxY, StepsFor(f.plot.height(), 2.0 * lh));
        }
        if (!ax || !ay) {
            return false;
        }
        f.xMin = ax->lo;
        f.xMax = ax->hi;
        f.yMin = ay->lo;
        f.yMax = ay->hi;
        f.xTicks = Ticks(*ax, drawing.locale);
        f.yTicks = Ticks(*ay, drawing.locale);
        if (pass == 0) {
            labelWidth = WidestText(f.yTicks, metrics) + 0.6 * lh;
            rightRoom = std::max(1.2 * lh, WidestText(f.xTicks, metrics) / 2.0 + 0.3 * lh);
        }
    }
    return std::isfinite(f.xMax - f.xMin) && std::isfinite(f.yMax - f.yMin) && f.xMax > f.xMin &&
           f.yMax > f.yMin;
}

// The water's marker at the middle of its widest line, and its label's box
// above the marker, or under the surface where there is no room above (a
// pipe flowing full).
void PlaceWaterMarker(SectionFrame& f, const SectionDrawing& drawing,
                      const SectionTextMetrics& metrics) {
    const SectionLine* water = WidestWater(drawing.geometry);
    if (water == nullptr) {
        return;
    }
    const double lh = metrics.lineHeight;
    const SectionPoint mid{(water->front().x + water->back().x) / 2.0, water->front().y};
    const QPointF tip = f.map(mid);
    const double h = 0.8 * lh;
    const double half = 0.5 * lh;
    f.hasMarker = true;
    f.marker = {tip, QPointF(tip.x() - half, tip.y() - h), QPointF(tip.x() + half, tip.y() - h)};
    double w = 0.0;
    for (const QString& line : drawing.waterLabel) {
        w = std::max(w, metrics.width(line));
    }
    w += 0.6 * lh;
    const double lines = static_cast<double>(drawing.waterLabel.size());
    const double height = lines * lh + 0.2 * lh;
    const double left =
        std::clamp(tip.x() - w / 2.0, f.plot.left(), std::max(f.plot.left(), f.plot.right() - w));
    double above = tip.y() - h - 0.15 * lh - height;
    if (above < f.plot.top()) {
        above = std::min(tip.y() + 0.3 * lh, f.plot.bottom() - height);
    }
    f.labelBox = lines > 0 ? QRectF(left, above, w, height) : QRectF();
}

}  // namespace

SectionFrame LayOutSection(const SectionDrawing& drawing, const QRectF& box,
                           const SectionTextMetrics& metrics) {
    SectionFrame f;
    const double lh = metrics.lineHeight;
    if (!metrics.width || !(lh > 0.0) || !std::isfinite(lh) || !box.isValid() ||
        !std::isfinite(box.width()) || !std::isfinite(box.height())) {
        return f;
    }
    SectionExtent e = ExtentOf(drawing.geometry);
    if (e.empty) {
        e = {0.0, 1.0, 0.0, 1.0, false};
    }
    SectionExtent range = e;
    std::tie(range.minX, range.maxX) = Widened(e.minX, e.maxX);
    std::tie(range.minY, range.maxY) = Widened(e.minY, e.maxY);
    if (!std::isfinite(range.maxX - range.minX) || !std::isfinite(range.maxY - range.minY)) {
        return f;
    }
    double labelWidth = 0.0;
    if (!ScaleAxes(f, drawing, range, box, metrics, labelWidth)) {
        return f;
    }
    // Between the plot and the axes' frame.
    const double gap = 0.4 * lh;
    f.axes = f.plot.adjusted(-gap, -gap, gap, gap);
    f.drawn = true;
    f.xTitleBox = QRectF(f.plot.left(), f.axes.bottom() + 1.4 * lh, f.plot.width(), lh);
    // Centred on the plot's height, a line's height left of the tick labels.
    const double yTitleX = f.axes.left() - labelWidth - 0.4 * lh - lh / 2.0;
    f.yTitleBox = QRectF(yTitleX - f.plot.height() / 2.0, f.plot.center().y() - lh / 2.0,
                         f.plot.height(), lh);
    PlaceWaterMarker(f, drawing, metrics);
    return f;
}

}  // namespace hydrolark
