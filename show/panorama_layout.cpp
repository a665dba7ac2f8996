/*
 * Places each monitor's view in a common view plane whose unit is the tangent of the viewing
 * angle. `buildPanoramaLayout` picks a reference monitor, has `makeGeometry` compute pixels per
 * unit for each monitor, then derives every view's centre and half size from those scales. Where
 * physical scales differ, `panoramaSpan` adds up the distance piece by piece across the desktop.
 */
#include "show/panorama_layout.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Turns a full field of view in degrees directly into its half angle in radians.
constexpr float kHalfDegreeInRadians = 0.008726647f; // pi / 360
constexpr float kViewUnitsPerMm = 0.0010036009f;      // true size
constexpr float kTanSixDegrees = 0.10510424f;          // every screen shows at least 12 degrees
constexpr float kMaxHalfWidth = 1.4f;                  // about +-54.5 degrees
constexpr float kWidthOverMaxFullWidth = 0.35714287f;  // 1 / 2.8

// The last primary placement wins, and the first entry is used when none is marked. The list must
// not be empty.
std::size_t referencePlacement(const std::vector<ViewPlacement>& placements) {
    std::size_t reference = 0;
    for (std::size_t i = 0; i < placements.size(); ++i)
        if (placements[i].primary)
            reference = i;
    return reference;
}

// One monitor without a known pixel size rules out physical scaling for the whole layout, since
// true and assumed sizes cannot be mixed.
bool everyPlacementHasPhysicalSize(const std::vector<ViewPlacement>& placements) {
    return std::all_of(placements.begin(), placements.end(),
                       [](const ViewPlacement& p) { return p.mmPerPixel > 0.0f; });
}

bool covers(const ViewPlacement& p, float x) {
    // The right edge is exclusive, so an edge shared by two neighbours belongs to the right-hand
    // one only.
    return static_cast<float>(p.x) <= x && x < static_cast<float>(p.x) + static_cast<float>(p.width);
}

// The placement that shows desktop x: the reference when it does, else the one
// whose vertical centre is nearest the reference centre; -1 when none does.
int coveringPlacement(const PanoramaGeometry& g, float x) {
    if (covers(g.placements[g.reference], x))
        return static_cast<int>(g.reference);
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < g.placements.size(); ++i) {
        const ViewPlacement& p = g.placements[i];
        if (!covers(p, x))
            continue;
        const float distance = std::fabs(static_cast<float>(p.height) / 2.0f + static_cast<float>(p.y) - g.centreY);
        // The strict comparison keeps the earlier placement on a tie.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

PanoramaGeometry makeGeometry(const std::vector<ViewPlacement>& placements, std::size_t reference,
                              bool physical, bool panorama, float tanHalfFov, float zoom) {
    PanoramaGeometry g;
    g.placements = placements;
    g.reference = reference;
    g.referenceScale = monitorScale(placements[reference], physical, tanHalfFov, zoom);
    for (const ViewPlacement& p : placements)
        g.scales.push_back(!physical && panorama ? g.referenceScale : monitorScale(p, physical, tanHalfFov, zoom));
    const ViewPlacement& r = placements[reference];
    g.centreX = static_cast<float>(r.width) / 2.0f + static_cast<float>(r.x);
    g.centreY = static_cast<float>(r.height) / 2.0f + static_cast<float>(r.y);
    return g;
}

} // namespace

float monitorScale(const ViewPlacement& p, bool physical, float tanHalfFov, float zoom) {
    const float halfHeight = static_cast<float>(p.height) / 2.0f;
    float s;
    if (physical) {
        const float unitsPerPixel = kViewUnitsPerMm * p.mmPerPixel;
        // Pixels per view unit at true size, unless the screen is so small that it would show less
        // than the minimum angle. 1080 rows at 0.25 mm give a half height of 0.135 and keep about
        // 3986; 720 rows give 0.090 and use 360 / 0.1051, about 3425.
        s = halfHeight * unitsPerPixel >= kTanSixDegrees ? 1.0f / unitsPerPixel : halfHeight / kTanSixDegrees;
        // A smaller scale fits more view into the same pixels, so a zoom of 2 doubles the visible
        // extent.
        s /= std::clamp(zoom, 1.0f, 2.0f);
    } else {
        s = halfHeight / tanHalfFov;
    }
    // Applied after the zoom, so zooming cannot exceed the width limit. A view that is too wide
    // gets the scale that makes its half width exactly 1.4, such as 3840 / 2.8, about 1371.
    if (static_cast<float>(p.width) / 2.0f / s > kMaxHalfWidth)
        s = static_cast<float>(p.width) * kWidthOverMaxFullWidth;
    return s;
}

float panoramaSpan(const PanoramaGeometry& g, float desktopX) {
    const float lo = std::min(g.centreX, desktopX);
    const float hi = std::max(g.centreX, desktopX);
    // Cutting at every monitor edge between the two points leaves pieces whose covering monitor
    // cannot change inside, so testing each piece's midpoint is enough.
    std::vector<float> cuts;
    for (const ViewPlacement& p : g.placements) {
        for (const float edge : {static_cast<float>(p.x), static_cast<float>(p.x) + static_cast<float>(p.width)})
            if (lo < edge && edge < hi)
                cuts.push_back(edge);
    }
    cuts.push_back(hi);
    std::sort(cuts.begin(), cuts.end());
    double sum = 0;
    float c = lo;
    for (const float m : cuts) {
        // Skips the empty pieces left by shared edges, and gives 0 when `desktopX` is the
        // reference centre.
        if (!(m > c))
            continue;
        const int covering = coveringPlacement(g, (c + m) / 2.0f);
        const float scale = covering >= 0 ? g.scales[static_cast<std::size_t>(covering)] : g.referenceScale;
        // From x = 960 to 3840 over two 1920-wide monitors with scales 4000 and 3000, this adds
        // 960 / 4000 + 1920 / 3000 = 0.88. Gaps between monitors count at the reference scale.
        sum += (m - c) / scale;
        c = m;
    }
    const auto span = static_cast<float>(sum);
    return desktopX < g.centreX ? -span : span;
}

PanoramaLayout buildPanoramaLayout(const std::vector<ViewPlacement>& placements, float verticalFovDegrees,
                                   LayoutArrangement arrangement, LayoutAngles angles, float zoom) {
    PanoramaLayout layout;
    if (placements.empty())
        return layout;
    const std::size_t reference = referencePlacement(placements);
    layout.physical = angles == LayoutAngles::PhysicalSize && everyPlacementHasPhysicalSize(placements);
    const bool panorama = arrangement == LayoutArrangement::Panorama;
    const float t = std::tan(std::clamp(verticalFovDegrees, 10.0f, 80.0f) * kHalfDegreeInRadians);
    const PanoramaGeometry g = makeGeometry(placements, reference, layout.physical, panorama, t, zoom);
    const float n = g.referenceScale;

    layout.left = 1e9f;
    layout.right = -1e9f;
    // `top` starts high like `bottom` because both are minima: it ends as the lowest upper edge
    // among the views, while `bottom` ends as the lowest lower edge.
    layout.top = 1e9f;
    layout.bottom = 1e9f;
    // 0.4 of the full height is 0.8 of the half height, the same lift the separate arrangement
    // uses. View height 0 then lies a tenth of the reference screen above its bottom edge.
    const float raise = static_cast<float>(placements[reference].height) * 0.4f / n;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const ViewPlacement& p = placements[i];
        const float v = g.scales[i];
        PanoramaView view;
        view.x = p.x;
        view.y = p.y;
        view.width = std::max(p.width, 1);
        view.height = std::max(p.height, 1);
        view.halfHeight = static_cast<float>(view.height) / 2.0f / v;
        view.halfWidth = static_cast<float>(view.width) / 2.0f / v;
        view.pixelsPerUnit = v;
        if (panorama) {
            float d = n;
            if (layout.physical) {
                // The centre is the mean of the spans to both edges, since the pixels in between
                // may belong to monitors with other scales.
                view.centreX = (panoramaSpan(g, static_cast<float>(p.x) + static_cast<float>(p.width)) +
                                panoramaSpan(g, static_cast<float>(p.x))) / 2.0f;
                // A vertical offset between two physical scales is converted with their average;
                // for the reference itself this equals `n`.
                d = (v + n) / 2.0f;
            } else {
                view.centreX = (static_cast<float>(p.width) / 2.0f + static_cast<float>(p.x) - g.centreX) / d;
            }
            // Desktop y grows downward, view v upward.
            view.centreY = raise - (static_cast<float>(p.height) / 2.0f + static_cast<float>(p.y) - g.centreY) / d;
        } else {
            // Without a panorama each monitor shows its own view straight ahead, so desktop
            // positions play no part in the centre.
            view.centreX = 0.0f;
            view.centreY = 0.8f * view.halfHeight;
        }
        layout.left = std::min(layout.left, view.centreX - view.halfWidth);
        layout.right = std::max(layout.right, view.centreX + view.halfWidth);
        layout.top = std::min(layout.top, view.centreY + view.halfHeight);
        layout.bottom = std::min(layout.bottom, view.centreY - view.halfHeight);
        layout.views.push_back(view);
    }
    return layout;
}

} // namespace vl
