/*
 * Runs a loop by queuing upper halves as pool tasks and keeping the lowest part for the caller.
 * submitRange builds a ParallelRange inside the task's own storage, and invokeRange passes it back
 * to parallelFor, so a queued half can be split again by the thread that takes it.
 */
#include "core/parallel_for.h"

#include <algorithm>
#include <new>

namespace vl {
namespace {

ParallelRange& storedRange(WorkerTask& task) {
    return *std::launder(reinterpret_cast<ParallelRange*>(task.storage));
}

void invokeRange(WorkerTask& task) {
    const ParallelRange r = storedRange(task);
    parallelFor(*r.handle, *r.counter, r.first, r.end, r.grain, *r.body);
}

// The closure owns nothing: destroying it does nothing, copying copies the fields.
void manageRange(void* destination, WorkerTask& task) {
    if (destination != nullptr) {
        new (destination) ParallelRange(storedRange(task));
    }
}

void submitRange(WorkerPool& pool, const ParallelRange& range) {
    int32_t slot = -1;
    WorkerTask* task = pool.allocTask(slot);
    // The slot may still hold an earlier task's closure, which is destroyed before the new one is
    // built over it.
    if (task->manage != nullptr) {
        task->manage(nullptr, *task);
    }
    new (task->storage) ParallelRange(range);
    task->invoke = invokeRange;
    task->manage = manageRange;
    pool.submit(task, *range.counter, slot);
}

} // namespace

void parallelFor(WorkerPoolHandle& handle, CompletionCounter& counter, uint32_t first, uint32_t end,
                 uint32_t grain, const ParallelBody& body) {
    if (first >= end) {
        return;
    }
    grain = std::max<uint32_t>(grain, 1); // a grain of 0 would never shrink the range
    if (end - first <= grain) {
        body.run(body.context, first, end);
        return;
    }
    WorkerPool* pool = handle.pool.load(std::memory_order_acquire);
    const bool workers = pool != nullptr && handle.workerCount > 0;
    uint32_t hi = end;
    // For [0, 1000) with grain 100 and a queue that stays at two after two submits, 500..1000 and
    // 250..500 are queued, then the caller runs 0..100, 100..200 and 200..250.
    while (hi - first > grain) {
        if (workers && pool->queuedCount() >= 2) {
            // The deque already feeds the thieves: eat one piece instead of splitting.
            body.run(body.context, first, first + grain);
            first += grain;
            continue;
        }
        // Halving the difference avoids the overflow that first + hi could cause.
        const uint32_t mid = first + (hi - first) / 2;
        if (workers) {
            submitRange(*pool, ParallelRange{&handle, &counter, mid, hi, grain, 0, &body});
        } else {
            // Without workers the upper half runs here before the lower one, so pieces do not come
            // in ascending order.
            parallelFor(handle, counter, mid, hi, grain, body);
            if (pool != nullptr) {
                pool->slots[0].tasksRun.fetch_add(1, std::memory_order_relaxed);
            }
        }
        hi = mid;
    }
    body.run(body.context, first, hi);
}

} // namespace vl
