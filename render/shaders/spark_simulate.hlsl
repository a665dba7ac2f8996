// One step of every living spark: motion with drag, wind and gravity; for
// first-generation stars also wobble, flutter, the effect that ends them, and
// the trail sparks and smoke they shed. Children are appended to the request
// buffers and spawned by a later pass. The arithmetic and the hash chains are
// the processor simulation's, so both show the same fireworks.
#include "records.hlsli"

StructuredBuffer<Burst> bursts : register(t0);
RWStructuredBuffer<Particle> sparks : register(u0);
RWStructuredBuffer<uint> aliveIn : register(u1);
RWStructuredBuffer<uint> aliveOut : register(u2);
RWStructuredBuffer<uint> freeList : register(u3);
RWByteAddressBuffer counters : register(u4);
RWStructuredBuffer<Particle> sparkRequests : register(u5);
RWStructuredBuffer<SmokeParticle> smokeRequests : register(u6);

#include "append.hlsli"
#include "particle_math.hlsli"

static const uint kBurstTrails = 0x1u;
static const uint kBurstGlitterTrail = 0x2u;
static const uint kBurstCrackle = 0x4u;
static const uint kBurstRingSplit = 0x8u;
static const uint kBurstSphereSplit = 0x10u;
static const uint kBurstWobble = 0x40u;
static const uint kBurstFlutter = 0x80u;
static const uint kBurstSmoke = 0x400u;
static const uint kBurstSecondaryTrails = 0x800u;

static const uint kSparkChild = 1u << 18;
static const uint kSparkNoWobble = 1u << 19;
static const uint kSparkSecondary = 1u << 20;
static const uint kSparkNoEffect = 1u << 21;

static const uint kSwitchTrails = 1u << 0;
static const uint kSwitchGlitter = 1u << 1;
static const uint kSwitchCrackle = 1u << 2;
static const uint kSwitchSplits = 1u << 4;
static const uint kSwitchSmoke = 1u << 6;

// Added to a star's slot to make each kind of child.
static const uint kPlainTrailBits = 0x50000u;
static const uint kGlitterTrailBits = 0x860000u;
static const uint kCrackleBits = 0x60000u;
static const uint kSplitBits = 0x340000u;
static const uint kFlashBits = 0x60000u;
static const uint kMaxChildren = 16;
static const uint kMaxTrailChildren = 8;

uint kindOf(uint flags) { return (flags >> 16) & 3u; }

void pushSpark(Particle p) {
    uint position = reserveEntry(kSparkRequests, true);
    if (position < g_sparkRequestCapacity) {
        sparkRequests[position] = p;
    } else {
        counters.InterlockedAdd(kSparkDropped, 1u);
    }
}

void pushSmoke(SmokeParticle p) {
    uint position = reserveEntry(kSmokeRequests, true);
    if (position < g_smokeRequestCapacity) {
        smokeRequests[position] = p;
    } else {
        counters.InterlockedAdd(kSmokeDropped, 1u);
    }
}

Particle childOf(Particle star, uint bits, float3 velocity, float lifetime, uint word40, uint word44, uint seed) {
    Particle c;
    setPosition(c, positionOf(star));
    c.age = 0.0;
    setVelocity(c, velocity);
    c.lifetime = lifetime;
    c.flags = (star.flags & 0xFFFFu) + bits;
    c.seed = seed;
    c.carryAndBrightness = word40;
    c.effectAndSize = word44;
    return c;
}

float dragOf(Particle spark, Burst e) {
    uint kind = kindOf(spark.flags);
    if (kind == 0u) {
        return (spark.flags & kSparkSecondary) != 0 ? e.secondaryDrag : e.drag;
    }
    return kind == 3u ? 0.02 : e.sparkDrag;
}

float3 starAcceleration(Particle spark, Burst e) {
    float3 a = float3(0.0, 0.0, 0.0);
    float3 v = velocityOf(spark);
    if ((e.flags & kBurstWobble) != 0) {
        float3 n = v * (1.0 / (length(v) + 0.001));
        float3 t1, t2;
        orthonormalBasis(n, t1, t2);
        float o = valueNoise1d(6.0 * spark.age, spark.seed);
        float p = valueNoise1d(6.0 * spark.age + 17.3, spark.seed ^ 0x51u);
        // The push along the motion holds the star near 14 m/s against its drag.
        a += (t1 * o + t2 * p) * e.wobble + n * e.drag * 196.0;
    }
    if ((e.flags & kBurstFlutter) != 0) {
        float f = float(spark.seed & 1023u);
        float s = sin(5.2 * spark.age + 0.00614 * f);
        float c = cos(0.010438 * f + 3.7 * spark.age);
        a += float3(s, 0.35 * abs(s), c) * e.wobble;
    }
    return a;
}

bool effectFires(Particle spark, Burst e) {
    if ((spark.flags & (kSparkChild | kSparkNoWobble | kSparkNoEffect)) != 0 ||
        (e.flags & (kBurstCrackle | kBurstRingSplit | kBurstSphereSplit)) == 0) {
        return false;
    }
    uint gate = (e.flags & kBurstCrackle) != 0 ? kSwitchCrackle : kSwitchSplits;
    return (g_effectSwitches & gate) != 0 && lowHalf(spark.effectAndSize) <= spark.age;
}

Particle makeTrailParticle(Particle star, Burst e, float3 previous, uint k, uint count) {
    uint state = chainStart(k, 533977767u, asuint(star.age) * 747796405u + 2891336453u, star.seed);
    float t = (float(k) + nextUnit(state)) / float(max(1u, count));
    float3 position = previous + (positionOf(star) - previous) * t;
    float speed = (0.3 + 0.7 * nextUnit(state)) * e.trailSpeed;
    float z = 1.0 - 2.0 * nextUnit(state);
    float phi = kTwoPi * nextUnit(state);
    float r = sqrt(max(0.0, 1.0 - z * z));
    float3 direction = float3(r * cos(phi), r * sin(phi), z);

    Particle p;
    setPosition(p, position);
    p.age = 0.0;
    setVelocity(p, velocityOf(star) * e.trailInherit + direction * speed);
    bool glitter = (e.flags & kBurstGlitterTrail) != 0;
    p.flags = (star.flags & 0xFFFFu) + (glitter ? kGlitterTrailBits : kPlainTrailBits);
    float fire = 0.0;
    float second;
    if (glitter) {
        fire = (0.4 + 1.2 * nextUnit(state)) * e.glitterDelay;
        p.lifetime = (0.6 + 0.8 * nextUnit(state)) * e.glitterLifetime + fire;
        second = 0.8 + 0.4 * nextUnit(state);
    } else {
        p.lifetime = max(0.05, (0.35 + 1.3 * nextUnit(state)) * e.sparkLifetime);
        second = 0.7 + 0.6 * nextUnit(state);
    }
    p.effectAndSize = packHalf2(fire, second);
    p.carryAndBrightness = packHalf2(0.0, 0.75 + 0.5 * nextUnit(state));
    p.seed = nextHash(state);
    return p;
}

void shedTrail(inout Particle spark, Burst e, float3 previous) {
    bool secondary = (spark.flags & kSparkSecondary) != 0;
    if ((e.flags & kBurstTrails) == 0 || (secondary && (e.flags & kBurstSecondaryTrails) == 0)) {
        return;
    }
    uint gate = (e.flags & kBurstGlitterTrail) != 0 ? kSwitchGlitter : kSwitchTrails;
    if ((g_effectSwitches & gate) == 0) {
        return;
    }
    float b = secondary ? 0.6 : 1.0;
    float f = saturate(spark.age / max(spark.lifetime, 0.001));
    float rate = e.trailDensity * e.trailRate * g_secondaryRateScale * g_trailRateScale * b * (1.0 - f / 2.0);
    float carry = lowHalf(spark.carryAndBrightness) + rate * g_dt;
    float whole = floor(carry);
    uint count = uint(clamp(whole, 0.0, float(kMaxTrailChildren)));
    for (uint k = 0; k < count; ++k) {
        pushSpark(makeTrailParticle(spark, e, previous, k, count));
    }
    carry -= whole; // children beyond eight are lost
    spark.carryAndBrightness = (spark.carryAndBrightness & 0xFFFF0000u) | f32tof16(carry);
}

void shedSmoke(Particle spark, Burst e) {
    if ((e.flags & kBurstSmoke) == 0 || (g_effectSwitches & kSwitchSmoke) == 0 ||
        (spark.flags & (kSparkChild | kSparkNoWobble)) != 0) {
        return;
    }
    uint state = PcgHash(PcgHash(asuint(spark.age) ^ spark.seed));
    if (!(hashUnit(state) < e.smokeRate * g_smokeAmount * g_dt)) {
        return;
    }
    SmokeParticle puff;
    float3 v = hashUnitVector(state) * 0.5 + velocityOf(spark) * 0.15;
    puff.px = spark.px;
    puff.py = spark.py;
    puff.pz = spark.pz;
    puff.age = 0.0;
    puff.vx = v.x;
    puff.vy = v.y;
    puff.vz = v.z;
    puff.lifetime = 14.0 + 16.0 * nextUnit(state);
    puff.size = 1.2 + 1.5 * nextUnit(state);
    puff.growth = 0.35 + 0.4 * nextUnit(state);
    puff.density = 0.01 + 0.01 * nextUnit(state);
    puff.seed = nextHash(state);
    pushSmoke(puff);
}

void emitCrackle(Particle star, Burst e, uint m, inout uint state) {
    float3 v = velocityOf(star);
    for (uint k = 0; k < m; ++k) {
        float speed = (0.3 + 0.7 * nextUnit(state)) * e.childSpeed;
        float3 velocity = hashUnitVector(state) * speed + v * 0.35;
        float fire = 0.38 * nextUnit(state) + 0.02;
        float lifetime = (0.5 + nextUnit(state)) * e.glitterLifetime + fire;
        uint word40 = packHalf2(0.0, 0.7 + 0.6 * nextUnit(state));
        uint word44 = packHalf2(fire, 0.8 + 0.5 * nextUnit(state));
        pushSpark(childOf(star, kCrackleBits, velocity, lifetime, word40, word44, nextHash(state)));
    }
}

void emitRingSplit(Particle star, Burst e, uint m, inout uint state) {
    float3 v = velocityOf(star);
    float3 axis = safeNormalize(v + float3(0.0, 0.0001, 0.0));
    float3 t1, t2;
    orthonormalBasis(axis, t1, t2);
    float phase = kTwoPi * nextUnit(state);
    for (uint k = 0; k < m; ++k) {
        float angle = kTwoPi * float(k) / float(m) + phase;
        float u1 = nextUnit(state);
        float u2 = nextUnit(state);
        float u3 = nextUnit(state);
        float g = (u1 + u2 + u3) / 2.0 - 0.75;
        float3 direction = safeNormalize(t1 * cos(angle) + t2 * sin(angle) + axis * g);
        float speed = (0.85 + 0.3 * nextUnit(state)) * e.childSpeed;
        float lifetime = max(0.15, (0.8 + 0.4 * nextUnit(state)) * e.secondaryLifetime);
        uint word44 = packHalf2(kNeverEffectTime, 0.9 + 0.2 * nextUnit(state));
        float carry = nextUnit(state);
        uint word40 = packHalf2(carry, 0.9 + 0.2 * nextUnit(state));
        pushSpark(childOf(star, kSplitBits, direction * speed + v * 0.55, lifetime, word40, word44, nextHash(state)));
    }
}

void emitSphereSplit(Particle star, Burst e, uint m, inout uint state) {
    float3 v = velocityOf(star);
    for (uint k = 0; k < m; ++k) {
        float h = 1.0 - (2.0 * float(k) + 1.0) / float(m);
        float r = sqrt(max(0.0, 1.0 - h * h));
        float theta = kGoldenAngle * float(k) + nextUnit(state);
        float3 direction = safeNormalize(float3(r * cos(theta), r * sin(theta), h) + hashUnitVector(state) * 0.25);
        float speed = (0.8 + 0.4 * nextUnit(state)) * e.childSpeed;
        float lifetime = max(0.15, (0.75 + 0.5 * nextUnit(state)) * e.secondaryLifetime);
        uint word44 = packHalf2(kNeverEffectTime, 0.8 + 0.3 * nextUnit(state));
        float carry = nextUnit(state);
        uint word40 = packHalf2(carry, 0.85 + 0.3 * nextUnit(state));
        pushSpark(childOf(star, kSplitBits, direction * speed + v * 0.3, lifetime, word40, word44, nextHash(state)));
    }
}

void emitStarEffects(Particle star, Burst e) {
    uint state = PcgHash(star.seed ^ 0xC2B2AE35u);
    uint m = min(e.childCount, kMaxChildren);
    if ((e.flags & kBurstCrackle) != 0) {
        emitCrackle(star, e, m, state);
    } else if ((e.flags & kBurstRingSplit) != 0) {
        emitRingSplit(star, e, m, state);
    } else if ((e.flags & kBurstSphereSplit) != 0) {
        emitSphereSplit(star, e, m, state);
    }
    // The flash: its effect time 0 lights it at once.
    pushSpark(childOf(star, kFlashBits, velocityOf(star) * 0.5, 0.06, packHalf2(0.0, 1.2), packHalf2(0.0, 1.3),
                      nextHash(state)));
}

// Advances the spark by dt; false when it died (its age reached its
// lifetime, or its effect fired after writing its children).
bool updateStar(inout Particle spark, Burst e) {
    float dt = g_dt;
    uint kind = kindOf(spark.flags);
    float3 gravity = float3(g_gravityX, g_gravityY, g_gravityZ);
    float3 wind = float3(g_windX, g_windY, g_windZ);
    // Every kind falls with its burst's gravity scale.
    float3 acceleration = gravity * e.gravityScale;
    float3 windTarget = wind * (kind == 0u ? e.windScale : 1.0);
    if (kind == 0u && (spark.flags & (kSparkChild | kSparkNoWobble)) == 0) {
        acceleration += starAcceleration(spark, e);
    }
    float3 previous = positionOf(spark);
    float3 rel = velocityOf(spark) - windTarget;
    float k = 1.0 + length(rel) * dragOf(spark, e) * dt;
    float3 velocity = windTarget + rel / k + acceleration * dt;
    setVelocity(spark, velocity);
    setPosition(spark, previous + velocity * dt);
    spark.age += dt;

    if (kind == 0u) {
        if (effectFires(spark, e)) {
            emitStarEffects(spark, e);
            return false;
        }
        shedTrail(spark, e, previous);
        shedSmoke(spark, e);
    }
    return spark.age < spark.lifetime;
}

[numthreads(256, 1, 1)]
void CSSimulate(uint3 id : SV_DispatchThreadID) {
    uint living = counters.Load(g_sparkInCounter * 4);
    bool active = id.x < living;
    bool alive = false;
    uint slot = 0;
    if (active) {
        slot = aliveIn[id.x];
        Particle spark = sparks[slot];
        Burst e = bursts[spark.flags & 0xFFFFu];
        alive = updateStar(spark, e);
        if (alive) {
            sparks[slot] = spark;
        } else {
            uint position;
            counters.InterlockedAdd(kFreeSparks, 1u, position);
            freeList[position] = slot;
        }
    }
    uint entry = reserveEntry(g_sparkOutCounter * 4, alive);
    if (alive) {
        aliveOut[entry] = slot;
    }
}
