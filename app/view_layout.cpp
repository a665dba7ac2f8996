/*
 * Turns the engine's views and settings into a panorama layout, then derives the show's zoom from
 * the first view of that layout.
 */
#include "app/view_layout.h"

#include <algorithm>

namespace vl {
namespace {

// 1 + cos 30 degrees.
constexpr float kThirtyDegreeFocal = 1.8660254f;

} // namespace

PanoramaLayout layoutForViews(const std::vector<EngineView>& views, const Settings& settings) {
    std::vector<ViewPlacement> placements;
    placements.reserve(views.size());
    for (const EngineView& view : views) {
        placements.push_back({view.x, view.y, view.width, view.height, view.primary, view.mmPerPixel});
    }
    // ZoomOut counts tenths: 5 is passed on as 0.5.
    return buildPanoramaLayout(placements, static_cast<float>(settings.Fov),
                               settings.MultiMonitor == 0 ? LayoutArrangement::Panorama
                                                          : LayoutArrangement::SeparateViews,
                               settings.FovMode == 0 ? LayoutAngles::PhysicalSize : LayoutAngles::Manual,
                               static_cast<float>(settings.ZoomOut) * 0.1f);
}

float viewZoomFor(const PanoramaLayout& layout) {
    if (layout.views.empty()) {
        return 1.0f;
    }
    const PanoramaView& first = layout.views.front();
    // Half the height over tan 15 degrees is 1.8660254 heights, so 1080 pixels need about 2015 per
    // unit for zoom 1, and 4030 give 2. The max keeps the divisor at 1 or more.
    const float s =
        first.pixelsPerUnit / std::max(static_cast<float>(first.height) * kThirtyDegreeFocal, 1.0f);
    return std::clamp(s, 0.5f, 4.0f);
}

} // namespace vl
