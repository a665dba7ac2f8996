// One step of every smoke puff (relaxation toward the wind, noise and
// buoyancy), and the new puffs of the frame, one thread each, built as the
// processor builds them.
#include "records.hlsli"

StructuredBuffer<SmokeEmitter> emitters : register(t1);
RWStructuredBuffer<SmokeParticle> smoke : register(u0);
RWStructuredBuffer<uint> aliveIn : register(u1);
RWStructuredBuffer<uint> aliveOut : register(u2);
RWStructuredBuffer<uint> freeList : register(u3);
RWByteAddressBuffer counters : register(u4);

#include "append.hlsli"
#include "particle_math.hlsli"

// False when the puff's new age reaches its lifetime.
bool advanceSmoke(inout SmokeParticle p) {
    float dt = g_dt;
    float a = p.age;
    float newAge = a + dt;
    if (newAge >= p.lifetime) {
        return false;
    }
    float k = 1.0 - exp(-0.6 * dt);
    float g = 0.8 + 0.5 * g_windStrength;
    float rise = exp(-0.25 * a);
    uint q = p.seed;
    float nx = valueNoise1d(float(q & 255u) + 0.21 * a, q);
    float ny = valueNoise1d(0.17 * a + 31.0, q ^ 0x9Bu);
    p.vx += k * (g_windX + g * nx - p.vx);
    p.vy += k * (g_windY + 1.6 * rise + 0.3 * g * ny + 0.15 - p.vy);
    p.vz += k * (g_windZ + g * ny - p.vz);
    p.px += p.vx * dt;
    p.py += p.vy * dt;
    p.pz += p.vz * dt;
    p.age = newAge;
    return true;
}

SmokeParticle makeSmokeParticle(SmokeEmitter r, uint index) {
    uint state = chainStart(index, 1470832955u, 814932522u, r.seed);
    uint r2 = nextHash(state);
    uint r3 = nextHash(state);
    float3 d = unitVectorFromBits(r2, r3);
    float3 position = float3(r.px, r.py, r.pz) + d * (nextUnit(state) * r.radius);
    float3 velocity = float3(r.vx, r.vy, r.vz) + d * ((0.4 + 0.6 * nextUnit(state)) * r.velocitySpread);
    SmokeParticle p;
    p.px = position.x;
    p.py = position.y;
    p.pz = position.z;
    p.age = 0.0;
    p.vx = velocity.x;
    p.vy = velocity.y;
    p.vz = velocity.z;
    p.lifetime = (0.7 + 0.6 * nextUnit(state)) * r.lifetime;
    p.size = (0.6 + 0.8 * nextUnit(state)) * r.size;
    p.growth = (0.7 + 0.6 * nextUnit(state)) * r.growth;
    p.density = (0.6 + 0.8 * nextUnit(state)) * r.density;
    p.seed = nextHash(state);
    return p;
}

[numthreads(256, 1, 1)]
void CSSmokeSimulate(uint3 id : SV_DispatchThreadID) {
    uint living = counters.Load(g_smokeInCounter * 4);
    bool alive = false;
    uint slot = 0;
    if (id.x < living) {
        slot = aliveIn[id.x];
        SmokeParticle p = smoke[slot];
        alive = advanceSmoke(p);
        if (alive) {
            smoke[slot] = p;
        } else {
            uint position;
            counters.InterlockedAdd(kFreeSmoke, 1u, position);
            freeList[position] = slot;
        }
    }
    uint entry = reserveEntry(g_smokeOutCounter * 4, alive);
    if (alive) {
        aliveOut[entry] = slot;
    }
}

int findRequest(uint t) {
    int low = 0;
    int high = int(g_smokeRequestCount) - 1;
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
void CSSmokeEmit(uint3 id : SV_DispatchThreadID) {
    uint t = id.x;
    bool have = false;
    uint slot = 0;
    if (t < g_smokeEmitThreads) {
        int found = findRequest(t);
        if (found >= 0) {
            SmokeEmitter r = emitters[found];
            uint index = t - r.firstIndex;
            uint position;
            // Logical operators do not short-circuit here: test the count first.
            if (index < r.count) {
                have = takeFreeSlot(kFreeSmoke, kSmokeDropped, position);
                if (have) {
                    slot = freeList[position];
                    smoke[slot] = makeSmokeParticle(r, index);
                }
            }
        }
    }
    uint entry = reserveEntry(g_smokeOutCounter * 4, have);
    if (have) {
        aliveOut[entry] = slot;
    }
}
