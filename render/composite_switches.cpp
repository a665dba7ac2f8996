/*
 * Reads raw fields of a view record at fixed byte offsets and reduces them to the small integers
 * that choose a specialised program. compositeSwitches gathers them, taking the sky from skyModeOf
 * and the ground from groundKindOf, while clearUnusedDirectLights writes to the record itself.
 * Both use the same clamped light count, so the slots that a rounded-up count adds are among those
 * cleared.
 */
#include "render/composite_switches.h"

#include "render/output_frame.h"

#include <algorithm>
#include <cstring>

namespace vl {
namespace {

constexpr uint32_t kStars = 92;
constexpr uint32_t kHorizon = 112;
constexpr uint32_t kWater = 120;
constexpr uint32_t kGround = 152;
constexpr uint32_t kToneMapper = 160;
constexpr uint32_t kHdrOutput = 188;
constexpr uint32_t kDirectDirections = 1216; // eight float4 each
constexpr uint32_t kDirectColours = 1344;
constexpr uint32_t kDirectLightCount = 1472;
constexpr int32_t kMaxDirectLights = 8;
constexpr uint32_t kLensEffects = 1480;
constexpr uint32_t kMilkyWaySwitch = 1488 + 12;
constexpr uint32_t kRealSky = 1488 + 44;

int32_t directLightCount(const void* view) {
    // The clamp keeps loops inside the two eight-entry light arrays: -1 reads as 0 and 20 as 8.
    return std::clamp(viewRecordInt(view, kDirectLightCount), 0, kMaxDirectLights);
}

} // namespace

SkyMode skyModeOf(const void* view) {
    if (viewRecordFloat(view, kHorizon) == 0.0f) {
        return SkyMode::None;
    }
    const bool stars = viewRecordFloat(view, kStars) > 0.0f;
    if (viewRecordFloat(view, kRealSky) > 0.5f) {
        return stars && viewRecordFloat(view, kMilkyWaySwitch) > 0.0f ? SkyMode::MilkyWay : SkyMode::GlowOnly;
    }
    return stars ? SkyMode::ProceduralStars : SkyMode::GlowOnly;
}

GroundKind groundKindOf(float groundValue) {
    // As the programs round it: toward zero after adding a half.
    const float rounded = groundValue + 0.5f;
    // Tested before the cast, since converting NaN or an out-of-range float to an integer is
    // undefined. 1.6 becomes 2.1 and then 2; -1.2 becomes -0.7 and truncates to 0; 3.5 becomes 4.0
    // and is Other.
    if (!(rounded > -1.0f && rounded < 4.0f)) {
        return GroundKind::Other; // NaN too: not 0, so ground below the horizon
    }
    return static_cast<GroundKind>(static_cast<int32_t>(rounded));
}

CompositeSwitches compositeSwitches(const void* view) {
    CompositeSwitches s;
    const int32_t curve = viewRecordInt(view, kToneMapper);
    s.toneMapper = curve == 1 || curve == 2 ? curve : 0;
    s.hdr = viewRecordFloat(view, kHdrOutput) == 1.0f ? 1 : 0;
    s.water = viewRecordFloat(view, kWater) > 0.5f ? 1 : 0;
    s.ground = static_cast<int32_t>(groundKindOf(viewRecordFloat(view, kGround)));
    s.lensGhosts = viewRecordFloat(view, kLensEffects) > 0.5f ? 1 : 0;
    const SkyMode sky = skyModeOf(view);
    // GlowOnly and MilkyWay share the value 1.
    s.background = sky == SkyMode::None ? 0 : (sky == SkyMode::ProceduralStars ? 2 : 1);
    // Few forms: a count of 3 is drawn with four lights, the fourth zero.
    const int32_t count = directLightCount(view);
    // A count of 5 is drawn with 8, which is harmless only if slots 5 to 7 hold zeros.
    s.directLights = count <= 2 ? count : (count <= 4 ? 4 : kMaxDirectLights);
    return s;
}

void clearUnusedDirectLights(void* view) {
    uint8_t* bytes = static_cast<uint8_t*>(view);
    const int32_t count = directLightCount(view);
    // With a count of 3, this zeroes bytes 1264 to 1343 of the directions and 1392 to 1471 of the
    // colours.
    for (int32_t i = count; i < kMaxDirectLights; ++i) {
        std::memset(bytes + kDirectDirections + 16 * i, 0, 16);
        std::memset(bytes + kDirectColours + 16 * i, 0, 16);
    }
}

} // namespace vl
