/*
 * Places the Messier objects of a view as ellipse sprites and writes their names next to them.
 * addObjectLabels projects each object's centre, and semiAxes projects the tips of its two axes to
 * find the ellipse's shape on screen, which then sets the sprite's size and the distance of the
 * name. Names already placed in the same call are kept as boxes, and addName tries several rows
 * against them, so objects earlier in the catalogue get the first choice of place.
 */
#include "sky/sky_labels.h"

#include "sky/night_sky.h"
#include "sky/sky_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vl {
namespace {

constexpr OverlayColour kNameColour{0.8f, 0.84f, 0.92f, 0.72f};
constexpr uint8_t kDoubleStarClass = 8;
constexpr double kLabelMargin = 3.0;
// Tried in order: the object's own row, then a line below, above, and so on.
constexpr int kNameRows[] = {0, 1, -1, 2, -2, 3};

struct Axis {
    float x = 0, y = 0; // pixels, y up
    float length() const { return std::hypot(x, y); }
};

struct NameBox {
    float x0, y0, x1, y1;
    // Strict comparisons, so boxes that merely touch, such as names on adjacent rows, do not count
    // as overlapping.
    bool overlaps(const NameBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The object's two semi-axes in pixels, widened so that the smallest objects
// still show as a little ellipse. False when a tip is out of sight.
bool semiAxes(const NightSky& sky, const PanoramaView& view, const MessierObject& object,
              const SkyProjection& centre, Axis& minor, Axis& major) {
    const double a0 = sky.options.viewAzimuth;
    const auto tip = [&](const Vec3& t, Axis& axis) {
        const SkyProjection p = projectSkyToView(
            view, a0, multiplyMatrix3(sky.equatorialToHorizon, Vec3d{t.x, t.y, t.z}), kLabelMargin);
        // Normalised coordinates run from -1 to 1 across the view, so half the width or height
        // turns a difference into pixels.
        axis = {(p.x - centre.x) * static_cast<float>(view.width) * 0.5f,
                (p.y - centre.y) * static_cast<float>(view.height) * 0.5f};
        return p.visible;
    };
    if (!tip(object.minorTip, minor) || !tip(object.majorTip, major))
        return false;
    const float minorLength = minor.length();
    // Both axes grow by the same factor, which keeps the proportions: a minor axis of 0.5 pixels
    // is tripled to 1.5, and the major axis is tripled with it. The lower bound avoids dividing by
    // almost zero.
    if (minorLength < 1.5f && minorLength > 1e-4f) {
        const float scale = 1.5f / minorLength;
        minor = {minor.x * scale, minor.y * scale};
        major = {major.x * scale, major.y * scale};
    }
    // An axis this short has no reliable direction left, so it is rebuilt at a right angle to the
    // minor axis with a length of 0.75 pixels. If the minor axis was itself degenerate, the result
    // is a zero axis.
    if (major.length() < 0.75f) {
        const float scale = minorLength > 1e-4f ? 0.75f / minor.length() : 0.0f;
        major = {-minor.y * scale, minor.x * scale};
    }
    return true;
}

float ellipseBrightness(const NightSky& sky, const MessierObject& object, double altitude) {
    // Magnitudes above 50 take a fixed value instead of the formula. The others are compressed so
    // that faint objects stay visible: magnitude 6 gives 1.0, 8 gives about 0.63, and 10 would
    // give 0.4 but is held at 0.6.
    const double v = object.magnitude > 50.0f
                         ? 0.9
                         : std::clamp(std::pow(10.0, -0.1 * (object.magnitude - 6.0)), 0.6, 1.6);
    const double k = atmosphericExtinction(altitude);
    return static_cast<float>(v * 0.045 * std::pow(10.0, -0.4 * k) * sky.options.starBrightness);
}

SkySprite ellipseSprite(const NightSky& sky, const PanoramaView& view, const MessierObject& object,
                        const SkyProjection& centre, const Axis& minor, const Axis& major, float radius) {
    SkySprite s;
    s.type = kSkyEllipse;
    s.position[0] = centre.x;
    s.position[1] = centre.y;
    // The same expression as `reach` in addObjectLabels; the two must agree, or sprites would be
    // culled while part of them is still in view.
    s.size = spriteSize(view, 1.2f * radius + 2.0f);
    s.colour[0] = 0.86f;
    s.colour[1] = 0.9f;
    s.colour[2] = 1.0f;
    s.brightness = ellipseBrightness(sky, object, centre.altitude);
    s.a[0] = minor.x;
    s.a[1] = minor.y;
    s.a[2] = major.x;
    s.a[3] = major.y;
    // A fixed phase per object gives each its own noise and star pattern.
    const float phase = static_cast<float>(object.number) * 0.6180339f;
    s.b[0] = static_cast<float>(object.kind);
    // Keeps the fraction only: object 1 gets about 0.618, object 2 about 0.236.
    s.b[1] = phase - std::floor(phase);
    s.b[2] = (object.subKind & 2) != 0 ? 1.0f : 0.0f;
    return s;
}

void addName(const MessierObject& object, float x, float cy, float cellWidth, float cellHeight,
             std::vector<NameBox>& placed, OverlayLists& lists) {
    OverlayTextRun run;
    char text[8];
    std::snprintf(text, sizeof text, "M%d", object.number);
    run.text = text;
    run.x = x;
    run.alignment = kAlignLeft;
    run.colour = kNameColour;
    const float width = static_cast<float>(run.text.size()) * cellWidth;
    NameBox box{};
    // If all six rows are taken, the loop ends with the last one, and the name is placed there
    // despite the overlap.
    for (const int row : kNameRows) {
        run.y = cy + static_cast<float>(row) * cellHeight;
        box = {x, run.y - cellHeight * 0.5f, x + width, run.y + cellHeight * 0.5f};
        if (std::none_of(placed.begin(), placed.end(), [&](const NameBox& o) { return box.overlaps(o); }))
            break;
    }
    placed.push_back(box);
    lists.texts.push_back(std::move(run));
}

} // namespace

void addObjectLabels(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                     OverlayLists* lists, float cellWidth, float cellHeight) {
    const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    const float nameLimit = horizonRow(view) - 4.0f;
    std::vector<NameBox> placed;
    for (const MessierObject& object : sky.messierObjects) {
        const Vec3d c = multiplyMatrix3(sky.equatorialToHorizon,
                                        Vec3d{object.centre.x, object.centre.y, object.centre.z});
        if (c.z < -0.02 || c.z > 0.9999)
            continue;
        // The wide margin keeps objects whose centre is off screen but whose ellipse may reach
        // into the view; the `reach` test below decides with the real size.
        const SkyProjection centre = projectSkyToView(view, sky.options.viewAzimuth, c, kLabelMargin);
        if (!centre.visible || centre.altitude < 0.0)
            continue;
        const float cx = pixelX(view, centre.x), cy = pixelY(view, centre.y);
        float extent = 3.0f; // horizontal half-extent beside which the name goes
        if (object.kind != kDoubleStarClass) {
            Axis minor, major;
            if (!semiAxes(sky, view, object, centre, minor, major))
                continue;
            const float radius = std::max(minor.length(), major.length());
            const float reach = radius * 1.2f + 2.0f;
            if (cx < -reach || cx > width + reach || cy < -reach || cy > height + reach)
                continue;
            sprites.push_back(ellipseSprite(sky, view, object, centre, minor, major, radius));
            // Half the width of an ellipse tilted at any angle, given its two semi-axes. For (3,
            // 4) and (8, -6) it is the root of 9 + 64, about 8.5 pixels.
            extent = std::sqrt(minor.x * minor.x + major.x * major.x);
        }
        // A name needs the centre itself on screen and above the horizon row, unlike the ellipse.
        // The cap of 300 keeps the name of a very large ellipse near its centre.
        if (lists && cx >= 0.0f && cx <= width && cy >= 0.0f && cy < nameLimit)
            addName(object, cx + std::min(extent, 300.0f) + 6.0f, cy, cellWidth, cellHeight, placed, *lists);
    }
}

} // namespace vl
