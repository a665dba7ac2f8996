#pragma once
// The constant block every drawing pass of one output reads, once per view
// and frame: the camera and the view's window onto the panorama, exposure
// and post-processing settings, the sky and ground switches, the display's
// luminance, the bursts' flash lights (the 32 heaviest as point lights, the
// first 8 of them also as direct lights) and the night sky's frame. Built on
// the engine's thread.

#include "show/panorama_layout.h"
#include "show/show_records.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vl {

class NightSky;
struct Settings;

constexpr int kPointLightCount = 32;
constexpr int kDirectLightCount = 8;

struct Light {
    float position[3] = {0, 0, 0}; // metres
    float strength = 0;            // unweighted, as it shines now
    float colour[3] = {0, 0, 0};
    float radius = 0; // metres
};
static_assert(sizeof(Light) == 32);

// Laid out as the shaders read it (1552 bytes, little-endian). Entries the
// shaders do not read are still written, with fixed values.
struct ViewConstants {
    float cameraPosition[3] = {0, 0, 0};
    float viewWindow[4] = {0, 0, 0, 0}; // centreX, halfWidth, centreY, halfHeight
    float pixelsPerUnit = 0;
    float viewSize[2] = {0, 0}; // pixels
    float inverseViewSize[2] = {0, 0};
    float exposureScale = 0;
    float streakTime = 0; // seconds
    float spriteScale = 0;
    float extinctionPerMetre = 0;
    float unused64[3] = {0, 0, 0};
    float timeOfHour = 0; // show time modulo 3600 s
    float unused80 = 0;
    float farDistance = 0; // metres
    float unused88 = 0;
    float stars = 0;
    float bloom = 0;
    float glare = 0;
    float motionStreaks = 0;
    float smokeBloomShare = 0;
    float horizon = 0;
    float ground = 0;
    float water = 0;
    int32_t pointLightCount = 0;
    float flashAmbient[3] = {0, 0, 0};
    float unused140 = 0;
    float sceneInfo[4] = {0, 0, 0, 0}; // 1, scenario hash, ground silhouette, 1
    int32_t toneMapper = 0;
    float sdrWhite = 0; // nits
    float peakNits = 0;
    float saturation = 0;
    float starDensity = 0;
    float vignette = 0;
    float grain = 0;
    float hdrOutput = 0;
    Light pointLights[kPointLightCount];
    float directDirections[kDirectLightCount][4] = {}; // unit direction from the camera, intensity
    float directColours[kDirectLightCount][4] = {};    // colour, angular size
    int32_t directLightCount = 0;
    float silhouetteTangent = 0; // highest tangent of elevation with a ground silhouette
    float lensEffects = 0;
    float outputEncoding = 0;     // 1 for an HDR output, 3 otherwise
    float galacticFrame[16] = {}; // from the night sky; zero without one
};
static_assert(sizeof(ViewConstants) == 1552);
static_assert(offsetof(ViewConstants, pointLightCount) == 124);
static_assert(offsetof(ViewConstants, sceneInfo) == 144);
static_assert(offsetof(ViewConstants, hdrOutput) == 188);
static_assert(offsetof(ViewConstants, pointLights) == 192);
static_assert(offsetof(ViewConstants, directDirections) == 1216);
static_assert(offsetof(ViewConstants, directColours) == 1344);
static_assert(offsetof(ViewConstants, directLightCount) == 1472);
static_assert(offsetof(ViewConstants, outputEncoding) == 1484);
static_assert(offsetof(ViewConstants, galacticFrame) == 1488);
static_assert(std::is_trivially_copyable_v<ViewConstants>);

// What the view's output and display add.
struct ViewOutput {
    float sdrWhiteNits = 80;
    float maxNits = 1000;
    bool hdr = false; // the output is an HDR output
};

// The whole block for one view. `sky` may be null (no real sky).
ViewConstants viewConstants(const Settings& settings, const PanoramaView& view, const ViewOutput& output,
                            double showTime, uint32_t scenarioHash,
                            const std::vector<FlashLight>& flashLights, const NightSky* sky);

// Zeroes the point lights before they are filled.
void clearLights(ViewConstants& constants);

// Weighs the flash lights at `showTime` and fills the point and direct
// lights, their counts and the flash ambient. Reads the exposure scale.
void addFlashLights(ViewConstants& constants, const std::vector<FlashLight>& flashLights, double showTime);

// The sky's galactic frame rows, and the Moon as one more direct light when
// there is room for it.
void galacticFrame(const NightSky& sky, ViewConstants& constants);

} // namespace vl
