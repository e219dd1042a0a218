#include "engine/tests/irreg_plain_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/irreg_pieces.h"
#include "engine/solver_support.h"

namespace hydrolark::reference {

namespace {

// The points a segment loop may visit: a count beyond the table (a damaged
// project file) must not lead it past the last row.
int PointsIn(int count) {
    return std::min(count, kMaxFilePoints);
}

// A point "has an n" when its n cell is not blank; the tests pass only
// tables whose n cells hold a number above 0 where they are not blank.
bool HasRoughness(const IrregEngTable& t, int i) {
    return !t[i][3].isBlank();
}

// What segment j (point j to point j + 1) contributes below the water
// surface z. A point exactly at the surface is dry.
using irreg::Piece;

template <bool kWithLength>
Piece Segment(const IrregEngTable& t, int j, double z) {
    const double s1 = t[j][1].number();
    const double e1 = t[j][2].number();
    const double s2 = t[j + 1][1].number();
    const double e2 = t[j + 1][2].number();
    Piece p;
    if (z > e1 && z > e2) {
        p.area = irreg::FullArea(s1, e1, s2, e2, z);
        if constexpr (kWithLength) {
            p.length = irreg::FullLength(s1, e1, s2, e2);
        }
        p.width = s2 - s1;
    } else if (z > e2) {
        p = irreg::LeftDry<kWithLength>(s1, e1, s2, e2, z);
    } else if (z > e1) {
        p = irreg::RightDry<kWithLength>(s1, e1, s2, e2, z);
    }
    return p;
}

// One part of every segment's piece below z, added up over the segments.
template <bool kWithLength>
double SumOfSegments(const IrregEngTable& t, int count, double z, double Piece::*part) {
    double sum = 0.0;
    count = PointsIn(count);
    for (int j = 1; j < count; ++j) {
        sum += Segment<kWithLength>(t, j, z).*part;
    }
    return sum;
}

double SubsectionFlow(double A, double P, double n, double rootS) {
    if (P == 0.0) {
        return 0.0;
    }
    return kManning / n * A * std::pow(A / P, kTwoThirds) * rootS;
}

// The critical-flow function A (A/T)^0.5 from one pass over the segments
// (the sums are those of IrregArea and IrregTopWidth, in the same order). A
// level with no top width holds no water and so carries no critical flow,
// rather than 0/0.
double CriticalFunction(const IrregEngTable& t, int count, double z) {
    double A = 0.0;
    double T = 0.0;
    count = PointsIn(count);
    for (int j = 1; j < count; ++j) {
        const Piece p = Segment<false>(t, j, z);
        A += p.area;
        T += p.width;
    }
    if (T == 0.0) {
        return 0.0;
    }
    return A * std::pow(A / T, 0.5);
}

// Area, wetted perimeter and flow below z from one pass over the segments.
// The sums run in the same order as in IrregArea, IrregWetPerim and the
// subsections, so they are the same to the last digit; the depth search
// needs all three at every trial and the wetted lengths are the costly part.
struct Wetted {
    double area = 0.0;
    double perimeter = 0.0;
    double flow = 0.0;
};

// Each run of segments from a point with an n up to the next point with an n
// shares that n. A run that ends at a point carrying an n is split: its last
// segment is a subsection of its own, the segments before it another, both
// with the run's n. An n at the last point therefore only splits the run
// before it.
Wetted WetSection(const IrregEngTable& t, int count, double z, double S) {
    const double rootS = std::pow(S, 0.5);
    Wetted w;
    double ns = 0.0;
    count = PointsIn(count);
    int i = 1;
    while (i < count) {
        double A = 0.0;
        double P = 0.0;
        if (!HasRoughness(t, i + 1)) {
            ns = t[i][3].number();
            do {
                const Piece p = Segment<true>(t, i, z);
                A += p.area;
                P += p.length;
                w.area += p.area;
                w.perimeter += p.length;
                ++i;
                // The row after the last point is never read: it may lie
                // beyond the table, and its n would change nothing.
            } while (i < count && !HasRoughness(t, i + 1));
        } else {
            const Piece p = Segment<true>(t, i, z);
            A = p.area;
            P = p.length;
            w.area += p.area;
            w.perimeter += p.length;
            if (HasRoughness(t, i)) {
                ns = t[i][3].number();
            }
            ++i;
        }
        w.flow += SubsectionFlow(A, P, ns, rootS);
    }
    return w;
}

}  // namespace

double IrregArea(const IrregEngTable& t, int count, double z) {
    return SumOfSegments<false>(t, count, z, &Piece::area);
}

double IrregWetPerim(const IrregEngTable& t, int count, double z) {
    return SumOfSegments<true>(t, count, z, &Piece::length);
}

double IrregTopWidth(const IrregEngTable& t, int count, double z) {
    return SumOfSegments<false>(t, count, z, &Piece::width);
}

double IrregFlow(const IrregEngTable& t, int count, double z, double S) {
    return WetSection(t, count, z, S).flow;
}

Value IrregCritWSE(const IrregEngTable& t, int count, double Q) {
    const double zmin = MinElevation(t, count);
    const double target = Q / std::pow(kGravity, 0.5);
    const double mid = Bisect(zmin, zmin + kSearchHeight,
                              [&](double z) { return CriticalFunction(t, count, z) < target; });
    if (mid > zmin + kOverflowHeight) {
        return Value::Blank();
    }
    return mid;
}

}  // namespace hydrolark::reference
