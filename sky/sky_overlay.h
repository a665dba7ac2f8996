#pragma once
// The sky geometry of one view: what the sky shaders draw (stars, planets,
// the Moon, constellation lines, the grid, Messier objects) and the flat
// overlay beside it (grid ticks and labels, Messier names). The engine
// rebuilds it for every view a few times per second of sky time; engine
// thread.

#include "show/panorama_layout.h"
#include "sky/sky_overlay_records.h"

#include <vector>

namespace vl {

class NightSky;

// Refills `sprites` for the sky's current state as the sky options ask, and
// appends text and ticks to `lists` when it is given (null: no text). The
// font cell size places the text. Records the stars drawn in the sky.
void buildSkyOverlay(NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                     OverlayLists* lists, float cellWidth, float cellHeight);

// The parts of buildSkyOverlay that draw from the catalogues and the bodies.
void addConstellationLines(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites);
// Returns the number of stars drawn.
int addStars(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites);
void addPlanets(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites);
void addMoon(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites);

} // namespace vl
