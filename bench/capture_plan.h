#pragma once
// What the capture modes make and when: the scenario names, the named
// picture set, the gallery's delays and file names, the rule that picks the
// frame of a picture, and the showreel's picture frames. Pure functions.

#include "engine/engine_stats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr int32_t kDefaultCaptureWidth = 5120;
inline constexpr int32_t kDefaultCaptureHeight = 1440;
inline constexpr uint32_t kDefaultCaptureSeed = 7;
inline constexpr double kCaptureStep = 1.0 / 60.0;
// A capture gives up after this much show time without reaching its moment.
inline constexpr double kCaptureShowLimit = 600.0;
inline constexpr double kGalleryShowLimit = 40.0;

// The id of a scenario name as the command line gives it; "chrysanthemum"
// (7) for an unknown or empty name.
int32_t scenarioIndex(const std::wstring& name);
// "Procedural show" ... "Effect gallery"; "?" outside 0..13.
const char* scenarioDisplayName(int32_t scenario);
// Whether a capture of the scenario counts its time from the first burst.
bool scenarioWaitsForBurst(int32_t scenario);

struct NamedCapture {
    const wchar_t* file;
    int32_t scenario;
    double time;
    bool waitForBurst;
};
const std::vector<NamedCapture>& namedCaptureSet();

// The moment of a /capture: a given time exactly as given; without one, the
// named set's moment for the scenario (the chrysanthemum 1.5 s after its
// burst, in full bloom), else `time` (the options' default).
double captureMoment(int32_t scenario, bool timeGiven, double time);

// Seconds after the first burst (or the ground effect's start) at which a
// type's gallery picture is taken.
double galleryDelay(int32_t type);
// The shell calibre the gallery launches for a type.
float galleryCalibre(int32_t type);
bool isGroundEffectType(int32_t type);
// "gallery-00-Chrysanthemum.png".
std::wstring galleryFileName(int32_t type);
// "reel-0000.png".
std::wstring reelFileName(int32_t number);

// Chooses the frame of one picture, frame by frame.
struct CaptureClock {
    double time = 0.0;         // the picture's moment
    bool waitForBurst = false; // the moment counts from the first burst
    int64_t frames = 0;        // frames rendered so far
    double burstMoment = -1.0; // b: show time of the first burst, -1 before it

    // Show time before the coming frame, from the frame count so that long
    // runs do not drift.
    double showTime() const { return static_cast<double>(frames) * kCaptureStep; }

    // True when the coming frame (of kCaptureStep) is the picture's frame,
    // given the show's burst count before it; counts the frame.
    bool isCaptureFrame(uint64_t burstCount);
    // After a frame that was not the picture's: the show time is spent.
    bool givenUp() const;
};

// The showreel's frames between pictures: every seconds at 60 frames per
// second, at least one frame.
int64_t reelInterval(double every);
bool isReelPictureFrame(int64_t frame, int64_t interval, double showTime, double from);
double reelEndTime(double time);

// The showreel's line for one picture: "<path> t=12.5 volley, 2 shells
// rising, 3 bursts, 4100 sparks\n", the sparks counting the GPU's and the
// CPU pool's.
std::string reelPictureLine(const std::wstring& path, double showTime, const EngineFrameStats& stats);

// The capture size and seed the options give, or the defaults.
void captureSize(int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight);
uint32_t captureSeed(int32_t seed);

// A body's place in the first view of a panorama: x and y in [-1, 1] inside
// the view (hc, hw: horizontal centre and half-width in radians; tc, th:
// tangent centre and half-height).
struct ViewProjection {
    double viewAzimuthDeg = 0.0;
    double hc = 0.0;
    double hw = 1.0;
    double tc = 0.0;
    double th = 1.0;
};
struct BodyPlace {
    double x = 0.0;
    double y = 0.0;
    bool inView = false;
};
BodyPlace placeBody(double azimuthDeg, double altitudeDeg, const ViewProjection& view);

} // namespace vl
