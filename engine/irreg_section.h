#pragma once

#include <vector>

#include "engine/channel_state.h"
#include "engine/solve_status.h"

// An irregular section made ready for the searches. A search trial of a
// plain walk over the points (the tests keep one as their reference)
// re-reads every point, works out which segments are wet and takes a root
// for the length of each of them; here the points are read and checked once,
// the lengths of whole segments and the subsections with their Manning
// factor worked out once, and a trial only adds up the wet segments. The
// sums run in the order of the plain walk and leave out only dry segments,
// which add nothing, so every area, perimeter, width and flow is the plain
// walk's to the last bit.
namespace hydrolark {

class IrregSection {
  public:
    // What a section is prepared for: the flow (every method), or its
    // geometry alone (lowest, topWidth, criticalWSE, areaMoment), which
    // saves the root of each segment's length.
    enum class Use { Flow, Geometry };

    // Prepares points 1..count of `table` (internal units). A table the
    // solvers refuse (too few points, a point without numbers, a missing or
    // bad n) gives its status and no segments.
    IrregSection(const IrregEngTable& table, int count, Use use = Use::Flow);

    SolveStatus status() const { return status_; }
    // MinElevation of the points; the bottom of every search.
    double lowest() const { return lowest_; }

    struct Wetted {
        double area = 0.0;
        double perimeter = 0.0;
        double flow = 0.0;
    };
    // Area, wetted perimeter and flow below z for the root of the slope, as
    // the reference walk gives them.
    Wetted wetted(double z, double rootS) const;
    // wetted(z, rootS).flow < Q, the decision of a water-surface search
    // trial, mostly without its powers: each subsection's flow is estimated
    // by products, square roots and divisions, well within
    // kDecisionMargin, and only where that leaves the answer open is the
    // plain flow taken. So a search takes the same steps.
    bool flowBelow(double z, double rootS, double Q) const;
    double topWidth(double z) const;
    // The critical water-surface elevation, blank beyond the search range.
    Value criticalWSE(double Q) const;

    // The flow area below z (summed as wetted() sums it), the top width and
    // the area's first moment about the water surface, A z-bar, exact for
    // the straight segments: a wet strip of width w whose depth runs
    // linearly from d1 to d2 holds w (d1^2 + d1 d2 + d2^2) / 6.
    struct Moment {
        double area = 0.0;
        double width = 0.0;
        double moment = 0.0;
    };
    Moment areaMoment(double z) const;

  private:
    struct Segment {
        double s1, e1, s2, e2;
        double low, high;  // the lower and higher end
        double width;      // s2 - s1
        double length;     // the whole segment's wetted length
    };
    struct Subsection {
        int first, end;  // segments [first, end)
        double factor;   // Manning's constant / n
    };

    // Whether A (A/T)^0.5 at z, the function of the critical search, lies
    // below the target (by CriticalFlowBelow, so as the plain expression).
    bool criticalBelow(double z, double target) const;

    SolveStatus status_ = SolveStatus::Ok;
    double lowest_ = 0.0;
    std::vector<Segment> segments_;
    std::vector<Subsection> subsections_;
};

}  // namespace hydrolark
