/*
 * Fills the constant block of one view in a fixed order: the view's window, the scene and display
 * settings, the flash lights, then the night sky. The order matters because later steps read what
 * earlier ones wrote: direct lights are scaled by the exposure, and the Moon is appended after the
 * flashes by their count. Each flash light first becomes a candidate with its strength at the show
 * time and a weight that falls with distance. The sorted candidates then compete for the limited
 * slots.
 */
#include "engine/view_constants.h"

#include "settings/settings.h"
#include "sky/night_sky.h"
#include "sky/sky_lighting.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Used both for the block's camera position and for the distances and directions of the lights.
// candidateAt subtracts only the height, which is right as long as x and z stay 0.
constexpr Vec3 kCamera{0.0f, 1.7f, 0.0f};

// A flash light as it shines at one show time. The weight decides the order and the ambient share,
// while the slots receive the unweighted strength.
struct LightCandidate {
    float weight = 0;
    Vec3 position;
    float strength = 0;
    Vec3 colour;
    float radius = 0;
};

// A burst's light: a sharp flash, then an afterglow that rises over 0.15 s
// and fades over its duration. Nothing before the burst.
bool candidateAt(const FlashLight& light, double showTime, LightCandidate& out) {
    // The subtraction is done in double and narrowed afterwards, so small ages stay precise late
    // in a long show.
    const auto age = static_cast<float>(showTime - light.time);
    if (age < 0.0f)
        return false;
    // The flash loses a factor of e every 0.045 s, so about 11% is left after 0.1 s.
    const float flash = std::exp(-22.222221f * age) * light.flash;
    // The fade is linear and reaches 0.4 at the end of the duration, where the glow cuts to zero.
    // Since the age is not negative here, a duration of 0 takes the other branch and is never a
    // divisor.
    const float glow = age < light.glowDuration ? (1.0f - 0.6f * age / light.glowDuration) *
                                                      std::min(1.0f, 6.6666665f * age) * light.glow
                                                : 0.0f;
    const float strength = flash + glow;
    // The negated comparison is what catches NaN: `strength <= 0.0f` would be false for it and let
    // it through to the sort.
    if (!(strength > 0.0f)) // also drops a damaged light, which would spoil the ordering
        return false;
    const Vec3 p = light.position;
    const float d2 = p.x * p.x + (p.y - kCamera.y) * (p.y - kCamera.y) + p.z * p.z;
    // Within 1 m the distance no longer counts, so a light close to the camera cannot get an
    // unbounded weight.
    out.weight = strength / std::max(1.0f, d2);
    out.position = p;
    out.strength = strength;
    out.colour = light.colour;
    // The radius grows from 5 m to radiusGrowth + 5 m and then stays. The floor of 0.05 s keeps a
    // zero radiusTime from dividing by zero.
    out.radius = std::min(1.0f, age / std::max(light.radiusTime, 0.05f)) * light.radiusGrowth + 5.0f;
    return true;
}

void setPointLight(Light& light, const LightCandidate& c) {
    light = {{c.position.x, c.position.y, c.position.z},
             c.strength,
             {c.colour.x, c.colour.y, c.colour.z},
             c.radius};
}

void setDirectLight(ViewConstants& constants, int index, const LightCandidate& c) {
    const Vec3 v = c.position - kCamera;
    // A light on the camera itself has no direction; keep the numbers finite.
    const float d = std::max(length(v), 0.01f);
    // Closer than 1 cm the result is shorter than a unit vector, down to zero at the camera
    // itself.
    const Vec3 direction = v * (1.0f / d);
    float* dir = constants.directDirections[index];
    dir[0] = direction.x;
    dir[1] = direction.y;
    dir[2] = direction.z;
    // Needs the exposure scale, so setScene must have run on this block before.
    dir[3] = c.strength / (d * d) * constants.exposureScale * 2e-8f;
    float* colour = constants.directColours[index];
    colour[0] = c.colour.x;
    colour[1] = c.colour.y;
    colour[2] = c.colour.z;
    // The squared ratio of radius to distance, with a small floor for far lights: 5 m at 100 m
    // gives 0.0025 + 0.0004 = 0.0029.
    colour[3] = (c.radius / d) * (c.radius / d) + 0.0004f;
}

float setting(int32_t value, float scale) {
    return static_cast<float>(value) * scale;
}

void setView(ViewConstants& c, const PanoramaView& view) {
    c.cameraPosition[0] = kCamera.x;
    c.cameraPosition[1] = kCamera.y;
    c.cameraPosition[2] = kCamera.z;
    c.viewWindow[0] = view.centreX;
    c.viewWindow[1] = view.halfWidth;
    c.viewWindow[2] = view.centreY;
    c.viewWindow[3] = view.halfHeight;
    c.pixelsPerUnit = view.pixelsPerUnit;
    // Both sizes must be above zero, or the inverse sizes below become infinite.
    const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    c.viewSize[0] = width;
    c.viewSize[1] = height;
    c.inverseViewSize[0] = 1.0f / width;
    c.inverseViewSize[1] = 1.0f / height;
    c.spriteScale = std::max(1.0f, height / 1440.0f) * 1.1f;
}

void setScene(ViewConstants& c, const Settings& s, double showTime, uint32_t scenarioHash) {
    // Exposure counts in tenths of a stop, so +10 doubles the scale and -10 halves it.
    c.exposureScale = std::exp2(setting(s.Exposure, 0.1f)) * 5000000.0f;
    c.streakTime = 0.025f;
    c.extinctionPerMetre = 0.00011111111f;
    c.unused64[0] = 0.02f;
    c.unused64[1] = 0.02f;
    c.unused64[2] = 0.025f;
    // The remainder is taken in double before narrowing, which keeps fractions of a second that a
    // float of a large show time would lose.
    c.timeOfHour = static_cast<float>(std::fmod(showTime, 3600.0));
    c.unused80 = 1.0f;
    c.farDistance = 20000.0f;
    c.unused88 = -0.8f;
    const bool nightSky = s.Background == 1;
    c.stars = nightSky && s.Stars != 0 ? 1.0f : 0.0f;
    c.bloom = setting(s.Bloom, 0.00045f);
    c.glare = setting(s.Glare, 0.01f);
    c.motionStreaks = setting(s.MotionStreaks, 0.01f);
    c.smokeBloomShare = 0.15f;
    // Three levels: none without the night sky, 0.6 with the glow switched off, and 1 with it on.
    c.horizon = !nightSky ? 0.0f : s.Horizon != 0 ? 1.0f : 0.6f;
    c.ground = s.Ground != 0 ? 1.0f : 0.0f;
    c.water = s.Water != 0 ? 1.0f : 0.0f;
    c.sceneInfo[0] = 1.0f;
    c.sceneInfo[1] = static_cast<float>(scenarioHash);
    c.sceneInfo[2] = static_cast<float>(s.Ground);
    c.sceneInfo[3] = 1.0f;
    c.silhouetteTangent = 0.06f;
    c.lensEffects = s.LensEffects != 0 ? 1.0f : 0.0f;
}

void setDisplay(ViewConstants& c, const Settings& s, const ViewOutput& output) {
    c.toneMapper = s.ToneMapper;
    c.sdrWhite = std::max(output.sdrWhiteNits, 80.0f) * 1.25f;
    // A positive setting wins even when it is below what the display reports. The floor of 400
    // applies only to the display's own value.
    c.peakNits = s.HdrPeakNits > 0 ? static_cast<float>(s.HdrPeakNits) : std::max(output.maxNits, 400.0f);
    c.saturation = setting(s.Saturation, 0.012f);
    c.starDensity = setting(s.StarDensity, 0.01f);
    c.vignette = setting(s.Vignette, 0.005f);
    c.grain = setting(s.Grain, 0.01f);
    c.hdrOutput = output.hdr ? 1.0f : 0.0f;
    c.outputEncoding = output.hdr ? 1.0f : 3.0f;
}

} // namespace

// Needed when a block is filled again, because addFlashLights writes only the slots it uses.
// Direct lights are not cleared here, so entries past directLightCount may be stale.
void clearLights(ViewConstants& constants) {
    std::fill(std::begin(constants.pointLights), std::end(constants.pointLights), Light{});
}

void addFlashLights(ViewConstants& constants, const std::vector<FlashLight>& flashLights, double showTime) {
    std::vector<LightCandidate> candidates;
    candidates.reserve(flashLights.size());
    Vec3 ambient;
    for (const FlashLight& light : flashLights) {
        LightCandidate c;
        if (!candidateAt(light, showTime, c))
            continue;
        // Summed before the slots are cut, so lights that win no slot still add to the ambient.
        ambient += c.colour * c.weight;
        candidates.push_back(c);
    }
    // Lights of equal weight keep the order of the input, which makes the choice of slots
    // repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LightCandidate& a, const LightCandidate& b) { return a.weight > b.weight; });
    const int points = std::min(static_cast<int>(candidates.size()), kPointLightCount);
    for (int i = 0; i < points; ++i)
        setPointLight(constants.pointLights[i], candidates[static_cast<size_t>(i)]);
    // Direct lights come from the front of the same sorted list, so index i is the same light in
    // both arrays.
    const int direct = std::min(points, kDirectLightCount);
    for (int i = 0; i < direct; ++i)
        setDirectLight(constants, i, candidates[static_cast<size_t>(i)]);
    constants.pointLightCount = points;
    constants.directLightCount = direct;
    constants.flashAmbient[0] = ambient.x * 0.1f;
    constants.flashAmbient[1] = ambient.y * 0.1f;
    constants.flashAmbient[2] = ambient.z * 0.1f;
}

// Must follow addFlashLights, which sets directLightCount outright and would drop a Moon added
// earlier.
void galacticFrame(const NightSky& sky, ViewConstants& constants) {
    const std::array<float, 16> rows = galacticFrameRows(sky);
    std::copy(rows.begin(), rows.end(), constants.galacticFrame);
    const std::optional<DirectLight> moon = moonlight(sky);
    // Flashes go first: with 8 of them direct, the Moon is left out for this frame.
    if (!moon || constants.directLightCount >= kDirectLightCount)
        return;
    const int i = std::max(constants.directLightCount, 0);
    std::copy(moon->direction.begin(), moon->direction.end(), constants.directDirections[i]);
    std::copy(moon->colour.begin(), moon->colour.end(), constants.directColours[i]);
    constants.directLightCount = i + 1;
}

ViewConstants viewConstants(const Settings& settings, const PanoramaView& view, const ViewOutput& output,
                            double showTime, uint32_t scenarioHash,
                            const std::vector<FlashLight>& flashLights, const NightSky* sky) {
    ViewConstants c;
    setView(c, view);
    setScene(c, settings, showTime, scenarioHash);
    setDisplay(c, settings, output);
    clearLights(c);
    addFlashLights(c, flashLights, showTime);
    if (sky)
        galacticFrame(*sky, c);
    return c;
}

} // namespace vl
