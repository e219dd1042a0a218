#include "core/sweep.h"

#include <pthread.h>
#include <sched.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "core/run_definition.h"
#include "engine/manning_circular.h"
#include "engine/manning_irreg.h"
#include "engine/solve.h"

namespace hydrolark {

namespace {

SweepPoint PointOf(const ChannelState& s) {
    SweepPoint p;
    p[1] = s.displayed(s.Flow, kCodeFlow);
    p[2] = s.displayed(s.Depth, kCodeLength);
    p[3] = s.displayed(s.Slope, kCodeSlope);
    p[4] = s.displayed(s.Mann, kCodeNone);
    if (s.ChanType == ChannelType::Circular) {
        p[5] = s.displayed(s.Diameter, kCodeDiameter);
    } else if (IsTrapezoidFamily(s.ChanType)) {
        p[5] = s.displayed(s.BaseWidth, kCodeLength);
    }
    p[6] = s.displayed(s.Velocity, kCodeVelocity);
    p[7] = s.displayed(s.VelHead, kCodeLength);
    p[8] = s.displayed(s.Area, kCodeArea);
    p[9] = s.displayed(s.WP, kCodeLength);
    p[10] = s.displayed(s.HRad, kCodeLength);
    p[11] = s.displayed(s.TopW, kCodeLength);
    p[12] = s.Froude;
    p[13] = s.displayed(s.CritD, kCodeLength);
    p[14] = s.displayed(s.CritS, kCodeSlope);
    return p;
}

// Whether a value of the varied input may be handed to the solver. A
// comparison with a non-number does not rule the point out; the solver then
// refuses it and the point is dropped after solving.
bool IsValidPoint(const ChannelState& s, double lowestElevation) {
    auto lessOrEqual = [](const Value& a, double b) { return a.isNumeric() && a.number() <= b; };
    auto greater = [](const Value& a, double b) { return a.isNumeric() && a.number() > b; };
    const bool irregular = s.ChanType == ChannelType::Irregular;
    switch (s.VaryParam) {
        case kCodeLength:
            if (irregular) {
                return !lessOrEqual(s.Depth, lowestElevation);
            }
            if (lessOrEqual(s.Depth, 0.0)) {
                return false;
            }
            return !(s.ChanType == ChannelType::Circular && s.Diameter.isNumeric() &&
                     s.Depth.isNumeric() && AboveCrown(s.Depth.number(), s.Diameter.number()));
        case kCodeFlow:
            return !lessOrEqual(s.Flow, 0.0);
        case kCodeSlope:
            return !lessOrEqual(s.Slope, 0.0) && !greater(s.Slope, 1.0);
        case kCodeDiameter:
            if (s.SolveForFlow && s.Depth.isNumeric() && s.Diameter.isNumeric() &&
                AboveCrown(s.Depth.number(), s.Diameter.number())) {
                return false;
            }
            return !lessOrEqual(s.Diameter, 0.0);
        case kCodeLength2:
            // A zero base width is a triangle (or, with vertical sides, a
            // fault the solver reports).
            return !(s.BaseWidth.isNumeric() && s.BaseWidth.number() < 0.0);
        case kCodeNone:
            return irregular || (!lessOrEqual(s.Mann, 0.0) && !greater(s.Mann, 1.0));
        default:
            return false;
    }
}

// The end snap pulls a value within this distance of the maximum onto it.
constexpr double kSnapDistance = 1e-10;

// The values of the varied input in the order of the sweep: from the
// minimum by repeated addition, while not above the maximum.
std::vector<double> StepValues(double lo, double hi, double step, bool endSnap) {
    std::vector<double> values;
    bool snapped = false;
    double x = lo;
    while (x <= hi) {
        values.push_back(x);
        const double next = x + step;
        if (!(next > x)) {
            break;  // the increment is lost in the value's rounding
        }
        x = next;
        if (endSnap && !snapped && std::fabs(x - hi) < kSnapDistance) {
            x = hi;
            snapped = true;
        }
    }
    return values;
}

// The solver entry point of the channel type; an irregular section is
// prepared once for the whole run (the varied input is never a point).
class PointSolver {
  public:
    explicit PointSolver(const ChannelState& s) {
        if (s.ChanType == ChannelType::Irregular) {
            section_.emplace(s.IrregTableEng, s.IrregCount);
            lowest_ = MinElevation(s.IrregTableEng, s.IrregCount);
        }
    }

    double lowestElevation() const { return lowest_; }

    void solve(ChannelState& s) const {
        if (section_) {
            s.SolveForFlow ? IrregSolveFlow(s, *section_) : IrregSolveDepth(s, *section_);
        } else {
            Solve(s);
        }
    }

  private:
    std::optional<IrregSection> section_;
    double lowest_ = 0.0;
};

// What visiting one value does to `s`: writes it into the varied field and,
// where the point is valid, solves. A solver fault blanks the solved-for
// field, which drops the point.
struct Visit {
    bool solved = false;
    bool accepted = false;
};

Visit VisitValue(ChannelState& s, Value& field, double x, const PointSolver& solver) {
    Visit v;
    field = Value(x);
    if (IsValidPoint(s, solver.lowestElevation())) {
        v.solved = true;
        solver.solve(s);
        v.accepted = s.Depth.isNumeric() && s.Flow.isNumeric();
    }
    return v;
}

// Relative cost of a point, by channel type, and the work below which one
// more thread costs more than it saves (a trapezoid point with its texts
// takes about 3 us, an irregular one about 20 us).
constexpr std::size_t kWorkPerThread = 256;

int ThreadsFor(int asked, std::size_t points, ChannelType type) {
    if (asked > 0) {
        return asked;
    }
    const std::size_t weight = type == ChannelType::Irregular  ? 8
                               : type == ChannelType::Circular ? 2
                                                               : 1;
    const std::size_t useful = points * weight / kWorkPerThread;
    const auto available =
        static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
    return static_cast<int>(std::max<std::size_t>(1, std::min(available, useful)));
}

// Empties a row for the next point, its buffers kept.
void ClearRow(SweepRow& row) {
    row.texts = ColumnTexts{};
    row.bytes.clear();
}

int SweepOnOneThread(ChannelState& state, const NumberTexts& numbers,
                     const std::vector<double>& values, const PointSolver& solver,
                     const SweepOptions& options, const SweepRowCallback& onRow) {
    Value& field = *VariedField(state, state.VaryParam);
    int accepted = 0;
    SweepRow row;
    for (const double x : values) {
        if (VisitValue(state, field, x, solver).accepted) {
            ++accepted;
            ClearRow(row);
            const SweepPoint point = PointOf(state);
            if (options.makeRow) {
                options.makeRow(point, state, numbers, row);
            }
            if (onRow) {
                onRow(point, row);
            }
        }
    }
    return accepted;
}

// One value's outcome, filled by a worker and handed on by the caller's
// thread.
struct Slot {
    Visit visit;
    SweepPoint point;
    SweepRow row;
    std::exception_ptr fault;
};

// The values are solved in chunks of a few points, which the threads claim
// in order and the caller's thread hands on in order. The chunks live in a
// ring of buffers: a thread that has run a whole ring ahead of the handing
// on sleeps until half of it is free, so a slow callback costs no core.
// While the next chunk to hand on is not ready, the caller's thread solves
// chunks too: the next free one, or else that very chunk, taken over from
// the thread that claimed it. A thread the system has set aside (a busy
// machine) therefore holds no one up; its own answer, the same numbers, is
// dropped.
constexpr std::size_t kChunk = 16;
constexpr std::size_t kRingPerThread = 4;

using Slots = std::array<Slot, kChunk>;

// How far a buffer of the ring is with the chunk it holds, kept with the
// chunk's number as number * 8 + state.
enum ChunkState : std::uint64_t {
    kAwaiting = 0,    // free for the chunk, not yet claimed
    kClaimed = 1,     // a thread solves it into its own slots
    kPublishing = 2,  // that thread moves its slots into the buffer
    kFilled = 3,      // ready to hand on
    kTakenOver = 4,   // the caller's thread solves it itself
};

constexpr std::uint64_t Tag(std::size_t chunk, ChunkState state) {
    return static_cast<std::uint64_t>(chunk) * 8 + state;
}

struct Chunk {
    Slots slots;
    std::atomic<std::uint64_t> owner{0};
};

// The cores the process may use, the caller's own last: the threads of a
// run take one each, in this order. Left to itself, this machine's scheduler
// was seen keeping a new thread on the caller's core for the whole run while
// another core of the process stood idle (two threads, 0.95 cores used).
std::vector<int> SpreadCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return cores;
    }
    const int mine = sched_getcpu();
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed) && cpu != mine) {
            cores.push_back(cpu);
        }
    }
    if (mine >= 0 && CPU_ISSET(mine, &allowed)) {
        cores.push_back(mine);
    }
    return cores;
}

// Keeps the calling thread on one core while it lives, then gives the
// thread back the cores it had (the library's threads serve later work).
class OnCore {
  public:
    explicit OnCore(int core) {
        if (core < 0 || pthread_getaffinity_np(pthread_self(), sizeof before_, &before_) != 0) {
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    OnCore(const OnCore&) = delete;
    OnCore& operator=(const OnCore&) = delete;
    ~OnCore() {
        if (pinned_) {
            pthread_setaffinity_np(pthread_self(), sizeof before_, &before_);
        }
    }

  private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

int SweepInParallel(ChannelState& state, const NumberTexts& numbers,
                    const std::vector<double>& values, const PointSolver& solver,
                    const SweepOptions& options, const SweepRowCallback& onRow, int threads) {
    const auto team = static_cast<std::size_t>(threads);
    // Each thread solves on its own copy: the solvers write into the state.
    // The copies (about 23 kB each, with the point tables) are made by the
    // threads themselves as they start, not one after another up front.
    struct Worker {
        Worker(const ChannelState& s, const NumberTexts& n) : state(s), texts(n) {}
        ChannelState state;
        NumberTexts texts;
        Slots own;
    };
    std::vector<std::optional<Worker>> workers(team);
    auto workerOf = [&](std::size_t t) -> Worker& {
        if (!workers[t]) {
            workers[t].emplace(state, numbers);
        }
        return *workers[t];
    };
    const std::size_t chunks = (values.size() + kChunk - 1) / kChunk;
    const std::size_t ring = std::min(chunks, kRingPerThread * team);
    std::vector<Chunk> buffers(ring);
    for (std::size_t b = 0; b < ring; ++b) {
        buffers[b].owner.store(Tag(b, kAwaiting));
    }
    const std::size_t wakeEvery = std::max<std::size_t>(1, ring / 2);
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<std::size_t> handedOn{0};
    std::atomic<bool> stop{false};

    auto countOf = [&](std::size_t c) { return std::min(kChunk, values.size() - c * kChunk); };
    // Solves chunk `c` into `slots`; a thread that claimed it gives up as
    // soon as the chunk has been taken over (`owner` no longer its tag).
    auto solveChunk = [&](std::size_t c, std::size_t t, Slots& slots,
                          const std::atomic<std::uint64_t>* owner) {
        Worker& w = workerOf(t);
        ChannelState& s = w.state;
        const std::size_t first = c * kChunk;
        for (std::size_t i = 0; i < countOf(c); ++i) {
            if (owner != nullptr && owner->load(std::memory_order_relaxed) != Tag(c, kClaimed)) {
                return;
            }
            Slot& slot = slots[i];
            // The row's bytes keep their buffer: the slots go round the
            // ring, so a run soon makes its rows without allocating.
            slot.visit = Visit{};
            slot.point = SweepPoint{};
            ClearRow(slot.row);
            slot.fault = nullptr;
            try {
                slot.visit = VisitValue(s, *VariedField(s, s.VaryParam), values[first + i], solver);
                if (slot.visit.accepted) {
                    slot.point = PointOf(s);
                    if (options.makeRow) {
                        options.makeRow(slot.point, s, w.texts, slot.row);
                    }
                }
            } catch (...) {
                slot.fault = std::current_exception();
            }
        }
    };
    // Solves a claimed chunk and puts it into its buffer, unless the caller's
    // thread has taken it over meanwhile.
    auto fill = [&](std::size_t c, std::size_t t) {
        Chunk& chunk = buffers[c % ring];
        std::uint64_t expected = Tag(c, kAwaiting);
        if (!chunk.owner.compare_exchange_strong(expected, Tag(c, kClaimed))) {
            return;
        }
        Slots& own = workerOf(t).own;
        solveChunk(c, t, own, &chunk.owner);
        expected = Tag(c, kClaimed);
        if (!chunk.owner.compare_exchange_strong(expected, Tag(c, kPublishing))) {
            return;
        }
        std::move(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(countOf(c)),
                  chunk.slots.begin());
        chunk.owner.store(Tag(c, kFilled), std::memory_order_release);
        chunk.owner.notify_all();
    };
    // Claims the next chunk if there is one and its buffer has been handed on.
    auto claim = [&](std::size_t& c) {
        std::size_t n = nextChunk.load();
        while (n < chunks && n < handedOn.load(std::memory_order_acquire) + ring) {
            if (nextChunk.compare_exchange_weak(n, n + 1)) {
                c = n;
                return true;
            }
        }
        return false;
    };

    int accepted = 0;
    std::ptrdiff_t lastSolved = -1;
    std::exception_ptr failure;
    std::size_t failedAt = 0;
    // Hands on chunk `c` from `slots`; false once a fault or a callback ended
    // the run.
    auto handOn = [&](std::size_t c, Slots& slots) {
        const std::size_t first = c * kChunk;
        for (std::size_t i = 0; i < countOf(c); ++i) {
            Slot& slot = slots[i];
            if (slot.visit.solved) {
                lastSolved = static_cast<std::ptrdiff_t>(first + i);
            }
            try {
                if (slot.fault) {
                    std::rethrow_exception(slot.fault);
                }
                if (slot.visit.accepted) {
                    ++accepted;
                    if (onRow) {
                        onRow(slot.point, slot.row);
                    }
                }
            } catch (...) {
                failure = std::current_exception();
                failedAt = first + i;
                return false;
            }
        }
        return true;
    };
    // The slots of chunk `c`, once the caller's thread has them.
    auto await = [&](std::size_t c) -> Slots& {
        Chunk& chunk = buffers[c % ring];
        for (;;) {
            std::uint64_t owner = chunk.owner.load(std::memory_order_acquire);
            if (owner == Tag(c, kFilled)) {
                return chunk.slots;
            }
            if (owner == Tag(c, kPublishing)) {
                chunk.owner.wait(owner, std::memory_order_acquire);
            } else if (std::size_t mine = 0; claim(mine)) {
                fill(mine, 0);
            } else if (chunk.owner.compare_exchange_strong(owner, Tag(c, kTakenOver))) {
                Slots& own = workerOf(0).own;
                solveChunk(c, 0, own, nullptr);
                return own;
            }
        }
    };

    // The caller's thread hands on; the others are tasks of an arena of the
    // team's size, which start as the library's threads come free (on a
    // busy machine some may start late or never, and the caller's thread
    // then solves their chunks).
    auto handOnAll = [&] {
        for (std::size_t c = 0; c < chunks; ++c) {
            if (!handOn(c, await(c))) {
                stop.store(true);
            }
            buffers[c % ring].owner.store(Tag(c + ring, kAwaiting));
            // Past the last chunk when stopping, so that every waiting
            // thread wakes and sees it. Waiting threads are woken once
            // half the ring is free again, not for every chunk.
            handedOn.store(stop.load() ? chunks + ring : c + 1, std::memory_order_release);
            if (stop.load() || (c + 1) % wakeEvery == 0) {
                handedOn.notify_all();
            }
            if (stop.load()) {
                break;
            }
        }
        stop.store(true);
        handedOn.store(chunks + ring, std::memory_order_release);
        handedOn.notify_all();
    };
    const std::vector<int> cores = SpreadCores();
    auto solveAhead = [&](std::size_t t) {
        const OnCore onCore(cores.size() >= 2 ? cores[(t - 1) % cores.size()] : -1);
        while (!stop.load()) {
            if (std::size_t c = 0; claim(c)) {
                fill(c, t);
                continue;
            }
            if (nextChunk.load() >= chunks) {
                return;
            }
            // A whole ring ahead: sleep until half of it is handed on.
            const std::size_t seen = handedOn.load(std::memory_order_acquire);
            if (nextChunk.load() >= seen + ring) {
                handedOn.wait(seen, std::memory_order_acquire);
            }
        }
    };
    tbb::task_arena arena(threads);
    arena.execute([&] {
        tbb::task_group group;
        for (std::size_t t = 1; t < team; ++t) {
            group.run([&solveAhead, t] { solveAhead(t); });
        }
        handOnAll();
        group.wait();
    });

    // Leave the caller's state as one thread would have: the results of the
    // last point solved (solved again here, the same numbers) and the last
    // value visited in the varied field.
    Value& field = *VariedField(state, state.VaryParam);
    try {
        if (lastSolved >= 0) {
            field = Value(values[static_cast<std::size_t>(lastSolved)]);
            solver.solve(state);
        }
    } catch (...) {
        // The fault already in hand is the one to report.
    }
    field = Value(values[failure ? failedAt : values.size() - 1]);
    if (failure) {
        std::rethrow_exception(failure);
    }
    return accepted;
}

}  // namespace

SweepPoint SweepPointOf(const ChannelState& state) {
    return PointOf(state);
}

ColumnTexts SweepHeaders(const ChannelState& state, HeaderStyle style) {
    const bool irregular = state.ChanType == ChannelType::Irregular;
    const QString length = UnitLabelText(state, kCodeLength);
    ColumnTexts h;
    h[kColFlow] = QStringLiteral("Flow, ") + UnitLabelText(state, kCodeFlow);
    h[kColDepth] = (irregular ? QStringLiteral("WSEL, ") : QStringLiteral("Depth, ")) + length;
    h[kColSlope] = QStringLiteral("Slope, ") + UnitLabelText(state, kCodeSlope);
    h[kColMann] = QStringLiteral("n");
    if (irregular) {
        h[kColSize] =
            style == HeaderStyle::Table ? QStringLiteral("Irr.Geom.") : QStringLiteral("-");
    } else if (state.ChanType == ChannelType::Circular) {
        h[kColSize] = QStringLiteral("Dia., ") + UnitLabelText(state, kCodeDiameter);
    } else {
        h[kColSize] = QStringLiteral("B.Width, ") + UnitLabelText(state, kCodeLength2);
    }
    h[kColVelocity] = QStringLiteral("Vel., ") + UnitLabelText(state, kCodeVelocity);
    h[kColVelHead] = QStringLiteral("Vel.H., ") + length;
    h[kColArea] = QStringLiteral("Area, ") + UnitLabelText(state, kCodeArea);
    h[kColWP] = QStringLiteral("WP, ") + length;
    h[kColHRad] = QStringLiteral("H.Rad., ") + length;
    h[kColTopW] = QStringLiteral("Top W., ") + length;
    h[kColFroude] = QStringLiteral("Froude#");
    h[kColCritD] = QStringLiteral("Crit.D., ") + length;
    if (!irregular) {
        h[kColCritS] = QStringLiteral("Crit.S., ") + UnitLabelText(state, kCodeSlope);
    }
    return h;
}

void AppendTableCell(std::string& text, const SweepPoint& point, const ChannelState& state,
                     const NumberTexts& numbers, int column) {
    if (TableShowsDash(state, column)) {
        text += '-';
    } else if (state.ChanType == ChannelType::Irregular && column == kColCritS) {
        // An irregular section has no critical slope: the cell stays empty.
    } else if (ShownByDecimals(column)) {
        numbers.appendDec(text, point[column], 1.0, state.EngDigs);
    } else {
        numbers.appendSig(text, point[column], 1.0, state.SigDigs);
    }
}

void TableRowCells(const SweepPoint& point, const ChannelState& state, const NumberTexts& numbers,
                   RowCells& cells) {
    cells.text_.clear();
    cells.ends_[0] = 0;
    for (int c = 1; c <= kSweepColumns; ++c) {
        AppendTableCell(cells.text_, point, state, numbers, c);
        cells.ends_.at(c) = cells.text_.size();
    }
}

ColumnTexts TableRowTexts(const SweepPoint& point, const ChannelState& state,
                          const NumberTexts& numbers) {
    RowCells row;
    TableRowCells(point, state, numbers, row);
    ColumnTexts cells;
    for (int c = 1; c <= kSweepColumns; ++c) {
        const std::string_view text = row[c];
        cells[c] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return cells;
}

int VariedColumn(int varyParam) {
    switch (varyParam) {
        case kCodeLength:
            return kColDepth;
        case kCodeFlow:
            return kColFlow;
        case kCodeSlope:
            return kColSlope;
        case kCodeNone:
            return kColMann;
        case kCodeDiameter:
        case kCodeLength2:
            return kColSize;
        default:
            return 0;
    }
}

int RunSweep(ChannelState& state, const FieldTexts& texts, const NumberTexts& numbers, bool endSnap,
             const SweepCallback& onPoint) {
    SweepOptions options;
    options.endSnap = endSnap;
    return RunSweep(state, texts, numbers, options, [&onPoint](const SweepPoint& p, SweepRow&) {
        if (onPoint) {
            onPoint(p);
        }
    });
}

int RunSweep(ChannelState& state, const FieldTexts& texts, const NumberTexts& numbers,
             const SweepOptions& options, const SweepRowCallback& onRow) {
    if (VariedField(state, state.VaryParam) == nullptr ||
        state.VaryMin.kind() != Value::Kind::Number ||
        state.VaryMax.kind() != Value::Kind::Number ||
        state.VaryIncrement.kind() != Value::Kind::Number) {
        return 0;
    }
    const double lo = state.VaryMin.number();
    const double hi = state.VaryMax.number();
    const double step = state.VaryIncrement.number();
    // The dialogs never let these through; the command line hands its
    // numbers straight in, and none of them may keep the loop from ending.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || !(step > 0.0) ||
        (hi - lo) / step > kMaxSweepSteps) {
        return 0;
    }

    const std::vector<double> values = StepValues(lo, hi, step, options.endSnap);
    const PointSolver solver(state);
    const int threads = ThreadsFor(options.threads, values.size(), state.ChanType);
    const int accepted =
        threads == 1 || values.empty()
            ? SweepOnOneThread(state, numbers, values, solver, options, onRow)
            : SweepInParallel(state, numbers, values, solver, options, onRow, threads);
    RestoreInputs(state, texts, numbers);
    return accepted;
}

void RestoreInputs(ChannelState& state, const FieldTexts& texts, const NumberTexts& numbers) {
    auto restore = [&numbers](const QString& text, double factor, Value& target) {
        if (const std::optional<double> x = numbers.read(text)) {
            target = Value(*x * factor);
        }
    };
    restore(texts.tbDepth, state.factor(kCodeLength), state.Depth);
    restore(texts.tbFlow, state.factor(kCodeFlow), state.Flow);
    restore(texts.tbMann, 1.0, state.Mann);
    restore(texts.tbSlope, 1.0, state.Slope);
    restore(texts.tbDiameter, state.factor(kCodeDiameter), state.Diameter);
    restore(texts.tbBaseWidth, state.factor(kCodeLength), state.BaseWidth);
}

}  // namespace hydrolark
