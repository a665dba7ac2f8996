#pragma once
// The Messier objects of one view: a small procedural ellipse per object,
// shaped by its axes and position angle, and its name beside it. Engine thread.

#include "show/panorama_layout.h"
#include "sky/sky_overlay_records.h"

#include <vector>

namespace vl {

class NightSky;

// Appends an ellipse sprite for every Messier object above the horizon in or
// near the view (none for double stars and asterisms), and, when `lists` is
// given, its name "M<n>" beside it, moved up or down a line to keep clear of
// the names already placed.
void addObjectLabels(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                     OverlayLists* lists, float cellWidth, float cellHeight);

} // namespace vl
