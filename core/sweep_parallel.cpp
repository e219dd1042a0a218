#include "core/sweep_parallel.h"

#include <pthread.h>
#include <sched.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>

#include "core/run_definition.h"

namespace hydrolark::sweep {

namespace {

// The work (ns of one core) a thread must be given to pay for itself: a
// thread of the library woken on an idle core of a busy machine can take a
// millisecond or more to run, and each one copies the channel and its
// number texts and takes its share of the hand-over. Below it, more threads
// only spend CPU time: a 10,000-row trapezoid table (about 9 ms of one core)
// took twice the CPU time on 15 threads that it took on one, and no less
// time.
constexpr double kWorkPerThread = 1.2e6;

// The measured cost of a point with its row (ns of one core, Release build,
// one core pinned): a trapezoid-family point about 0.9 us, a pipe's about
// 3.5 us, an irregular section's about 0.11 us per segment (11 us for 100
// points) and its texts.
double CostOfPoint(const ChannelState& channel) {
    switch (channel.ChanType) {
        case ChannelType::Circular:
            return 3500.0;
        case ChannelType::Irregular:
            return 1000.0 + 110.0 * std::max(1, channel.IrregCount - 1);
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            break;
    }
    return 900.0;
}

// One value's outcome, filled by a worker and handed on by the caller's
// thread.
struct Slot {
    bool accepted = false;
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
constexpr std::size_t kChunk = kSearchGroup;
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

// One run on a team of threads. The caller's thread (thread 0) hands on;
// the others solve ahead as tasks of an arena of the team's size, which
// start as the library's threads come free (on a busy machine some may start
// late or never, and the caller's thread then solves their chunks).
class ParallelRun {
  public:
    ParallelRun(const ChannelState& channel, int varyParam, const NumberTexts& numbers,
                const std::vector<double>& values, const PointSolver& solver,
                const SweepOptions& options, int threads);
    ParallelRun(const ParallelRun&) = delete;
    ParallelRun& operator=(const ParallelRun&) = delete;

    // Runs the team; returns the accepted points, or throws the fault that
    // ended the run.
    int run(const SweepRowCallback& onRow);

  private:
    // Each thread solves on its own copy: the solvers write into the state.
    // The copies (about 7 kB each, with the point table) are made by the
    // threads themselves as they start, not one after another up front.
    struct Worker {
        Worker(const ChannelState& s, const NumberTexts& n) : state(s), texts(n) {}
        ChannelState state;
        NumberTexts texts;
        Slots own;
        SearchesAhead ahead;
    };

    Worker& workerOf(std::size_t t);
    std::size_t countOf(std::size_t c) const {
        return std::min(kChunk, values_.size() - c * kChunk);
    }
    void solveChunk(std::size_t c, std::size_t t, Slots& slots,
                    const std::atomic<std::uint64_t>* owner);
    void solveClaimed(std::size_t c, std::size_t t);
    bool claimNext(std::size_t& c);
    bool handOnChunk(std::size_t c, Slots& slots, const SweepRowCallback& onRow);
    Slots& readySlots(std::size_t c);
    void handOnInOrder(const SweepRowCallback& onRow);
    void solveAhead(std::size_t t);

    const ChannelState& channel_;
    const int varyParam_;
    const NumberTexts& numbers_;
    const std::vector<double>& values_;
    const PointSolver& solver_;
    const SweepOptions& options_;
    const int threads_;
    const std::size_t team_;
    const std::size_t chunks_;
    const std::size_t ring_;
    const std::size_t wakeEvery_;
    std::vector<std::optional<Worker>> workers_;
    std::vector<Chunk> buffers_;
    const std::vector<int> cores_;
    std::atomic<std::size_t> nextChunk_{0};
    std::atomic<std::size_t> handedOn_{0};
    std::atomic<bool> stop_{false};
    int accepted_ = 0;
    std::exception_ptr failure_;
};

ParallelRun::ParallelRun(const ChannelState& channel, int varyParam, const NumberTexts& numbers,
                         const std::vector<double>& values, const PointSolver& solver,
                         const SweepOptions& options, int threads)
    : channel_(channel),
      varyParam_(varyParam),
      numbers_(numbers),
      values_(values),
      solver_(solver),
      options_(options),
      threads_(threads),
      team_(static_cast<std::size_t>(threads)),
      chunks_((values.size() + kChunk - 1) / kChunk),
      ring_(std::min(chunks_, kRingPerThread * team_)),
      wakeEvery_(std::max<std::size_t>(1, ring_ / 2)),
      workers_(team_),
      buffers_(ring_),
      cores_(SpreadCores()) {
    for (std::size_t b = 0; b < ring_; ++b) {
        buffers_[b].owner.store(Tag(b, kAwaiting));
    }
}

ParallelRun::Worker& ParallelRun::workerOf(std::size_t t) {
    if (!workers_[t]) {
        workers_[t].emplace(channel_, numbers_);
    }
    return *workers_[t];
}

// Solves chunk `c` into `slots`; a thread that claimed it gives up as soon
// as the chunk has been taken over (`owner` no longer its tag).
void ParallelRun::solveChunk(std::size_t c, std::size_t t, Slots& slots,
                             const std::atomic<std::uint64_t>* owner) {
    Worker& w = workerOf(t);
    ChannelState& s = w.state;
    Value& field = *VariedField(s, varyParam_);
    const std::size_t first = c * kChunk;
    w.ahead.prepare(s, varyParam_, field, &values_[first], countOf(c), solver_);
    for (std::size_t i = 0; i < countOf(c); ++i) {
        if (owner != nullptr && owner->load(std::memory_order_relaxed) != Tag(c, kClaimed)) {
            return;
        }
        Slot& slot = slots[i];
        // The row's bytes keep their buffer: the slots go round the ring,
        // so a run soon makes its rows without allocating.
        slot.accepted = false;
        slot.point = SweepPoint{};
        ClearRow(slot.row);
        slot.fault = nullptr;
        try {
            slot.accepted =
                VisitValue(s, varyParam_, field, values_[first + i], solver_, w.ahead.help(i));
            if (slot.accepted) {
                slot.point = PointOf(s);
                if (options_.makeRow) {
                    options_.makeRow(slot.point, s, w.texts, slot.row);
                }
            }
        } catch (...) {
            slot.fault = std::current_exception();
        }
    }
}

// Solves a claimed chunk and puts it into its buffer, unless the caller's
// thread has taken it over meanwhile.
void ParallelRun::solveClaimed(std::size_t c, std::size_t t) {
    Chunk& chunk = buffers_[c % ring_];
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
}

// Claims the next chunk if there is one and its buffer has been handed on.
bool ParallelRun::claimNext(std::size_t& c) {
    std::size_t n = nextChunk_.load();
    while (n < chunks_ && n < handedOn_.load(std::memory_order_acquire) + ring_) {
        if (nextChunk_.compare_exchange_weak(n, n + 1)) {
            c = n;
            return true;
        }
    }
    return false;
}

// Hands on chunk `c` from `slots`; false once a fault or a callback ended
// the run.
bool ParallelRun::handOnChunk(std::size_t c, Slots& slots, const SweepRowCallback& onRow) {
    for (std::size_t i = 0; i < countOf(c); ++i) {
        Slot& slot = slots[i];
        try {
            if (slot.fault) {
                std::rethrow_exception(slot.fault);
            }
            if (slot.accepted) {
                ++accepted_;
                if (onRow) {
                    onRow(slot.point, slot.row);
                }
            }
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
    }
    return true;
}

// The slots of chunk `c`, once the caller's thread has them: filled by a
// worker, or solved here, the next free chunk first.
Slots& ParallelRun::readySlots(std::size_t c) {
    Chunk& chunk = buffers_[c % ring_];
    for (;;) {
        std::uint64_t owner = chunk.owner.load(std::memory_order_acquire);
        if (owner == Tag(c, kFilled)) {
            return chunk.slots;
        }
        if (owner == Tag(c, kPublishing)) {
            chunk.owner.wait(owner, std::memory_order_acquire);
        } else if (std::size_t mine = 0; claimNext(mine)) {
            solveClaimed(mine, 0);
        } else if (chunk.owner.compare_exchange_strong(owner, Tag(c, kTakenOver))) {
            Slots& own = workerOf(0).own;
            solveChunk(c, 0, own, nullptr);
            return own;
        }
    }
}

void ParallelRun::handOnInOrder(const SweepRowCallback& onRow) {
    for (std::size_t c = 0; c < chunks_; ++c) {
        if (!handOnChunk(c, readySlots(c), onRow)) {
            stop_.store(true);
        }
        buffers_[c % ring_].owner.store(Tag(c + ring_, kAwaiting));
        // Past the last chunk when stopping, so that every waiting thread
        // wakes and sees it. Waiting threads are woken once half the ring
        // is free again, not for every chunk.
        handedOn_.store(stop_.load() ? chunks_ + ring_ : c + 1, std::memory_order_release);
        if (stop_.load() || (c + 1) % wakeEvery_ == 0) {
            handedOn_.notify_all();
        }
        if (stop_.load()) {
            break;
        }
    }
    stop_.store(true);
    handedOn_.store(chunks_ + ring_, std::memory_order_release);
    handedOn_.notify_all();
}

void ParallelRun::solveAhead(std::size_t t) {
    const OnCore onCore(cores_.size() >= 2 ? cores_[(t - 1) % cores_.size()] : -1);
    while (!stop_.load()) {
        if (std::size_t c = 0; claimNext(c)) {
            solveClaimed(c, t);
            continue;
        }
        if (nextChunk_.load() >= chunks_) {
            return;
        }
        // A whole ring ahead: sleep until half of it is handed on.
        const std::size_t seen = handedOn_.load(std::memory_order_acquire);
        if (nextChunk_.load() >= seen + ring_) {
            handedOn_.wait(seen, std::memory_order_acquire);
        }
    }
}

int ParallelRun::run(const SweepRowCallback& onRow) {
    tbb::task_arena arena(threads_);
    arena.execute([&] {
        tbb::task_group group;
        for (std::size_t t = 1; t < team_; ++t) {
            group.run([this, t] { solveAhead(t); });
        }
        handOnInOrder(onRow);
        group.wait();
    });
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    return accepted_;
}

}  // namespace

int ThreadsFor(int asked, std::size_t points, const ChannelState& channel) {
    if (asked > 0) {
        return asked;
    }
    const double work = static_cast<double>(points) * CostOfPoint(channel);
    const auto useful = static_cast<std::size_t>(work / kWorkPerThread);
    const auto available =
        static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
    return static_cast<int>(std::max<std::size_t>(1, std::min(available, useful)));
}

int SweepInParallel(const ChannelState& channel, int varyParam, const NumberTexts& numbers,
                    const std::vector<double>& values, const PointSolver& solver,
                    const SweepOptions& options, const SweepRowCallback& onRow, int threads) {
    ParallelRun run(channel, varyParam, numbers, values, solver, options, threads);
    return run.run(onRow);
}

}  // namespace hydrolark::sweep
