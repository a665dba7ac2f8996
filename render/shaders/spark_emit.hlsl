// The new sparks of a frame, one thread each: the thread finds its spawn
// request, takes a free slot and builds the spark exactly as the processor
// builds star i of that request.
#include "records.hlsli"

StructuredBuffer<Burst> bursts : register(t0);
StructuredBuffer<Emitter> emitters : register(t1);
RWStructuredBuffer<Particle> sparks : register(u0);
RWStructuredBuffer<uint> aliveOut : register(u2);
RWStructuredBuffer<uint> freeList : register(u3);
RWByteAddressBuffer counters : register(u4);

#include "append.hlsli"
#include "particle_math.hlsli"

static const float kPi = 3.14159265;
static const float kRingJitterPerUnit = 1.3107746e-7; // 0.7 pi / 2^24
static const uint kSparkSecondary = 1u << 20;

float3 fromHeight(float h, float angle) {
    float r = sqrt(max(0.0, 1.0 - h * h));
    return float3(r * cos(angle), r * sin(angle), h);
}

float3 toAxisFrame(float3 local, float3 axis) {
    float3 t1, t2;
    orthonormalBasis(axis, t1, t2);
    return t1 * local.x + t2 * local.y + axis * local.z;
}

// Local direction (a, b, h), h along the axis, for every pattern but the axis line.
float3 localDirection(Emitter r, uint i, float n, inout uint state) {
    float fi = float(i);
    switch (r.pattern) {
    case 0:
    case 8: {
        float h = 1.0 - (2.0 * fi + 1.0) / n;
        float rr = sqrt(max(0.0, 1.0 - h * h));
        float theta = kGoldenAngle * fi;
        float j = 0.55 * sqrt(4.0 * kPi / n) * nextUnit(state);
        float3 v = hashUnitVector(state);
        return safeNormalize(float3(rr * cos(theta) + j * v.x, rr * sin(theta) + j * v.y, h + j * v.z));
    }
    case 1:
        return hashUnitVector(state);
    case 2: {
        state = PcgHash(state);
        float angle = (kTwoPi * fi + float(U24(state)) * kRingJitterPerUnit) / n;
        float g = hashGaussian(state);
        return safeNormalize(float3(cos(angle), sin(angle), g * r.patternParam));
    }
    case 3: {
        float c = cos(r.patternParam);
        float h = 1.0 + (c - 1.0) * nextUnit(state);
        return fromHeight(h, kTwoPi * nextUnit(state));
    }
    case 4: {
        float h = clamp(0.92 - (1.25 * fi + 0.625) / n + 0.12 * hashGaussian(state), -0.45, 0.98);
        float theta = kGoldenAngle * fi + 0.3 * hashGaussian(state);
        return fromHeight(h, theta);
    }
    case 5: {
        float w = nextUnit(state) * r.patternParam;
        float3 v = hashUnitVector(state);
        return safeNormalize(float3(w * v.x, w * v.y, 1.0 + w * v.z));
    }
    case 7: {
        float3 v = hashUnitVector(state);
        return safeNormalize(float3(v.x, v.y, 0.8 * abs(v.z) + 0.2));
    }
    default:
        return float3(0.0, 0.0, 1.0);
    }
}

void burstDirection(Emitter r, uint i, inout uint state, out float3 direction, out float3 offset) {
    float n = float(max(1u, r.count));
    float3 axis = float3(r.dx, r.dy, r.dz);
    offset = float3(0.0, 0.0, 0.0);
    if (r.pattern == 6) {
        // Random world directions from start points spread along the axis,
        // in groups when the effect spread names a group count.
        float t;
        if (r.effectSpread > 0.5) {
            float groups = r.effectSpread;
            t = (floor(nextUnit(state) * groups) + 0.5) / groups;
        } else {
            t = (float(i) + nextUnit(state)) / n;
        }
        offset = axis * ((t - 0.5) * r.patternParam);
        direction = hashUnitVector(state);
        return;
    }
    direction = toAxisFrame(localDirection(r, i, n, state), axis);
    if (r.pattern == 8) {
        offset = direction * r.patternParam;
    }
}

Particle makeSparkParticle(Emitter r, uint i, Burst e) {
    uint state = chainStart(i, 0xDE500ECDu, 0x91A829ECu, r.seed);
    float3 direction, offset;
    burstDirection(r, i, state, direction, offset);

    uint h[14];
    h[0] = state;
    for (int k = 1; k < 14; ++k) {
        h[k] = PcgHash(h[k - 1]);
    }
    float speed = max(0.15, 1.0 + chainGaussian(h[1], h[2], h[3]) * r.speedSpread) * r.speed;
    float3 jitterDirection = unitVectorFromBits(h[5], h[6]);
    float jitter = hashUnit(h[4]) * r.jitterRadius;
    float3 position = float3(r.px, r.py, r.pz) + offset + jitterDirection * jitter;
    float3 velocity = direction * speed + float3(r.vx, r.vy, r.vz);

    Particle p;
    setPosition(p, position);
    setVelocity(p, velocity);
    p.flags = r.slotAndKind;
    p.age = hashUnit(h[7]) * r.ageSpread;
    p.seed = h[8];

    float effectTime = kNeverEffectTime;
    uint last; // the chain value the packed words continue from
    uint kind = (r.slotAndKind >> 16) & 3u;
    if (kind == 1u) {
        p.lifetime = max(0.05, r.lifetimeBase * e.sparkLifetime * (0.35 + 1.3 * hashUnit(h[8])));
        last = h[8];
    } else if (kind == 2u) {
        effectTime = hashUnit(h[8]) * r.effectSpread;
        p.lifetime = (0.6 + 0.8 * hashUnit(h[9])) * e.glitterLifetime + effectTime;
        last = h[9];
    } else if (kind == 3u) {
        p.lifetime = max(0.02, r.lifetimeBase);
        last = h[7];
    } else {
        float factor = (r.slotAndKind & kSparkSecondary) != 0 ? e.secondaryLifetime : e.lifetime;
        p.lifetime = max(0.12, (1.0 + chainGaussian(h[8], h[9], h[10]) * e.lifetimeSpread) * factor * r.lifetimeBase);
        effectTime = max(0.05, chainGaussian(h[11], h[12], h[13]) * r.effectSpread + e.effectTime);
        last = h[13];
    }
    uint pHash = PcgHash(last);
    uint qHash = PcgHash(pHash);
    uint tHash = PcgHash(qHash);
    p.carryAndBrightness = packHalf2(hashUnit(qHash), (0.8 + 0.4 * hashUnit(pHash)) * r.brightnessFactor);
    p.effectAndSize = packHalf2(min(effectTime, 60000.0), (0.8 + 0.4 * hashUnit(tHash)) * r.sizeFactor);
    return p;
}

// The last request whose first thread is at most t, or -1 when t lies
// before the first request.
int findRequest(uint t) {
    int low = 0;
    int high = int(g_sparkRequestCount) - 1;
    int found = -1;
    while (low <= high) {
        int mid = (low + high) / 2;
        if (emitters[mid].firstIndex <= t) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

[numthreads(64, 1, 1)]
void CSEmit(uint3 id : SV_DispatchThreadID) {
    uint t = id.x;
    bool have = false;
    uint slot = 0;
    if (t < g_sparkEmitThreads) {
        int found = findRequest(t);
        if (found >= 0) {
            Emitter r = emitters[found];
            uint i = t - r.firstIndex;
            uint position;
            // Logical operators do not short-circuit here: test the count first.
            if (i < r.count) {
                have = takeFreeSlot(kFreeSparks, kSparkDropped, position);
                if (have) {
                    slot = freeList[position];
                    sparks[slot] = makeSparkParticle(r, i, bursts[r.slotAndKind & 0xFFFFu]);
                }
            }
        }
    }
    uint entry = reserveEntry(g_sparkOutCounter * 4, have);
    if (have) {
        aliveOut[entry] = slot;
    }
}
