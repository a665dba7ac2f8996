// Shells in flight: launch against quadratic drag with a slight tilt, the
// rising tail, launch sound and smoke, the flight itself and the burst.

#include "show/show_director.h"

#include "show/burst_composer.h"
#include "show/shell_calibre.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Passed with the launch seed, so the draws of one launch depend on that launch and not on how far
// the show's own generator has run.
constexpr uint64_t kShellStream = 77;
constexpr int32_t kPalm = 5;
constexpr int32_t kHorsetail = 12;
constexpr float kGravity = 9.81f;
constexpr float kHalfRhoCdArea = 0.23561926f; // 1/2 x air density 1.2 x drag coefficient 0.5 x pi/4
constexpr float kTwoPi = 6.28318530718f;

// Box-Muller transform, keeping one of its two values. The 1e-7 keeps the logarithm finite for a
// draw of 0, where the radius is about 5.7.
float gaussian(Pcg32& r) {
    const float radius = std::sqrt(-2.0f * std::log(randomUnit(r) + 1e-7f));
    return radius * std::cos(kTwoPi * randomUnit(r));
}

// The factor is 1 / 9.5, the width of the calibre range: 2.5 inches gives 0, 7.25 gives 0.5 and 12
// gives 1.
float launchStrength(float calibre) { return std::clamp((calibre - 2.5f) * 0.10526316f, 0.0f, 1.0f); }

struct TailChoice {
    int colour;
    float width;
    float rate;
};

// A palm returns before the draw, so its later draws in launchShell sit one place earlier in the
// stream. For other types the thresholds are cumulative: 55 % gold, 20 % silver, 13 % yellow, 12 %
// blue.
TailChoice chooseTail(int32_t type, Pcg32& r) {
    if (type == kPalm)
        return {kColourGold, 2.0f, 420.0f};
    const float u = randomUnit(r);
    if (u < 0.55f)
        return {kColourGold, 1.0f, 150.0f};
    if (u < 0.75f)
        return {kColourSilver, 0.6f, 95.0f};
    if (u < 0.88f)
        return {kColourYellow, 0.85f, 120.0f};
    return {kColourBlue, 0.9f, 120.0f};
}

float typeScale(int32_t percent) { return static_cast<float>(percent) / 100.0f; }

} // namespace

ShellFlight shellFlight(float calibre, float heightScale, float sizeScale) {
    const ShellCalibre p = shellCalibreParams(calibre);
    const float m = p.shellMass;
    const float d = p.shellDiameter;
    const float k = kHalfRhoCdArea * d * d;
    // A larger setting lifts big shells 10 % higher.
    const float c = sizeScale > 1.3f ? 0.165f : 0.15f;
    const float exponent = p.burstHeight * heightScale * c * 3.14159265f * d * d / m;
    const float u2 = (std::exp(exponent) - 1.0f) * kGravity * m / k;
    ShellFlight flight;
    flight.muzzleSpeed = std::sqrt(u2);
    // The constants are kHalfRhoCdArea / g and kHalfRhoCdArea · g, so they must change together
    // with either of those two.
    flight.apexTime = std::atan(std::sqrt(0.024018273f * d * d / m * u2)) / std::sqrt(2.3114252f * d * d / m);
    flight.dragPerMass = k / m;
    return flight;
}

// Time and the scales are taken at the moment of the call, so build a new context for each use; a
// kept one would go stale as time and loadScale change.
EmissionContext ShowDirector::emissionContext() {
    EmissionContext context{emission, emitterExpiry, emitterCursor, &flashLights, &delayedBursts};
    context.trailAmount = trailAmount;
    context.smokeAmount = smokeAmount;
    context.loadScale = loadScale;
    context.flickerAmount = flickerAmount;
    context.breakFlash = breakFlash;
    context.smokeEnabled = smokeEnabled;
    context.time = time;
    context.crackleEnabled = settings.FxCrackle != 0;
    context.splitsEnabled = settings.FxSplits != 0;
    return context;
}

void ShowDirector::launchShell(const PlannedLaunch& launch) {
    Pcg32 r = seedPcg32(launch.seed, kShellStream);
    ShellInFlight shell;
    // The draw order is part of the show's reproducibility. Flight and burst draws come first, so
    // switching rising tails on or off changes the later sound and smoke seeds but not where or
    // how the shell bursts.
    shell.tailSeed = nextUint(r);
    const float g2 = gaussian(r);
    const float g1 = gaussian(r);
    const float fuseJitter = randomUnit(r);
    const uint32_t burstSeed = nextUint(r);

    const TypeParameters& tp = settings.types[static_cast<std::size_t>(launch.type)];
    const ShellFlight flight = shellFlight(launch.calibre, launch.heightScale, typeScale(tp.Size));
    const float t = flight.apexTime;
    const float distance = launch.distance;
    // The tilt carries the shell back over the aimed point.
    shell.position = {distance * std::sin(launch.lateral) - 2.4f * g1 * t, 0.5f,
                      distance * std::cos(launch.lateral) - 2.4f * g2 * t};
    // With g1 = 1 and a 6 s climb the shell starts 14.4 m to the -x side and would drift 18 m
    // towards +x without drag, which shortens that drift.
    shell.velocity = {3.0f * g1, flight.muzzleSpeed, 3.0f * g2};
    shell.dragPerMass = flight.dragPerMass;
    // A horsetail bursts after 70 % of the climb, while it is still rising.
    const float early = launch.type == kHorsetail ? 0.3f * t : 0.0f;
    // The fuse error runs from -0.35 s to +0.08 s, so bursts mostly come just before the apex.
    shell.burstTime = time + t - early + (0.43f * fuseJitter - 0.35f);

    BurstRequest& burst = shell.burst;
    burst.type = launch.type;
    burst.calibre = launch.calibre;
    std::copy(std::begin(launch.colours), std::end(launch.colours), burst.colours);
    burst.seed = burstSeed;
    burst.sizeScale = typeScale(tp.Size);
    burst.densityScale = typeScale(tp.Density);
    burst.durationScale = typeScale(tp.Duration);
    burst.speedScale = typeScale(tp.Speed);
    // Zoom counts as moving closer: 400 m at zoom 2 is passed on as 200 m.
    burst.distance = distance / viewZoom;
    burst.generation = 0;

    if (settings.FxRisingTails) {
        const TailChoice tail = chooseTail(launch.type, r);
        EmissionContext context = emissionContext();
        shell.tailSlot = addShellTail(context, tail.colour, tail.width, launch.type == kPalm, shell.burstTime + 1.0);
        // Distant tails get fewer sparks. At zoom 1 the rate is full up to 650 m, half at 1300 m
        // and stays at 40 % beyond 1625 m.
        shell.tailRate = std::clamp(viewZoom * 650.0f / distance, 0.4f, 1.0f) * tail.rate;
    }

    const float strength = launchStrength(launch.calibre);
    emission.soundEvents.push_back({kAudioLaunch, time, shell.position, strength, 0, nextUint(r)});
    if (randomUnit(r) < 0.08f)
        emission.soundEvents.push_back({kAudioWhistle, time + 0.1, shell.position, 0.5f, 0, nextUint(r)});

    const uint32_t smokeSeed = nextUint(r);
    if (smokeEnabled && smokeAmount > 0.0f) {
        SmokeEmitter smoke;
        smoke.position = shell.position;
        smoke.count = static_cast<uint32_t>(std::clamp(3.0f * smokeAmount, 1.0f, 24.0f));
        smoke.velocity = {0.0f, 2.5f, 0.0f};
        smoke.velocitySpread = 1.5f;
        smoke.size = 3.0f;
        smoke.growth = 0.6f;
        smoke.density = 0.018f;
        smoke.lifetime = 30.0f;
        smoke.radius = 2.0f;
        // Each request takes the next free index range of the frame; frameSmoke must then grow by
        // exactly the count, or the ranges of two emitters would overlap.
        smoke.firstIndex = emission.frameSmoke;
        smoke.seed = smokeSeed;
        emission.smokeRequests.push_back(smoke);
        emission.frameSmoke += smoke.count;
    }
    shells.push_back(shell);
}

// Moves each shell one fixed step, lays its tail and smoke along the way, and bursts it once its
// fuse time is reached. The loop header does not advance i, because a burst puts the last shell
// into the current slot and that one still needs its step.
void ShowDirector::updateShells() {
    const auto dt = static_cast<float>(kShowStep);
    for (std::size_t i = 0; i < shells.size();) {
        ShellInFlight& shell = shells[i];
        const Vec3 from = shell.position;
        // Dividing by 1 + |v| · dragPerMass · dt can slow the shell but never reverse it, whatever
        // its speed. The position then uses the new velocity.
        const float f = length(shell.velocity) * shell.dragPerMass * dt + 1.0f;
        shell.velocity = shell.velocity * (1.0f / f);
        shell.velocity.y -= kGravity * dt;
        shell.position += shell.velocity * dt;

        if (shell.tailSlot != kNoTailSlot) {
            // Steps lie about 8.3 ms apart, so the millisecond count differs at every step, and
            // tailSeed sets the shells of one step apart.
            const auto seed = static_cast<uint32_t>(static_cast<int64_t>(time * 1000.0) ^ shell.tailSeed);
            EmissionContext context = emissionContext();
            emitAlongPath(context, shell.tailSlot, from, shell.position, shell.velocity, shell.tailRate, seed);
        }

        // The timer starts at 0, so the first step puffs at once. Adding 0.11 s instead of
        // resetting carries the remainder over, which keeps the average at about nine puffs a
        // second.
        const bool puff = shell.smokeTimer <= dt;
        shell.smokeTimer -= dt;
        if (puff) {
            if (smokeEnabled && smokeAmount > 0.0f) {
                SmokeEmitter smoke;
                smoke.position = shell.position;
                smoke.count = 1;
                smoke.velocity = shell.velocity * 0.03f;
                smoke.velocitySpread = 0.4f;
                smoke.size = 0.9f;
                smoke.growth = 0.45f;
                smoke.density = std::min(smokeAmount, 2.0f) * 0.01f;
                smoke.lifetime = 9.0f;
                smoke.radius = 0.3f;
                smoke.firstIndex = emission.frameSmoke;
                // The factor 1733 instead of 1000 gives the puff a different seed from the tail of
                // the same step.
                smoke.seed = static_cast<uint32_t>(static_cast<int64_t>(time * 1733.0) ^ shell.tailSeed);
                emission.smokeRequests.push_back(smoke);
                emission.frameSmoke += 1;
            }
            shell.smokeTimer += 0.11f;
        }

        if (shell.burstTime > time) {
            ++i;
            continue;
        }
        // Copy the request out first: shell refers to a slot that the next lines overwrite and may
        // remove.
        BurstRequest request = shell.burst;
        request.position = shell.position;
        request.velocity = shell.velocity;
        shells[i] = shells.back();
        shells.pop_back();
        burstShell(request);
    }
}

// Common end of shells and delayed bursts: composes the sparks and enters their number in the load
// queue for as long as they are expected to burn. A 6 inch burst counts for 2.2 · 2.2 = 4.84 s,
// the three long-burning types for 7.5 s. A negative particle count is entered as 0.
void ShowDirector::burstShell(const BurstRequest& request) {
    EmissionContext context = emissionContext();
    const int32_t particles = composeBurst(request, context);
    ++burstCount;
    const bool longBurning = request.type == 3 || request.type == 4 || request.type == 7;
    const double duration = longBurning ? 7.5 : 2.2 * shellCalibreParams(request.calibre).starBurnTime;
    loadQueue.push_back({time, time + duration, static_cast<uint32_t>(std::max(particles, 0))});
}

} // namespace vl

namespace vl {

// Ground types create no ShellInFlight and do not pass through burstShell, so the ground code is
// handed the load queue directly.
void ShowDirector::startGroundLaunch(const PlannedLaunch& launch) {
    startGroundEffect(emissionContext(), launch, groundEffects, loadQueue);
}

void ShowDirector::stepGroundEffects() {
    updateGroundEffects(emissionContext(), groundEffects, loadQueue);
}

} // namespace vl
