#pragma once

#include <cmath>

// What one ground segment of an irregular section contributes below a water
// surface z, by how much of it is wet. The prepared section and the tests'
// reference walk over the points both use these, so their sums agree to the
// last bit. Engine-internal: only the irregular solver and that reference
// include it.
namespace hydrolark::irreg {

struct Piece {
    double area = 0.0;
    double length = 0.0;
    double width = 0.0;
};

// Both ends below the surface; the wetted length is the whole segment's.
inline double FullLength(double s1, double e1, double s2, double e2) {
    return std::pow((s1 - s2) * (s1 - s2) + (e1 - e2) * (e1 - e2), 0.5);
}

inline double FullArea(double s1, double e1, double s2, double e2, double z) {
    return ((z - e1) + (z - e2)) / 2.0 * (s2 - s1);
}

// Left end dry, right end wet (e2 < z <= e1): the water line meets the
// segment at x. The wetted length costs a root, so it is worked out only
// when asked for.
template <bool kWithLength>
Piece LeftDry(double s1, double e1, double s2, double e2, double z) {
    Piece p;
    const double x = (e1 - z) / (e1 - e2) * (s2 - s1) + s1;
    p.area = (z - e2) * (s2 - x) / 2.0;
    if constexpr (kWithLength) {
        p.length = std::pow((x - s2) * (x - s2) + (z - e2) * (z - e2), 0.5);
    }
    p.width = s2 - x;
    return p;
}

// Left end wet, right end dry (e1 < z <= e2).
template <bool kWithLength>
Piece RightDry(double s1, double e1, double s2, double e2, double z) {
    Piece p;
    const double x = (z - e1) / (e2 - e1) * (s2 - s1) + s1;
    p.area = (z - e1) * (x - s1) / 2.0;
    if constexpr (kWithLength) {
        p.length = std::pow((x - s1) * (x - s1) + (z - e1) * (z - e1), 0.5);
    }
    p.width = x - s1;
    return p;
}

}  // namespace hydrolark::irreg
