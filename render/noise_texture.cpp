/*
 * Builds noise bytes by adding four octaves of smoothly interpolated pseudo-random lattice values.
 * makeNoiseTexels asks noiseTexel for each texel, which sums octaveValue over the table, and
 * octaveValue blends four corners from noiseLatticeValue. No state is kept, so the same
 * coordinates give the same byte.
 */
#include "render/noise_texture.h"

#include <cmath>

namespace vl {
namespace {

// cellSize times period must be 256, as in 32 x 8 or 4 x 64, or the octave would not wrap at the
// texture's edge.
struct Octave {
    int cellSize;
    uint32_t period;
    uint32_t seed;
    float amplitude;
};

// Each seed is the first one times 2, 4 and 8 (modulo 2^32).
constexpr Octave kOctaves[] = {
    {32, 8, 794710968u, 0.5f},
    {16, 16, 1589421936u, 0.25f},
    {8, 32, 3178843872u, 0.125f},
    {4, 64, 2062720448u, 0.0625f},
};

float octaveValue(const Octave& octave, int x, int y) {
    const float s = static_cast<float>(octave.cellSize);
    const int cx = x / octave.cellSize; // x, y are never negative
    const int cy = y / octave.cellSize;
    const float fx = static_cast<float>(x) / s - static_cast<float>(cx);
    const float fy = static_cast<float>(y) / s - static_cast<float>(cy);
    // This curve is flat at 0 and 1, which avoids creases at cell borders. For x = 40 and cells of
    // 32, fx is 0.25 and wx 0.15625.
    const float wx = fx * fx * (3.0f - 2.0f * fx);
    const float wy = fy * fy * (3.0f - 2.0f * fy);
    const uint32_t i = static_cast<uint32_t>(cx);
    const uint32_t j = static_cast<uint32_t>(cy);
    const float v00 = noiseLatticeValue(i, j, octave.period, octave.seed);
    // i + 1 may equal the period: at x = 255 with cells of 32 it is 8, which the lattice wraps to
    // 0, the left edge.
    const float v10 = noiseLatticeValue(i + 1, j, octave.period, octave.seed);
    const float v01 = noiseLatticeValue(i, j + 1, octave.period, octave.seed);
    const float v11 = noiseLatticeValue(i + 1, j + 1, octave.period, octave.seed);
    const float top = v00 + (v10 - v00) * wx;
    const float bottom = v01 + (v11 - v01) * wx;
    return top + (bottom - top) * wy;
}

} // namespace

float noiseLatticeValue(uint32_t i, uint32_t j, uint32_t period, uint32_t seed) {
    uint32_t h = (i % period) * 374761393u + (j % period) * 668265263u + seed;
    h ^= h >> 13;
    h *= 1274126177u;
    const uint32_t bits = (h ^ (h >> 16)) & 0xFFFFu;
    // The factor 65537 repeats the 16 bits in both halves. 0xFFFF becomes 0xFFFFFFFF, which rounds
    // to 2^32 as a float and gives exactly 1.
    return static_cast<float>(bits * 65537u) * 0x1p-32f;
}

uint8_t noiseTexel(int x, int y) {
    float sum = 0.0f;
    for (const Octave& octave : kOctaves) {
        sum += octave.amplitude * octaveValue(octave, x, y);
    }
    float v = sum * 1.0666667f; // 16/15: the amplitudes add up to 15/16
    if (!(v >= 0.0f)) {
        v = 0.0f; // NaN too
    }
    v = std::fmin(v, 1.0f);
    // Adding a half rounds to nearest: 0.5 gives 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

std::vector<uint8_t> makeNoiseTexels() {
    std::vector<uint8_t> texels(static_cast<size_t>(kNoiseSize) * kNoiseSize);
    for (int y = 0; y < kNoiseSize; ++y) {
        for (int x = 0; x < kNoiseSize; ++x) {
            texels[static_cast<size_t>(y) * kNoiseSize + static_cast<size_t>(x)] = noiseTexel(x, y);
        }
    }
    return texels;
}

} // namespace vl
