/*
 * Lays out a compass scale for one panorama view as tick rectangles and text runs appended to the
 * overlay lists. The view's angular width sets the pixels per degree, which choose the spacing of
 * ticks and numbers. One loop then walks the azimuths across the view and places a tick and, where
 * due, a label at each.
 */
#include "sky/sky_compass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vl {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 57.29578;
constexpr OverlayColour kCardinalColour{1.0f, 0.86f, 0.62f, 0.9f};
constexpr OverlayColour kTickColour{0.78f, 0.8f, 0.84f, 0.55f};
constexpr OverlayColour kNumberColour{0.8f, 0.83f, 0.88f, 0.65f};
constexpr const char* kWindNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

struct StripPlace {
    float top = 0;    // pixels from the top of the view
    float height = 0; // of the longest ticks
    float scale = 1;
};

// Centred in the room below the horizon when it fits, else at the bottom.
StripPlace stripPlace(const PanoramaView& view, float cellHeight) {
    const auto height = static_cast<float>(view.height);
    StripPlace place;
    place.scale = std::max(0.75f, height / 1440.0f);
    place.height = 22.0f * place.scale;
    // The view centre and half-height give the horizon's pixel row: centreY 0 puts it at
    // mid-height. The clamp handles a horizon above the top edge.
    const float horizon = std::max(0.0f, height * (view.centreY / view.halfHeight + 1.0f) * 0.5f);
    const float room = height - horizon;
    const float needed = cellHeight + 4.0f + place.height;
    // With height 1080, centreY 0 and 16-pixel cells, the scale is 0.75, the ticks are 16.5 high
    // and the strip needs 36.5. The room is 540, so the top lands at 540 + 503.5 / 2 = 791.75.
    place.top =
        room >= cellHeight + place.height + 12.0f ? horizon + (room - needed) * 0.5f : height - needed - 4.0f;
    return place;
}

// Picks the finest step that keeps ticks at least 7 pixels apart, with 5 degrees as the last
// resort. At 4 pixels per degree it is 2, giving 8 pixels.
int tickStep(double pixelsPerDegree) {
    if (pixelsPerDegree >= 7.0)
        return 1;
    return 2.0 * pixelsPerDegree >= 7.0 ? 2 : 5;
}

int numberStep(double pixelsPerDegree, float cellWidth) {
    // Five cells are allowed per number. With 8-pixel cells that is 40 pixels, which fits 10
    // degrees at 4 pixels per degree but needs 30 degrees at 3.
    const double textWidth = 5.0 * cellWidth;
    if (textWidth <= 10.0 * pixelsPerDegree)
        return 10;
    return textWidth <= 30.0 * pixelsPerDegree ? 30 : 90;
}

void addTick(float x, int degree, const StripPlace& place, OverlayLists& lists) {
    float halfWidth = 0.6f, length = 5.0f * place.scale;
    // The tests run from the coarsest multiple down, because 90 also divides by 10 and 5 and must
    // get the longest tick.
    if (degree % 45 == 0) {
        halfWidth = 1.0f;
        length = place.height;
    } else if (degree % 10 == 0) {
        halfWidth = 1.0f;
        length = 16.0f * place.scale;
    } else if (degree % 5 == 0) {
        length = 10.0f * place.scale;
    }
    lists.rects.push_back({x - halfWidth, place.top, x + halfWidth, place.top + length,
                           degree % 45 == 0 ? kCardinalColour : kTickColour});
}

void addLabel(float x, int degree, int numbers, const StripPlace& place, float cellHeight,
              OverlayLists& lists) {
    OverlayTextRun run;
    run.x = x;
    run.y = place.top + place.height + cellHeight * 0.5f + 4.0f;
    run.alignment = kAlignCentre;
    // Wind names take precedence over numbers. At a number step of 90 no numerals appear, since
    // every multiple of 90 is also one of 45.
    if (degree % 45 == 0) {
        run.text = kWindNames[degree / 45];
        run.colour = kCardinalColour;
    } else if (degree % numbers == 0) {
        // The caller passes 0 to 359, so three digits, the sign and the terminator fit.
        char text[8];
        std::snprintf(text, sizeof text, "%d%c", degree, kDegreeSign);
        run.text = text;
        run.colour = kNumberColour;
    } else {
        return;
    }
    lists.texts.push_back(std::move(run));
}

} // namespace

void addCompassStrip(const PanoramaView& view, double viewAzimuth, float cellWidth, float cellHeight,
                     OverlayLists& lists) {
    const double pixelsPerRadian = view.width * 0.5 / view.halfWidth;
    const double pixelsPerDegree = pixelsPerRadian * kRadians;
    // Written as a negation so that NaN is rejected too.
    if (!(pixelsPerDegree > 0.0) || !std::isfinite(pixelsPerDegree))
        return;
    const StripPlace place = stripPlace(view, cellHeight);
    const int step = tickStep(pixelsPerDegree);
    const int numbers = numberStep(pixelsPerDegree, cellWidth);
    const double left = viewAzimuth + (view.centreX - view.halfWidth) * kDegrees;
    const double right = viewAzimuth + (view.centreX + view.halfWidth) * kDegrees;
    // This also keeps the conversions to int below within range and the loop bounded.
    if (!(std::abs(left) < 1e6 && std::abs(right) < 1e6))
        return; // a degenerate view
    // Rounding down to a multiple of the step ties ticks to fixed azimuths rather than to the
    // view's edge: a left edge of -13 with step 5 starts at -15.
    const auto first = static_cast<int>(std::floor(left / step)) * step;
    const auto last = static_cast<int>(std::ceil(right));
    for (int n = first; n <= last; n += step) {
        const double x = view.width * 0.5 + ((n - viewAzimuth) * kRadians - view.centreX) * pixelsPerRadian;
        // The first and last azimuths may lie just outside the view because of the rounding.
        if (x < 0.0 || x > view.width)
            continue;
        // The remainder of a negative number is negative in C++, hence the second step: -15
        // becomes 345, and 375 becomes 15.
        const int degree = ((n % 360) + 360) % 360;
        addTick(static_cast<float>(x), degree, place, lists);
        addLabel(static_cast<float>(x), degree, numbers, place, cellHeight, lists);
    }
}

} // namespace vl
