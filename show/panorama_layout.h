#pragma once
// Where each output looks: every view is a window onto one picture plane in
// front of the viewer, where the point (u, v) lies in the direction (u, v, 1),
// so one view unit is the tangent of the angle from straight ahead. Views
// either show their own full picture or together form one panorama arranged
// as on the desktop, with angles from a manual field of view or from the
// monitors' physical sizes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

// Input per output, filled from the engine's views.
struct ViewPlacement {
    int32_t x = 0, y = 0;          // desktop position of the top-left corner (pixels)
    int32_t width = 0, height = 0; // pixels
    bool primary = false;
    float mmPerPixel = 0;          // 0 when the physical size is unknown
};

struct PanoramaView {
    int32_t x = 0, y = 0, width = 1, height = 1;
    float centreX = 0, halfWidth = 0; // view units; v grows upward, the horizon is v = 0
    float centreY = 0, halfHeight = 0;
    float pixelsPerUnit = 0;          // the view's focal length in pixels
};

struct PanoramaLayout {
    std::vector<PanoramaView> views;
    bool physical = false;
    float left = -1.0f;    // view units: smallest left edge over all views
    float right = 1.0f;    // largest right edge
    float top = 0.5f;      // smallest top edge (the lowest top among the views)
    float bottom = -0.05f; // smallest bottom edge
    float aux = 1.7f;      // not changed by the builder
};

enum class LayoutArrangement { SeparateViews, Panorama };
enum class LayoutAngles { Manual, PhysicalSize };

// verticalFovDegrees is clamped to [10, 80] and zoom to [1, 2]; physical sizes
// are used only when every placement has one.
PanoramaLayout buildPanoramaLayout(const std::vector<ViewPlacement>& placements, float verticalFovDegrees,
                                   LayoutArrangement arrangement, LayoutAngles angles, float zoom);

// Pixels per view unit of one placement, before any panorama sharing.
float monitorScale(const ViewPlacement& placement, bool physical, float tanHalfFov, float zoom);

// The desktop geometry that panoramaSpan walks: placements, the scale each
// one uses, the reference placement and its centre.
struct PanoramaGeometry {
    std::vector<ViewPlacement> placements;
    std::vector<float> scales;    // pixels per view unit of each placement
    std::size_t reference = 0;
    float referenceScale = 1.0f;  // used where no placement covers the desktop
    float centreX = 0, centreY = 0;
};

// Signed distance in view units from the reference centre to a desktop x.
float panoramaSpan(const PanoramaGeometry& geometry, float desktopX);

} // namespace vl
