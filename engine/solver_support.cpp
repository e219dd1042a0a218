/*
 * Ends a solve as a fault, an overflow or a checked result, and derives the velocity pair on the
 * way.
 */
#include "engine/solver_support.h"

#include <initializer_list>

namespace hydrolark {

SolveStatus Fault(ChannelState& s, Value& solvedFor, SolveStatus status) {
    solvedFor = Value::Blank();
    s.blankResults();
    return status;
}

SolveStatus Overflowed(ChannelState& s, Value& solvedFor) {
    solvedFor = Value::Overflow();
    s.blankResults();
    return SolveStatus::Ok;
}

double SetVelocity(ChannelState& s, double Q, double A) {
    const double V = Q / A;
    s.Velocity = V;
    s.VelHead = V * V / kTwoG;
    return V;
}

SolveStatus Finish(ChannelState& s, Value& solvedFor) {
    for (const Value* v : {&solvedFor, &s.Area, &s.WP, &s.HRad, &s.Velocity, &s.VelHead, &s.TopW,
                           &s.Froude, &s.CritD, &s.CritS}) {
        // The kind is tested first, so a blank critical depth passes; a single infinity or NaN
        // blanks the answer and all nine results.
        if (v->kind() == Value::Kind::Number && !std::isfinite(v->number())) {
            return Fault(s, solvedFor, SolveStatus::NotFinite);
        }
    }
    return SolveStatus::Ok;
}

}  // namespace hydrolark
