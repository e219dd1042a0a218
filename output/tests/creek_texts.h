#pragma once

#include <QString>
#include <cstdlib>

#include "core/field_texts.h"

namespace hydrolark::output {

// The texts of a V-shaped creek of `count` points (count >= 3) from station
// 0 by 10 ft, lowest in the middle at elevation 100, n 0.035 on the first
// point, the water surface at 104: a section whose listing grows with
// `count`.
inline FieldTexts CreekTexts(int count) {
    FieldTexts t;
    t.tbProjName = QStringLiteral("Creek");
    t.tbDepth = QStringLiteral("104");
    t.tbSlope = QStringLiteral("0.002");
    const int mid = (count + 1) / 2;
    for (int i = 1; i <= count; ++i) {
        t.IrregTable[i][1] = QString::number((i - 1) * 10);
        t.IrregTable[i][2] = QString::number(100 + std::abs(i - mid));
    }
    t.IrregTable[1][3] = QStringLiteral("0.035");
    t.IrregCount = count;
    return t;
}

}  // namespace hydrolark::output
