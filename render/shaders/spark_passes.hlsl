// The small spark passes: reset, request dispatch preparation, spawning of
// the requests the simulation appended, and the draw and dispatch arguments
// for the next frame.
#include "records.hlsli"

RWStructuredBuffer<Particle> sparks : register(u0);
RWStructuredBuffer<uint> aliveOut : register(u2);
RWStructuredBuffer<uint> freeList : register(u3);
RWByteAddressBuffer counters : register(u4);
RWStructuredBuffer<Particle> requests : register(u5);
RWByteAddressBuffer arguments : register(u7);

#include "append.hlsli"

// Every slot free (the stack pops the lowest slot first), every count and
// dispatch zero, the spark draw at four vertices per instance.
[numthreads(256, 1, 1)]
void CSInit(uint3 id : SV_DispatchThreadID) {
    uint n = g_sparkCapacity;
    if (id.x < n) {
        freeList[id.x] = n - 1u - id.x;
    }
    if (id.x == 0) {
        for (uint w = 0; w < 16; ++w) {
            counters.Store(w * 4, 0u);
        }
        counters.Store(kFreeSparks, n);
        for (uint a = 0; a < 20; ++a) {
            arguments.Store(a * 4, 0u);
        }
        arguments.Store(4, 1u);
        arguments.Store(8, 1u);
        arguments.Store(16, 1u);
        arguments.Store(20, 1u);
        arguments.Store(24, 4u);
    }
}

[numthreads(1, 1, 1)]
void CSPrepRequests() {
    uint taken = min(counters.Load(kSparkRequests), g_sparkRequestCapacity);
    arguments.Store(12, (taken + 255u) / 256u);
    arguments.Store(16, 1u);
    arguments.Store(20, 1u);
}

[numthreads(256, 1, 1)]
void CSSpawnRequests(uint3 id : SV_DispatchThreadID) {
    uint taken = min(counters.Load(kSparkRequests), g_sparkRequestCapacity);
    bool have = false;
    uint slot = 0;
    if (id.x < taken) {
        uint position;
        have = takeFreeSlot(kFreeSparks, kSparkDropped, position);
        if (have) {
            slot = freeList[position];
            sparks[slot] = requests[id.x];
        }
    }
    uint entry = reserveEntry(g_sparkOutCounter * 4, have);
    if (have) {
        aliveOut[entry] = slot;
    }
}

[numthreads(1, 1, 1)]
void CSFinalize() {
    uint n = counters.Load(g_sparkOutCounter * 4);
    arguments.Store4(24, uint4(4u, n, 0u, 0u));
    arguments.Store3(0, uint3((n + 255u) / 256u, 1u, 1u));
    counters.Store(kSparkRequestsTaken, min(counters.Load(kSparkRequests), g_sparkRequestCapacity));
    counters.Store(g_sparkInCounter * 4, 0u);
    counters.Store(kSparkRequests, 0u);
}
