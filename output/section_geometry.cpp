#include "output/section_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    const double dm = *diameter / (unitsEorM == kEnglish ? 12.0 : 1000.0);
    const double depth =
        std::clamp(Read(numbers, texts.tbDepth).value_or(0.0), 0.0, std::max(dm, 0.0));
    return PipeSection(dm, depth, CircTopWidth(depth, dm));
}

SectionGeometry RiverFromFields(const FieldTexts& texts, const NumberTexts& numbers) {
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    std::vector<SectionPoint> ground;
    ground.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const std::optional<double> sta = Read(numbers, texts.IrregTable[k][1]);
        const std::optional<double> elev = Read(numbers, texts.IrregTable[k][2]);
        if (!sta || !elev) {
            return {};
        }
        ground.push_back({*sta, *elev});
    }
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
    const double off = 0.01 * b;
    const double h = wet ? 1.2 * depth : kDryBankHeight;
    const double voff = 0.01 * h;
    const double leftBottom = off + zl * h;
    const double rightBottom = leftBottom + b;
    g.outline.push_back({{off, voff + h},
                         {leftBottom, voff},
                         {rightBottom, voff},
                         {rightBottom + zr * h, voff + h}});
    if (wet) {
        g.water.push_back(
            {{off + zl * (h - depth), depth + voff}, {rightBottom + zr * depth, depth + voff}});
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
    const double off = 0.01 * diameter;
    SectionLine wall;
    wall.reserve(kPipeSides + 1);
    for (int k = 1; k <= kPipeSides + 1; ++k) {
        const double theta = (k - 1) * 2.0 * kDrawingPi / kPipeSides;
        wall.push_back({r * std::sin(theta) + off + r, r * std::cos(theta) + off + r});
    }
    g.outline.push_back(std::move(wall));
    if (depth > 0.0) {
        g.water.push_back(
            {{r - topWidth / 2.0 + off, depth + off}, {r + topWidth / 2.0 + off, depth + off}});
    }
    return g;
}

SectionGeometry RiverSection(const std::vector<SectionPoint>& ground, double ws) {
    SectionGeometry g;
    if (ground.empty()) {
        return g;
    }
    g.outline.push_back(ground);
    const auto wet = [ws](const SectionPoint& p) { return p.y < ws; };
    SectionLine stretch;
    const auto breakHere = [&] {
        if (!stretch.empty()) {
            g.water.push_back(std::move(stretch));
            stretch.clear();
        }
    };
    for (std::size_t k = 0; k + 1 < ground.size(); ++k) {
        const SectionPoint& a = ground[k];
        const SectionPoint& b = ground[k + 1];
        if (wet(a) && wet(b)) {
            stretch.push_back({a.x, ws});
        } else if (!wet(a) && wet(b)) {
            breakHere();
            stretch.push_back({a.x + (b.x - a.x) * (a.y - ws) / (a.y - b.y), ws});
        } else if (wet(a) && !wet(b)) {
            // A section that starts under water has its surface from the
            // first station, as one that ends under water reaches the last.
            if (k == 0) {
                stretch.push_back({a.x, ws});
            }
            stretch.push_back({a.x + (b.x - a.x) * (ws - a.y) / (b.y - a.y), ws});
            breakHere();
        } else {
            breakHere();
        }
    }
    if (wet(ground.back())) {
        stretch.push_back({ground.back().x, ws});
    }
    breakHere();
    return g;
}

namespace {

bool AllFinite(const SectionGeometry& g) {
    for (const auto* lines : {&g.outline, &g.water}) {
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
    return RiverFromFields(texts, numbers);
}

}  // namespace

SectionGeometry DrawChannel(const FieldTexts& texts, const ChannelState& state,
                            const NumberTexts& numbers) {
    SectionGeometry g = FromFields(texts, state, numbers);
    // Numbers near the end of the double range can overflow on the way (the
    // banks are 1.2 times the depth): such a drawing is no drawing.
    if (!AllFinite(g)) {
        g.outline.clear();
        g.water.clear();
    }
    return g;
}

SectionExtent ExtentOf(const SectionGeometry& geometry) {
    SectionExtent e;
    const auto take = [&e](const std::vector<SectionLine>& lines) {
        for (const SectionLine& line : lines) {
            for (const SectionPoint& p : line) {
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
    take(geometry.water);
    return e;
}

}  // namespace hydrolark
