#pragma once
// One frame of a spark with effects: motion with drag, wind, wobble and
// flutter, the effect (crackle or split) that ends a star, and the trail
// sparks and smoke it sheds. Children go to the running thread's current
// output vectors (set per chunk by the particle step); with none set they are
// not kept. Runs on many threads at once for different sparks: it reads the
// emitter record and the constants only and writes its own spark and the
// thread's outputs.

#include "core/vec3.h"
#include "show/particle_records.h"
#include "show/spark_emitter.h"
#include "show/sim_constants.h"

#include <cstdint>
#include <vector>

namespace vl {

// Points this thread's child outputs at a chunk's vectors (null clears them).
void setStarOutputs(std::vector<Particle>* sparks, std::vector<SmokeParticle>* smoke);

// Advances the spark by the constants' dt; false when it died (its age reached
// its lifetime, or its effect fired).
bool updateStar(Particle& spark, const Burst& emitter, const SimConstants& constants);

// Trail child k of `count`, spread along the star's last step from `previous`.
Particle makeTrailParticle(const Particle& star, const Burst& emitter, const Vec3& previous, uint32_t k,
                           uint32_t count);

// Appends the children of a star whose effect fires, then its flash spark.
void emitStarEffects(const Particle& star, const Burst& emitter);

} // namespace vl
