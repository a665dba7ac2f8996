// Salvo planning: which kind of salvo, which of ten candidates, and for each
// launch its firework type, calibre, position, distance and colours.

#include "show/show_director.h"

#include "settings/firework_types.h"
#include "show/palette.h"
#include "show/shell_calibre.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Plans launches one salvo at a time. planSalvo draws a salvo kind for the phase, has buildSalvo
// make ten candidates, keeps the one with the best score plus a random bonus, sets loadScale from
// the spare particle budget and appends the winner to plannedLaunches. SalvoBuilder holds the
// patterns and calls back into the director for types, calibres, positions and finished launches,
// drawing from one salvo generator. The usage histories are only read here, while salvoTypeCount
// is working state that buildSalvo clears for each candidate. launchNow skips all this and queues
// a single launch directly.
constexpr int kFirstGroundType = 29;
// Types below 29 are shells. groundVolley adds a picked index to kMine, so the mine, fan and
// candle numbers must stay consecutive and in this order.
constexpr int kMine = 29, kFanVolley = 30, kRomanCandle = 31, kWaterfall = 32;
constexpr int kPeony = 1;
constexpr int kSalute = 28;
constexpr uint64_t kSalvoStream = 3039394381ull;
constexpr int kCandidates = 10;

// Salvo-kind weights by phase, in SalvoKind order.
constexpr float kKindWeights[kShowPhaseCount][kSalvoKindCount] = {
    {0.4f, 0.3f, 0.15f, 0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // opening
    {0.7f, 0.12f, 0.0f, 0.0f, 0.05f, 0.1f, 0.03f, 0.0f, 0.0f},       // quiet
    {0.28f, 0.17f, 0.14f, 0.1f, 0.13f, 0.1f, 0.03f, 0.05f, 0.0f},    // moderate
    {0.0f, 0.0f, 0.3f, 0.35f, 0.12f, 0.13f, 0.0f, 0.1f, 0.0f},       // volley
    {0.0f, 0.0f, 0.15f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.75f},        // finale
    {0.65f, 0.1f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f},        // recovery
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},          // scripted
};

bool isOneOf(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// How much a phase favours a type.
float phaseTypeFactor(ShowPhase phase, int32_t type) {
    // Only the ratios between these factors matter, because they multiply weights that are then
    // drawn in proportion. In a quiet phase a favoured type at 0.018 is 18 times as likely as a
    // salute at 0.001, other things being equal.
    switch (phase) {
    case ShowPhase::Quiet:
    case ShowPhase::Recovery:
        if (isOneOf(type, {2, 3, 4, 5, 6, 7, 8, 18, 20, 22}))
            return 0.018f;
        return type == kSalute ? 0.001f : 0.008f;
    case ShowPhase::Volley:
        return isOneOf(type, {10, 11, 16, 19, 28}) ? 0.016f : 0.01f;
    case ShowPhase::Finale:
        if (isOneOf(type, {0, 1, 6, 7, 14, 15, 16, 23, 26, 28}))
            return 0.02f;
        return type == 22 ? 0.002f : 0.008f;
    default:
        return 0.01f;
    }
}

// A light's colour is the palette colour over its largest component; compare
// launch colours in that same form.
Vec3 normalisedPaletteRgb(int colour) {
    const Vec3 rgb = paletteRgb(colour);
    // The tiny floor avoids a division by zero for a black palette entry.
    const float top = std::max({rgb.x, rgb.y, rgb.z, 1e-6f});
    return rgb * (1.0f / top);
}

float lengthSquared(const Vec3& v) { return dot(v, v); }

} // namespace

void ShowDirector::planSalvo() {
    // When shells and active bursts fill the limit, nothing is planned and the next attempt moves
    // 0.3 ahead.
    if (static_cast<int64_t>(shells.size()) + stats.activeBursts >= maxFireworks) {
        nextLaunch = time + 0.3;
        return;
    }
    const int kindIndex = weightedIndex(rng, kKindWeights[static_cast<int>(phase)]);
    // A negative index means no kind could be drawn; it falls back to the first kind.
    const auto kind = static_cast<SalvoKind>(std::max(kindIndex, 0));
    // The candidates draw from their own generator, seeded by one draw from the main one. However
    // many numbers they use up, the main sequence moves on by the same amount.
    Pcg32 salvoRng = seedPcg32(nextUint(rng), kSalvoStream);
    const auto randomness = static_cast<float>(settings.Randomness);

    std::vector<PlannedLaunch> best;
    float bestScore = -1e9f;
    for (int i = 0; i < kCandidates; ++i) {
        std::vector<PlannedLaunch> candidate = buildSalvo(kind, phase, salvoRng);
        // The bonus lets a slightly worse salvo win now and then. With Randomness at 50 it reaches
        // up to 0.012 * 50 + 0.15 = 0.75.
        const float score = scoreSalvo(candidate) + randomUnit(salvoRng) * (0.012f * randomness + 0.15f);
        if (score > bestScore) {
            bestScore = score;
            best = std::move(candidate);
        }
    }

    // The load of the new salvo at full scale, before loadScale is applied.
    float load = 0;
    for (const PlannedLaunch& launch : best)
        load += typeLoadFactor(*this, launch.type, launch.calibre);
    // The shells in flight burst at the scale chosen here, so they share the
    // spare room with the new salvo: raising the scale must not lift them
    // over the budget.
    const auto inFlight = static_cast<float>(shellLoad(loadScale));
    // Shells in flight are counted twice on purpose: at the current scale, to take them out of the
    // estimate, and at full scale, to share the new one. Both must be read before loadScale is
    // overwritten below.
    const auto inFlightFull = static_cast<float>(shellLoad(1.0f));
    const float emitted = static_cast<float>(estimateLoad()) - inFlight;
    // The larger of the estimated and measured particles counts as already spent, so whichever is
    // lagging cannot free up room that is not there.
    const float spare =
        static_cast<float>(particleBudget) - std::max(emitted, static_cast<float>(measuredParticles));
    // With a spare of 60000 and a full-scale load of 100000 the scale becomes 0.6. The floor of 1
    // avoids dividing by zero, and a negative spare ends at 0.35.
    loadScale = std::clamp(spare / std::max(load + inFlightFull, 1.0f), 0.35f, 1.0f);
    plannedLaunches.insert(plannedLaunches.end(), best.begin(), best.end());
}

// Rates a salvo by the average novelty of its launches, so a large salvo gains nothing from its
// size alone. A launch with an unused type, colour and position earns 1 + 1 + 0.5 + 1 = 3.5, and
// each term shrinks as its history grows.
float ShowDirector::scoreSalvo(const std::vector<PlannedLaunch>& launches) const {
    if (launches.empty())
        return -1e9f;
    float sum = 0;
    for (std::size_t i = 0; i < launches.size(); ++i) {
        const PlannedLaunch& launch = launches[i];
        const auto type = static_cast<std::size_t>(launch.type);
        const float rec = recentTypes[type];
        const float hist = typeHistory[type];
        // Counts earlier launches of the same type in this salvo, so a third one of a kind loses
        // 0.7.
        const auto same = static_cast<float>(std::count_if(
            launches.begin(), launches.begin() + static_cast<std::ptrdiff_t>(i),
            [&](const PlannedLaunch& earlier) { return earlier.type == launch.type; }));
        // Only the first colour is scored; the modulo keeps its index inside the history.
        const float col = colourHistory[launch.colours[0] % kPaletteColorCount];
        const float pos = positionHistory[static_cast<std::size_t>(positionBin(launch.lateral))];
        sum += 1.0f / (2.0f * rec + 1.0f) + 1.0f / (hist + 1.0f) - 0.35f * same + 0.5f / (col + 1.0f) +
               1.0f / (pos + 1.0f);
        const Vec3 colour = normalisedPaletteRgb(launch.colours[0]);
        // Each flash that is still glowing in nearly the same colour costs 0.15. The 0.05 limit is
        // a squared distance, about 0.22 in colour space.
        for (const FlashLight& light : flashLights) {
            if (time - light.time <= light.glowDuration && lengthSquared(light.colour - colour) < 0.05f)
                sum -= 0.15f;
        }
    }
    return sum / static_cast<float>(launches.size());
}

// Draws a shell type, never a ground one, in proportion to its weight divided by how much it has
// been used. It also counts the choice in salvoTypeCount, so calls within one candidate affect
// each other.
int32_t ShowDirector::chooseFireworkType(Pcg32& r, ShowPhase salvoPhase) {
    const auto& table = fireworkTypes();
    std::array<float, kFireworkTypeCount> weights{};
    int32_t firstEnabled = -1;
    for (int32_t type = 0; type < kFirstGroundType; ++type) {
        const TypeParameters& p = settings.types[static_cast<std::size_t>(type)];
        if (!p.Enabled)
            continue;
        if (firstEnabled < 0)
            firstEnabled = type;
        const auto i = static_cast<std::size_t>(type);
        const float rec = recentTypes[i];
        const float hist = typeHistory[i];
        // With recent use and history both at 1 the divisor is 3 + 2.5 + 1.2 + 1 = 7.7. One
        // earlier pick in this salvo multiplies it by 5, to 38.5.
        const float novelty = (rec * hist * 3.0f + rec * 2.5f + hist * 1.2f + 1.0f) * (salvoTypeCount[i] * 4.0f + 1.0f);
        weights[i] = static_cast<float>(table[i].defaultWeight) * static_cast<float>(p.Weight) *
                     phaseTypeFactor(salvoPhase, type) / novelty;
    }
    // If every weight is zero the draw fails. The first enabled type is used then, even with a
    // weight of zero, and a peony if nothing is enabled.
    int32_t chosen = weightedIndex(r, weights);
    if (chosen < 0)
        chosen = firstEnabled >= 0 ? firstEnabled : kPeony;
    salvoTypeCount[static_cast<std::size_t>(chosen)] += 1.0f;
    return chosen;
}

// Draws a calibre from the phase's range, leaning towards the small end, then applies the size
// settings.
float ShowDirector::chooseCalibre(Pcg32& r, ShowPhase salvoPhase) const {
    float lo = 3.0f, hi = 9.0f;
    switch (salvoPhase) {
    case ShowPhase::Quiet: lo = 4.5f; hi = 11.0f; break;
    case ShowPhase::Volley:
    case ShowPhase::Recovery: lo = 3.0f; hi = 7.0f; break;
    case ShowPhase::Finale:
        lo = 2.5f;
        // About 15% of finale draws allow calibres up to 10 instead of 6. This costs one more draw
        // than the other phases.
        hi = randomUnit(r) >= 0.15f ? 6.0f : 10.0f;
        break;
    default: break;
    }
    const float u = randomUnit(r);
    // The blend of u and its square favours small shells: u of 0.5 gives 0.35 of the range, so 3
    // to 9 yields 5.1 at an average size of 100.
    const float calibre = (lo + (hi - lo) * (0.4f * u + 0.6f * u * u)) * static_cast<float>(settings.AverageSize) / 100.0f;
    if (calibre < 2.5f)
        return 2.5f;
    const float m = std::clamp(static_cast<float>(settings.MaximumSize) / 100.0f, 0.0f, 1.0f);
    // The cap runs from 2.5 to 12 and is 7.25 at a maximum size of 50, so it never falls below the
    // minimum returned above.
    return std::min(calibre, 2.5f + 9.5f * m);
}

float ShowDirector::chooseLaunchPosition(Pcg32& r) const {
    const float left = 0.9f * leftAzimuth();
    const float span = 0.9f * (rightAzimuth() - leftAzimuth());
    float best = left + randomUnit(r) * span;
    float bestScore = -1e9f;
    // Higher Randomness widens the random part of the score, so a much-used position can still
    // win. At 50 it spans 0 to 1, against the history of the position's bin.
    const float jitter = 0.5f + 0.01f * static_cast<float>(settings.Randomness);
    for (int i = 0; i < 4; ++i) {
        const float x = left + randomUnit(r) * span;
        const float score = randomUnit(r) * jitter - positionHistory[static_cast<std::size_t>(positionBin(x))];
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

// Places a shell so that the top edge of its burst appears at a chosen height in the view. Taller
// and wider bursts therefore go farther away.
float ShowDirector::launchDistance(Pcg32& r, float calibre, float heightScale) const {
    const ShellCalibre p = shellCalibreParams(calibre);
    // Usually 0.8 to 1.35 times the fitted distance; one launch in ten is redrawn to 0.62 to 0.8
    // and comes closer.
    float o = 0.8f + 0.55f * randomUnit(r);
    if (randomUnit(r) < 0.1f)
        o = 0.62f + 0.18f * randomUnit(r);
    const float top = heightScale * p.burstHeight + 0.5f * p.burstDiameter;
    // A top of 300 with layout.top at 0.5 gives 300 / 0.465, about 645, before the random factor.
    // The 0.15 floor stops a very low view from pushing the distance towards infinity.
    const float distance = top / std::max(0.93f * layout.top, 0.15f) * o;
    return std::clamp(distance, 220.0f, 4000.0f);
}

// Builds a launch without queuing it. Callers may overwrite the distance or height scale
// afterwards, as several patterns do.
PlannedLaunch ShowDirector::makeLaunch(Pcg32& r, int32_t type, float calibre, float lateral, double delay,
                                       uint8_t c1, uint8_t c2, uint8_t c3) const {
    PlannedLaunch launch;
    launch.time = time + delay;
    launch.type = type;
    launch.calibre = calibre;
    launch.lateral = lateral;
    // The variation runs from -0.3 to 0.25, so full variation at an average height of 100 gives
    // 0.7 to 1.25. The distance below depends on the result and has to come after it.
    const float variation = (0.55f * randomUnit(r) - 0.3f) * static_cast<float>(settings.HeightVariation) / 100.0f;
    launch.heightScale = std::clamp((variation + 1.0f) * static_cast<float>(settings.AverageHeight) / 100.0f, 0.4f, 1.8f);
    launch.distance = launchDistance(r, calibre, launch.heightScale);
    launch.colours[0] = c1;
    launch.colours[1] = c2;
    launch.colours[2] = c3;
    launch.seed = nextUint(r);
    return launch;
}

void ShowDirector::launchNow(int32_t type, float calibre, float fraction) {
    const float left = leftAzimuth();
    const float span = rightAzimuth() - left;
    PlannedLaunch launch;
    launch.time = time;
    launch.type = type;
    launch.calibre = calibre;
    launch.lateral = (left + span * std::clamp(fraction, 0.0f, 1.0f)) * 0.9f;
    launch.heightScale = static_cast<float>(settings.AverageHeight) / 100.0f;
    launch.distance = type >= kFirstGroundType ? 160.0f + 140.0f * randomUnit(rng)
                                               : launchDistance(rng, calibre, launch.heightScale);
    const auto a = static_cast<uint8_t>(pickPaletteColor(palette, rng));
    const auto b = static_cast<uint8_t>(pickOtherPaletteColor(palette, rng, a));
    const auto c = static_cast<uint8_t>(pickOtherPaletteColor(palette, rng, b));
    launch.colours[0] = a;
    launch.colours[1] = b;
    launch.colours[2] = c;
    launch.seed = nextUint(rng);
    plannedLaunches.push_back(launch);
}

namespace {

// The working state of one candidate salvo.
struct SalvoBuilder {
    // The builder only borrows the director and the generator, so it must not outlive the
    // buildSalvo call that creates it.
    ShowDirector& d;
    Pcg32& r;
    ShowPhase phase;
    uint8_t a, b, c;
    std::vector<PlannedLaunch> out;

    float left() const { return 0.9f * d.leftAzimuth(); }
    float right() const { return 0.9f * d.rightAzimuth(); }
    // Unlike left() and right(), this is the full width. Patterns that spread across the whole
    // range multiply it by 0.9 to stay between those two.
    float span() const { return d.rightAzimuth() - d.leftAzimuth(); }
    float u() { return randomUnit(r); }
    int32_t type() { return d.chooseFireworkType(r, phase); }
    float calibre() { return d.chooseCalibre(r, phase); }
    float position() { return d.chooseLaunchPosition(r); }
    uint8_t firstColour() { return static_cast<uint8_t>(pickPaletteColor(d.palette, r)); }
    uint8_t otherColour(uint8_t x) { return static_cast<uint8_t>(pickOtherPaletteColor(d.palette, r, x)); }
    // The returned reference points into out and is valid only until the next add, which may move
    // the storage.
    PlannedLaunch& add(int32_t t, float cal, float lateral, double delay, uint8_t c1, uint8_t c2, uint8_t c3) {
        out.push_back(d.makeLaunch(r, t, cal, lateral, delay, c1, c2, c3));
        return out.back();
    }
    bool enabled(int type) const { return d.settings.types[static_cast<std::size_t>(type)].Enabled != 0; }

    void single() {
        // Drawing into locals fixes the order of the draws. As arguments of one call they could be
        // evaluated in any order, and a seed could give different salvos on different builds.
        const float p = position();
        const float cal = calibre();
        const int32_t t = type();
        add(t, cal, p, 0.0, a, b, c);
    }

    void pair() {
        const int32_t t1 = type();
        // Both launches share a type in 40% of cases; otherwise the second is drawn afresh and may
        // still match.
        const int32_t t2 = u() >= 0.4f ? type() : t1;
        const float p1 = position();
        float p2 = p1;
        // Starting from p1 forces a first draw. After eight tries the last position is kept, even
        // if it is closer than 18% of the span.
        for (int i = 0; i < 8 && std::fabs(p2 - p1) < 0.18f * span(); ++i)
            p2 = left() + u() * 0.9f * span();
        const uint8_t x = firstColour();
        add(t1, calibre(), p1, 0.0, a, b, c);
        const uint8_t y = otherColour(x);
        const float delay = 0.15f + 1.25f * u();
        add(t2, calibre(), p2, delay, x, y, a);
    }

    void sweep() {
        const int32_t tA = type();
        const int32_t tB = u() >= 0.75f ? tA : type();
        const int n = 3 + static_cast<int>(nextUint(r) & 3u);
        const float cmax = std::min(calibre(), 6.0f);
        // The half-width is 0.1125 to 0.2475 of the span. Even the widest sweep fits inside the
        // range, so the two limits on the centre cannot cross.
        const float w = span() * (0.1125f + 0.135f * u());
        const float centre = std::min(std::max(position(), left() + w), right() - w);
        const bool leftToRight = u() >= 0.5f;
        const float step = 0.22f + 0.28f * u();
        const float baseDistance = d.launchDistance(r, cmax, 1.0f);
        const float from = leftToRight ? centre - w : centre + w;
        const float to = leftToRight ? centre + w : centre - w;
        double delay = 0;
        for (int k = 0; k < n; ++k) {
            // Each shell strays up to 0.3 of a step either way, so neighbours keep their order.
            // The clamp catches the ends, and n is at least 3, so the divisor is never zero.
            const float f = std::clamp((static_cast<float>(k) - 0.3f + 0.6f * u()) / static_cast<float>(n - 1), 0.0f, 1.0f);
            const float lateral = from + (to - from) * f;
            const float cal = std::clamp((0.8f + 0.4f * u()) * cmax, 2.5f, 6.5f);
            PlannedLaunch& launch = k % 2 == 0 ? add(tA, cal, lateral, delay, a, b, c) : add(tB, cal, lateral, delay, b, a, c);
            // Replaces makeLaunch's distance with one within 15% of a shared value, so the sweep
            // reads as a single row.
            launch.distance = (0.85f + 0.3f * u()) * baseDistance;
            delay += (0.6f + 0.9f * u()) * step;
        }
    }

    void line() {
        const int n = 3 + static_cast<int>(nextUint(r) & 3u);
        for (int k = 0; k < n; ++k) {
            const uint8_t a2 = firstColour();
            const uint8_t b2 = otherColour(a2);
            const float delay = 0.25f * u();
            // Each shell stays within the middle 70% of its own slot, so neighbours are at least
            // 0.3 of a slot apart.
            const float lateral = left() + 0.9f * span() * (static_cast<float>(k) + 0.15f + 0.7f * u()) / static_cast<float>(n);
            const float cal = calibre();
            add(type(), cal, lateral, delay, a2, b2, c);
        }
    }

    void layeredPair() {
        const float p = position();
        // Uses the quiet range in any phase and at least calibre 6, so the small second shell
        // stands out against it.
        const float c1 = std::max(d.chooseCalibre(r, ShowPhase::Quiet), 6.0f);
        // An index rather than a reference, because the second add may move the first launch.
        const std::size_t first = out.size();
        add(type(), c1, p, 0.0, a, b, c);
        const float delay = 0.2f + 0.6f * u();
        const float p2 = p - 0.08f + 0.16f * u();
        const float c2 = std::max(0.45f * c1, 2.5f);
        PlannedLaunch& second = add(type(), c2, p2, delay, b, a, c);
        // The second shell sits in front of and below the first: a distance of 1000 becomes 600
        // and its height scale drops by a fifth.
        second.distance = 0.6f * out[first].distance;
        second.heightScale = 0.8f * out[first].heightScale;
    }

    bool groundVolley() {
        // A weight of 100 with factor 30 and a history of 1 gives 100 * 30 * 0.01 / 2 = 15; a
        // disabled type gives 0.
        const auto weight = [&](int t, float factor) {
            if (!enabled(t))
                return 0.0f;
            return static_cast<float>(d.settings.types[static_cast<std::size_t>(t)].Weight) * factor * 0.01f /
                   (d.typeHistory[static_cast<std::size_t>(t)] + 1.0f);
        };
        const std::array<float, 3> weights = {weight(kMine, 30.0f), weight(kFanVolley, 35.0f), weight(kRomanCandle, 30.0f)};
        // Gives up before adding anything, so the caller can build another pattern instead.
        if (!(weights[0] + weights[1] + weights[2] > 0.0f) || !d.settings.GroundEffects)
            return false;
        const int pick = weightedIndex(r, weights);
        const int32_t t = kMine + std::max(pick, 0);
        const int count = t == kMine ? 1 + static_cast<int>(nextUint(r) & 3u) : 1;
        const float centre = position();
        for (int m = 0; m < count; ++m) {
            // Spaces the mines 0.06 apart: three of them land at -0.09, -0.03 and 0.03 from the
            // centre.
            const float lateral = centre + (static_cast<float>(m) - static_cast<float>(count) / 2.0f) * 0.06f;
            PlannedLaunch& launch = m % 2 == 0 ? add(t, 4.0f, lateral, 0.35 * m, a, b, c)
                                               : add(t, 4.0f, lateral, 0.35 * m, b, a, c);
            launch.distance = 160.0f + 140.0f * u();
        }
        return true;
    }

    bool waterfall() {
        if (!enabled(kWaterfall) || !d.settings.GroundEffects)
            return false;
        const uint8_t colour = u() >= 0.6f ? 11 : 10;
        const float x = position() * 0.6f;
        PlannedLaunch& fall = add(kWaterfall, 4.0f, x, 0.0, colour, b, c);
        fall.distance = 170.0f + 60.0f * u();
        // Three shells follow at 2.5, 4.3 and 6.1, within 0.25 of the fall's position.
        for (int k = 0; k < 3; ++k) {
            const float lateral = x - 0.25f + 0.5f * u();
            const float cal = calibre();
            add(type(), cal, lateral, 2.5 + 1.8 * k, a, b, c);
        }
        return true;
    }

    void risingCalibres() {
        const int32_t t = type();
        const float p = position();
        const int n = 3 + static_cast<int>(nextUint(r) % 3u);
        for (int m = 0; m < n; ++m) {
            const float lateral = p - 0.02f + 0.04f * u();
            // Calibres climb 3.0, 4.3, 5.6 and so on, up to 8.2 for five shells. They bypass
            // chooseCalibre, so the size settings do not affect them.
            const float cal = 3.0f + 1.3f * static_cast<float>(m);
            if (m % 2 == 0)
                add(t, cal, lateral, 0.6 * m, a, a, c);
            else
                add(t, cal, lateral, 0.6 * m, b, a, c);
        }
    }

    void barrage() {
        const int n = 3 + static_cast<int>(nextUint(r) % 5u);
        for (int k = 0; k < n; ++k) {
            const uint8_t a2 = firstColour();
            const uint8_t b2 = otherColour(a2);
            const float delay = 0.4f * u();
            const float lateral = left() + u() * 0.9f * span();
            // Calibre and type use finale rules whatever phase the salvo was planned for.
            const float cal = d.chooseCalibre(r, ShowPhase::Finale);
            add(d.chooseFireworkType(r, ShowPhase::Finale), cal, lateral, delay, a2, b2, c);
        }
        if (!(u() < 0.25f) || !enabled(kSalute))
            return;
        // The bound is redrawn after each salute, so the count is 2 to 5 but not evenly spread:
        // two come up a quarter of the time and five only about 9%.
        uint32_t bound = 2 + (nextUint(r) & 3u);
        for (uint32_t i = 0; i < bound; ++i) {
            const float lateral = left() + u() * 0.9f * span();
            add(kSalute, 3.0f, lateral, 0.2 + 0.15 * i, a, b, c);
            bound = 2 + (nextUint(r) & 3u);
        }
    }
};

} // namespace

std::vector<PlannedLaunch> ShowDirector::buildSalvo(SalvoKind kind, ShowPhase salvoPhase, Pcg32& salvoRng) {
    // chooseFireworkType adds to these counts, so without the reset one candidate's picks would
    // bias the next.
    salvoTypeCount.fill(0.0f);
    const auto a = static_cast<uint8_t>(pickPaletteColor(palette, salvoRng));
    const auto b = static_cast<uint8_t>(pickOtherPaletteColor(palette, salvoRng, a));
    const auto c = static_cast<uint8_t>(pickOtherPaletteColor(palette, salvoRng, b));
    SalvoBuilder s{*this, salvoRng, salvoPhase, a, b, c, {}};
    switch (kind) {
    case SalvoKind::Single: s.single(); break;
    case SalvoKind::Pair: s.pair(); break;
    case SalvoKind::Sweep: s.sweep(); break;
    case SalvoKind::Line: s.line(); break;
    case SalvoKind::LayeredPair: s.layeredPair(); break;
    case SalvoKind::GroundVolley:
        // A failed ground pattern has left the builder empty, so the fallback fills the same one
        // with the same colours.
        if (!s.groundVolley())
            s.single();
        break;
    case SalvoKind::WaterfallWithShells:
        if (!s.waterfall())
            s.layeredPair();
        break;
    case SalvoKind::RisingCalibres: s.risingCalibres(); break;
    case SalvoKind::Barrage: s.barrage(); break;
    }
    // out is a member of s, so a plain return would copy it; the move hands its storage over.
    return std::move(s.out);
}

} // namespace vl
