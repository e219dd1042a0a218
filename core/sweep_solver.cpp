#include "core/sweep_solver.h"

#include <algorithm>

#include "engine/design.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/solve.h"

namespace hydrolark::sweep {

namespace {

// Whether a value of the varied input may be handed to the solver. A
// comparison with a non-number does not rule the point out; the solver then
// refuses it and the point is dropped after solving.
bool IsValidPoint(const ChannelState& s, int varyParam, double lowestElevation) {
    auto lessOrEqual = [](const Value& a, double b) { return a.isNumeric() && a.number() <= b; };
    auto greater = [](const Value& a, double b) { return a.isNumeric() && a.number() > b; };
    const bool irregular = s.ChanType == ChannelType::Irregular;
    switch (varyParam) {
        case kCodeLength:
            if (irregular) {
                return !lessOrEqual(s.Depth, lowestElevation);
            }
            if (lessOrEqual(s.Depth, 0.0)) {
                return false;
            }
            return !(s.ChanType == ChannelType::Circular && s.Diameter.isNumeric() &&
                     s.Depth.isNumeric() && AboveCrown(s.Depth.number(), s.Diameter.number()));
        case kCodeFlow:
            return !lessOrEqual(s.Flow, 0.0);
        case kCodeSlope:
            return !lessOrEqual(s.Slope, 0.0) && !greater(s.Slope, 1.0);
        case kCodeDiameter:
            if (s.SolveForFlow && s.Depth.isNumeric() && s.Diameter.isNumeric() &&
                AboveCrown(s.Depth.number(), s.Diameter.number())) {
                return false;
            }
            return !lessOrEqual(s.Diameter, 0.0);
        case kCodeLength2:
            // A zero base width is a triangle (or, with vertical sides, a
            // fault the solver reports).
            return !(s.BaseWidth.isNumeric() && s.BaseWidth.number() < 0.0);
        case kCodeNone:
            return irregular || (!lessOrEqual(s.Mann, 0.0) && !greater(s.Mann, 1.0));
        default:
            return false;
    }
}

// The end snap pulls a value within this distance of the maximum onto it.

}  // namespace

SweepPoint PointOf(const ChannelState& s) {
    SweepPoint p;
    p[1] = s.displayed(s.Flow, kCodeFlow);
    p[2] = s.displayed(s.Depth, kCodeLength);
    p[3] = s.displayed(s.Slope, kCodeSlope);
    p[4] = s.displayed(s.Mann, kCodeNone);
    if (s.ChanType == ChannelType::Circular) {
        p[5] = s.displayed(s.Diameter, kCodeDiameter);
    } else if (IsTrapezoidFamily(s.ChanType)) {
        p[5] = s.displayed(s.BaseWidth, kCodeLength);
    }
    p[6] = s.displayed(s.Velocity, kCodeVelocity);
    p[7] = s.displayed(s.VelHead, kCodeLength);
    p[8] = s.displayed(s.Area, kCodeArea);
    p[9] = s.displayed(s.WP, kCodeLength);
    p[10] = s.displayed(s.HRad, kCodeLength);
    p[11] = s.displayed(s.TopW, kCodeLength);
    p[12] = s.Froude;
    p[13] = s.displayed(s.CritD, kCodeLength);
    p[14] = s.displayed(s.CritS, kCodeSlope);
    return p;
}

PointSolver::PointSolver(const ChannelState& s) {
    if (s.ChanType == ChannelType::Irregular) {
        section_.emplace(s.IrregTableEng, s.IrregCount);
        lowest_ = MinElevation(s.IrregTableEng, s.IrregCount);
    }
    trapDepth_ = IsTrapezoidFamily(s.ChanType) && !s.SolveForFlow && !s.Design;
}

void PointSolver::solve(ChannelState& s, const SolveHelp& help) const {
    // A design's point: its answer and the results of the channel so
    // completed (an answer that does not exist leaves the point out).
    if (s.Design) {
        DesignOf(s, *s.Design, s.DepthRatio);
        return;
    }
    if (section_) {
        s.SolveForFlow ? IrregSolveFlow(s, *section_, help.memo)
                       : IrregSolveDepth(s, *section_, help.memo);
    } else if (help.searched != nullptr && trapDepth_) {
        TrapSolveDepth(s, *help.searched);
    } else {
        Solve(s);
    }
}

void SearchesAhead::prepare(ChannelState& s, int varyParam, Value& field, const double* values,
                            std::size_t count, const PointSolver& solver) {
    count_ = 0;
    if (!solver.searchesAhead()) {
        return;
    }
    count_ = std::min(count, kSearchGroup);
    std::array<std::size_t, kSearchGroup> where{};
    std::size_t searched = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        field = Value(values[i]);
        has_[i] = IsValidPoint(s, varyParam, solver.lowestElevation()) &&
                  TrapSearchFor(s, cases_[searched]);
        if (has_[i]) {
            where[searched++] = i;
        }
    }
    TrapSearchDepths(cases_.data(), searched);
    for (std::size_t j = 0; j < searched; ++j) {
        found_[where[j]] = cases_[j];
    }
}

bool VisitValue(ChannelState& s, int varyParam, Value& field, double x, const PointSolver& solver,
                const SolveHelp& help) {
    field = Value(x);
    if (!IsValidPoint(s, varyParam, solver.lowestElevation())) {
        return false;
    }
    solver.solve(s, help);
    return s.Depth.isNumeric() && s.Flow.isNumeric();
}

void ClearRow(SweepRow& row) {
    // Only the texts a row maker set: the command line's rows are bytes
    // alone, and a whole new set of texts is fifteen strings made and freed.
    for (int c = 1; c <= kSweepColumns; ++c) {
        QString& text = row.texts[c];
        if (!text.isNull()) {
            text = QString();
        }
    }
    row.bytes.clear();
}

}  // namespace hydrolark::sweep
