#pragma once
// Parallel loops over an index range on the worker pool by lazy halving: the
// calling thread hands right halves to the pool until its own deque holds work,
// then eats the rest in grain-sized pieces itself.

#include "core/worker_pool.h"

#include <cstdint>

namespace vl {

// The loop's function and its data; body(pieceFirst, pieceEnd) may run concurrently
// on disjoint pieces. Must outlive the loop, until WorkerPool::wait has returned.
struct ParallelBody {
    void (*run)(const void* context, uint32_t first, uint32_t end) = nullptr;
    const void* context = nullptr;
};

// The closure a loop's task stores: one piece still to be split or run.
struct ParallelRange {
    WorkerPoolHandle* handle;
    CompletionCounter* counter;
    uint32_t first;
    uint32_t end;
    uint32_t grain;
    uint32_t reserved; // always 0
    const ParallelBody* body;
};
static_assert(sizeof(ParallelRange) <= sizeof(WorkerTask::storage));

// Runs `body` over [first, end) in pieces of at most `grain` (at least 1) indices.
// Returns when the caller's own share is done; call WorkerPool::wait(counter)
// before using the results. A pool without workers (or a stopped one) runs
// everything on the caller. An empty or reversed range does nothing.
void parallelFor(WorkerPoolHandle& handle, CompletionCounter& counter, uint32_t first, uint32_t end,
                 uint32_t grain, const ParallelBody& body);

// A body calling `f(first, end)`; `f` must outlive the loop.
template <typename F> ParallelBody parallelBodyOf(const F& f) {
    return {[](const void* context, uint32_t first, uint32_t end) {
                (*static_cast<const F*>(context))(first, end);
            },
            &f};
}

} // namespace vl
