/*
 * Checks how many workers the settings give, how workers are spread over processor groups, and how
 * the pool queues, runs, steals and finishes tasks. The thread that creates a pool has slot 0,
 * workers count from 1 and other threads get -1. A task goes through allocTask, storeTaskCallable
 * and submit, and its counter falls back to zero once it has run. Several tests use a pool without
 * workers: nothing runs there until a thread waits, so queue lengths can be checked exactly.
 */
#include "core/worker_pool.h"

#include "core/parallel_for.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vl {
namespace {

// The last argument matters only for a hybrid machine; otherwise all cores count as performance
// cores.
CpuTopology machine(int32_t logical, int32_t cores, bool hybrid = false, int32_t performance = 0) {
    CpuTopology t = fallbackTopology(logical, 0);
    t.physicalCores = cores;
    t.hybrid = hybrid;
    t.performanceCores = hybrid ? performance : cores;
    return t;
}

TEST(WorkerThreadCount, RulesPerMode) {
    // Names for the plain integers that the function takes as its mode.
    enum { Automatic = 0, Balanced = 1, Maximum = 2, Custom = 3 };
    struct Case {
        const char* name;
        CpuTopology topology;
        int32_t profile, cpuMode, workerThreads, workers;
    };
    // Eight cores with 16 threads give 7 workers in automatic mode, 3 in balanced and 15 in
    // maximum, where one processor is left for the caller. A custom count is held between 1 and
    // twice the logical processors, so 300 on eight becomes 16. Profile 3 acts like maximum
    // whatever the mode. The cap of 256 comes last: 600 is allowed on 1000 processors but still
    // becomes 256.
    const Case cases[] = {
        {"1 processor, automatic", machine(1, 1), 0, Automatic, 8, 1},
        {"1 processor, balanced", machine(1, 1), 0, Balanced, 8, 1},
        {"1 processor, maximum", machine(1, 1), 0, Maximum, 8, 0},
        {"8 processors, custom 300", machine(8, 8), 0, Custom, 300, 16},
        {"8 processors, custom 0", machine(8, 8), 0, Custom, 0, 1},
        {"8 processors, custom 5", machine(8, 8), 0, Custom, 5, 5},
        {"16 threads on 8 cores, automatic", machine(16, 8), 0, Automatic, 8, 7},
        {"16 threads on 8 cores, balanced", machine(16, 8), 0, Balanced, 8, 3},
        {"16 threads on 8 cores, maximum", machine(16, 8), 0, Maximum, 8, 15},
        {"hybrid with 6 fast cores, balanced", machine(20, 14, true, 6), 0, Balanced, 8, 5},
        {"hardware profile overrides balanced", machine(16, 8), 3, Balanced, 8, 15},
        {"hardware profile overrides custom", machine(16, 8), 3, Custom, 2, 15},
        {"other profile keeps custom", machine(16, 8), 2, Custom, 2, 2},
        {"unknown mode is automatic", machine(16, 8), 0, 9, 8, 7},
        {"maximum capped at 256", machine(1000, 500), 0, Maximum, 8, 256},
        {"automatic capped at 256", machine(1000, 500), 0, Automatic, 8, 256},
        {"custom capped at 256", machine(1000, 500), 0, Custom, 600, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workerThreadCount(c.profile, c.cpuMode, c.workerThreads, c.topology), c.workers) << c.name;
    }
}

TEST(WorkerThreadCount, CapLeavesOneMoreSlotForTheCreator) {
    // The handle applies the cap of 256 to the count it is given, even on a machine described as
    // having one processor.
    WorkerPoolHandle handle(300, machine(1, 1));
    EXPECT_EQ(handle.workerCount, 256);
    EXPECT_EQ(handle.pool.load()->slotCount, 257u);
}

TEST(WorkerGroup, WorkersFollowTheGroupSizes) {
    struct Case {
        std::vector<int32_t> groups;
        int32_t workers;
        std::vector<int32_t> expected; // group of worker 1..n
    };
    // Groups of 48 and 16 share four workers as one per 16 processors, so three go to group 0 and
    // one to group 1. Without any group sizes all go to group 0.
    const Case cases[] = {
        {{64, 64}, 4, {0, 0, 1, 1}},
        {{48, 16}, 4, {0, 0, 0, 1}},
        {{8, 8, 8}, 3, {0, 1, 2}},
        {{}, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        // Workers count from 1 because slot 0 is the creator's, hence the w - 1 in the lookup.
        for (int32_t w = 1; w <= c.workers; ++w) {
            EXPECT_EQ(workerGroup(w, c.workers, c.groups), c.expected[size_t(w - 1)]) << "worker " << w;
        }
    }
}

// Queues one task that adds 1 to `hits` and records the slot that ran it.
void submitCounting(WorkerPool& pool, CompletionCounter& counter, std::atomic<int>& hits,
                    std::atomic<int>* ranOnSlot = nullptr) {
    // allocTask replaces this value with the slot of the calling thread, and submit must get the
    // same one.
    int32_t slot = -2;
    WorkerTask* task = pool.allocTask(slot);
    // The task holds references, so the counters it uses must live until it has run.
    storeTaskCallable(*task, [&hits, ranOnSlot, &pool] {
        hits.fetch_add(1);
        if (ranOnSlot != nullptr) {
            ranOnSlot->store(pool.callerSlot());
        }
    });
    pool.submit(task, counter, slot);
}

TEST(WorkerPool, FullDequeSpillsToTheGlobalQueue) {
    WorkerPoolHandle handle(0, machine(1, 1));
    WorkerPool& pool = *handle.pool.load();
    CompletionCounter counter{0};
    std::atomic<int> hits{0};
    // With no workers nothing leaves the deque, so it fills to exactly its capacity.
    for (int i = 0; i < kWorkerDequeCapacity; ++i) {
        submitCounting(pool, counter, hits);
    }
    EXPECT_EQ(pool.queuedCount(), kWorkerDequeCapacity);
    EXPECT_EQ(pool.globalCount.load(), 0);
    submitCounting(pool, counter, hits);
    // queuedCount leaves out the global queue, so the extra task shows up only in globalCount.
    EXPECT_EQ(pool.queuedCount(), kWorkerDequeCapacity);
    EXPECT_EQ(pool.globalCount.load(), 1);
    EXPECT_EQ(counter.load(), uint64_t(kWorkerDequeCapacity + 1));
    pool.wait(counter);
    EXPECT_EQ(hits.load(), kWorkerDequeCapacity + 1);
    EXPECT_EQ(counter.load(), 0u);
    // The waiting creator emptied both queues itself, and the tasks count on its slot.
    EXPECT_EQ(pool.slots[0].tasksRun.load(), uint64_t(kWorkerDequeCapacity + 1));
    EXPECT_EQ(pool.queuedCount(), 0);
}

TEST(WorkerPool, WaitOnAFinishedCounterTouchesNoQueue) {
    WorkerPoolHandle handle(0, machine(1, 1));
    WorkerPool& pool = *handle.pool.load();
    CompletionCounter pending{0};
    CompletionCounter finished{0};
    std::atomic<int> hits{0};
    submitCounting(pool, pending, hits);
    // The counter is already zero, so the wait must return without picking up the unrelated task.
    pool.wait(finished);
    EXPECT_EQ(pool.queuedCount(), 1);
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(pool.slots[0].tasksRun.load(), 0u);
    // Besides the check, this runs the task while hits still exists; the pool is destroyed after
    // it and would run what is left.
    pool.wait(pending);
    EXPECT_EQ(hits.load(), 1);
}

TEST(WorkerPool, ForeignThreadQueuesGloballyStealsAndCountsOnSlotZero) {
    WorkerPoolHandle handle(0, machine(1, 1));
    WorkerPool& pool = *handle.pool.load();
    CompletionCounter mine{0};
    std::atomic<int> hits{0};
    for (int i = 0; i < 10; ++i) {
        submitCounting(pool, mine, hits); // into slot 0's deque
    }
    int32_t foreignSlot = 0;
    int32_t globalAfterSubmit = 0;
    int64_t foreignQueued = -1;
    std::thread foreign([&] {
        CompletionCounter theirs{0};
        foreignSlot = pool.callerSlot();
        // A thread without a slot has no deque, so its task goes to the global queue.
        submitCounting(pool, theirs, hits);
        globalAfterSubmit = pool.globalCount.load();
        // The count covers the calling thread's own deque, so it is 0 although ten tasks lie in
        // slot 0's.
        foreignQueued = pool.queuedCount();
        pool.wait(theirs);
        pool.wait(mine); // steals slot 0's tasks
    });
    foreign.join();
    EXPECT_EQ(foreignSlot, -1);
    EXPECT_EQ(globalAfterSubmit, 1);
    EXPECT_EQ(foreignQueued, 0);
    EXPECT_EQ(hits.load(), 11);
    EXPECT_EQ(pool.queuedCount(), 0);
    // Ten tasks came from slot 0's deque and one from the global queue, so ten are steals and
    // eleven are runs. A thread without a slot has its work counted on slot 0.
    EXPECT_EQ(pool.slots[0].steals.load(), 10u);
    EXPECT_EQ(pool.slots[0].tasksRun.load(), 11u);
}

TEST(WorkerPool, TasksQueuedAtShutdownStillRun) {
    // Declared outside the block so that they outlive the pool whose tasks use them.
    std::atomic<int> hits{0};
    CompletionCounter counter{0};
    constexpr int kTasks = 400;
    {
        WorkerPoolHandle handle(2, machine(4, 4));
        WorkerPool& pool = *handle.pool.load();
        for (int i = 0; i < kTasks; ++i) {
            int32_t slot = 0;
            WorkerTask* task = pool.allocTask(slot);
            storeTaskCallable(*task, [&hits] {
                // 400 tasks of at least 50 microseconds are 20 milliseconds of work for two
                // workers, which leaves tasks queued when stop() is called.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                hits.fetch_add(1);
            });
            pool.submit(task, counter, slot);
        }
        handle.stop();
        // Checked right after stop(), which may therefore return only when the queued tasks have
        // run.
        EXPECT_EQ(hits.load(), kTasks);
        // Code that holds on to the handle can tell from the null pointer that the pool has
        // stopped.
        EXPECT_EQ(handle.pool.load(), nullptr);
        handle.stop(); // a second stop does nothing; so does the destructor
    }
    EXPECT_EQ(counter.load(), 0u);
}

// Every round lets the workers fall asleep, then queues one task per worker that
// can only finish when all of them run at once: each submit must wake a sleeper.
TEST(WorkerPool, SleepingWorkersWakeForNewWork) {
    constexpr int kWorkers = 3;
    WorkerPoolHandle handle(kWorkers, machine(4, 4));
    WorkerPool& pool = *handle.pool.load();
    int completeRounds = 0;
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::atomic<int> started{0};
        std::atomic<int> metAll{0};
        CompletionCounter counter{0};
        for (int i = 0; i < kWorkers; ++i) {
            int32_t slot = 0;
            WorkerTask* task = pool.allocTask(slot);
            storeTaskCallable(*task, [&started, &metAll] {
                started.fetch_add(1);
                // The time limit turns a missed wake-up into a failed round instead of a hang.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (started.load() < kWorkers && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::yield();
                }
                // The loop may have ended by time, so the condition is tested again.
                if (started.load() >= kWorkers) {
                    metAll.fetch_add(1);
                }
            });
            pool.submit(task, counter, slot);
        }
        while (counter.load() != 0) { // the creator only watches: the workers must run all three
            std::this_thread::yield();
        }
        // A round counts only if all three tasks saw each other running.
        completeRounds += metAll.load() == kWorkers ? 1 : 0;
    }
    EXPECT_EQ(completeRounds, 20);
}

TEST(WorkerPool, ProcessPoolIsCreatedOnceFromTheFirstSettings) {
    Settings settings;
    settings.CpuMode = 3;
    settings.WorkerThreads = 2;
    // This must be the first request for the pool in the process, since later settings are
    // ignored.
    WorkerPoolHandle& first = workerPool(settings);
    settings.WorkerThreads = 5;
    EXPECT_EQ(&workerPool(settings), &first);
    // Repeats the custom rule of at most twice the logical processors. With at least one processor
    // that limit is 2 or more, so two workers are expected on any machine.
    EXPECT_EQ(first.workerCount, std::min(2, 2 * std::max(1, cpuTopology().logicalProcessors)));
    // The pool was created by this thread, which therefore has slot 0.
    EXPECT_EQ(first.pool.load()->callerSlot(), 0);
    // It is stopped by the exit handler and again by its static destructor.
}

} // namespace
} // namespace vl
