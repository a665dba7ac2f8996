#include "show/particle_loops.h"

namespace vl {
namespace {

// The halving of the parallel loop, run on the calling thread.
void halve(uint32_t first, uint32_t end, uint32_t grain, const RangeBody& body) {
    if (end - first <= grain) {
        body.run(body.context, first, end);
        return;
    }
    uint32_t hi = end;
    while (hi - first > grain) {
        const uint32_t mid = first + (hi - first) / 2;
        halve(mid, hi, grain, body);
        hi = mid;
    }
    body.run(body.context, first, hi);
}

} // namespace

void runPieces(WorkerPoolHandle*, uint32_t first, uint32_t end, uint32_t grain, const RangeBody& body) {
    halve(first, end, grain, body);
}

} // namespace vl
