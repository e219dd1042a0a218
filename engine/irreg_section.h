#pragma once

#include <array>
#include <cstdint>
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

    // What the trials of the searches found, kept for the next search over
    // the same section. A trial's flow estimate, area and top width depend
    // on the trial alone, not on the flow searched for, and the rows of a
    // table search for nearby flows, so their searches go the same way for
    // most of their first trials: a trial at the same step and the same
    // surface, bit for bit, takes what the one before found. One per
    // thread; a memo meets any section, and starts again on another.
    class Memo {
      public:
        static constexpr int kSteps = 64;

      private:
        friend class IrregSection;
        struct Flow {
            double z;
            double estimate;
        };
        struct Critical {
            double z;
            double area;
            double width;
        };
        std::uint64_t section_ = 0;  // the section's serial number; 0 none
        double rootS_ = 0.0;
        std::array<Flow, kSteps> flow_{};
        std::array<Critical, kSteps> critical_{};
        std::array<bool, kSteps> hasFlow_{};
        std::array<bool, kSteps> hasCritical_{};
    };
    // The water surface whose flow is Q, by bisection from the lowest point
    // (the last trial, kNoTrial without one), each trial decided as
    // flowBelow decides it, taken from `memo` where it holds the trial.
    double waterSurface(double Q, double rootS, Memo* memo) const;
    double topWidth(double z) const;
    // The critical water-surface elevation, blank beyond the search range;
    // trials taken from `memo` where it holds them.
    Value criticalWSE(double Q, Memo* memo = nullptr) const;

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

    // The pieces of the decisions: what a trial finds, and the decision.
    double flowEstimate(double z, double rootS) const;
    bool decideFlow(double estimate, double z, double rootS, double Q) const;
    // The area and top width at z; whether A (A/T)^0.5, the function of the
    // critical search, lies below the target (by CriticalFlowBelow, so as
    // the plain expression).
    void criticalSums(double z, double& A, double& T) const;
    static bool decideCritical(double A, double T, double target);
    // Whether `memo` is this section's for `rootS`; clears it when not.
    void own(Memo& memo, double rootS) const;

    SolveStatus status_ = SolveStatus::Ok;
    std::uint64_t serial_ = 0;  // one per section prepared, for the memos
    double lowest_ = 0.0;
    std::vector<Segment> segments_;
    std::vector<Subsection> subsections_;
};

}  // namespace hydrolark
