#pragma once
// The burst composer: turns one `BurstRequest` into spark descriptors and
// requests, the break flash, the flash light, smoke, sound and, for the
// multi-stage shells, delayed secondary bursts. Director (frame) thread only.

#include "show/emission.h"
#include "show/show_records.h"

#include <cstdint>

namespace vl {

// Composes the burst into the context's lists; returns the estimate of the
// particles it emitted (stars plus their expected trail sparks).
int32_t composeBurst(const BurstRequest& request, const EmissionContext& context);

} // namespace vl
