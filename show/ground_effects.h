#pragma once
// What the show emits besides shell bursts: the spark tail of a rising shell
// and the four ground types. A Mine fires once; a FanVolley, RomanCandle or
// Waterfall becomes a `GroundEffect` that is stepped every director step.
// Director (frame) thread only.

#include "show/emission.h"
#include "show/show_records.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace vl {

// One running fan, candle or waterfall.
struct GroundEffect {
    int32_t type = 0;       // 30, 31 or 32
    double startTime = 0;
    double endTime = 0;     // Waterfall: end of the effect; 0 otherwise
    double nextTime = 0;    // time of the next shot
    Vec3 position;          // centre of the row of tubes
    Vec3 lateral;           // along the row, across the line of sight
    float width = 0;        // length of the row (m)
    float fanAngle = 0;     // FanVolley: largest tilt from the vertical (rad)
    float interval = 0;     // s between shots
    int32_t totalShots = 0;
    int32_t shotsFired = 0; // Waterfall: 1 once its light is made
    int32_t tubes = 0;
    uint8_t colours[2] = {0, 0};
    uint32_t slot = kNoEmitterSlot; // Waterfall's descriptor
    uint32_t seed = 0;
    uint32_t reserved = 0;
};

// The rising-tail descriptor of a shell, reserved until `endTime` + 3 s;
// kNoEmitterSlot when the ring is full.
uint16_t addShellTail(const EmissionContext& context, int colour, float width, bool palm,
                      double endTime);

// Tail sparks of one shell step from `from` to `to`.
void emitAlongPath(const EmissionContext& context, uint16_t slot, Vec3 from, Vec3 to, Vec3 velocity,
                   float rate, uint32_t seed);

// The Mine: a cone of stars straight up, fired at once. Returns the particle estimate.
int32_t createGroundEffect(const EmissionContext& context, Vec3 position, int colourA, int colourB,
                           uint32_t seed);

// One fan comet (`bright`) or candle star with its own descriptor; returns the
// particle estimate, which counts the trail even when the ring is full.
int32_t emitGroundEffectSparks(const EmissionContext& context, Vec3 position, Vec3 velocity,
                               int colour, bool bright, uint32_t seed);

void emitGroundSmoke(const EmissionContext& context, Vec3 position, float multiplier, uint32_t seed);

// Starts a due launch of a ground type (29..32): the Mine fires, the others
// are appended to `effects`; their particle estimates go to `loadQueue`.
void startGroundEffect(const EmissionContext& context, const PlannedLaunch& launch,
                       std::vector<GroundEffect>& effects, std::deque<LoadEntry>& loadQueue);

// One director step of every running ground effect; finished ones are erased
// (order kept).
void updateGroundEffects(const EmissionContext& context, std::vector<GroundEffect>& effects,
                         std::deque<LoadEntry>& loadQueue);

} // namespace vl
