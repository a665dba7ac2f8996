#include "core/worker_pool.h"

#include "core/os.h"
#include "core/thread_services.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vl {
namespace {

constexpr int64_t kRingMask = kWorkerDequeCapacity - 1;
constexpr uint32_t kWorkerSpinLimit = 256;
constexpr uint32_t kWaiterSpinLimit = 1024;
constexpr uint32_t kWaiterSpinAfterSleep = 960;

// What a thread knows about the pool it serves.
struct ThreadState {
    const WorkerPool* pool = nullptr; // null for threads that are not workers
    int32_t slot = -1;
    uint32_t random = 0;   // xorshift state for the choice of victims
    int32_t depth = 0;     // tasks running nested on this thread
    uint32_t threadId = 0; // cached; 0 until first needed
};

thread_local ThreadState tls;

uint32_t thisThreadId() {
    if (tls.threadId == 0) {
        tls.threadId = static_cast<uint32_t>(currentThreadId());
    }
    return tls.threadId;
}

void pause(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        spinPause();
    }
}

uint32_t nextRandom() {
    uint32_t x = tls.random;
    if (x == 0) {
        x = (thisThreadId() * 0x9E3779B1u) | 1u;
    }
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    tls.random = x;
    return x;
}

// The owner's push; false when the deque already holds its capacity.
bool pushBottom(WorkerSlot& s, WorkerTask* task) {
    const int64_t b = s.bottom.load(std::memory_order_relaxed);
    const int64_t t = s.top.load(std::memory_order_acquire);
    if (b - t >= kWorkerDequeCapacity) {
        return false;
    }
    // The ring entry publishes the task's contents to the thief that reads it.
    s.ring[b & kRingMask].store(task, std::memory_order_release);
    s.bottom.store(b + 1, std::memory_order_release);
    return true;
}

// The owner's pop. The store of `bottom` must be ordered before the load of `top`
// (both sequentially consistent) so that the owner and a thief never both take the
// last task; that race is settled by the compare-exchange of `top`.
WorkerTask* popBottom(WorkerSlot& s) {
    const int64_t b = s.bottom.load(std::memory_order_relaxed) - 1;
    s.bottom.store(b, std::memory_order_seq_cst);
    int64_t t = s.top.load(std::memory_order_seq_cst);
    if (b < t) {
        s.bottom.store(b + 1, std::memory_order_relaxed);
        return nullptr;
    }
    WorkerTask* task = s.ring[b & kRingMask].load(std::memory_order_relaxed);
    if (b > t) {
        return task;
    }
    if (!s.top.compare_exchange_strong(t, t + 1, std::memory_order_seq_cst, std::memory_order_relaxed)) {
        task = nullptr;
    }
    s.bottom.store(b + 1, std::memory_order_relaxed);
    return task;
}

// A thief's take from the top; retries while other thieves win, null when empty.
WorkerTask* stealTop(WorkerSlot& s) {
    for (;;) {
        int64_t t = s.top.load(std::memory_order_seq_cst);
        const int64_t b = s.bottom.load(std::memory_order_seq_cst);
        if (t >= b) {
            return nullptr;
        }
        // Read before the compare-exchange: once `top` moves the owner may reuse the entry.
        WorkerTask* task = s.ring[t & kRingMask].load(std::memory_order_acquire);
        if (s.top.compare_exchange_strong(t, t + 1, std::memory_order_seq_cst, std::memory_order_relaxed)) {
            return task;
        }
    }
}

void linkBlock(TaskBlock& block, WorkerSlot& owner) {
    for (int32_t i = 0; i < kTaskBlockSize; ++i) {
        block.tasks[i].owner = &owner;
        block.tasks[i].next = (i + 1 < kTaskBlockSize) ? &block.tasks[i + 1] : nullptr;
    }
}

void destroyCallable(WorkerTask& task) {
    if (task.manage != nullptr) {
        task.manage(nullptr, task);
    }
    task.invoke = nullptr;
    task.manage = nullptr;
}

} // namespace

WorkerSlot::~WorkerSlot() {
    for (TaskBlock* block : blocks) {
        for (WorkerTask& task : block->tasks) {
            destroyCallable(task);
        }
        delete block;
    }
}

int32_t workerThreadCount(int32_t profile, int32_t cpuMode, int32_t workerThreads,
                          const CpuTopology& topology) {
    const int32_t logical = std::max(1, topology.logicalProcessors);
    const int32_t cores = std::max(1, topology.physicalCores);
    const int32_t mode = (profile == 3) ? 2 : cpuMode;
    int64_t workers = 0;
    switch (mode) {
    case 1: {
        const int32_t performance = topology.hybrid ? topology.performanceCores : cores / 2;
        workers = std::max(1, performance - 1);
        break;
    }
    case 2:
        workers = std::max(0, logical - 1);
        break;
    case 3:
        workers = std::clamp<int64_t>(workerThreads, 1, int64_t{2} * logical);
        break;
    default:
        workers = std::max(1, std::min(logical, cores) - 1);
        break;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(workers, 0, kMaxWorkerThreads));
}

int32_t workerThreadCount(const Settings& settings, const CpuTopology& topology) {
    return workerThreadCount(settings.Profile, settings.CpuMode, settings.WorkerThreads, topology);
}

int32_t workerGroup(int32_t worker, int32_t workerCount, const std::vector<int32_t>& groupProcessorCounts) {
    if (groupProcessorCounts.empty()) {
        return 0;
    }
    int64_t total = 0;
    for (int32_t count : groupProcessorCounts) {
        total += count;
    }
    const int64_t target = int64_t{worker - 1} * total / std::max(1, workerCount);
    int64_t sum = 0;
    for (size_t g = 0; g < groupProcessorCounts.size(); ++g) {
        sum += groupProcessorCounts[g];
        if (sum > target) {
            return static_cast<int32_t>(g);
        }
    }
    return static_cast<int32_t>(groupProcessorCounts.size() - 1);
}

WorkerPool::WorkerPool(WorkerPoolHandle& owner, int32_t workerCount, const CpuTopology& topology)
    : handle(&owner), slotCount(static_cast<uint32_t>(workerCount) + 1), creatorThreadId(thisThreadId()),
      slots(new WorkerSlot[slotCount]), nsPerTick(1e9 / static_cast<double>(performanceFrequency())) {
    if (workerCount == 0) {
        return;
    }
    startBarrier.store(static_cast<uint64_t>(workerCount));
    threads.reserve(static_cast<size_t>(workerCount));
    for (int32_t i = 1; i <= workerCount; ++i) {
        // A thread that cannot start ends the process: no smaller pool is made.
        threads.emplace_back([this, i, &topology] { workerMain(i, topology); });
    }
    for (uint64_t left = startBarrier.load(); left != 0; left = startBarrier.load()) {
        waitOnWide(startBarrier, left, kWaitForever);
    }
}

WorkerPool::~WorkerPool() {
    shutdown();
    releaseLeftoverTasks();
    delete[] slots;
}

void WorkerPool::workerMain(int32_t slot, const CpuTopology& topology) {
    tls.pool = this;
    tls.slot = slot;
    tls.random = 0x7F4A7C15u - static_cast<uint32_t>(slot) * 0x61C88647u;
    nameCurrentThread("vl-worker-" + std::to_string(slot));
    if (topology.processorGroups >= 2 && !topology.groupMasks.empty()) {
        const int32_t group =
            workerGroup(slot, static_cast<int32_t>(slotCount - 1), topology.groupProcessorCounts);
        if (static_cast<size_t>(group) < topology.groupMasks.size()) {
            setCurrentThreadGroupAffinity(group, topology.groupMasks[static_cast<size_t>(group)]);
        }
    }
    const uint64_t before = startBarrier.fetch_sub(1);
    if (before == 0) {
        std::abort(); // more workers reported ready than were started
    }
    if (before == 1) {
        wakeAllOnWide(startBarrier);
    }
    workerLoop(slot);
}

void WorkerPool::workerLoop(int32_t slot) {
    uint32_t idle = 0;
    for (;;) {
        if (WorkerTask* task = takeTask(slot)) {
            runTask(task, slot);
            idle = 0;
            continue;
        }
        // Only read when nothing was found, so tasks queued at shutdown still run.
        if (stopping.load()) {
            return;
        }
        if (++idle < kWorkerSpinLimit) {
            pause(idle < 16 ? 1 : idle < 64 ? 4 : 16);
            continue;
        }
        const int32_t seen = wakeEpoch.load();
        sleepers.fetch_add(1);
        takePendingWake();
        WorkerTask* task = takeTask(slot);
        if (task == nullptr && !stopping.load()) {
            waitOnWord(wakeEpoch, seen);
        }
        takePendingWake();
        sleepers.fetch_sub(1);
        if (task != nullptr) {
            runTask(task, slot);
        }
        idle = 0;
    }
}

int32_t WorkerPool::callerSlot() const {
    if (tls.pool == this) {
        return tls.slot;
    }
    return thisThreadId() == creatorThreadId ? 0 : -1;
}

WorkerTask* WorkerPool::allocTask(int32_t& outSlot) {
    outSlot = callerSlot();
    if (outSlot < 0) {
        return new WorkerTask();
    }
    WorkerSlot& s = slots[outSlot];
    if (s.localFree == nullptr) {
        s.localFree = s.remoteFree.exchange(nullptr, std::memory_order_acquire);
    }
    if (s.localFree == nullptr) {
        TaskBlock* block = new TaskBlock();
        s.blocks.push_back(block);
        linkBlock(*block, s);
        s.localFree = &block->tasks[0];
    }
    WorkerTask* task = s.localFree;
    s.localFree = task->next;
    task->next = nullptr;
    return task;
}

void WorkerPool::submit(WorkerTask* task, CompletionCounter& counter, int32_t slot) {
    task->counter = &counter;
    // Counted before the task can be seen by another thread, so no wait ends early.
    counter.fetch_add(1, std::memory_order_relaxed);
    if (slot < 0 || !pushBottom(slots[slot], task)) {
        pushGlobal(task);
    }
    // Pairs with a worker's announcement in `sleepers` before its last look for work.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleepers.load(std::memory_order_relaxed) > 0) {
        wakeOneSleeper();
    }
}

// Wakes a sleeper unless every announced sleeper already has a wake on its way:
// a woken worker may take a while to run, and further wakes would only repeat
// the system call.
void WorkerPool::wakeOneSleeper() {
    int32_t pending = wakesPending.load();
    do {
        if (pending >= sleepers.load()) {
            return;
        }
    } while (!wakesPending.compare_exchange_weak(pending, pending + 1));
    wakeEpoch.fetch_add(1);
    wakeOneOnWord(wakeEpoch);
}

// Called by a worker as it starts and as it ends a sleep. A wake that found nobody
// asleep leaves a count behind; taking one at every start and end keeps such a
// count from holding back the wakes of later sleepers (at worst one call repeats).
void WorkerPool::takePendingWake() {
    int32_t pending = wakesPending.load();
    while (pending > 0 && !wakesPending.compare_exchange_weak(pending, pending - 1)) {
    }
}

bool WorkerPool::pushGlobal(WorkerTask* task) {
    task->next = nullptr;
    std::lock_guard lock(globalMutex);
    if (globalTail != nullptr) {
        globalTail->next = task;
    } else {
        globalHead = task;
    }
    globalTail = task;
    globalCount.fetch_add(1);
    return true;
}

WorkerTask* WorkerPool::popGlobal() {
    if (globalCount.load() == 0) {
        return nullptr;
    }
    std::lock_guard lock(globalMutex);
    WorkerTask* task = globalHead;
    if (task == nullptr) {
        return nullptr;
    }
    globalHead = task->next;
    if (globalHead == nullptr) {
        globalTail = nullptr;
    }
    globalCount.fetch_sub(1);
    return task;
}

int64_t WorkerPool::queuedCount() const {
    const int32_t slot = callerSlot();
    if (slot < 0) {
        return 0;
    }
    const WorkerSlot& s = slots[slot];
    return std::max<int64_t>(0, s.bottom.load(std::memory_order_relaxed) -
                                    s.top.load(std::memory_order_relaxed));
}

WorkerTask* WorkerPool::stealTask(int32_t slot) {
    const uint32_t start = nextRandom() % slotCount;
    for (uint32_t k = 0; k < slotCount; ++k) {
        const uint32_t victim = (start + k) % slotCount;
        if (static_cast<int32_t>(victim) == slot) {
            continue;
        }
        if (WorkerTask* task = stealTop(slots[victim])) {
            slots[slot < 0 ? 0 : slot].steals.fetch_add(1, std::memory_order_relaxed);
            return task;
        }
    }
    return nullptr;
}

WorkerTask* WorkerPool::takeTask(int32_t slot) {
    if (slot >= 0) {
        if (WorkerTask* task = popBottom(slots[slot])) {
            return task;
        }
    }
    if (WorkerTask* task = popGlobal()) {
        return task;
    }
    return stealTask(slot);
}

void WorkerPool::runTask(WorkerTask* task, int32_t slot) {
    WorkerSlot& stats = slots[slot < 0 ? 0 : slot];
    if (tls.depth++ == 0) {
        const uint64_t start = performanceCounter();
        task->invoke(*task);
        stats.busyTicks.fetch_add(performanceCounter() - start, std::memory_order_relaxed);
    } else {
        task->invoke(*task); // nested tasks are inside the outer one's time
    }
    --tls.depth;
    destroyCallable(*task);
    stats.tasksRun.fetch_add(1, std::memory_order_relaxed);
    // The task is finished and counted before it goes back to a free list: once
    // recycled another thread may refill it with a different counter.
    CompletionCounter* counter = task->counter;
    task->counter = nullptr;
    recycle(task, slot);
    if (counter->fetch_sub(1, std::memory_order_acq_rel) == kCounterWaiterFlag + 1) {
        wakeAllOnWide(*counter); // the address only: the waiter may have gone already
    }
}

void WorkerPool::recycle(WorkerTask* task, int32_t slot) {
    WorkerSlot* owner = task->owner;
    if (owner == nullptr) {
        delete task;
        return;
    }
    if (slot >= 0 && owner == &slots[slot]) {
        task->next = owner->localFree;
        owner->localFree = task;
        return;
    }
    WorkerTask* head = owner->remoteFree.load(std::memory_order_relaxed);
    do {
        task->next = head;
    } while (!owner->remoteFree.compare_exchange_weak(head, task, std::memory_order_release,
                                                      std::memory_order_relaxed));
}

void WorkerPool::wait(CompletionCounter& counter) {
    if ((counter.load(std::memory_order_acquire) & ~kCounterWaiterFlag) == 0) {
        return;
    }
    const int32_t slot = callerSlot();
    uint32_t idle = 0;
    for (;;) {
        if ((counter.load(std::memory_order_acquire) & ~kCounterWaiterFlag) == 0) {
            counter.fetch_and(~kCounterWaiterFlag, std::memory_order_acq_rel);
            return;
        }
        if (WorkerTask* task = takeTask(slot)) {
            runTask(task, slot);
            idle = 0;
            continue;
        }
        if (++idle < kWaiterSpinLimit) {
            pause(idle < 16 ? 1 : idle < 64 ? 4 : 16);
            continue;
        }
        uint64_t value = counter.load(std::memory_order_acquire);
        while ((value & ~kCounterWaiterFlag) != 0 &&
               !counter.compare_exchange_weak(value, value | kCounterWaiterFlag, std::memory_order_acq_rel)) {
        }
        if ((value & ~kCounterWaiterFlag) == 0) {
            counter.fetch_and(~kCounterWaiterFlag, std::memory_order_acq_rel);
            return;
        }
        // At most 1 ms, so a wake that comes too early costs little.
        waitOnWide(counter, value | kCounterWaiterFlag, 1);
        idle = kWaiterSpinAfterSleep;
    }
}

void WorkerPool::shutdown() {
    if (stopping.exchange(true)) {
        return;
    }
    wakeEpoch.fetch_add(1);
    wakeAllOnWord(wakeEpoch);
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

// Tasks nobody ran (a pool without workers that was never waited on): their
// callables are destroyed; tasks allocated alone are freed.
void WorkerPool::releaseLeftoverTasks() {
    for (WorkerTask* task = globalHead; task != nullptr;) {
        WorkerTask* next = task->next;
        destroyCallable(*task);
        if (task->owner == nullptr) {
            delete task;
        }
        task = next;
    }
    globalHead = globalTail = nullptr;
    globalCount.store(0);
}

WorkerPoolHandle::WorkerPoolHandle(int32_t workers, const CpuTopology& topology)
    : workerCount(std::clamp(workers, 0, kMaxWorkerThreads)) {
    pool.store(new WorkerPool(*this, workerCount, topology), std::memory_order_release);
}

namespace {

// The process pool's handle for the exit handler; cleared when the handle goes.
std::atomic<WorkerPoolHandle*> processPool{nullptr};

} // namespace

WorkerPoolHandle::~WorkerPoolHandle() {
    WorkerPoolHandle* self = this;
    processPool.compare_exchange_strong(self, nullptr);
    stop();
}

void WorkerPoolHandle::stop() {
    if (WorkerPool* state = pool.exchange(nullptr)) {
        delete state;
    }
}

namespace {

// Runs at exit before the handle's static destructor, which then finds the pool stopped.
void stopProcessPool() {
    if (WorkerPoolHandle* handle = processPool.load()) {
        handle->stop();
    }
}

WorkerPoolHandle& makeProcessPool(const Settings& settings) {
    const CpuTopology& topology = cpuTopology();
    static WorkerPoolHandle handle(workerThreadCount(settings, topology), topology);
    return handle;
}

} // namespace

WorkerPoolHandle& workerPool(const Settings& settings) {
    static WorkerPoolHandle& handle = [&]() -> WorkerPoolHandle& {
        WorkerPoolHandle& made = makeProcessPool(settings);
        processPool.store(&made);
        std::atexit(stopProcessPool);
        return made;
    }();
    return handle;
}

} // namespace vl
