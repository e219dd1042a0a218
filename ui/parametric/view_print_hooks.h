#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/sweep.h"
#include "ui/common/message_box.h"

// What the table and graph views hand to other commands: the printing
// commands of File > Print, and the questions of File > Export.
// A view whose print hook is not set keeps its Print command disabled.
namespace hydrolark::ui {

// Draws the chart as vectors into `target` on any painter (printer, PDF,
// picture).
using ChartPainter = std::function<void(QPainter& painter, const QRectF& target)>;

// The questions of the views' exports: the file to write (empty when the
// user cancels; `filter` is the dialog's chosen filter, in and out), and the
// message when writing fails. Unset, the platform's file dialog and message
// box; window tests answer them themselves.
struct ExportPrompts {
    std::function<QString(QWidget* parent, const QString& title, const QString& filters,
                          QString& filter)>
        saveFileName;
    ShowMessage message;
};

struct ViewPrintHooks {
    std::function<void(QWidget* parent, const std::vector<SweepPoint>& points)> printTable;
    std::function<void(QWidget* parent, const ChartPainter& chart)> printGraph;
    ExportPrompts exports;
};

}  // namespace hydrolark::ui
