#pragma once
// The compass strip below the horizon of one view: a tick per degree (or two,
// or five, as the scale allows), longer ticks every 5, 10 and 45 degrees, the
// eight wind names and degree numbers. Engine thread.

#include "show/panorama_layout.h"
#include "sky/sky_overlay_records.h"

namespace vl {

// Appends the strip's ticks and labels to `lists`. `viewAzimuth` is the
// direction the panorama faces, degrees from north; the font cell size sets
// the room the labels take.
void addCompassStrip(const PanoramaView& view, double viewAzimuth, float cellWidth, float cellHeight,
                     OverlayLists& lists);

} // namespace vl
