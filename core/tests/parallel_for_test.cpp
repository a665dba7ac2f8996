/*
 * Checks that parallelFor covers a range exactly once, in pieces no longer than the grain,
 * whichever thread calls it. The calls follow one pattern: a counter at zero, parallelFor, then a
 * wait on that counter. Pieces may still be running when parallelFor returns, so the counter and
 * all the body refers to must live until the wait is over. Coverage records hits, pieces and
 * threads for the simple loops. The later tests nest loops and run several at once, comparing sums
 * or filled arrays.
 */
#include "core/parallel_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vl {
namespace {

// A fixed topology keeps the tests independent of the processor they run on.
CpuTopology smallMachine() {
    return fallbackTopology(8, 0xFF);
}

// Per-index hit counts and the pieces the body was called with.
struct Coverage {
    // In the initialisers, size means the parameter. The member of that name is declared after
    // hits and has no value yet when the array is allocated.
    explicit Coverage(uint32_t size) : hits(new std::atomic<uint8_t>[size]), size(size) {
        for (uint32_t i = 0; i < size; ++i) {
            hits[i].store(0);
        }
    }
    std::unique_ptr<std::atomic<uint8_t>[]> hits;
    uint32_t size;
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
    std::vector<std::thread::id> threads;

    // The hits are atomic so that an index wrongly given to two threads is counted twice instead
    // of raced on. The lock covers both vectors, which keeps pieces[i] and threads[i] about the
    // same call.
    void operator()(uint32_t first, uint32_t end) {
        for (uint32_t i = first; i < end; ++i) {
            hits[i].fetch_add(1, std::memory_order_relaxed);
        }
        std::lock_guard lock(mutex);
        pieces.emplace_back(first, end);
        threads.push_back(std::this_thread::get_id());
    }
};

// After stop() the pool pointer is null and there is nothing to wait on, so parallelFor must have
// finished the range itself. The counter must be back at zero either way.
void runLoop(WorkerPoolHandle& handle, uint32_t first, uint32_t end, uint32_t grain, Coverage& coverage) {
    CompletionCounter counter{0};
    // Coverage holds a mutex and cannot be copied, so the body refers to it.
    auto body = [&coverage](uint32_t a, uint32_t b) { coverage(a, b); };
    const ParallelBody parallelBody = parallelBodyOf(body);
    parallelFor(handle, counter, first, end, grain, parallelBody);
    if (WorkerPool* pool = handle.pool.load()) {
        pool->wait(counter);
    }
    EXPECT_EQ(counter.load(), 0u);
}

TEST(ParallelFor, EveryIndexIsCoveredExactlyOnce) {
    struct Case {
        int32_t workers;
        uint32_t first, end, grain;
    };
    // The last three cases are a grain of zero, an empty range and a range whose end lies before
    // its start.
    const Case cases[] = {
        {0, 0, 100000, 1000}, {3, 0, 100000, 1000}, {7, 0, 1000000, 4096},
        {7, 17, 99991, 1},    {3, 5, 32769, 32768}, {1, 0, 1, 1},
        {3, 0, 2000, 0},      {3, 10, 10, 4},       {3, 50, 20, 4},
    };
    for (const Case& c : cases) {
        WorkerPoolHandle handle(c.workers, smallMachine());
        // As large as the longest range, so that hits outside a shorter one are noticed.
        Coverage coverage(1000000);
        runLoop(handle, c.first, c.end, c.grain, coverage);
        bool exact = true;
        for (uint32_t i = 0; i < coverage.size; ++i) {
            // For the reversed range 50 to 20 this holds for no index, so the body must not have
            // run.
            const bool inside = i >= c.first && i < c.end;
            exact = exact && coverage.hits[i].load() == (inside ? 1 : 0);
        }
        EXPECT_TRUE(exact) << c.workers << " workers, [" << c.first << ", " << c.end << ") grain " << c.grain;
        // A grain of zero is treated as one.
        const uint32_t grain = std::max(c.grain, 1u);
        for (const auto& [a, b] : coverage.pieces) {
            EXPECT_LE(b - a, grain);
            EXPECT_LT(a, b);
        }
    }
}

TEST(ParallelFor, SmallRangesRunAsOnePieceOrSplitOnce) {
    WorkerPoolHandle handle(3, smallMachine());
    Coverage one(32768);
    runLoop(handle, 0, 32768, 32768, one);
    // A range no longer than the grain is not split and does not leave the calling thread.
    ASSERT_EQ(one.pieces.size(), 1u);
    EXPECT_EQ(one.threads[0], std::this_thread::get_id());

    Coverage two(32769);
    runLoop(handle, 0, 32769, 32768, two);
    // Pieces may finish in either order.
    std::sort(two.pieces.begin(), two.pieces.end());
    // The middle is rounded down: 32769 splits at 16384, and the right half gets the odd index.
    EXPECT_EQ(two.pieces, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 16384}, {16384, 32769}}));
}

TEST(ParallelFor, WithoutWorkersAllRunsOnTheCallerAndRightHalvesCount) {
    WorkerPoolHandle handle(0, smallMachine());
    Coverage coverage(8);
    runLoop(handle, 0, 8, 1, coverage);
    EXPECT_EQ(coverage.pieces.size(), 8u);
    for (const std::thread::id& id : coverage.threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    // Cutting eight indices into single ones takes seven splits. Each right half is queued as a
    // task, while the leftmost piece runs directly and is not counted.
    EXPECT_EQ(handle.pool.load()->slots[0].tasksRun.load(), 7u);
}

TEST(ParallelFor, StoppedPoolRunsOnTheCaller) {
    WorkerPoolHandle handle(2, smallMachine());
    handle.stop();
    Coverage coverage(5000);
    runLoop(handle, 0, 5000, 100, coverage);
    uint32_t covered = 0;
    for (const auto& [a, b] : coverage.pieces) {
        covered += b - a;
    }
    EXPECT_EQ(covered, 5000u);
    EXPECT_EQ(std::count(coverage.threads.begin(), coverage.threads.end(), std::this_thread::get_id()),
              static_cast<std::ptrdiff_t>(coverage.pieces.size()));
}

constexpr uint32_t kRows = 48;
constexpr uint32_t kColumns = 3000;

// Sum of row * kColumns + column over a grid, each row an inner parallel loop.
uint64_t nestedSum(WorkerPoolHandle& handle) {
    std::atomic<uint64_t> sum{0};
    WorkerPool& pool = *handle.pool.load();
    auto row = [&](uint32_t rowFirst, uint32_t rowEnd) {
        for (uint32_t r = rowFirst; r < rowEnd; ++r) {
            // Each row has its own counter, so the wait below ends with this row and not with the
            // whole grid.
            CompletionCounter inner{0};
            auto cells = [&sum, r](uint32_t a, uint32_t b) {
                uint64_t local = 0;
                for (uint32_t c = a; c < b; ++c) {
                    local += uint64_t{r} * kColumns + c;
                }
                // Adding once per piece keeps threads from contending for the sum at each cell.
                sum.fetch_add(local, std::memory_order_relaxed);
            };
            const ParallelBody cellBody = parallelBodyOf(cells);
            parallelFor(handle, inner, 0, kColumns, 97, cellBody);
            // The counter and the cells body live in this iteration, so it must not end earlier.
            // The wait is itself inside an outer task; the waiting thread can run queued tasks
            // meanwhile, so nested loops do not block each other.
            pool.wait(inner);
        }
    };
    const ParallelBody rowBody = parallelBodyOf(row);
    CompletionCounter outer{0};
    parallelFor(handle, outer, 0, kRows, 1, rowBody);
    pool.wait(outer);
    return sum.load();
}

// The cells are numbered 0 to n - 1 with n = 144000, so the sum is n(n - 1) / 2 = 10367928000.
// That exceeds 32 bits, hence the wide type.
constexpr uint64_t kNestedSum = uint64_t{kRows} * kColumns * (uint64_t{kRows} * kColumns - 1) / 2;

TEST(ParallelFor, NestedLoopsGiveExactSumsFromEveryKindOfThread) {
    WorkerPoolHandle handle(4, smallMachine());
    WorkerPool& pool = *handle.pool.load();
    EXPECT_EQ(nestedSum(handle), kNestedSum) << "creating thread";

    // From a worker: a task in the creator's deque that a worker steals while
    // the creator only watches.
    std::atomic<uint64_t> fromWorker{0};
    // A start value that is no slot: the creator has 0, workers count from 1 and other threads get
    // -1.
    std::atomic<int32_t> workerSlot{-5};
    CompletionCounter counter{0};
    int32_t slot = 0;
    WorkerTask* task = pool.allocTask(slot);
    storeTaskCallable(*task, [&] {
        workerSlot.store(pool.callerSlot());
        fromWorker.store(nestedSum(handle));
    });
    pool.submit(task, counter, slot);
    // pool.wait could run the task on this thread, and the check for a worker slot would then
    // fail.
    while (counter.load() != 0) {
        std::this_thread::yield();
    }
    EXPECT_GE(workerSlot.load(), 1);
    EXPECT_EQ(fromWorker.load(), kNestedSum) << "worker";

    uint64_t fromForeign = 0;
    std::thread foreign([&] { fromForeign = nestedSum(handle); });
    // The join also makes the plain result variable readable here.
    foreign.join();
    EXPECT_EQ(fromForeign, kNestedSum) << "foreign thread";
}

// Several threads run many short loops at once; a wait that returned before
// its own loop finished shows up as an unfinished index.
TEST(ParallelFor, ConcurrentLoopsNeverEndEarly) {
    WorkerPoolHandle handle(3, smallMachine());
    constexpr int kThreads = 3;
    constexpr int kLoops = 150;
    std::atomic<int> earlyReturns{0};
    auto loops = [&] {
        for (int loop = 0; loop < kLoops; ++loop) {
            // Plain bytes suffice because each index belongs to one piece. Counting them is valid
            // only because the wait also makes the writes of other threads visible.
            std::vector<uint8_t> done(4000, 0);
            auto body = [&done](uint32_t a, uint32_t b) { std::fill(done.begin() + a, done.begin() + b, 1); };
            const ParallelBody parallelBody = parallelBodyOf(body);
            CompletionCounter counter{0};
            parallelFor(handle, counter, 0, 4000, 64, parallelBody);
            handle.pool.load()->wait(counter);
            if (std::count(done.begin(), done.end(), 1) != 4000) {
                earlyReturns.fetch_add(1);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back(loops);
    }
    // The creating thread takes part as well, so four threads run 600 loops in total.
    loops();
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(earlyReturns.load(), 0);
}

} // namespace
} // namespace vl
