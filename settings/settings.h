#pragma once
// The record of every user setting: one 32-bit integer per settings key
// (switches 0/1, choices as indexes, fixed-point numbers as integers), six
// values per firework type, and the chosen adapter's name. Plain value type:
// each consumer gets its own copy; a record is owned by one thread at a time.

#include <array>
#include <cstdint>
#include <string>

namespace vl {

constexpr int kFireworkTypeCount = 33;
constexpr int kWaterfallType = 32;

struct TypeParameters {
    int32_t Enabled = 1;
    int32_t Weight = 100;
    int32_t Size = 100;
    int32_t Density = 100;
    int32_t Duration = 100;
    int32_t Speed = 100;

    bool operator==(const TypeParameters&) const = default;
};

using TypeParameterBlock = std::array<TypeParameters, kFireworkTypeCount>;

// Every row {1, 100, 100, 100, 100, 100}, the Waterfall included.
void resetTypeParameters(TypeParameterBlock& types);
// The constructor's block: reset rows with the Waterfall disabled.
TypeParameterBlock defaultTypeParameters();

// The user's Windows region in degrees x 10000, computed once per process
// (thread-safe); 400000 and -1000000 (40 N, 100 W) when the region gives none.
int32_t defaultLatitude();
int32_t defaultLongitude();

enum class RegionCoordinate { Latitude, Longitude };
// Asks the region for one coordinate; `fallback` when it has no usable value.
int32_t regionCoordinate(RegionCoordinate kind, int32_t fallback);
// The portable rule of regionCoordinate for a region's text (nothing: no region).
int32_t regionCoordinateFromText(const std::wstring* text, RegionCoordinate kind, int32_t fallback);

// Frames per second of a FrameRate choice; 0 means unlimited.
int32_t frameRateForChoice(int32_t choice, int32_t refreshRate);

struct Settings {
    int32_t Quality = 0; // choice: 0 automatic, 1 low, 2 medium, 3 high, 4 ultra, 5 maximum
    int32_t Profile = 0; // choice: 0 automatic, 1 smooth frame rate, 2 maximum visual quality, 3 maximum hardware performance, 4 power saver
    int32_t CpuMode = 0; // choice (CPU worker threads): 0 automatic, 1 balanced, 2 maximum performance, 3 custom limit
    int32_t WorkerThreads = 8; // number of worker threads when CpuMode is 3 (custom limit)
    int32_t SimMode = 0; // choice (particle simulation): 0 automatic, 1 GPU, 2 CPU + GPU hybrid, 3 CPU
    int32_t GpuAcceleration = 1; // switch; off means the software rasterizer and CPU simulation
    int32_t FrameRate = 0; // choice (frame-rate target): 0 automatic, 1 display refresh rate, 2 30, 3 60, 4 120, 5 144, 6 165, 7 240, 8 unlimited; frames per second by frameRateForChoice
    int32_t AdaptiveQuality = 1; // switch
    int32_t MaxParticlesK = 0; // maximum active particles in thousands; 0 = automatic
    int32_t MaxFireworks = 0; // maximum simultaneous fireworks; 0 = automatic
    int32_t AsyncCompute = 0; // choice: 0 automatic (if measured faster), 1 off, 2 on
    int32_t RenderScale = 0; // render resolution in percent; 0 = automatic
    int32_t VSync = 1; // switch
    std::wstring Adapter; // wide string: the name of the chosen graphics adapter; empty = automatic (the fastest adapter)
    int32_t Intensity = 60; // show intensity, 0..100
    int32_t Frequency = 100; // launch frequency, percent
    int32_t AverageSize = 100; // percent
    int32_t MaximumSize = 100; // percent
    int32_t AverageHeight = 100; // average burst height, percent
    int32_t HeightVariation = 60; // 0..100
    int32_t WindStrength = 25; // 0..100
    int32_t WindDirection = 270; // degrees: 0 blows away from the viewer, 90 to the right, 270 to the left
    int32_t Randomness = 60; // 0..100
    int32_t FinaleFrequency = 50; // 0..100
    int32_t Palette = 0; // choice: 0 natural mix, 1 classic, 2 warm, 3 cool, 4 red, white and blue, 5 pastel, 6 gold and silver, 7 rainbow
    int32_t SmokeAmount = 100; // percent
    int32_t SparkTrails = 100; // amount of spark trails, percent
    int32_t GroundEffects = 0; // switch (mines, fans, candles, waterfalls)
    int32_t Seed = 0; // random seed; 0 = a new show every time
    TypeParameterBlock types = defaultTypeParameters();
    int32_t FxTrails = 1; // switch: spark trails
    int32_t FxGlitter = 1; // switch
    int32_t FxCrackle = 1; // switch
    int32_t FxStrobe = 1; // switch: strobing stars
    int32_t FxSplits = 1; // switch: crossettes and delayed secondary bursts
    int32_t FxFlicker = 1; // switch: star flicker
    int32_t FxColorChange = 1; // switch: colour-changing stars
    int32_t FxSmoke = 1; // switch
    int32_t FxRisingTails = 1; // switch: rising tails on shells
    int32_t FxBreakFlash = 1; // switch: break flashes
    int32_t FxSmokeLighting = 1; // switch: smoke lit by the fireworks
    int32_t MotionStreaks = 100; // motion streak length, percent
    int32_t LongExposure = 0; // long-exposure trails, 0..100
    int32_t FlickerAmount = 100; // percent
    int32_t Background = 1; // choice: 0 completely black, 1 night sky
    int32_t Stars = 1; // switch: stars in the sky
    int32_t StarDensity = 50; // 0..100
    int32_t Horizon = 1; // switch: distant horizon glow
    int32_t Ground = 2; // choice (ground silhouette): 0 none, 1 hills, 2 tree line, 3 city skyline
    int32_t Water = 0; // switch: water reflection
    int32_t Bloom = 100; // bloom intensity, percent
    int32_t Glare = 30; // camera glare, 0..100
    int32_t LensEffects = 0; // switch: lens ghosts
    int32_t Exposure = 0; // exposure in tenths of an EV (-30..30 = -3.0..+3.0 EV)
    int32_t AutoExposure = 1; // switch
    int32_t Hdr = 0; // choice (HDR output): 0 automatic (when Windows HDR is on), 1 off, 2 on
    int32_t HdrPeakNits = 0; // HDR peak brightness in nits; 0 = from the display
    int32_t FovMode = 0; // choice (field of view): 0 true size (from the screen's physical size), 1 manual
    int32_t RealSky = 1; // switch: real night sky for the place and time
    int32_t Latitude = defaultLatitude(); // degrees x 10000, north positive (-900000..900000)
    int32_t Longitude = defaultLongitude(); // degrees x 10000, east positive (-1800000..1800000)
    int32_t ViewAzimuth = 180; // direction the screen faces, degrees: 0 north, 90 east, 180 south, 270 west
    int32_t SkyTime = 1; // choice: 0 tonight (from dusk), 1 now (always dark, as if there were no Sun)
    int32_t LimitingMagnitude = 70; // faintest star magnitude x 10 (70 = 7.0)
    int32_t SkyPlanets = 1; // switch
    int32_t SkyMoon = 1; // switch
    int32_t SkyMilkyWay = 1; // switch
    int32_t SkyStarBrightness = 100; // star brightness, percent (100 = normal)
    int32_t ConstellationLines = 0; // choice: 0 off, 1 the zodiac (12), 2 all 88 constellations
    int32_t SkyGrid = 0; // switch: right ascension and declination grid
    int32_t SkyEdgeCoordinates = 0; // switch: coordinates at the screen edges
    int32_t SkyMessier = 0; // switch: Messier objects
    int32_t Compass = 0; // switch: compass along the bottom
    int32_t ZoomOut = 10; // zoom out of the true-size view x 10 (10 = 1.0, 20 = 2.0)
    int32_t Fov = 30; // manual vertical field of view, degrees
    int32_t MultiMonitor = 0; // choice: 0 one panorama across all monitors, 1 each monitor its own view, 2 primary monitor only
    int32_t ToneMapper = 0; // choice: 0 filmic (photographic), 1 ACES, 2 neutral
    int32_t Saturation = 100; // colour saturation, percent
    int32_t Vignette = 15; // 0..100
    int32_t Grain = 0; // film grain, 0..100
    int32_t Sound = 0; // switch: play sound (off by default)
    int32_t Volume = 70; // percent
    int32_t SoundDistanceDelay = 1; // switch: delay sound by distance (speed of sound)
    int32_t CrackleSound = 1; // switch
    int32_t MouseThreshold = 12; // mouse movement in pixels that ends the screensaver
    int32_t DiagnosticsOverlay = 0; // switch
    int32_t Logging = 0; // switch: write the diagnostic log

    bool operator==(const Settings&) const = default;
};

} // namespace vl
