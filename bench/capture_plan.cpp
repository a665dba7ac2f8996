/*
 * Decides which frame of a show becomes a picture and what its file is called, using fixed tables
 * and small arithmetic. Scenario and type ids are range-checked before they index a table, and an
 * id outside it gets a fallback. CaptureClock carries state between frames: isCaptureFrame must be
 * called once per rendered frame because it advances the count, and givenUp reads that count
 * afterwards.
 */
#include "bench/capture_plan.h"

#include "core/text.h"
#include "settings/firework_types.h"
#include "show/show_restart.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace vl {
namespace {

struct ScenarioCaptureRow {
    const char* displayName;
    bool waitForBurst;
};

// Indexed by scenario id, so the order of the rows matters: row 7 is the chrysanthemum that
// kChrysanthemumScenario names.
constexpr ScenarioCaptureRow kScenarioRows[kShowScenarioCount] = {
    {"Procedural show", false},      {"One large complex firework", true},
    {"Many small fireworks", false}, {"Heavy smoke and lighting", false},
    {"Dense finale", false},         {"Very high particle count", false},
    {"Maximum stress", false},       {"Isolated chrysanthemum", true},
    {"Large willow", true},          {"Multibreak shell", true},
    {"Smoke-filled scene", false},   {"Simultaneous explosions", false},
    {"Grand finale", false},         {"Effect gallery", false},
};

constexpr int32_t kChrysanthemumScenario = 7;

struct GalleryDelayRow {
    const char* key;
    double delay;
};

// Looked up by key, so the order is free, but a key must match the type's spelling exactly or the
// type silently gets kOtherGalleryDelay.
constexpr GalleryDelayRow kGalleryDelays[] = {
    {"Willow", 3.2},      {"BrocadeCrown", 3.2}, {"Kamuro", 3.2},     {"WeepingWillow", 4.5},
    {"Palm", 1.6},        {"Crossette", 1.6},    {"Horsetail", 3.0},  {"FallingLeaves", 3.0},
    {"RomanCandle", 3.0}, {"Bouquet", 2.0},      {"GoldenRain", 2.0}, {"SilverRain", 2.0},
    {"Salute", 0.04},     {"Mine", 1.2},         {"FanVolley", 1.2},  {"Waterfall", 6.0},
};
constexpr double kOtherGalleryDelay = 1.4;

const char* typeKey(int32_t type) {
    return type >= 0 && type < kFireworkTypeCount ? fireworkTypes()[static_cast<size_t>(type)].key : "";
}

bool validScenario(int32_t scenario) {
    return scenario >= 0 && scenario < kShowScenarioCount;
}

} // namespace

int32_t scenarioIndex(const std::wstring& name) {
    // The comparison is exact, including case; the first id that matches wins.
    for (int32_t id = 0; id < kShowScenarioCount; ++id) {
        if (name == toWide(showScenarioName(id))) {
            return id;
        }
    }
    return kChrysanthemumScenario;
}

const char* scenarioDisplayName(int32_t scenario) {
    return validScenario(scenario) ? kScenarioRows[scenario].displayName : "?";
}

bool scenarioWaitsForBurst(int32_t scenario) {
    return validScenario(scenario) && kScenarioRows[scenario].waitForBurst;
}

const std::vector<NamedCapture>& namedCaptureSet() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<NamedCapture> set{
        {L"01-chrysanthemum.png", 7, 1.5, true}, {L"02-willow.png", 8, 3.0, true},
        {L"03-multibreak.png", 9, 2.2, true},    {L"04-smoke.png", 10, 22.0, false},
        {L"05-simultaneous.png", 11, 1.6, true}, {L"06-finale.png", 12, 24.0, false},
    };
    return set;
}

double captureMoment(int32_t scenario, bool timeGiven, double time) {
    if (timeGiven) {
        return time;
    }
    for (const NamedCapture& row : namedCaptureSet()) {
        if (row.scenario == scenario) {
            return row.time;
        }
    }
    return time;
}

double galleryDelay(int32_t type) {
    const char* key = typeKey(type);
    for (const GalleryDelayRow& row : kGalleryDelays) {
        if (std::strcmp(row.key, key) == 0) {
            return row.delay;
        }
    }
    return kOtherGalleryDelay;
}

float galleryCalibre(int32_t type) {
    return std::strcmp(typeKey(type), "Salute") == 0 ? 5.0f : 8.0f;
}

bool isGroundEffectType(int32_t type) {
    return type >= 0 && type < kFireworkTypeCount &&
           fireworkTypes()[static_cast<size_t>(type)].group == FireworkGroup::Ground;
}

std::wstring galleryFileName(int32_t type) {
    return formatWide(L"gallery-%02d-%ls.png", type, toWide(typeKey(type)).c_str());
}

std::wstring reelFileName(int32_t number) {
    return formatWide(L"reel-%04d.png", number);
}

// Tests the frame about to be rendered by the show time at its end. For a moment 0.04 s after a
// burst first seen at 2.0 s (frame 120), the target is 2.04 s; frames 120 and 121 end at about
// 2.017 and 2.033 s, so frame 122, ending at 2.05 s, is chosen.
bool CaptureClock::isCaptureFrame(uint64_t burstCount) {
    double target = time;
    if (waitForBurst) {
        // Taken once, at the first frame that finds a burst already counted; later bursts do not
        // move it.
        if (burstMoment < 0.0 && burstCount > 0) {
            burstMoment = showTime();
        }
        // Until a burst is seen the target lies out of reach, so no frame can match.
        target = burstMoment >= 0.0 ? burstMoment + time : 1e9;
    }
    const bool capture = showTime() + kCaptureStep >= target;
    // Advanced only after both readings of showTime(), which must refer to the same frame.
    ++frames;
    return capture;
}

bool CaptureClock::givenUp() const {
    return showTime() - kCaptureStep > kCaptureShowLimit - kCaptureStep;
}

std::string reelPictureLine(const std::wstring& path, double showTime, const EngineFrameStats& stats) {
    const ShowStats& show = stats.show.stats;
    return formatNarrow("%s t=%.1f %s, %u shells rising, %d bursts, %u sparks\n", toNarrow(path).c_str(),
                        showTime, showPhaseName(static_cast<int32_t>(show.phase)), show.shellsInFlight,
                        show.activeBursts, liveSparks(stats));
}

int64_t reelInterval(double every) {
    const double seconds = std::max(every, kCaptureStep);
    // Rounds to the nearest whole frame: 0.5 s gives 30. The lower bound above keeps the result at
    // 1 or more, even for zero or negative input.
    return static_cast<int64_t>(std::floor(seconds * 60.0 + 0.5));
}

bool isReelPictureFrame(int64_t frame, int64_t interval, double showTime, double from) {
    // Frame 0 is never a picture, and the interval is tested before the modulo so that zero cannot
    // divide.
    return frame > 0 && interval > 0 && frame % interval == 0 && showTime >= from;
}

double reelEndTime(double time) {
    return time > 0.0 ? time : kCaptureShowLimit;
}

void captureSize(int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight) {
    // Both dimensions must be given; 1920 x 0 yields the full default size, not a mix.
    const bool given = width >= 1 && height >= 1;
    outWidth = given ? width : kDefaultCaptureWidth;
    outHeight = given ? height : kDefaultCaptureHeight;
}

uint32_t captureSeed(int32_t seed) {
    // Zero means no seed was given. A negative seed wraps to a large unsigned one: -1 becomes
    // 4294967295.
    return seed == 0 ? kDefaultCaptureSeed : static_cast<uint32_t>(seed);
}

BodyPlace placeBody(double azimuthDeg, double altitudeDeg, const ViewProjection& view) {
    constexpr double kRadians = std::numbers::pi / 180.0;
    BodyPlace place;
    // The remainder takes the shorter way round the circle: a body at 10 degrees in a view facing
    // 350 differs by +20 degrees, not -340. Across, the scale is linear in angle; upwards, it is
    // linear in the tangent. The half-sizes hw and th must not be zero.
    place.x =
        (std::remainder((azimuthDeg - view.viewAzimuthDeg) * kRadians, 2.0 * std::numbers::pi) - view.hc) /
        view.hw;
    place.y = (std::tan(altitudeDeg * kRadians) - view.tc) / view.th;
    // A body up to one degree below the horizon still counts as in view.
    place.inView = std::fabs(place.x) <= 1.0 && std::fabs(place.y) <= 1.0 && altitudeDeg > -1.0;
    return place;
}

} // namespace vl
