// The small smoke passes, the smoke counterparts of the spark passes.
#include "records.hlsli"

RWStructuredBuffer<SmokeParticle> smoke : register(u0);
RWStructuredBuffer<uint> aliveOut : register(u2);
RWStructuredBuffer<uint> freeList : register(u3);
RWByteAddressBuffer counters : register(u4);
RWStructuredBuffer<SmokeParticle> requests : register(u5);
RWByteAddressBuffer arguments : register(u7);

#include "append.hlsli"

[numthreads(256, 1, 1)]
void CSSmokeInit(uint3 id : SV_DispatchThreadID) {
    uint m = g_smokeCapacity;
    if (id.x < m) {
        freeList[id.x] = m - 1u - id.x;
    }
    if (id.x == 0) {
        counters.Store(20, 0u);
        counters.Store(24, 0u);
        counters.Store(kSmokeRequests, 0u);
        counters.Store(kSmokeDropped, 0u);
        counters.Store(kFreeSmoke, m);
        arguments.Store4(40, uint4(0u, 1u, 1u, 0u));
        arguments.Store4(56, uint4(1u, 1u, 4u, 0u));
        arguments.Store2(72, uint2(0u, 0u));
    }
}

[numthreads(1, 1, 1)]
void CSSmokePrepRequests() {
    uint taken = min(counters.Load(kSmokeRequests), g_smokeRequestCapacity);
    arguments.Store(52, (taken + 255u) / 256u);
}

[numthreads(256, 1, 1)]
void CSSmokeSpawnRequests(uint3 id : SV_DispatchThreadID) {
    uint taken = min(counters.Load(kSmokeRequests), g_smokeRequestCapacity);
    bool have = false;
    uint slot = 0;
    if (id.x < taken) {
        uint position;
        have = takeFreeSlot(kFreeSmoke, kSmokeDropped, position);
        if (have) {
            slot = freeList[position];
            smoke[slot] = requests[id.x];
        }
    }
    uint entry = reserveEntry(g_smokeOutCounter * 4, have);
    if (have) {
        aliveOut[entry] = slot;
    }
}

[numthreads(1, 1, 1)]
void CSSmokeFinalize() {
    uint n = counters.Load(g_smokeOutCounter * 4);
    arguments.Store2(64, uint2(4u, n));
    arguments.Store(40, (n + 255u) / 256u);
    counters.Store(g_smokeInCounter * 4, 0u);
    counters.Store(kSmokeRequests, 0u);
}
