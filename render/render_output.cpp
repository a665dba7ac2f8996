/*
 * Works out pixel sizes for an output's scene, smoke and bloom targets, and which bloom levels go
 * to compute groups.
 */
#include "render/render_output.h"

#include <cmath>

namespace vl {

int32_t scaledTargetExtent(int32_t size, float scale) {
    const double scaled = std::trunc(static_cast<double>(size) * static_cast<double>(scale));
    // Written as a negated comparison so that NaN, which fails it, also gives 1.
    if (!(scaled >= 2.0)) {
        return 1;
    }
    return scaled > 2147483647.0 ? 2147483647 : static_cast<int32_t>(scaled);
}

bool bloomLevelComputed(int32_t width, int32_t height) {
    constexpr int64_t kTile = 64;
    constexpr int64_t kFewestDrawnTiles = 16;
    // For example, 240 x 135 makes 4 x 3 = 12 tiles and is computed; 480 x 270 makes 8 x 5 = 40
    // and is drawn.
    const int64_t tiles = ((width + kTile - 1) / kTile) * ((height + kTile - 1) / kTile);
    return tiles < kFewestDrawnTiles;
}

OutputTargetSizes outputTargetSizes(int32_t width, int32_t height, float renderScale, float smokeScale) {
    OutputTargetSizes sizes;
    sizes.scene = {scaledTargetExtent(width, renderScale), scaledTargetExtent(height, renderScale)};
    sizes.smoke = {scaledTargetExtent(width, smokeScale), scaledTargetExtent(height, smokeScale)};
    int32_t w = width;
    int32_t h = height;
    for (TargetSize& level : sizes.bloom) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        // An extent of 0 stays 0 when halved, so it is raised to 1.
        w = w < 2 ? 1 : w;
        h = h < 2 ? 1 : h;
        level = {w, h};
    }
    return sizes;
}

} // namespace vl
