/*
 * Advances one spark by a time step and creates whatever it sheds. updateStar integrates the
 * motion, then lets a star either fire its effect and die or shed trail sparks and smoke. Children
 * are appended to two thread-local vectors, which setStarOutputs must point at live storage
 * beforehand. Random values come from hash chains seeded by the spark's own seed, mixed with its
 * age where a draw must differ from step to step, so the same spark and constants give the same
 * children.
 */
#include "show/star_update.h"

#include "show/half_float.h"
#include "show/particle_random.h"
#include "show/star_spawn.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Borrowed pointers, one pair per thread. They stay set until the next setStarOutputs call, so
// they must be replaced or cleared before the vectors go away.
thread_local std::vector<Particle>* tlsSparks = nullptr;
thread_local std::vector<SmokeParticle>* tlsSmoke = nullptr;

// Added to a star's slot to make each kind of child.
constexpr uint32_t kPlainTrailBits = 0x50000u;
// The low 16 bits of these words are clear, so adding one leaves the slot number intact.
constexpr uint32_t kGlitterTrailBits = 0x860000u;
constexpr uint32_t kCrackleBits = 0x60000u;
constexpr uint32_t kSplitBits = 0x340000u;
constexpr uint32_t kFlashBits = 0x60000u;

constexpr float kTwoPi = 6.28318531f;
constexpr float kGoldenAngle = 2.3999631f;
constexpr uint32_t kMaxChildren = 16;
constexpr uint32_t kMaxTrailChildren = 8;

Vec3 positionOf(const Particle& p) { return {p.position[0], p.position[1], p.position[2]}; }
Vec3 velocityOf(const Particle& p) { return {p.velocity[0], p.velocity[1], p.velocity[2]}; }
void setPosition(Particle& p, const Vec3& v) { p.position[0] = v.x, p.position[1] = v.y, p.position[2] = v.z; }
void setVelocity(Particle& p, const Vec3& v) { p.velocity[0] = v.x, p.velocity[1] = v.y, p.velocity[2] = v.z; }

// With no output set the child is dropped, while the parent's own state changes as usual.
void pushSpark(const Particle& p) {
    if (tlsSparks != nullptr) {
        tlsSparks->push_back(p);
    }
}

// A child at the star's position with age 0 and the given motion and words.
Particle childOf(const Particle& star, uint32_t bits, const Vec3& velocity, float lifetime, uint32_t word40,
                 uint32_t word44, uint32_t seed) {
    // Value initialisation supplies the zero age. Of the packed words, word40 holds trail carry
    // (low half) and brightness, word44 effect time (low half) and size.
    Particle c{};
    setPosition(c, positionOf(star));
    setVelocity(c, velocity);
    c.lifetime = lifetime;
    c.flags = sparkSlotOf(star.flags) + bits;
    c.seed = seed;
    c.carryAndBrightness = word40;
    c.effectAndSize = word44;
    return c;
}

// Coefficient of the quadratic drag in updateStar. The secondary flag matters for stars alone; a
// flash ignores the emitter record.
float dragOf(const Particle& spark, const Burst& e) {
    switch (sparkKindOf(spark.flags)) {
    case kSparkStar:
        return (spark.flags & kSparkSecondary) != 0 ? e.secondaryDrag : e.drag;
    case kSparkFlash:
        return 0.02f;
    default:
        return e.sparkDrag;
    }
}

// Wobble and flutter of first-generation stars.
Vec3 starAcceleration(const Particle& spark, const Burst& e) {
    Vec3 a{};
    const Vec3 v = velocityOf(spark);
    if ((e.flags & kBurstWobble) != 0) {
        // The small term prevents a division by zero at rest; n is then zero and orthonormalBasis
        // still returns finite vectors.
        const Vec3 n = v * (1.0f / (length(v) + 0.001f));
        Vec3 t1, t2;
        orthonormalBasis(n, t1, t2);
        const float o = valueNoise1d(6.0f * spark.age, spark.seed);
        // The shifted time and altered seed make this noise differ from the first, so the two
        // sideways pushes do not move in step.
        const float p = valueNoise1d(6.0f * spark.age + 17.3f, spark.seed ^ 0x51u);
        // The push along the motion holds the star near 14 m/s against its drag.
        a += (t1 * o + t2 * p) * e.wobble + n * e.drag * 196.0f;
    }
    if ((e.flags & kBurstFlutter) != 0) {
        // Ten seed bits give each star a phase; 1023 * 0.00614 is about 6.28, so the sine starts
        // anywhere in a full turn. The vertical part uses fabs and therefore never pushes down.
        const float f = static_cast<float>(spark.seed & 1023u);
        const float s = std::sin(5.2f * spark.age + 0.00614f * f);
        const float c = std::cos(0.010438f * f + 3.7f * spark.age);
        a += Vec3{s, 0.35f * std::fabs(s), c} * e.wobble;
    }
    return a;
}

bool effectFires(const Particle& spark, const Burst& e, const SimConstants& c) {
    if ((spark.flags & (kSparkChild | kSparkNoWobble | kSparkNoEffect)) != 0 ||
        (e.flags & (kBurstCrackle | kBurstRingSplit | kBurstSphereSplit)) == 0) {
        return false;
    }
    // Crackle takes precedence over the splits, in the same order as emitStarEffects, so the
    // switch tested belongs to the effect that would be emitted.
    const uint32_t gate = (e.flags & kBurstCrackle) != 0 ? kSwitchCrackle : kSwitchSplits;
    return (c.effectSwitches & gate) != 0 && lowHalf(spark.effectAndSize) <= spark.age;
}

void shedTrail(Particle& spark, const Burst& e, const SimConstants& c, const Vec3& previous) {
    const bool secondary = (spark.flags & kSparkSecondary) != 0;
    if ((e.flags & kBurstTrails) == 0 || (secondary && (e.flags & kBurstSecondaryTrails) == 0)) {
        return;
    }
    const uint32_t gate = (e.flags & kBurstGlitterTrail) != 0 ? kSwitchGlitter : kSwitchTrails;
    if ((c.effectSwitches & gate) == 0) {
        return;
    }
    const float b = secondary ? 0.6f : 1.0f;
    // Share of life used up. It halves the rate by the end: full at birth, 0.75 at mid-life, 0.5
    // at death.
    const float f = std::clamp(spark.age / std::fmax(spark.lifetime, 0.001f), 0.0f, 1.0f);
    const float rate =
        e.trailDensity * e.trailRate * c.secondaryRateScale * c.trailRateScale * b * (1.0f - f / 2.0f);
    // The fraction left from earlier steps is added so that low rates still shed: carry 0.5 plus
    // 100 per second over 0.016 s makes 2.1, which sheds two sparks and keeps 0.1.
    float carry = lowHalf(spark.carryAndBrightness) + rate * c.dt;
    const float whole = std::floor(carry);
    const auto count = static_cast<uint32_t>(std::clamp(whole, 0.0f, static_cast<float>(kMaxTrailChildren)));
    for (uint32_t k = 0; k < count; ++k) {
        pushSpark(makeTrailParticle(spark, e, previous, k, count));
    }
    carry -= whole; // children beyond eight are lost
    // Replaces the low half alone; the brightness in the high half must survive.
    spark.carryAndBrightness = (spark.carryAndBrightness & 0xFFFF0000u) | floatToHalf(carry);
}

void shedSmoke(const Particle& spark, const Burst& e, const SimConstants& c) {
    if ((e.flags & kBurstSmoke) == 0 || (c.effectSwitches & kSwitchSmoke) == 0 ||
        (spark.flags & (kSparkChild | kSparkNoWobble)) != 0) {
        return;
    }
    // The age bits change from step to step, so a star gets a new draw each time without storing
    // any random state.
    uint32_t state = PcgHash(PcgHash(floatBits(spark.age) ^ spark.seed));
    // Rate times dt is the chance of one puff in this step, so a step yields at most one however
    // high the rate. The negated comparison also rejects a NaN.
    if (!(hashUnit(state) < e.smokeRate * c.smokeAmount * c.dt) || tlsSmoke == nullptr) {
        return;
    }
    SmokeParticle puff{};
    const Vec3 v = hashUnitVector(state) * 0.5f + velocityOf(spark) * 0.15f;
    for (int axis = 0; axis < 3; ++axis) {
        puff.position[axis] = spark.position[axis];
    }
    puff.velocity[0] = v.x, puff.velocity[1] = v.y, puff.velocity[2] = v.z;
    puff.lifetime = 14.0f + 16.0f * nextUnit(state);
    puff.size = 1.2f + 1.5f * nextUnit(state);
    puff.growth = 0.35f + 0.4f * nextUnit(state);
    puff.density = 0.01f + 0.01f * nextUnit(state);
    puff.seed = nextHash(state);
    tlsSmoke->push_back(puff);
}

void emitCrackle(const Particle& star, const Burst& e, uint32_t m, uint32_t& state) {
    const Vec3 v = velocityOf(star);
    for (uint32_t k = 0; k < m; ++k) {
        const float speed = (0.3f + 0.7f * nextUnit(state)) * e.childSpeed;
        const Vec3 velocity = hashUnitVector(state) * speed + v * 0.35f;
        const float fire = 0.38f * nextUnit(state) + 0.02f;
        // The delay before firing is added to the lifetime, so a crackle child keeps at least half
        // of glitterLifetime after it fires.
        const float lifetime = (0.5f + nextUnit(state)) * e.glitterLifetime + fire;
        const uint32_t word40 = packHalf2(0.0f, 0.7f + 0.6f * nextUnit(state));
        const uint32_t word44 = packHalf2(fire, 0.8f + 0.5f * nextUnit(state));
        pushSpark(childOf(star, kCrackleBits, velocity, lifetime, word40, word44, nextHash(state)));
    }
}

void emitRingSplit(const Particle& star, const Burst& e, uint32_t m, uint32_t& state) {
    const Vec3 v = velocityOf(star);
    // The tiny upward term gives a star at rest a usable axis instead of a zero vector to
    // normalise.
    const Vec3 axis = normalize(v + Vec3{0.0f, 0.0001f, 0.0f});
    Vec3 t1, t2;
    orthonormalBasis(axis, t1, t2);
    const float phase = kTwoPi * nextUnit(state);
    for (uint32_t k = 0; k < m; ++k) {
        // One phase is shared by the whole ring, so children stay evenly spaced: four of them are
        // 90 degrees apart. With m = 0 the loop does not run and nothing is divided.
        const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(m) + phase;
        const float u1 = nextUnit(state), u2 = nextUnit(state), u3 = nextUnit(state);
        // Centred on 0 and within -0.75 and 0.75, this tips a child out of the ring plane along
        // the axis.
        const float g = (u1 + u2 + u3) / 2.0f - 0.75f;
        const Vec3 direction = normalize(t1 * std::cos(angle) + t2 * std::sin(angle) + axis * g);
        const float speed = (0.85f + 0.3f * nextUnit(state)) * e.childSpeed;
        const float lifetime = std::fmax(0.15f, (0.8f + 0.4f * nextUnit(state)) * e.secondaryLifetime);
        const uint32_t word44 = packHalf2(kNeverEffectTime, 0.9f + 0.2f * nextUnit(state));
        // Drawn on its own line because two draws inside one call would run in an unspecified
        // order. The random start also staggers the children's first trail sparks.
        const float carry = nextUnit(state);
        const uint32_t word40 = packHalf2(carry, 0.9f + 0.2f * nextUnit(state));
        pushSpark(childOf(star, kSplitBits, direction * speed + v * 0.55f, lifetime, word40, word44, nextHash(state)));
    }
}

void emitSphereSplit(const Particle& star, const Burst& e, uint32_t m, uint32_t& state) {
    const Vec3 v = velocityOf(star);
    for (uint32_t k = 0; k < m; ++k) {
        // Heights sit at the middle of m equal bands: m = 16 runs from 0.9375 down to -0.9375.
        const float h = 1.0f - (2.0f * static_cast<float>(k) + 1.0f) / static_cast<float>(m);
        const float r = std::sqrt(std::fmax(0.0f, 1.0f - h * h));
        const float theta = kGoldenAngle * static_cast<float>(k) + nextUnit(state);
        const Vec3 point{r * std::cos(theta), r * std::sin(theta), h};
        // A push of a quarter unit hides the regular lattice and can never cancel the unit vector
        // it is added to.
        const Vec3 direction = normalize(point + hashUnitVector(state) * 0.25f);
        const float speed = (0.8f + 0.4f * nextUnit(state)) * e.childSpeed;
        const float lifetime = std::fmax(0.15f, (0.75f + 0.5f * nextUnit(state)) * e.secondaryLifetime);
        const uint32_t word44 = packHalf2(kNeverEffectTime, 0.8f + 0.3f * nextUnit(state));
        const float carry = nextUnit(state);
        const uint32_t word40 = packHalf2(carry, 0.85f + 0.3f * nextUnit(state));
        pushSpark(childOf(star, kSplitBits, direction * speed + v * 0.3f, lifetime, word40, word44, nextHash(state)));
    }
}

} // namespace

void setStarOutputs(std::vector<Particle>* sparks, std::vector<SmokeParticle>* smoke) {
    tlsSparks = sparks;
    tlsSmoke = smoke;
}

Particle makeTrailParticle(const Particle& star, const Burst& e, const Vec3& previous, uint32_t k, uint32_t count) {
    // Mixing k, the star's age bits and its seed separates siblings within a step as well as the
    // same star's children in different steps.
    uint32_t state = chainStart(k, 533977767u, floatBits(star.age) * 747796405u + 2891336453u, star.seed);
    // Each child gets its own stretch of the path: with count 2, child 0 falls in the first half
    // and child 1 in the second. This closes gaps behind a fast star.
    const float t = (static_cast<float>(k) + nextUnit(state)) / static_cast<float>(std::max(1u, count));
    const Vec3 position = previous + (positionOf(star) - previous) * t;
    const float speed = (0.3f + 0.7f * nextUnit(state)) * e.trailSpeed;
    const float z = 1.0f - 2.0f * nextUnit(state);
    const float phi = kTwoPi * nextUnit(state);
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    const Vec3 direction{r * std::cos(phi), r * std::sin(phi), z};

    Particle p{};
    setPosition(p, position);
    setVelocity(p, velocityOf(star) * e.trailInherit + direction * speed);
    const bool glitter = (e.flags & kBurstGlitterTrail) != 0;
    p.flags = sparkSlotOf(star.flags) + (glitter ? kGlitterTrailBits : kPlainTrailBits);
    float fire = 0.0f;
    float second;
    if (glitter) {
        fire = (0.4f + 1.2f * nextUnit(state)) * e.glitterDelay;
        p.lifetime = (0.6f + 0.8f * nextUnit(state)) * e.glitterLifetime + fire;
        second = 0.8f + 0.4f * nextUnit(state);
    } else {
        p.lifetime = std::fmax(0.05f, (0.35f + 1.3f * nextUnit(state)) * e.sparkLifetime);
        second = 0.7f + 0.6f * nextUnit(state);
    }
    p.effectAndSize = packHalf2(fire, second);
    p.carryAndBrightness = packHalf2(0.0f, 0.75f + 0.5f * nextUnit(state));
    p.seed = nextHash(state);
    return p;
}

void emitStarEffects(const Particle& star, const Burst& e) {
    // A chain of its own, started from the seed alone. The flash takes its seed after the
    // children, so their number affects it.
    uint32_t state = PcgHash(star.seed ^ 0xC2B2AE35u);
    const uint32_t m = std::min(e.childCount, kMaxChildren);
    if ((e.flags & kBurstCrackle) != 0) {
        emitCrackle(star, e, m, state);
    } else if ((e.flags & kBurstRingSplit) != 0) {
        emitRingSplit(star, e, m, state);
    } else if ((e.flags & kBurstSphereSplit) != 0) {
        emitSphereSplit(star, e, m, state);
    }
    // The flash: its effect time 0 lights it at once.
    pushSpark(childOf(star, kFlashBits, velocityOf(star) * 0.5f, 0.06f, packHalf2(0.0f, 1.2f), packHalf2(0.0f, 1.3f),
                      nextHash(state)));
}

bool updateStar(Particle& spark, const Burst& e, const SimConstants& c) {
    const float dt = c.dt;
    const uint32_t kind = sparkKindOf(spark.flags);
    Vec3 acceleration = c.gravity * e.gravityScale;
    const Vec3 windTarget = c.wind * (kind == kSparkStar ? e.windScale : 1.0f);
    if (kind == kSparkStar && (spark.flags & (kSparkChild | kSparkNoWobble)) == 0) {
        acceleration += starAcceleration(spark, e);
    }
    const Vec3 previous = positionOf(spark);
    const Vec3 rel = velocityOf(spark) - windTarget;
    // Dividing by k cannot reverse the motion relative to the wind, however large dt is. At 100
    // m/s with drag 0.02 and dt 0.05, k is 1.1 and the speed drops to 90.9.
    const float k = 1.0f + length(rel) * dragOf(spark, e) * dt;
    const Vec3 velocity = windTarget + Vec3{rel.x / k, rel.y / k, rel.z / k} + acceleration * dt;
    setVelocity(spark, velocity);
    // Uses the new velocity. The old position is kept because shedTrail spreads its children
    // between the two.
    setPosition(spark, previous + velocity * dt);
    spark.age += dt;

    if (kind == kSparkStar) {
        // Tested after the age advances and before the lifetime check, so an effect due in the
        // final step still fires. A star that fires sheds no trail or smoke in that step.
        if (effectFires(spark, e, c)) {
            emitStarEffects(spark, e);
            return false;
        }
        shedTrail(spark, e, c, previous);
        shedSmoke(spark, e, c);
    }
    return spark.age < spark.lifetime;
}

} // namespace vl
