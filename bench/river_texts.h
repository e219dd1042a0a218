#pragma once

#include "bench/bench_support.h"
#include "core/field_texts.h"
#include "core/number_texts.h"

// The benchmarks' 100-point river as the window's benchmarks type it in.
namespace hydrolark {

// The river's points as the texts of the section editor's grid (exact
// texts; no n where it does not change).
inline void SetRiverTexts(FieldTexts& texts, const NumberTexts& numbers) {
    ChannelState river;
    SetRiver(river, 0.0);
    for (int i = 1; i <= river.IrregCount; ++i) {
        for (int c = 1; c <= 3; ++c) {
            const Value& v = river.IrregTableEng[i][c];
            texts.IrregTable[i][c] =
                v.kind() == Value::Kind::Number ? numbers.exactText(v.number()) : QString();
        }
    }
    texts.IrregCount = river.IrregCount;
}

}  // namespace hydrolark
