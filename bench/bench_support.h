#pragma once

#include <cmath>

#include "engine/channel_state.h"

// Channels both benchmarks solve, so that their times speak of the same work.
namespace hydrolark {

// A trapezoid 12 ft wide with side slopes 2 and 3, n 0.025, slope 0.0008,
// depth 4.2 ft and flow 850 cfs.
inline void SetTrapezoid(ChannelState& s) {
    s.BaseWidth = 12.0;
    s.SSL = 2.0;
    s.SSR = 3.0;
    s.Mann = 0.025;
    s.Slope = 0.0008;
    s.Depth = 4.2;
    s.Flow = 850.0;
}

// A river section of 100 surveyed points: a grassed left overbank, a main
// channel about 12 ft deep whose middle five points lie `notchDepth` lower
// (a low-flow notch), and a wooded right overbank, with seven roughness
// changes across them. Slope 0.0005, water surface 108 ft (over both banks),
// flow 15,000 cfs (about 108.9 ft).
inline void SetRiver(ChannelState& s, double notchDepth) {
    s.IrregCount = 100;
    for (int i = 1; i <= 100; ++i) {
        double station = 0.0;
        double elevation = 0.0;
        if (i <= 30) {
            // Left overbank, 0 to 290 ft, falling from 112 to 104 ft with hummocks.
            station = 10.0 * (i - 1);
            elevation = 112.0 - 8.0 * (i - 1) / 29.0 + 0.3 * std::sin(0.9 * i);
        } else if (i <= 70) {
            // Main channel, 300 to 495 ft, bed near 92 ft.
            const double u = (i - 30) / 41.0;
            station = 295.0 + 5.0 * (i - 30);
            const double notch = (i >= 48 && i <= 52) ? notchDepth : 0.0;
            elevation = 104.0 - 12.0 * std::sin(3.141592654 * u) - notch;
        } else {
            // Right overbank, 505 to 795 ft, rising from 104 to 115 ft.
            station = 495.0 + 10.0 * (i - 70);
            elevation = 104.0 + 11.0 * (i - 71) / 29.0 + 0.4 * std::cos(0.7 * i);
        }
        s.IrregTableEng[i][1] = station;
        s.IrregTableEng[i][2] = elevation;
    }
    s.IrregTableEng[1][3] = 0.045;
    s.IrregTableEng[15][3] = 0.05;
    s.IrregTableEng[31][3] = 0.035;
    s.IrregTableEng[48][3] = 0.03;
    s.IrregTableEng[53][3] = 0.035;
    s.IrregTableEng[71][3] = 0.08;
    s.IrregTableEng[86][3] = 0.1;
    s.Slope = 0.0005;
    s.Depth = 108.0;
    s.Flow = 15000.0;
}

}  // namespace hydrolark
