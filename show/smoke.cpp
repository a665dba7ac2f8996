/*
 * Creates smoke puffs from a request and moves them one step at a time. A puff depends only on its
 * request and index, so it can be rebuilt identically in any order; stepping then changes the puff
 * in place and draws its noise from the seed stored at creation.
 */
#include "show/smoke.h"

#include "show/particle_random.h"

#include <cmath>

namespace vl {

SmokeParticle makeSmokeParticle(const SmokeEmitter& r, uint32_t index) {
    // Every later draw advances this state, so reordering the lines below would change which
    // number feeds which field.
    uint32_t state = chainStart(index, 1470832955u, 814932522u, r.seed); // r1
    const uint32_t r2 = nextHash(state);
    const uint32_t r3 = nextHash(state);
    const Vec3 d = unitVectorFromBits(r2, r3);
    SmokeParticle p{};
    const Vec3 position = r.position + d * (nextUnit(state) * r.radius);
    // Reuses the direction of the position offset, so puffs spread outward from the centre; a draw
    // of 0.5 gives 0.7 of the spread.
    const Vec3 velocity = r.velocity + d * ((0.4f + 0.6f * nextUnit(state)) * r.velocitySpread);
    p.position[0] = position.x, p.position[1] = position.y, p.position[2] = position.z;
    p.velocity[0] = velocity.x, p.velocity[1] = velocity.y, p.velocity[2] = velocity.z;
    p.lifetime = (0.7f + 0.6f * nextUnit(state)) * r.lifetime;
    p.size = (0.6f + 0.8f * nextUnit(state)) * r.size;
    p.growth = (0.7f + 0.6f * nextUnit(state)) * r.growth;
    p.density = (0.6f + 0.8f * nextUnit(state)) * r.density;
    p.seed = nextHash(state);
    return p;
}

bool advanceSmoke(SmokeParticle& p, const SimConstants& c) {
    const float dt = c.dt;
    const float a = p.age;
    const float newAge = a + dt;
    if (newAge >= p.lifetime) {
        return false;
    }
    // Exponential form, so two half steps close the same share of the gap to a fixed target as one
    // full step.
    const float k = 1.0f - std::exp(-0.6f * dt);
    const float g = 0.8f + 0.5f * c.windStrength;
    // Buoyancy fades with age: the 1.6 m/s lift is down to about 0.59 after 4 s.
    const float rise = std::exp(-0.25f * a);
    const uint32_t q = p.seed;
    const float nx = valueNoise1d(static_cast<float>(q & 255u) + 0.21f * a, q);
    const float ny = valueNoise1d(0.17f * a + 31.0f, q ^ 0x9Bu);
    float* v = p.velocity;
    v[0] += k * (c.wind.x + g * nx - v[0]);
    v[1] += k * (c.wind.y + 1.6f * rise + 0.3f * g * ny + 0.15f - v[1]);
    v[2] += k * (c.wind.z + g * ny - v[2]);
    for (int axis = 0; axis < 3; ++axis) {
        p.position[axis] += v[axis] * dt;
    }
    p.age = newAge;
    return true;
}

} // namespace vl
