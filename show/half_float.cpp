#include "show/half_float.h"

#include <bit>

namespace vl {
namespace {

constexpr uint32_t kAbsMask = 0x7FFFFFFFu;
constexpr uint32_t kFloatInfinity = 0x7F800000u;
constexpr uint32_t kFloat65536 = 0x47800000u;    // 2^16: first magnitude beyond any half
constexpr uint32_t kFloatHalfNormal = 0x38800000u; // 2^-14: smallest normal half
constexpr uint32_t kFloatBelowHalfTie = 0x33000000u; // 2^-25: the tie between 0 and 2^-24

// Normal halves: rebias the exponent and round the 23-bit mantissa to 10 bits.
// A carry out of the mantissa moves into the exponent, up to infinity.
uint16_t roundNormal(uint32_t magnitude) {
    uint32_t rebiased = magnitude - ((127u - 15u) << 23);
    rebiased += 0x0FFFu + ((rebiased >> 13) & 1u);
    return static_cast<uint16_t>(rebiased >> 13);
}

// Subnormal halves count units of 2^-24; the float's full mantissa is shifted
// down to that unit with round-to-nearest-even on the bits shifted out.
uint16_t roundSubnormal(uint32_t magnitude) {
    const uint32_t exponent = magnitude >> 23;
    const uint32_t mantissa = (magnitude & 0x7FFFFFu) | 0x800000u;
    const uint32_t shift = 126u - exponent; // 14..24 in this range
    uint32_t units = mantissa >> shift;
    const uint32_t rest = mantissa & ((1u << shift) - 1u);
    const uint32_t halfway = 1u << (shift - 1u);
    if (rest > halfway || (rest == halfway && (units & 1u) != 0)) {
        ++units;
    }
    return static_cast<uint16_t>(units);
}

} // namespace

uint16_t floatToHalf(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const auto sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const uint32_t magnitude = bits & kAbsMask;
    if (magnitude > kFloatInfinity) {
        return static_cast<uint16_t>(sign | 0x7E00u);
    }
    if (magnitude >= kFloat65536) {
        return static_cast<uint16_t>(sign | 0x7C00u);
    }
    if (magnitude >= kFloatHalfNormal) {
        return static_cast<uint16_t>(sign | roundNormal(magnitude));
    }
    if (magnitude < kFloatBelowHalfTie) {
        return sign;
    }
    return static_cast<uint16_t>(sign | roundSubnormal(magnitude));
}

float halfToFloat(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0) {
        const float magnitude = static_cast<float>(mantissa) * 0x1p-24f;
        return sign != 0 ? -magnitude : magnitude;
    }
    if (exponent == 31) {
        return std::bit_cast<float>(sign | kFloatInfinity | (mantissa << 13));
    }
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

uint32_t packHalf2(float low, float high) {
    return static_cast<uint32_t>(floatToHalf(low)) | (static_cast<uint32_t>(floatToHalf(high)) << 16);
}

} // namespace vl
