#pragma once
// Colour of a black body of a given temperature, as linear RGB scaled to unit
// luminance, so that callers set brightness separately from hue. Used for
// sparks, trails and the tint of catalogue stars.

#include "core/vec3.h"

namespace vl {

// Temperatures are clamped to [1000, 12000] K.
Vec3 blackBodyColor(float kelvin);

} // namespace vl
