#pragma once
// The particle step's loops over index ranges: on the worker pool when the
// step has a handle, split by halving down to the grain.

#include <cstdint>

namespace vl {

struct WorkerPoolHandle;

// One piece of a loop: body(context, pieceFirst, pieceEnd).
struct RangeBody {
    void (*run)(void* context, uint32_t first, uint32_t end);
    void* context;
};

// Runs `body` over [first, end) in pieces of at most `grain` and returns when
// every piece is done. Pieces may run concurrently on disjoint ranges.
void runPieces(WorkerPoolHandle* pool, uint32_t first, uint32_t end, uint32_t grain, const RangeBody& body);

template <typename F>
void runPieces(WorkerPoolHandle* pool, uint32_t first, uint32_t end, uint32_t grain, F& f) {
    const RangeBody body{[](void* context, uint32_t a, uint32_t b) { (*static_cast<F*>(context))(a, b); }, &f};
    runPieces(pool, first, end, grain, body);
}

} // namespace vl
