#pragma once
// Turning an output's picture as read back (8-bit RGBA or BGRA, or scRGB
// half floats) into 8-bit B, G, R, 255 pixels for screenshots, captures and the
// preview picture.

#include "render/render_output.h"

#include <cstdint>
#include <vector>

namespace vl {

float halfBitsToFloat(uint16_t bits);

// One scRGB channel (1.0 = 80 nits) as an sRGB byte, 200 nits being white.
uint8_t scrgbToSrgbByte(float value);

// `source` holds the picture laid out as `footprint` says; `pixels` gets
// width x height x 4 bytes.
void convertPictureToBgra(const uint8_t* source, const ReadbackFootprint& footprint,
                          std::vector<uint8_t>& pixels);

} // namespace vl
