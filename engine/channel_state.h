#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/channel_type.h"
#include "engine/constants.h"
#include "engine/units.h"
#include "engine/value.h"

namespace hydrolark {

// Point tables: rows 0..101, columns 0..3; row i (1..101) is point i,
// column 1 station, 2 elevation, 3 Manning's n.
inline constexpr int kIrregRows = 102;
inline constexpr int kIrregCols = 4;
inline constexpr int kMaxEditorPoints = 100;
inline constexpr int kMaxFilePoints = 101;

// Design: the input solved for in place of the flow or the depth (see
// engine/design.h).
enum class DesignFor { Slope, Roughness, BaseWidth, Diameter };

using IrregEngTable = std::array<std::array<Value, kIrregCols>, kIrregRows>;

// The one record of the channel: its inputs, results and settings. The
// project document owns the program's instance; tests make their own. All
// hydraulic values are in internal English units (ft, cfs, sf, fps, ft/ft).
struct ChannelState {
    int SigDigs = 3;
    int EngDigs = 3;
    ChannelType ChanType = ChannelType::Circular;
    bool SolveForFlow = false;
    int UnitsEorM = kEnglish;
    // Set, the flow and the depth are given and this input is solved for
    // (SolveForFlow then is false, as a depth solve's file reads it); the
    // diameter is solved at DepthRatio (y/D, 1 flowing full).
    std::optional<DesignFor> Design;
    double DepthRatio = 1.0;

    Value Flow;
    Value Depth;
    Value Mann;
    Value Slope;
    Value Diameter;
    Value BaseWidth;
    Value SSR;
    Value SSL;

    // The solvers' copy of the irregular points, in feet; the points as the
    // user typed them live with the input texts of the window layer.
    IrregEngTable IrregTableEng{};
    int IrregCount = 0;

    Value Area;
    Value Velocity;
    Value VelHead;
    Value WP;
    Value HRad;
    Value TopW;
    Value Froude;
    Value CritD;
    Value CritS;

    // Factor and label of quantity `code` in the current unit system.
    double factor(int code) const { return UnitFactorOf(UnitsEorM, code); }
    const std::string& label(int code) const { return UnitLabelOf(UnitsEorM, code); }

    // An internal value in the display units of quantity `code`; the
    // non-numbers (and a full pipe's false) pass as they are.
    Value displayed(const Value& internal, int code) const {
        return internal.kind() == Value::Kind::Number ? Value(internal.number() / factor(code))
                                                      : internal;
    }

    // Sets the nine results to blank.
    void blankResults();
};

// The lowest elevation (column 2) of rows 1..count; a later row wins only
// when strictly lower. Non-numeric elevations are passed over; 0 when none.
double MinElevation(const IrregEngTable& table, int count);

}  // namespace hydrolark
