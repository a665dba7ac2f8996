#pragma once
// The particle step's loops: a parallel loop on the worker pool, waited for
// before the step goes on. The frame thread helps while it waits.

#include "core/parallel_for.h"
#include "core/worker_pool.h"

#include <cstdint>

namespace vl {

// Runs f(pieceFirst, pieceEnd) over [first, end) in pieces of at most `grain`
// and returns when every piece is done. A pool without workers splits the
// range by the same halving on the calling thread.
template <typename F>
void runPieces(WorkerPoolHandle& handle, uint32_t first, uint32_t end, uint32_t grain, const F& f) {
    CompletionCounter counter{0};
    const ParallelBody body = parallelBodyOf(f);
    parallelFor(handle, counter, first, end, grain, body);
    if (WorkerPool* pool = handle.pool.load(std::memory_order_acquire)) {
        pool->wait(counter);
    }
}

} // namespace vl
