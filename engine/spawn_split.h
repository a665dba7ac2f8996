#pragma once
// Which side simulates what: the split of the frame's spark emitters between
// the GPU and the CPU particle pool by a hash of their emitter slot (so all
// stars of one burst live on the same side), and the hybrid mode's once-a-
// second step of the CPU share by the measured times. Pure functions.

#include <cstdint>

namespace vl {

// A number 0..1023 spread evenly over the emitter slots.
uint32_t slotHash(uint32_t slotAndKind);

// The CPU takes the requests whose slot hash lies below the share's
// threshold; a share of 1 or more takes everything.
bool sparkRequestOnCpu(uint32_t slotAndKind, float cpuShare);

// The share after one hybrid step: more CPU work while the GPU is the
// bottleneck and the CPU has room, less when the CPU is late or the GPU idles.
float nextHybridShare(float cpuShare, double cpuMs, double gpuMs, double targetMs);

} // namespace vl
