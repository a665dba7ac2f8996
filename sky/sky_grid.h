#pragma once
// The equatorial coordinate grid of one view: meridians of right ascension
// every 5 degrees and parallels of declination every 5 degrees (J2000), drawn
// as faint lines, and the coordinates where they leave the screen as edge
// ticks and labels. Engine thread.

#include "show/panorama_layout.h"
#include "sky/astronomy.h"
#include "sky/sky_overlay_records.h"

#include <cstdint>
#include <vector>

namespace vl {

class NightSky;

enum EdgeSide : int32_t { kEdgeLeft = 0, kEdgeRight = 1, kEdgeTop = 2 };

// Where a grid line crosses an edge of the view.
struct EdgeMark {
    int32_t side = kEdgeLeft;
    float position = 0; // pixels along the edge (from the top, or from the left)
    bool major = false;
    bool meridian = false;
    float value = 0; // degrees of right ascension or declination
};

// One circle of the grid.
struct GridCircle {
    bool meridian = false; // else a parallel
    int32_t value = 0;     // degrees
    bool major = false;
    bool equator = false;
};

// Draws the grid when the sky's grid option is on, and places edge ticks and
// labels in `lists` when it is given and edge coordinates are on.
void addSkyGrid(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                OverlayLists* lists, float cellWidth, float cellHeight);

// Follows one circle in steps of 2 degrees, breaking it below the horizon,
// at the zenith and off the view; appends its segments to `sprites` and its
// edge crossings to `marks` (either may be null).
void addGridLine(const Matrix3& equatorialToHorizon, const PanoramaView& view, double viewAzimuth,
                 const GridCircle& circle, std::vector<SkySprite>* sprites, std::vector<EdgeMark>* marks);

// The tick of one mark and, for a major mark that keeps its distance from
// the previous label on its side (`lastLabel`, updated when a label is
// placed), its label.
void addGridLabel(const PanoramaView& view, const EdgeMark& mark, float cellWidth, float cellHeight,
                  float& lastLabel, OverlayLists& lists);

// "5h", "+30°", "0°" (the degree sign being character 127).
std::string gridLabelText(const EdgeMark& mark);

} // namespace vl
