/*
 * Stateless arithmetic for sharing spark work: a slot hash compared with the CPU share, and a
 * small step of that share.
 */
#include "engine/spawn_split.h"

namespace vl {

uint32_t slotHash(uint32_t slotAndKind) {
    // The upper bits are dropped, so requests that differ only there share a side.
    const uint32_t slot = slotAndKind & 0xFFFFu;
    return (slot * 0x9E3779B1u) >> 22;
}

bool sparkRequestOnCpu(uint32_t slotAndKind, float cpuShare) {
    if (cpuShare >= 1.0f) {
        return true;
    }
    // Written this way round, the test also catches NaN.
    if (!(cpuShare > 0.0f)) {
        return false;
    }
    // A share of 0.25 gives 256, a quarter of the 1024 hash values.
    const uint32_t threshold = static_cast<uint32_t>(static_cast<int32_t>(cpuShare * 1024.0f));
    return slotHash(slotAndKind) < threshold;
}

float nextHybridShare(float cpuShare, double cpuMs, double gpuMs, double targetMs) {
    if (gpuMs > 0.85 * targetMs && cpuMs < 0.7 * gpuMs && cpuShare < 0.75f) {
        return cpuShare + 0.05f;
    }
    if ((cpuMs > 0.6 * targetMs || gpuMs < 0.5 * targetMs) && cpuShare > 0.05f) {
        return cpuShare - 0.05f;
    }
    return cpuShare;
}

} // namespace vl
