#pragma once
// IEEE 754 half-precision conversion for the per-particle factors that travel
// two to a 32-bit word. Rounding is to nearest with ties to even, the same as
// the shader programs' packing, so both simulations store identical words.

#include <cstdint>

namespace vl {

// NaN gives 0x7E00 and infinity 0x7C00 (signed); values that round to 65536 or
// more give infinity; values at or below 2^-25 give signed zero.
uint16_t floatToHalf(float value);
// Exact, subnormals, infinities and NaNs included.
float halfToFloat(uint16_t half);
// `low` in bits 0..15, `high` in bits 16..31.
uint32_t packHalf2(float low, float high);

inline float lowHalf(uint32_t word) { return halfToFloat(static_cast<uint16_t>(word & 0xFFFFu)); }
inline float highHalf(uint32_t word) { return halfToFloat(static_cast<uint16_t>(word >> 16)); }

} // namespace vl
