/*
 * Turns a rising shell's tail and the ground types 29 to 32 into spark descriptors, emitter
 * requests, lights, smoke and sound. `startGroundEffect` draws a launch's parameters from its
 * seed, then either fires the Mine on the spot or appends a `GroundEffect`. `updateGroundEffects`
 * steps those entries until `stepGroundEffect` reports the end, and the shots go out through
 * `emitGroundEffectSparks`. The paths share `context.lists`: a request that takes its `firstIndex`
 * from a frame counter must be pushed together with advancing that counter by its count, or the
 * next request would reuse the same indices.
 */
#include "show/ground_effects.h"

#include "show/black_body.h"
#include "show/palette.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr uint64_t kSparkStream = 0x5DEECE66Dull;    // as a burst of generation 0
constexpr uint64_t kTrailIncrement = 0xB47C73972972B7B7ull;
constexpr uint64_t kGroundLaunchStream = 99;
constexpr uint64_t kShotStream = 5;
// Length of one director step in seconds. `emitAlongPath` divides its rate by a literal 120, so
// the two must change together.
constexpr float kStep = 1.0f / 120.0f;

// `startGroundEffect` compares these numbers with `launch.type` and stores them in
// `GroundEffect::type`, so they are shared with the launch records and cannot be renumbered here
// alone.
enum GroundType : int32_t { kMine = 29, kFanVolley = 30, kRomanCandle = 31, kWaterfall = 32 };

Pcg32 seedWithIncrement(uint64_t seed, uint64_t increment) {
    // Standard PCG seeding builds its increment as (stream << 1) | 1. Dropping the low bit here
    // lets an odd increment such as `kTrailIncrement` come through that step unchanged.
    return seedPcg32(seed, increment >> 1);
}

float unitFrom(uint32_t output) {
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1:
    // the largest output gives 16777215 / 16777216.
    return static_cast<float>(output >> 8) * (1.0f / 16777216.0f);
}

// Farther effects shed fewer trail sparks.
float distanceTrailDensity(Vec3 position, float nearDistance, float trailAmount) {
    // The floor of 50 keeps the division finite at the origin. With a near distance of 700, an
    // effect at 1000 keeps 0.7 of its trail, and from 1750 outward the factor stays at 0.4.
    return std::clamp(nearDistance / std::max(length(position), 50.0f), 0.4f, 1.0f) * trailAmount;
}

// Yellow and the default case blend the palette colour with a black body, while white, silver and
// gold use the black body alone. `palm` matters for gold only.
Vec3 tailTrailColour(int colour, bool palm) {
    switch (colour) {
    case kColourYellow: return paletteRgb(kColourYellow) * 0.7f + blackBodyColor(2600.0f) * 0.3f;
    case kColourWhite:
    case kColourSilver: return blackBodyColor(5200.0f);
    case kColourGold: return blackBodyColor(palm ? 1900.0f : 2000.0f);
    default: return paletteRgb(colour) * 0.8f + blackBodyColor(6500.0f) * 0.2f;
    }
}

// Position along the row of tubes, -1 at one end and 1 at the other.
float tubeOffset(int32_t tube, int32_t tubes) {
    // A single tube sits in the centre, which also avoids dividing by zero. Five tubes give -1,
    // -0.5, 0, 0.5 and 1.
    return tubes < 2 ? 0.0f : 2.0f * float(tube) / float(tubes - 1) - 1.0f;
}

// Box-Muller transform using only the cosine half, so each call costs two draws. The 1e-7 keeps
// the logarithm finite when the first draw is 0.
float gaussian(Pcg32& rng) {
    const float radius = std::sqrt(-2.0f * std::log(randomUnit(rng) + 1e-7f));
    return radius * std::cos(6.28318530718f * randomUnit(rng));
}

void queueLoad(std::deque<LoadEntry>& loadQueue, double start, double end, int32_t particles) {
    // A negative estimate becomes 0 before the unsigned conversion, which would otherwise wrap it
    // to a huge load.
    loadQueue.push_back({start, end, static_cast<uint32_t>(std::max(particles, 0))});
}

void addShotSound(Emission& shot, Vec3 position, float strength) {
    addAudioEvent(shot, kAudioSplit, position, 0.0f, strength, 0);
}

// Each shot gets a fresh generator from the effect's seed and the shot's index, so how many
// numbers one shot draws does not disturb the next. It must be called before `shotsFired` is
// advanced.
Pcg32 shotGenerator(const GroundEffect& g) {
    const uint32_t seed = g.seed ^ static_cast<uint32_t>(g.shotsFired * 7919 + 13);
    return seedPcg32(seed, kShotStream);
}

void fireFanShot(const EmissionContext& context, GroundEffect& g, std::deque<LoadEntry>& loadQueue) {
    Emission shot{context, shotGenerator(g)};
    // With 5 tubes, shots 0 to 4 run along tubes 0 to 4 and shots 5 to 9 come back from 4 to 0.
    // Shot 6, for example, is pass 1 with remainder 1, hence tube 3.
    const int32_t pass = g.shotsFired / g.tubes;
    int32_t tube = g.shotsFired % g.tubes;
    if (pass % 2 == 1)
        tube = g.tubes - 1 - tube; // back the other way
    const float m = tubeOffset(tube, g.tubes);
    const Vec3 start = g.position + g.lateral * (m * g.width * 0.5f);
    // The tilt grows with the distance from the centre: the middle tube fires straight up and the
    // end tubes lean outward by the full `fanAngle`.
    const Vec3 direction =
        normalize(g.lateral * std::sin(m * g.fanAngle) + Vec3{0.0f, std::cos(m * g.fanAngle), 0.0f});
    // Return passes use the second colour without a draw. Outward passes draw once, giving gold
    // with a chance of 0.6 and the first colour otherwise, so the speed below is the second draw
    // there and the first on a return pass.
    int colour = g.colours[1];
    if (pass % 2 == 0)
        colour = randomUnit(shot.rng) >= 0.6f ? g.colours[0] : kColourGold;
    const float speed = 62.0f + 16.0f * randomUnit(shot.rng);
    const int32_t particles =
        emitGroundEffectSparks(context, start, direction * speed, colour, true, nextUint(shot.rng));
    queueLoad(loadQueue, context.time, context.time + 3.0, particles);
    addShotSound(shot, start, 0.3f);
    // The count moves on only after the seed, pass and tube were taken from it. The next shot is
    // timed from this step rather than from the planned time, so a late step delays the rest
    // instead of causing a burst to catch up.
    g.shotsFired += 1;
    g.nextTime = context.time + double(g.interval);
}

void fireCandleShot(const EmissionContext& context, GroundEffect& g,
                    std::deque<LoadEntry>& loadQueue) {
    Emission shot{context, shotGenerator(g)};
    const float m = tubeOffset(g.shotsFired % g.tubes, g.tubes);
    const Vec3 start = g.position + g.lateral * (m * g.width * 0.5f);
    // The two draws stand in separate statements because the order in which C++ evaluates function
    // arguments is not fixed, and swapping them would change the shot for a given seed.
    const float g1 = gaussian(shot.rng);
    const float g2 = gaussian(shot.rng);
    // End tubes lean outward by about 0.12 rad, with a small random wobble on top. The constant
    // upward part dominates both.
    const Vec3 direction = normalize(g.lateral * (0.12f * m) + Vec3{0.05f * g1, 1.0f, 0.05f * g2});
    // The colour alternates per round of the whole row: with 5 tubes, shots 0 to 4 take the first
    // colour and shots 5 to 9 the second.
    const int colour = g.colours[(g.shotsFired / g.tubes) & 1];
    const float speed = 42.0f + 13.0f * randomUnit(shot.rng);
    const int32_t particles =
        emitGroundEffectSparks(context, start, direction * speed, colour, false, nextUint(shot.rng));
    queueLoad(loadQueue, context.time, context.time + 2.5, particles);
    addShotSound(shot, start, 0.15f);
    g.shotsFired += 1;
    // Varies the wait between 0.85 and 1.15 of the interval, so the row does not fire in strict
    // rhythm.
    g.nextTime = context.time + double((0.85f + 0.3f * randomUnit(shot.rng)) * g.interval);
}

void emitWaterfallSparks(const EmissionContext& context, const GroundEffect& g) {
    // Mixes the time into the seed. At 120 steps a second the product grows by about 8 per step,
    // so successive steps get different seeds.
    const uint32_t timeBits = static_cast<uint32_t>(static_cast<int32_t>(context.time * 977.0));
    Pcg32 rng = seedWithIncrement(g.seed ^ timeBits, kTrailIncrement);
    const float nearFactor = std::clamp(650.0f / length(g.position), 0.4f, 1.0f);
    // Adding a random fraction before the floor keeps the average exact. A width of 50 at close
    // range and full trail amount gives 12.5, which becomes 12 or 13 with equal chance.
    const auto n = static_cast<int32_t>(
        std::floor(randomUnit(rng) + g.width * 0.25f * nearFactor * context.trailAmount));
    if (n <= 0)
        return;
    EmissionLists& lists = context.lists;
    Emitter e;
    e.position = g.position;
    // The slot sits in the low bits and the spark kind above it, so both travel in one word.
    e.slotAndKind = g.slot + (kSparkSimple << kSparkKindShift);
    e.direction = g.lateral;
    e.pattern = kPatternAxisLine;
    e.velocity = {0.0f, -11.0f, 0.0f};
    e.speed = 1.2f;
    e.patternParam = g.width;
    e.count = static_cast<uint32_t>(n);
    e.firstIndex = lists.frameEmitters;
    e.seed = nextUint(rng);
    e.jitterRadius = 0.4f;
    e.ageSpread = kStep;
    e.effectSpread = std::max(g.width / 3.0f, 12.0f); // gerbs along the line
    lists.sparkRequests.push_back(e);
    lists.frameEmitters += e.count;
}

// The Waterfall lights its smoke for its whole run, from its first step on.
void addWaterfallLight(const EmissionContext& context, const GroundEffect& g) {
    // The light list is optional, and without it the waterfall runs unlit.
    if (context.flashLights == nullptr)
        return;
    FlashLight light;
    light.position = g.position;
    light.colour = paletteRgb(kColourGold);
    light.time = context.time;
    light.flash = 0.0f;
    light.glow = 60.0f;
    // Taken from the time that is left, so the glow stops together with the effect.
    light.glowDuration = static_cast<float>(g.endTime - context.time);
    light.radiusGrowth = 0.5f * g.width;
    light.radiusTime = 0.5f;
    context.flashLights->push_back(light);
}

// Returns true when the effect has ended.
bool stepGroundEffect(const EmissionContext& context, GroundEffect& g,
                      std::deque<LoadEntry>& loadQueue) {
    switch (g.type) {
    case kFanVolley:
    case kRomanCandle:
        // Fires at most one shot per step, however late the step is. The count is tested after
        // firing, so the effect ends in the same step as its last shot.
        if (g.nextTime <= context.time) {
            if (g.type == kFanVolley)
                fireFanShot(context, g, loadQueue);
            else
                fireCandleShot(context, g, loadQueue);
        }
        return g.shotsFired >= g.totalShots;
    case kWaterfall:
        // When no descriptor slot was free the sparks are skipped, but the light and the end time
        // still apply.
        if (g.slot != kNoEmitterSlot)
            emitWaterfallSparks(context, g);
        // `shotsFired` serves as a flag here, so the light is added once and not on each step.
        if (g.shotsFired == 0) {
            addWaterfallLight(context, g);
            g.shotsFired = 1;
        }
        return g.endTime <= context.time;
    default:
        return true;
    }
}

Burst waterfallDescriptor(int colour) {
    Burst b = makeSparkEmitter(colour, colour, 0.3f, 1.0f, 0.12f);
    b.trailColour = blackBodyColor(colour == kColourSilver ? 3800.0f : 1950.0f);
    b.trailBrightness = 0.16f;
    b.sparkLifetime = 2.0f;
    b.sparkDrag = 0.12f;
    // Clears whatever flags `makeSparkEmitter` set; the trail fields above describe the sparks
    // that `emitWaterfallSparks` requests directly.
    b.flags = 0;
    return b;
}

} // namespace

uint16_t addShellTail(const EmissionContext& context, int colour, float width, bool palm,
                      double endTime) {
    Burst b = makeSparkEmitter(colour, colour, 0.02f, 1.0f, 0.15f);
    b.flags = 0;
    b.trailColour = tailTrailColour(colour, palm);
    b.trailBrightness = 0.11f * width;
    if (palm) {
        b.sparkLifetime = 0.75f;
        b.sparkDrag = 4.0f;
        b.size = 0.5f;
    } else {
        b.sparkDrag = 6.0f;
        // Narrow tails burn shorter: width 0.5 gives 0.45 * 0.7 = 0.315 s. From width 1 on,
        // lifetime and size stop growing and only the brightness set above keeps rising.
        b.sparkLifetime = 0.45f * std::min(0.6f * width + 0.4f, 1.0f);
        b.size = 0.3f * std::min(0.5f * width + 0.5f, 1.0f);
    }
    // The slot is held 3 s past the shell's end, longer than either spark lifetime set above, so
    // the last tail sparks do not lose their descriptor.
    const uint16_t slot = claimEmitterSlot(context, endTime + 3.0);
    if (slot != kNoEmitterSlot)
        context.lists.uploads.push_back({slot, b});
    return slot;
}

void emitAlongPath(const EmissionContext& context, uint16_t slot, Vec3 from, Vec3 to, Vec3 velocity,
                   float rate, uint32_t seed) {
    if (slot == kNoEmitterSlot)
        return;
    Pcg32 rng = seedWithIncrement(seed, kTrailIncrement);
    // Sparks due in one step of 1/120 s. The fraction left over becomes a chance of one more: a
    // rate of 300 at full trail amount gives 2.5, so 2 or 3. The same seed rounds the same way, so
    // the average holds only if the caller varies the seed between steps.
    const float x = rate * context.trailAmount / 120.0f;
    const float whole = std::floor(x);
    auto n = static_cast<int32_t>(whole);
    if (x - whole > randomUnit(rng))
        n += 1;
    if (n < 1)
        return;
    const Vec3 step = to - from;
    const float stepLength = length(step);
    EmissionLists& lists = context.lists;
    Emitter e;
    e.position = (from + to) * 0.5f;
    e.slotAndKind = uint32_t(slot) + (kSparkSimple << kSparkKindShift) + kBrightTrailBit;
    // A step too short to have a direction falls back to straight up instead of dividing by nearly
    // zero.
    e.direction = stepLength > 0.0001f ? step * (1.0f / stepLength) : kUp;
    e.pattern = kPatternAxisLine;
    e.velocity = velocity * 0.15f;
    e.speed = 3.0f;
    e.patternParam = stepLength; // the sparks start spread along the step
    e.count = static_cast<uint32_t>(n);
    e.firstIndex = lists.frameEmitters;
    e.seed = nextUint(rng);
    e.jitterRadius = 0.15f;
    e.ageSpread = kStep;
    lists.sparkRequests.push_back(e);
    lists.frameEmitters += e.count;
}

int32_t emitGroundEffectSparks(const EmissionContext& context, Vec3 position, Vec3 velocity,
                               int colour, bool bright, uint32_t seed) {
    Pcg32 rng = seedPcg32(seed, kSparkStream);
    Burst b;
    if (bright) {
        b = makeSparkEmitter(colour, colour, 0.006f, 2.6f, 0.45f);
        b.brightness *= 1.8f;
        b.trailRate = 160.0f;
        b.sparkLifetime = 0.7f;
        b.trailColour = blackBodyColor(1900.0f);
        b.trailBrightness = 0.12f;
    } else {
        b = makeSparkEmitter(colour, colour, 0.012f, 2.2f, 0.3f);
        b.brightness *= 1.4f;
        b.trailRate = 28.0f;
        b.sparkLifetime = 0.25f;
        b.trailColour = paletteRgb(colour) * 0.3f + blackBodyColor(2100.0f) * 0.7f;
        b.trailBrightness = 0.07f;
    }
    b.flags |= kBurstTrails;
    // The trail amount is already inside this density, so the estimate below must not apply it a
    // second time.
    b.trailDensity = distanceTrailDensity(position, 700.0f, context.trailAmount);
    // Estimates the trail sparks from density, rate, star lifetime and spark lifetime.
    // `createGroundEffect` uses the same 0.75 and 0.1 for its own total.
    const auto estimate = static_cast<int32_t>(
        b.trailDensity * b.trailRate * b.lifetime * 0.75f * (b.sparkLifetime + 0.1f));
    const uint16_t slot = allocateEmitterSlot(context, b);
    if (slot == kNoEmitterSlot)
        return estimate;
    EmissionLists& lists = context.lists;
    const float speed = length(velocity);
    Emitter e;
    e.position = position;
    e.slotAndKind = slot;
    // The launch velocity is split into direction and speed, and `velocity` stays zero so that it
    // is not counted twice. The incoming vector must not be zero.
    e.direction = normalize(velocity);
    e.pattern = kPatternAxisCluster;
    e.velocity = {};
    e.speed = speed;
    e.speedSpread = 0.03f;
    e.patternParam = 0.01f;
    e.count = 1;
    e.firstIndex = lists.frameEmitters;
    e.seed = nextUint(rng);
    lists.sparkRequests.push_back(e);
    lists.frameEmitters += 1;
    return estimate + 1;
}

int32_t createGroundEffect(const EmissionContext& context, Vec3 position, int colourA, int colourB,
                           uint32_t seed) {
    Emission mine{context, seedPcg32(seed, kSparkStream)};
    const float life = 1.6f + 0.6f * randomUnit(mine.rng);
    Burst b = makeSparkEmitter(colourA, colourB, 0.016f, life, 0.28f);
    b.flags |= kBurstTrails;
    b.trailRate = 30.0f;
    b.sparkLifetime = 0.35f;
    b.trailColour = blackBodyColor(1950.0f);
    b.trailBrightness = 0.07f;
    const float density = distanceTrailDensity(position, 700.0f, context.trailAmount);
    b.trailDensity = density;
    const uint16_t slot = allocateEmitterSlot(context, b);
    // 40 to 70 stars before scaling, truncated afterwards: 51 at a load scale of 0.5 gives 25. A
    // small scale can bring it to 0, which the checks below allow for.
    const auto count =
        static_cast<int32_t>(float(nextUint(mine.rng) % 31u + 40u) * context.loadScale);

    StarRequest cone;
    cone.kind = kSparkStar;
    cone.pattern = kPatternCap;
    cone.position = position;
    cone.axis = kUp;
    cone.speedSpread = 0.18f;
    cone.patternParam = 0.32f; // half angle of the cone (rad)
    cone.count = count;
    // The speed is drawn only when the cone can be emitted, so a full ring also shifts the later
    // draws from `mine.rng`.
    if (slot != kNoEmitterSlot && count > 0) {
        cone.speed = 55.0f + 20.0f * randomUnit(mine.rng);
        addStarRequest(mine, slot, cone);
    }
    // Adds the trail sparks to the total. 30 repeats `trailRate`, and 0.3375 is 0.75 * (0.35 +
    // 0.1) with the `sparkLifetime` set above, so changing either field means changing this line.
    // 50 stars at density 1 and life 2 add 1012.
    mine.total += static_cast<int32_t>(float(count) * 30.0f * density * life * 0.3375f);

    // Half of the Mines get a second, slower and narrower cone in the other colour with half the
    // stars. It needs a slot of its own and a count of at least 2.
    if (randomUnit(mine.rng) < 0.5f) {
        const Burst inner = makeSparkEmitter(colourB, colourB, 0.016f, 0.9f * life, 0.28f);
        const uint16_t innerSlot = allocateEmitterSlot(context, inner);
        if (innerSlot != kNoEmitterSlot && count / 2 > 0) {
            StarRequest second = cone;
            second.speed = 40.0f + 15.0f * randomUnit(mine.rng);
            second.speedSpread = 0.2f;
            second.patternParam = 0.25f;
            second.count = count / 2;
            addStarRequest(mine, innerSlot, second);
        }
    }
    addFlashLight(context, position + Vec3{0.0f, 30.0f, 0.0f}, colourA, 60.0f, 0.4f * float(count),
                  life, 30.0f);
    addAudioEvent(mine, kAudioMine, position, 0.0f, 0.4f, 0);
    emitGroundSmoke(context, position, 3.0f, nextUint(mine.rng));
    return mine.total;
}

void emitGroundSmoke(const EmissionContext& context, Vec3 position, float multiplier, uint32_t seed) {
    // The negated comparison also turns away a NaN smoke amount.
    if (!context.smokeEnabled || !(context.smokeAmount > 0.0f))
        return;
    SmokeEmitter s;
    s.position = position;
    // Clamped before the unsigned conversion, so enabled smoke yields at least one particle and at
    // most 24. The Mine's multiplier of 3 at smoke amount 1 gives 9.
    s.count = static_cast<uint32_t>(std::clamp(3.0f * context.smokeAmount * multiplier, 1.0f, 24.0f));
    s.velocity = {0.0f, 2.5f, 0.0f};
    s.velocitySpread = 1.5f;
    s.size = 3.0f;
    s.growth = 0.6f;
    s.density = 0.018f;
    s.lifetime = 30.0f;
    s.radius = 2.0f;
    s.firstIndex = context.lists.frameSmoke;
    s.seed = seed;
    context.lists.smokeRequests.push_back(s);
    context.lists.frameSmoke += s.count;
}

void startGroundEffect(const EmissionContext& context, const PlannedLaunch& launch,
                       std::vector<GroundEffect>& effects, std::deque<LoadEntry>& loadQueue) {
    Pcg32 rng = seedPcg32(launch.seed, kGroundLaunchStream);
    // All six numbers are drawn before the type is looked at, so each keeps its place in the
    // sequence for every type. Adding a draw between them would change existing shows.
    const uint32_t s0 = nextUint(rng);
    const uint32_t v = nextUint(rng);
    const uint32_t a = nextUint(rng);
    const uint32_t d = nextUint(rng);
    const uint32_t h = nextUint(rng);
    const uint32_t k = nextUint(rng);
    const auto E = static_cast<int32_t>(v % 5u);
    const double now = context.time;

    GroundEffect g;
    g.type = launch.type;
    const float theta = launch.lateral;
    // The angle is measured from +z towards +x, and `lateral` is the horizontal unit vector at
    // right angles to it. Angle 0 at distance 300 gives position (0, 0.5, 300) and lateral (1, 0,
    // 0).
    g.position = {launch.distance * std::sin(theta), 0.5f, launch.distance * std::cos(theta)};
    g.lateral = {std::cos(theta), 0.0f, -std::sin(theta)};
    g.colours[0] = launch.colours[0];
    g.colours[1] = launch.colours[1];
    switch (launch.type) {
    case kMine: {
        const int32_t particles =
            createGroundEffect(context, g.position, launch.colours[0], launch.colours[1], s0);
        queueLoad(loadQueue, now, now + 3.0, particles);
        return;
    }
    case kFanVolley:
        g.tubes = E + 5;
        // One pass over the 5 to 9 tubes with a chance of 0.6, otherwise two, so a volley ends on
        // a complete pass.
        g.totalShots = unitFrom(a) >= 0.4f ? E + 5 : 2 * E + 10;
        g.interval = 0.09f + 0.07f * unitFrom(d);
        g.fanAngle = 0.45f + 0.3f * unitFrom(h);
        g.width = 20.0f + 30.0f * unitFrom(k);
        break;
    case kRomanCandle:
        g.tubes = E + 4;
        g.totalShots = (static_cast<int32_t>(a & 3u) + 6) * (E + 4);
        // Dividing by the tube count makes a single tube fire about every 0.55 to 0.85 s, however
        // many tubes share the row. Each tube fires 6 to 9 times.
        g.interval = (0.55f + 0.3f * unitFrom(d)) / float(E + 4);
        g.width = 30.0f + 60.0f * unitFrom(h);
        break;
    case kWaterfall: {
        g.tubes = 1;
        g.width = 45.0f + 55.0f * unitFrom(v);
        g.position.y = 12.0f + 8.0f * unitFrom(a);
        g.endTime = now + 8.0 + 4.0 * double(unitFrom(d));
        // The waterfall exists in silver and gold only; any other launch colour becomes gold.
        const int colour = launch.colours[0] == kColourSilver ? kColourSilver : kColourGold;
        const Burst b = waterfallDescriptor(colour);
        g.slot = claimEmitterSlot(context, g.endTime + 6.0);
        if (g.slot != kNoEmitterSlot)
            context.lists.uploads.push_back({g.slot, b});
        // The load follows the width because both use the same draw: 4050 + 4950u is 90 times 45 +
        // 55u, so 90 particles per unit of width.
        queueLoad(loadQueue, now, g.endTime + 3.0,
                  4050 + static_cast<int32_t>(std::floor(4950.0f * unitFrom(v))));
        break;
    }
    default:
        return;
    }
    g.startTime = now;
    // The first shot is due at once, on the next update.
    g.nextTime = now;
    g.shotsFired = 0;
    g.seed = s0;
    effects.push_back(g);
}

void updateGroundEffects(const EmissionContext& context, std::vector<GroundEffect>& effects,
                         std::deque<LoadEntry>& loadQueue) {
    for (std::size_t i = 0; i < effects.size();) {
        // Erasing moves the next effect into position `i`, so the index advances only when nothing
        // was removed; otherwise that effect would miss its step.
        if (stepGroundEffect(context, effects[i], loadQueue))
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

} // namespace vl
