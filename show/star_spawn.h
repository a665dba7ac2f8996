#pragma once
// Spawning sparks from a spark request: the direction of star i of n for each
// of the nine burst patterns, turned into the frame of the shell's axis, and
// the 48-byte spark record built from the request's hash chain. A request
// always yields the same stars; the GPU emission builds them the same way.
// Pure functions, callable from any thread.

#include "core/vec3.h"
#include "show/particle_records.h"
#include "show/spark_emitter.h"

#include <cstdint>

namespace vl {

// Orthonormal t1, t2 completing a unit axis (branchless, finite for every axis).
void orthonormalBasis(const Vec3& axis, Vec3& t1, Vec3& t2);

// Unit direction of star i and its start offset (zero except for AxisLine and
// OffsetGoldenSphere); draws from and advances `state`.
void burstDirection(const Emitter& request, uint32_t i, uint32_t& state, Vec3& outDirection, Vec3& outOffset);

// The spark record of star i of the request; `emitter` is its slot's record.
Particle makeSparkParticle(const Emitter& request, uint32_t i, const Burst& emitter);

} // namespace vl
