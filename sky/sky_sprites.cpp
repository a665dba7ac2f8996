/*
 * Turns pixel widths, magnitudes and air extinction into the sizes, tints and brightnesses of sky
 * sprites, keeping no state between calls.
 */
#include "sky/sky_sprites.h"

#include <algorithm>
#include <cmath>

namespace vl {

SkySprite lineSprite(const PanoramaView& view, float x0, float y0, float x1, float y1, float thickness,
                     const Vec3& colour, float brightness) {
    SkySprite s;
    s.type = kSkyLine;
    s.position[0] = x0;
    s.position[1] = y0;
    s.size = spriteSize(view, thickness);
    s.colour[0] = colour.x;
    s.colour[1] = colour.y;
    s.colour[2] = colour.z;
    s.brightness = brightness;
    s.a[0] = x1;
    s.a[1] = y1;
    return s;
}

Vec3 extinguishedColour(const Vec3& colour, double extinction) {
    const double t = std::pow(10.0, -0.4 * extinction);
    // The brightness carries the overall loss; dividing by it keeps only the tint.
    const double f = std::max(t, 0.05);
    // At 2 magnitudes red is scaled by 1.58, green by 1 and blue by 0.52; past about 3.25 the
    // floor holds and the tint itself darkens.
    return {static_cast<float>(std::pow(10.0, -0.3 * extinction) * colour.x / f),
            static_cast<float>(t * colour.y / f),
            static_cast<float>(std::pow(10.0, -0.54 * extinction) * colour.z / f)};
}

float pointBrightness(double magnitude, double extinction, float starBrightness) {
    // The exponent 0.17, not the photometric 0.4, compresses the range: five magnitudes differ
    // about 7 times instead of 100.
    return static_cast<float>(
        std::min(6.0, 0.8 * std::pow(10.0, -0.17 * (magnitude + extinction)) * starBrightness));
}

float skyLineWidth(const PanoramaView& view) {
    // One pixel at 1440 rows; below 1008 rows the floor holds.
    return std::max(0.7f, static_cast<float>(view.height) / 1440.0f);
}

} // namespace vl
