#pragma once
// The memory the process holds of its own, for the overlay and the benchmark
// records. Any thread.

#include <cstdint>

namespace vl {

// Private bytes of the process (0 when unknown).
uint64_t processPrivateBytes();

} // namespace vl
