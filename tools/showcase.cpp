/*
 * Builds ready-made channels for callers to solve or plot, and a dark palette for their windows.
 * Each channel builder starts from the same base state, then fills the engine's numbers and the
 * matching input texts side by side, because solving reads the texts while a run is started from
 * the state. Nothing is solved here and the run definition stays value-initialized, so a caller
 * starts the run itself. Projects and palettes are returned by value and share no state.
 */
#include "tools/showcase.h"

#include <QString>
#include <array>

namespace hydrolark::ui::showcase {

namespace {

Project Base(ChannelType type) {
    Project p;
    p.state.ChanType = type;
    p.state.SolveForFlow = true;
    p.state.SigDigs = 4;
    p.state.EngDigs = 3;
    return p;
}

// Number and text are passed separately because their units can differ; nothing checks that they
// agree, so change both together.
void Input(Value& field, QString& text, double value, const char* shown) {
    field = value;
    text = QString::fromLatin1(shown);
}

}  // namespace

Project Trapezoid() {
    Project p = Base(ChannelType::Trapezoidal);
    Input(p.state.BaseWidth, p.texts.tbBaseWidth, 12.0, "12");
    Input(p.state.SSL, p.texts.tbSSL, 2.0, "2");
    Input(p.state.SSR, p.texts.tbSSR, 2.0, "2");
    Input(p.state.Mann, p.texts.tbMann, 0.015, "0.015");
    Input(p.state.Slope, p.texts.tbSlope, 0.0015, "0.0015");
    Input(p.state.Depth, p.texts.tbDepth, 4.0, "4");
    return p;
}

Project Pipe() {
    Project p = Base(ChannelType::Circular);
    // The state holds feet but the text holds inches: 36 / 12 = 3.0.
    Input(p.state.Diameter, p.texts.tbDiameter, 3.0, "36");
    Input(p.state.Mann, p.texts.tbMann, 0.013, "0.013");
    Input(p.state.Slope, p.texts.tbSlope, 0.005, "0.005");
    Input(p.state.Depth, p.texts.tbDepth, 3.0, "3");
    return p;
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 32);
    const QColor text(235, 235, 235);
    const QColor muted(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(55, 55, 58));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 54));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 62));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 90, 90));
    p.setColor(QPalette::Light, QColor(80, 80, 84));
    p.setColor(QPalette::Midlight, QColor(66, 66, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 26));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(38, 110, 170));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(90, 170, 240));
    p.setColor(QPalette::LinkVisited, QColor(170, 140, 230));
    // Setting a role without a group sets it for all groups, so this loop must come after the
    // calls above, or they would overwrite the muted disabled texts.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    return p;
}

Project River() {
    Project p = Base(ChannelType::Irregular);
    // Station, elevation; n given where it changes.
    const std::array<std::array<double, 3>, 21> points{{
        {0, 112.0, 0.045},   {30, 110.5, 0},  {60, 109.6, 0},  {90, 109.2, 0},  {120, 108.8, 0},
        {140, 108.5, 0.032}, {150, 106.0, 0}, {158, 103.5, 0}, {165, 101.8, 0}, {172, 100.6, 0},
        {180, 100.0, 0},     {188, 100.4, 0}, {196, 101.5, 0}, {204, 103.2, 0}, {212, 105.8, 0},
        {220, 108.7, 0.045}, {250, 109.1, 0}, {280, 109.5, 0}, {310, 110.2, 0}, {340, 111.0, 0},
        {360, 112.5, 0},
    }};
    // Table rows and columns count from 1, so points[5] fills row 6 with station 140, elevation
    // 108.5 and n 0.032.
    for (std::size_t i = 0; i < points.size(); ++i) {
        p.state.IrregTableEng[i + 1][1] = points[i][0];
        p.state.IrregTableEng[i + 1][2] = points[i][1];
        // The editor's texts of the same points, as the window holds them.
        p.texts.IrregTable[i + 1][1] = QString::number(points[i][0]);
        p.texts.IrregTable[i + 1][2] = QString::number(points[i][1]);
        // A zero n means no change at this point: both n cells stay untouched, rather than holding
        // a roughness of 0.
        if (points[i][2] > 0.0) {
            p.state.IrregTableEng[i + 1][3] = points[i][2];
            p.texts.IrregTable[i + 1][3] = QString::number(points[i][2]);
        }
    }
    // Both counts must match the rows filled above, here 21.
    p.state.IrregCount = static_cast<int>(points.size());
    p.texts.IrregCount = p.state.IrregCount;
    Input(p.state.Slope, p.texts.tbSlope, 0.0008, "0.0008");
    Input(p.state.Depth, p.texts.tbDepth, 111.0, "111");
    return p;
}

}  // namespace hydrolark::ui::showcase
