// The picture readback of the output marked for capture.

#include "render/screenshot.h"

#include "render/renderer.h"
#include "show/half_float.h"

#include <cmath>
#include <cstring>

namespace vl {

// Scales to the white level, clamps to 0..1, applies the sRGB curve with its constants already
// multiplied by 255, and rounds. For 1.0, v is 0.4, encoded is about 169.6 and the byte is 170.
uint8_t scrgbToSrgbByte(float value) {
    float v = value * (80.0f * 0.005f); // 200 nits (2.5) becomes 1.0
    // A negated test, because NaN fails every ordered comparison. It has to come before fmin,
    // which would turn a NaN into 1.0, that is white.
    if (!(v > 0.0f)) {
        v = 0.0f; // NaN too
    }
    v = std::fmin(v, 1.0f);
    const float encoded = v > 0.0031308f ? 269.025f * std::pow(v, 1.0f / 2.4f) - 14.025f : 3294.6f * v;
    return static_cast<uint8_t>(encoded + 0.5f);
}

void convertPictureToBgra(const uint8_t* source, const ReadbackFootprint& footprint,
                          std::vector<uint8_t>& pixels) {
    const uint32_t width = footprint.width;
    const uint32_t height = footprint.height;
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    const bool halfFloat = footprint.format == VK_FORMAT_R16G16B16A16_SFLOAT;
    const bool blueFirst = footprint.format == VK_FORMAT_B8G8R8A8_UNORM;
    for (uint32_t y = 0; y < height; ++y) {
        // Source rows lie rowPitch bytes apart, which can be more than the picture's own bytes;
        // the output rows are packed.
        const uint8_t* row = source + footprint.offset + static_cast<uint64_t>(footprint.rowPitch) * y;
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t rgb[3];
            if (halfFloat) {
                uint16_t channels[4];
                // Copied out because a byte pointer need not be aligned for uint16_t. A half-float
                // texel takes 8 bytes.
                std::memcpy(channels, row + x * 8, sizeof channels);
                for (int c = 0; c < 3; ++c) {
                    rgb[c] = scrgbToSrgbByte(halfToFloat(channels[c]));
                }
            } else {
                // Any format but the half-float one is read as 4 bytes a texel, red first unless
                // it is B8G8R8A8.
                const uint8_t* texel = row + x * 4;
                rgb[0] = texel[blueFirst ? 2 : 0];
                rgb[1] = texel[1];
                rgb[2] = texel[blueFirst ? 0 : 2];
            }
            out[x * 4 + 0] = rgb[2];
            out[x * 4 + 1] = rgb[1];
            out[x * 4 + 2] = rgb[0];
            out[x * 4 + 3] = 255;
        }
    }
}

bool Renderer::readScreenshot(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height) {
    if (pendingScreenshotOutput < 0) {
        return false;
    }
    const int32_t index = pendingScreenshotOutput;
    // The request is used up before anything can fail, so a failed read is not tried again by the
    // next call.
    pendingScreenshotOutput = -1;
    // The device must have finished the copy before the mapped memory is read.
    if (!waitIdle() || static_cast<size_t>(index) >= outputs.size()) {
        return false;
    }
    const RenderOutput& output = outputs[static_cast<size_t>(index)];
    if (output.readback.mapped == nullptr || output.readbackFootprint.width == 0) {
        return false;
    }
    // Up to here a false return has left pixels, width and height as they were.
    convertPictureToBgra(static_cast<const uint8_t*>(output.readback.mapped), output.readbackFootprint, pixels);
    width = output.readbackFootprint.width;
    height = output.readbackFootprint.height;
    return true;
}

} // namespace vl
