#pragma once
// The tileable 256 x 256 value-noise texture that shapes the smoke puffs:
// four octaves whose periods all divide 256, so the picture wraps seamlessly.

#include <cstdint>
#include <vector>

namespace vl {

inline constexpr int kNoiseSize = 256;

// The lattice value of cell (i, j) of one octave, in [0, 1].
float noiseLatticeValue(uint32_t i, uint32_t j, uint32_t period, uint32_t seed);

// One texel as a byte (column x, row y, both 0..255).
uint8_t noiseTexel(int x, int y);

// All 65536 texels, row by row.
std::vector<uint8_t> makeNoiseTexels();

} // namespace vl
