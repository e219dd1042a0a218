#pragma once

#include <QPainter>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/sweep.h"

// What the table and graph views' File > Print hand to the printing commands.
// A view whose hook is not set keeps its Print command disabled.
namespace hydrolark::ui {

// Draws the chart as vectors into `target` on any painter (printer, PDF,
// picture).
using ChartPainter = std::function<void(QPainter& painter, const QRectF& target)>;

struct ViewPrintHooks {
    std::function<void(QWidget* parent, const std::vector<SweepPoint>& points)> printTable;
    std::function<void(QWidget* parent, const ChartPainter& chart)> printGraph;
};

}  // namespace hydrolark::ui
