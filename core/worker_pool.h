#pragma once
// The process-wide work-stealing task pool. Each slot (0 = the thread that
// created the pool, 1..workerCount = the worker threads) owns a deque of 2048
// tasks that only its thread pushes and pops at the bottom while other threads
// steal from the top; a mutex-guarded global FIFO takes the tasks of foreign
// threads and of full deques. Tasks live in per-slot blocks of 256 and go back
// to their slot's free lists, so the steady path allocates nothing. Idle workers
// sleep on an address; waiters help by running tasks until their counter is 0.

#include "core/cpu_topology.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

namespace vl {

struct Settings;

constexpr int32_t kMaxWorkerThreads = 256;
constexpr int64_t kWorkerDequeCapacity = 2048;
constexpr int32_t kTaskBlockSize = 256;

// Bits 0..62: tasks submitted against the counter and not yet finished; bit 63:
// a waiter sleeps on it. Owned by the caller of a parallel operation.
using CompletionCounter = std::atomic<uint64_t>;
constexpr uint64_t kCounterWaiterFlag = 0x8000000000000000ull;

struct WorkerSlot;

struct alignas(64) WorkerTask {
    alignas(16) unsigned char storage[48]; // the callable
    void (*invoke)(WorkerTask& task) = nullptr;
    // Null destination: destroy the stored callable; else copy it to `destination`.
    void (*manage)(void* destination, WorkerTask& task) = nullptr;
    CompletionCounter* counter = nullptr;
    WorkerTask* next = nullptr;  // free list or global FIFO
    WorkerSlot* owner = nullptr; // slot whose block holds the task; null: allocated alone
};

struct alignas(64) TaskBlock {
    WorkerTask tasks[kTaskBlockSize];
};

struct alignas(64) WorkerSlot {
    std::atomic<int64_t> top{0};                // steal end: advanced by compare-exchange only
    alignas(64) std::atomic<int64_t> bottom{0}; // owner's end: written by the owner only
    std::atomic<WorkerTask*> ring[kWorkerDequeCapacity] = {};
    WorkerTask* localFree = nullptr;                          // owner only
    alignas(64) std::atomic<WorkerTask*> remoteFree{nullptr}; // pushed by others, taken whole by the owner
    std::vector<TaskBlock*> blocks;
    // Read without locks by the diagnostics.
    alignas(64) std::atomic<uint64_t> tasksRun{0};
    std::atomic<uint64_t> steals{0};
    std::atomic<uint64_t> busyTicks{0};

    WorkerSlot() = default;
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;
    ~WorkerSlot();
};

class WorkerPool;

// Owns a pool for its lifetime; `workerPool` keeps the process's one. Not movable:
// the pool points back at it.
struct WorkerPoolHandle {
    int32_t workerCount = 0;
    std::atomic<WorkerPool*> pool{nullptr}; // null before start and after stop

    // Starts `workerCount` (0..256) workers spread over the topology's processor groups.
    WorkerPoolHandle(int32_t workers, const CpuTopology& topology);
    ~WorkerPoolHandle();
    WorkerPoolHandle(const WorkerPoolHandle&) = delete;
    WorkerPoolHandle& operator=(const WorkerPoolHandle&) = delete;

    // Stops, wakes and joins the workers (queued tasks still run) and frees the
    // pool. Safe to call more than once and from the static destructor.
    void stop();
};

// The process-wide pool, created on the first call from that call's settings
// (later calls return the same pool); the calling thread becomes slot 0.
WorkerPoolHandle& workerPool(const Settings& settings);

// Worker threads for the settings' CPU mode (and profile) on a machine.
int32_t workerThreadCount(int32_t profile, int32_t cpuMode, int32_t workerThreads,
                          const CpuTopology& topology);
int32_t workerThreadCount(const Settings& settings, const CpuTopology& topology);
// Processor group of worker `worker` (1-based) of `workerCount`, in proportion to the groups' sizes.
int32_t workerGroup(int32_t worker, int32_t workerCount, const std::vector<int32_t>& groupProcessorCounts);

class alignas(64) WorkerPool {
  public:
    WorkerPool(WorkerPoolHandle& handle, int32_t workerCount, const CpuTopology& topology);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // A task ready to be filled; `outSlot` gets the caller's slot (-1 for a foreign thread).
    WorkerTask* allocTask(int32_t& outSlot);
    // Counts the task against `counter` and queues it; `slot` as allocTask gave it.
    void submit(WorkerTask* task, CompletionCounter& counter, int32_t slot);
    // Tasks in the caller's own deque; 0 for a foreign thread.
    int64_t queuedCount() const;
    // Returns when bits 0..62 of `counter` are 0, running tasks meanwhile.
    void wait(CompletionCounter& counter);
    // One task from the own deque, the global FIFO or another slot; null when none.
    WorkerTask* takeTask(int32_t slot);
    // Stops and joins the workers once; later calls do nothing.
    void shutdown();

    // Slot of the calling thread: its worker slot, 0 for the creator, else -1.
    int32_t callerSlot() const;

    WorkerPoolHandle* handle;
    uint32_t slotCount;
    uint32_t creatorThreadId;
    WorkerSlot* slots;
    std::vector<std::thread> threads;
    double nsPerTick;
    std::mutex globalMutex;
    WorkerTask* globalHead = nullptr;
    WorkerTask* globalTail = nullptr;
    std::atomic<int32_t> globalCount{0};
    alignas(64) std::atomic<int32_t> wakeEpoch{0};
    std::atomic<int32_t> sleepers{0};
    std::atomic<int32_t> wakesPending{0}; // wakes issued that no sleeper has answered yet
    std::atomic<bool> stopping{false};
    alignas(64) std::atomic<uint64_t> startBarrier{0};

  private:
    void workerMain(int32_t slot, const CpuTopology& topology);
    void workerLoop(int32_t slot);
    void runTask(WorkerTask* task, int32_t slot);
    void recycle(WorkerTask* task, int32_t slot);
    void wakeOneSleeper();
    void takePendingWake();
    bool pushGlobal(WorkerTask* task);
    WorkerTask* popGlobal();
    WorkerTask* stealTask(int32_t slot);
    void releaseLeftoverTasks();
};

// Stores a copy of the callable `f` (run as f()) in the task and sets its entries.
template <typename F> void storeTaskCallable(WorkerTask& task, const F& f) {
    static_assert(sizeof(F) <= sizeof(task.storage) && alignof(F) <= 16, "callable too large for a task");
    static_assert(std::is_nothrow_copy_constructible_v<F>);
    new (task.storage) F(f);
    task.invoke = [](WorkerTask& t) { (*std::launder(reinterpret_cast<F*>(t.storage)))(); };
    task.manage = [](void* destination, WorkerTask& t) {
        F* stored = std::launder(reinterpret_cast<F*>(t.storage));
        if (destination == nullptr) {
            stored->~F();
        } else {
            new (destination) F(*stored);
        }
    };
}

} // namespace vl
