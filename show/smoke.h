#pragma once
// Smoke puffs on the processor: building puff `index` of a smoke request from
// its hash chain, and one step of a puff (relaxation towards the wind with
// noise and buoyancy). The GPU smoke passes do the same arithmetic. Pure
// functions, callable from any thread.

#include "show/particle_records.h"
#include "show/show_records.h"
#include "show/sim_constants.h"

#include <cstdint>

namespace vl {

SmokeParticle makeSmokeParticle(const SmokeEmitter& request, uint32_t index);

// Advances the puff by the constants' dt; false when its new age reaches its
// lifetime (the puff is then left unchanged).
bool advanceSmoke(SmokeParticle& puff, const SimConstants& constants);

} // namespace vl
