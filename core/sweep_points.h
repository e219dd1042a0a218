#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

#include "core/number_texts.h"
#include "engine/channel_state.h"

// What a sweep hands on: a point's result columns, the row made of it and
// the options of a run, which the sweep, its solver and its threads share.
namespace hydrolark {

inline constexpr int kSweepColumns = 14;

// The result columns of one row, numbered 1..14 as the views and GraphY
// number them.
enum SweepColumn : int {
    kColFlow = 1,
    kColDepth = 2,  // the water-surface elevation of an irregular section
    kColSlope = 3,
    kColMann = 4,
    kColSize = 5,  // the diameter or base width; blank for an irregular section
    kColVelocity = 6,
    kColVelHead = 7,
    kColArea = 8,
    kColWP = 9,
    kColHRad = 10,
    kColTopW = 11,
    kColFroude = 12,
    kColCritD = 13,
    kColCritS = 14,
};

// One cell per result column. A column outside 1..14 (a view's column 0,
// the VariedColumn of an unknown code) reads as an empty cell and takes no
// writes, so no index a view passes throws or reaches outside the row.
template <typename T>
class SweepColumns {
  public:
    T& operator[](int column) {
        if (!Inside(column)) {
            spare_ = T{};
            return spare_;
        }
        return cells_[static_cast<std::size_t>(column - 1)];
    }
    const T& operator[](int column) const {
        static const T empty{};
        return Inside(column) ? cells_[static_cast<std::size_t>(column - 1)] : empty;
    }
    // Column 1 first.
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    static bool Inside(int column) { return column >= 1 && column <= kSweepColumns; }

    std::array<T, kSweepColumns> cells_{};
    T spare_{};
};

// One accepted point in display units (internal value / unit factor of its
// column), at full precision. Column 5 is blank for an irregular section,
// which has no single size; Froude keeps the Boolean false of a full pipe.
using SweepPoint = SweepColumns<Value>;
using ColumnTexts = SweepColumns<QString>;

// What a run makes of an accepted point besides its columns: the table's
// cell texts, a line of output. Made on the worker thread that solved the
// point, so that formatting is spread over the cores too.
struct SweepRow {
    ColumnTexts texts;
    std::string bytes;
};

// Fills `row` for `point`. It runs on several threads at once: it gets the
// worker's own copies of the channel (its settings as the caller's) and of
// the number texts, and may read nothing else that changes.
using SweepRowMaker = std::function<void(const SweepPoint& point, const ChannelState& state,
                                         const NumberTexts& numbers, SweepRow& row)>;
// Receives each accepted point and its row, in order, on the caller's
// thread; it may take the row's contents.
using SweepRowCallback = std::function<void(const SweepPoint& point, SweepRow& row)>;

struct SweepOptions {
    bool endSnap = false;
    // 0: as many threads as the process may run at once, or the caller's
    // thread alone where the run is too small to gain; otherwise exactly
    // this many (1: the caller's thread alone).
    int threads = 0;
    SweepRowMaker makeRow;  // none: rows stay empty
};

}  // namespace hydrolark
