#pragma once
// What one output's frame is drawn from: the output parameters of the
// engine frame and the per-pass constants, plus the sizes of the records
// the draws read.

#include <cstdint>
#include <cstring>

namespace vl {

struct OutputParams {
    float renderScale = 1.0f; // clamped to [0.25, 1]
    float smokeScale = 0.5f;  // clamped to [0.125, 1]
    float persistence = 0.0f; // afterglow factor; 0.001 or less turns the pass off
    bool autoExposure = true;
    float exposureKey = 0.06f;   // target mean luminance
    float glareThreshold = 0.6f; // weight of the up-sampled bloom levels
    float smoke = 1.0f;
    bool smokeLighting = true;
    float dt = 0.0f; // seconds
};

// The pass constants at b2 (64 bytes).
struct PassConstants {
    int32_t i0[4] = {};
    int32_t i1[4] = {};
    float f0[4] = {};
    float f1[4] = {};
};
static_assert(sizeof(PassConstants) == 64);

inline constexpr uint64_t kViewConstantsBytes = 1552;
inline constexpr uint64_t kScaledViewConstantsBytes = 1792; // rounded up to 256
inline constexpr uint32_t kOverlayQuadBytes = 48;
inline constexpr uint32_t kSkySpriteBytes = 64;

// A 32-bit field of a view record by its byte offset.
inline float viewRecordFloat(const void* view, uint32_t offset) {
    float value = 0.0f;
    std::memcpy(&value, static_cast<const uint8_t*>(view) + offset, sizeof value);
    return value;
}
inline int32_t viewRecordInt(const void* view, uint32_t offset) {
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(view) + offset, sizeof value);
    return value;
}

// A scale below `minimum` (NaN included) becomes `minimum`, above 1 becomes 1.
float clampOutputScale(float scale, float minimum);

// The view constants for a target of sx, sy times the output's size: pixels
// per unit and width scaled by sx, height by sy, the inverse size anew.
void scaleViewConstants(const void* source, float sx, float sy, uint8_t* destination);

} // namespace vl
