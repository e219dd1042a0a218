/*
 * Checks the points of an irregular section, cuts them into ground segments grouped by roughness,
 * and answers questions about a water surface from those. The constructor does the preparation,
 * and a caller must see an Ok status before using the results. Flow methods walk the subsections,
 * so that A/P is taken per roughness, while width, moment and critical methods walk the segments
 * directly. Both searches bisect upward from the lowest point and share a caller's memo, which
 * own() ties to one section and slope before its trials are read.
 */
#include "engine/irreg_section.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "engine/irreg_pieces.h"
#include "engine/solver_support.h"

namespace hydrolark {

namespace {

// A point "has an n" when its n cell is not blank.
bool HasRoughness(const IrregEngTable& t, int i) {
    return !t[i][3].isBlank();
}

// The checks that keep the segment loops away from missing or damaged
// points (a project file can carry any of these).
SolveStatus CheckPoints(const IrregEngTable& t, int count) {
    if (count < 2) {
        return SolveStatus::TooFewPoints;
    }
    // The count is bounded before a row is read, because the loops here and in the constructor
    // index rows 1 to count.
    if (count > kMaxFilePoints) {
        return SolveStatus::BadPoint;
    }
    for (int i = 1; i <= count; ++i) {
        double x = 0.0;
        if (!ReadNumber(t[i][1], x) || !ReadNumber(t[i][2], x)) {
            return SolveStatus::BadPoint;
        }
    }
    // The first point must carry an n, since the grouping starts from it and divides by it. Later
    // points may leave theirs blank and go on with the n before them.
    double n = 0.0;
    if (!ReadNumber(t[1][3], n) || n <= 0.0) {
        return SolveStatus::NoFirstRoughness;
    }
    for (int i = 2; i <= count; ++i) {
        if (HasRoughness(t, i) && (!ReadNumber(t[i][3], n) || n <= 0.0)) {
            return SolveStatus::BadRoughness;
        }
    }
    return SolveStatus::Ok;
}

}  // namespace

namespace {

// Atomic, so sections prepared on different threads get different serials. The pre-increment makes
// the first one 1, leaving 0 to mean a memo without a section.
std::atomic<std::uint64_t> gSerials{0};

}  // namespace

IrregSection::IrregSection(const IrregEngTable& t, int count, Use use)
    : status_(CheckPoints(t, count)), serial_(++gSerials) {
    if (status_ != SolveStatus::Ok) {
        return;
    }
    lowest_ = MinElevation(t, count);
    segments_.reserve(static_cast<std::size_t>(count - 1));
    for (int j = 1; j < count; ++j) {
        Segment g{};
        g.s1 = t[j][1].number();
        g.e1 = t[j][2].number();
        g.s2 = t[j + 1][1].number();
        g.e2 = t[j + 1][2].number();
        g.low = std::min(g.e1, g.e2);
        g.high = std::max(g.e1, g.e2);
        g.width = g.s2 - g.s1;
        // Under Use::Geometry the length stays 0 from the initialiser. No subsections are built
        // either, so wetted() and flowEstimate() return zeros for such a section.
        if (use == Use::Flow) {
            g.length = irreg::FullLength(g.s1, g.e1, g.s2, g.e2);
        }
        segments_.push_back(g);
    }
    if (use == Use::Geometry) {
        return;  // no flow: no subsections
    }
    // The grouping of the plain walk, segment j stored at j - 1:
    // a run of segments from a point with an n up to the next point with an
    // n shares that n, and a run that ends at a point carrying an n has its
    // last segment as a subsection of its own.
    double ns = 0.0;
    int i = 1;
    // With five points and an n at points 1 and 4 only, the first pass stops at point 3 and stores
    // segments [0, 2). The second finds an n at point 4, keeps the n of point 1 and stores [2, 3).
    // The third takes the n of point 4 and stores [3, 4). The first branch can read t[i][3]
    // unchecked because it is entered only at a point with an n.
    while (i < count) {
        const int first = i;
        if (!HasRoughness(t, i + 1)) {
            ns = t[i][3].number();
            do {
                ++i;
            } while (i < count && !HasRoughness(t, i + 1));
        } else {
            if (HasRoughness(t, i)) {
                ns = t[i][3].number();
            }
            ++i;
        }
        subsections_.push_back(Subsection{first - 1, i - 1, kManning / ns});
    }
}

IrregSection::Wetted IrregSection::wetted(double z, double rootS) const {
    Wetted w;
    for (const Subsection& sub : subsections_) {
        double A = 0.0;
        double P = 0.0;
        for (int j = sub.first; j < sub.end; ++j) {
            const Segment& g = segments_[static_cast<std::size_t>(j)];
            // Strictly above: a segment that only touches the surface, such as a flat bed at z, is
            // dry.
            if (!(z > g.low)) {
                continue;  // dry: adds nothing
            }
            double a = 0.0;
            double p = 0.0;
            if (z > g.high) {
                a = irreg::FullArea(g.s1, g.e1, g.s2, g.e2, z);
                p = g.length;
            } else {
                // Here low < z <= high, so the ends differ in elevation and the division by e1 -
                // e2 or e2 - e1 cannot be by zero. The higher end is the dry one.
                const irreg::Piece piece = g.e1 > g.e2
                                               ? irreg::LeftDry<true>(g.s1, g.e1, g.s2, g.e2, z)
                                               : irreg::RightDry<true>(g.s1, g.e1, g.s2, g.e2, z);
                a = piece.area;
                p = piece.length;
            }
            A += a;
            P += p;
            w.area += a;
            w.perimeter += p;
        }
        // A dry subsection has no perimeter, and A / P would be 0/0 and spoil the whole flow.
        if (P != 0.0) {
            w.flow += sub.factor * A * std::pow(A / P, kTwoThirds) * rootS;
        }
    }
    return w;
}

// Must treat wet, dry and partly wet segments just as wetted() does. decideFlow() relies on the
// two differing by rounding and the estimated power alone, so a change to one belongs in the
// other.
double IrregSection::flowEstimate(double z, double rootS) const {
    double estimate = 0.0;
    for (const Subsection& sub : subsections_) {
        double A = 0.0;
        double P = 0.0;
        for (int j = sub.first; j < sub.end; ++j) {
            const Segment& g = segments_[static_cast<std::size_t>(j)];
            if (!(z > g.low)) {
                continue;
            }
            if (z > g.high) {
                A += irreg::FullArea(g.s1, g.e1, g.s2, g.e2, z);
                P += g.length;
            } else {
                // The partial length's root as a square root: within a
                // rounding of the plain power's.
                double x = 0.0;
                double d = 0.0;
                if (g.e1 > g.e2) {
                    x = (g.e1 - z) / (g.e1 - g.e2) * (g.s2 - g.s1) + g.s1;
                    A += (z - g.e2) * (g.s2 - x) / 2.0;
                    // From here x is the horizontal leg of the wet part, no longer a station; its
                    // sign is lost in the square.
                    x = x - g.s2;
                    d = z - g.e2;
                } else {
                    x = (z - g.e1) / (g.e2 - g.e1) * (g.s2 - g.s1) + g.s1;
                    A += (z - g.e1) * (x - g.s1) / 2.0;
                    x = x - g.s1;
                    d = z - g.e1;
                }
                P += std::sqrt(x * x + d * d);
            }
        }
        // A subsection wet only along a vertical wall has a length but no area, and carries
        // nothing.
        if (P != 0.0 && A != 0.0) {
            estimate += sub.factor * A * TwoThirdsPowerEstimate(A / P) * rootS;
        }
    }
    return estimate;
}

// Outside the margin around Q the estimate settles the question; inside it the plain flow does. A
// flow exactly equal to Q counts as not below. A NaN estimate fails both comparisons and so also
// falls through to the plain flow.
bool IrregSection::decideFlow(double estimate, double z, double rootS, double Q) const {
    if (estimate < Q * (1.0 - kDecisionMargin)) {
        return true;
    }
    if (estimate > Q * (1.0 + kDecisionMargin)) {
        return false;
    }
    return wetted(z, rootS).flow < Q;
}

bool IrregSection::flowBelow(double z, double rootS, double Q) const {
    return decideFlow(flowEstimate(z, rootS), z, rootS, Q);
}

void IrregSection::own(Memo& memo, double rootS) const {
    if (memo.section_ != serial_ || !SameBits(memo.rootS_, rootS)) {
        memo.section_ = serial_;
        memo.rootS_ = rootS;
        // Clearing the flags is enough, as a stored trial is read only where its flag is set.
        memo.hasFlow_.fill(false);
        memo.hasCritical_.fill(false);
    }
}

double IrregSection::waterSurface(double Q, double rootS, Memo* memo) const {
    if (memo != nullptr) {
        own(*memo, rootS);
    }
    return CountedBisect(lowest_, lowest_ + kSearchHeight, [&](int step, double trial) {
        double estimate = 0.0;
        const auto k = static_cast<std::size_t>(step);
        // The step is tested before it indexes the arrays, and later steps are worked out afresh.
        // Once two searches have decided differently, the same step holds another surface; the
        // comparison of z catches this and the entry is overwritten.
        if (memo != nullptr && step < Memo::kSteps && memo->hasFlow_[k] &&
            SameBits(memo->flow_[k].z, trial)) {
            estimate = memo->flow_[k].estimate;
        } else {
            estimate = flowEstimate(trial, rootS);
            if (memo != nullptr && step < Memo::kSteps) {
                memo->flow_[k] = {trial, estimate};
                memo->hasFlow_[k] = true;
            }
        }
        // The decision is made anew for this Q, which is why the memo holds the estimate and not
        // the outcome.
        return decideFlow(estimate, trial, rootS, Q);
    });
}

double IrregSection::topWidth(double z) const {
    double T = 0.0;
    for (const Segment& g : segments_) {
        // The two cases meet without a jump: at z equal to the high end, the partial formula
        // already gives the full width.
        if (z > g.high) {
            T += g.width;
        } else if (z > g.low) {
            T += g.e1 > g.e2 ? irreg::LeftDry<false>(g.s1, g.e1, g.s2, g.e2, z).width
                             : irreg::RightDry<false>(g.s1, g.e1, g.s2, g.e2, z).width;
        }
    }
    return T;
}

IrregSection::Moment IrregSection::areaMoment(double z) const {
    Moment m;
    for (const Segment& g : segments_) {
        if (z > g.high) {
            const double d1 = z - g.e1;
            const double d2 = z - g.e2;
            m.area += irreg::FullArea(g.s1, g.e1, g.s2, g.e2, z);
            m.width += g.width;
            // A level strip 3 wide and 2 deep gives 3 * (4 + 4 + 4) / 6 = 6, its area of 6 times a
            // centroid depth of 1.
            m.moment += g.width * (d1 * d1 + d1 * d2 + d2 * d2) / 6.0;
        } else if (z > g.low) {
            // A wet wedge: depth 0 at the water line, z - low at the wet end.
            const irreg::Piece piece = g.e1 > g.e2
                                           ? irreg::LeftDry<false>(g.s1, g.e1, g.s2, g.e2, z)
                                           : irreg::RightDry<false>(g.s1, g.e1, g.s2, g.e2, z);
            const double d = z - g.low;
            m.area += piece.area;
            m.width += piece.width;
            // The strip formula with one depth 0: a wedge 6 wide and 2 deep at its wet end gives 6
            // * 4 / 6 = 4.
            m.moment += piece.width * d * d / 6.0;
        }
    }
    return m;
}

void IrregSection::criticalSums(double z, double& A, double& T) const {
    A = 0.0;
    T = 0.0;
    for (const Segment& g : segments_) {
        if (z > g.high) {
            A += irreg::FullArea(g.s1, g.e1, g.s2, g.e2, z);
            T += g.width;
        } else if (z > g.low) {
            const irreg::Piece piece = g.e1 > g.e2
                                           ? irreg::LeftDry<false>(g.s1, g.e1, g.s2, g.e2, z)
                                           : irreg::RightDry<false>(g.s1, g.e1, g.s2, g.e2, z);
            A += piece.area;
            T += piece.width;
        }
    }
}

bool IrregSection::decideCritical(double A, double T, double target) {
    // A level with no top width holds no water and so carries no critical
    // flow, rather than 0/0.
    if (T == 0.0) {
        // True for a Q above 0, so such a level counts as too low, and false for a Q of 0.
        return 0.0 < target;
    }
    return CriticalFlowBelow(A, T, target);
}

Value IrregSection::criticalWSE(double Q, Memo* memo) const {
    // Critical flow has Q^2 T = g A^3, which rearranges to A (A/T)^0.5 = Q / g^0.5. For a Q of
    // 56.72 the target is about 10, which a rectangle 10 wide meets at a depth of 1.
    const double target = Q / std::pow(kGravity, 0.5);
    if (memo != nullptr) {
        // The critical trials do not depend on the slope; the memo keeps
        // them with the flow trials of one slope all the same.
        own(*memo, memo->section_ == serial_ ? memo->rootS_ : 0.0);
    }
    const double mid = CountedBisect(lowest_, lowest_ + kSearchHeight, [&](int step, double z) {
        double A = 0.0;
        double T = 0.0;
        const auto k = static_cast<std::size_t>(step);
        if (memo != nullptr && step < Memo::kSteps && memo->hasCritical_[k] &&
            SameBits(memo->critical_[k].z, z)) {
            A = memo->critical_[k].area;
            T = memo->critical_[k].width;
        } else {
            criticalSums(z, A, T);
            if (memo != nullptr && step < Memo::kSteps) {
                memo->critical_[k] = {z, A, T};
                memo->hasCritical_[k] = true;
            }
        }
        return decideCritical(A, T, target);
    });
    // The search yields an elevation, so the height limit is counted from the lowest point: for a
    // bed at 500 it is 500 + kOverflowHeight.
    if (mid > lowest_ + kOverflowHeight) {
        return Value::Blank();
    }
    return mid;
}

}  // namespace hydrolark
