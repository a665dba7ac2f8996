/*
 * Turns emitter settings into entries of the frame's emission lists: descriptor uploads, spark and
 * smoke requests, lights and sounds. A caller first obtains a slot, which queues the descriptor,
 * and then adds star requests that refer to that slot. Requests are numbered through running frame
 * totals, and their seeds come from the emission's generator, so the order of calls affects the
 * result.
 */
#include "show/emission.h"

#include "show/palette.h"

#include <algorithm>
#include <cassert>

namespace vl {

uint16_t claimEmitterSlot(const EmissionContext& context, double reserveUntil) {
    std::vector<double>& expiry = context.emitterExpiry;
    assert(expiry.size() == kEmitterSlots);
    // At most one lap is made. The cursor moves on past a claimed slot too, so the next search
    // starts behind it. Wrapping by mask requires kEmitterSlots to be a power of two.
    for (uint32_t tries = 0; tries < kEmitterSlots; ++tries) {
        const uint32_t i = context.emitterCursor;
        context.emitterCursor = (i + 1) & (kEmitterSlots - 1);
        // The comparison is strict: a slot reserved until 12.0 is still busy at time 12.0.
        if (context.time > expiry[i]) {
            expiry[i] = reserveUntil;
            return static_cast<uint16_t>(i);
        }
    }
    return kNoEmitterSlot;
}

uint16_t allocateEmitterSlot(const EmissionContext& context, const Burst& b) {
    const uint16_t slot = claimEmitterSlot(context, context.time + emitterReservation(b));
    if (slot != kNoEmitterSlot)
        context.lists.uploads.push_back({slot, b});
    return slot;
}

void addStarRequest(Emission& emission, uint16_t slot, const StarRequest& request) {
    // Returning before the seed draw means that a refused request uses no random number and leaves
    // the totals alone.
    if (slot == kNoEmitterSlot || request.count <= 0)
        return;
    EmissionLists& lists = emission.context.lists;
    Emitter e;
    e.position = request.position;
    e.slotAndKind = uint32_t(slot) | ((request.kind & 3u) << kSparkKindShift);
    e.direction = normalize(request.axis);
    e.pattern = request.pattern;
    e.velocity = request.velocity;
    e.speed = request.speed;
    e.speedSpread = request.speedSpread;
    e.patternParam = request.patternParam;
    e.count = static_cast<uint32_t>(request.count);
    // The total before this request is added: after 100 stars in the frame, a request for 50 gets
    // first index 100 and leaves the total at 150.
    e.firstIndex = lists.frameEmitters;
    e.seed = nextUint(emission.rng);
    e.lifetimeBase = request.lifetimeBase;
    e.sizeFactor = request.sizeFactor;
    e.effectSpread = request.effectSpread;
    lists.sparkRequests.push_back(e);
    lists.frameEmitters += e.count;
    emission.total += request.count;
}

void emitBurstSmoke(Emission& emission, Vec3 position, float radius, float multiplier,
                    float calibre, Vec3 velocity) {
    const EmissionContext& context = emission.context;
    if (!context.smokeEnabled || !(context.smokeAmount > 0.0f))
        return;
    const float c = calibre;
    SmokeEmitter s;
    s.position = position;
    // Calibre 6 with multiplier and amount 1 gives 34 puffs; calibre 25 would give 110 and is held
    // at 96. The 10 is not scaled, so a small smoke amount still gives about ten puffs.
    s.count = static_cast<uint32_t>(
        std::clamp(10.0f + 4.0f * c * multiplier * context.smokeAmount, 2.0f, 96.0f));
    s.velocity = velocity * 0.05f;
    s.velocitySpread = 3.0f + 0.4f * c;
    s.size = 2.0f + 0.45f * c;
    s.growth = 0.45f + 0.05f * c;
    s.density = 0.016f;
    s.lifetime = 28.0f + 2.5f * c;
    s.radius = 0.35f * radius;
    s.firstIndex = context.lists.frameSmoke;
    s.seed = nextUint(emission.rng);
    context.lists.smokeRequests.push_back(s);
    context.lists.frameSmoke += s.count;
}

void addFlashLight(const EmissionContext& context, Vec3 position, int colour, float flash,
                   float glow, float glowDuration, float radiusGrowth) {
    if (context.flashLights == nullptr)
        return;
    const PaletteColor& c = paletteColor(colour);
    // Dividing by the largest channel brings it to 1 and keeps the hue: (0.5, 0.25, 0) becomes (1,
    // 0.5, 0). The palette brightness enters through the glow alone, and the flash is stored as
    // given.
    const float largest = std::max({c.r, c.g, c.b});
    FlashLight light;
    light.position = position;
    light.colour = {c.r / largest, c.g / largest, c.b / largest};
    light.time = context.time;
    light.flash = flash;
    light.glow = glow * c.brightness;
    light.glowDuration = glowDuration;
    light.radiusGrowth = radiusGrowth;
    light.radiusTime = 0.4f;
    context.flashLights->push_back(light);
}

void addAudioEvent(Emission& emission, int32_t kind, Vec3 position, float delay,
                   float strength, int32_t count) {
    AudioEvent event;
    event.kind = kind;
    event.time = emission.context.time + double(delay);
    event.position = position;
    event.strength = std::clamp(strength, 0.0f, 1.0f);
    event.count = count;
    event.seed = nextUint(emission.rng);
    emission.context.lists.soundEvents.push_back(event);
}

} // namespace vl
