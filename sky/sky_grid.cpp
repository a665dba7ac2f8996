/*
 * Traces the circles of an equatorial grid across one view and turns them into faint line sprites,
 * edge ticks and coordinate labels. addSkyGrid walks the meridians and then the parallels; for
 * each, addGridLine rotates whole-degree points into the horizon frame, projects them and joins
 * neighbours that are both usable. One pass feeds both outputs: segments go to the sprites, and
 * their crossings of the left, right and top edges are collected as marks. The marks must be
 * sorted by side and position before addGridLabel sees them, because it thins labels by their
 * distance from the last one placed.
 */
#include "sky/sky_grid.h"

#include "sky/night_sky.h"
#include "sky/sky_projection.h"
#include "sky/sky_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace vl {
namespace {

constexpr Vec3 kGridColour{0.45f, 0.86f, 0.76f};
constexpr OverlayColour kTickColour{0.55f, 0.9f, 0.8f, 0.6f};
constexpr OverlayColour kLabelColour{0.62f, 0.94f, 0.85f, 0.8f};
// The point counts in addGridLine depend on this step: 88 steps take a meridian from -88 to 88,
// and 180 steps take a parallel from 0 to 360.
constexpr int kGridStep = 2;             // degrees between the points of a circle
constexpr double kGridMargin = 3.0;      // a point this far off the view still bends the line
constexpr double kBelowHorizonZ = -0.02; // the line stops a little below the horizon
// Both limits are sines of the altitude: 0.9999 cuts the lines about 0.8 degrees from the zenith,
// -0.02 about 1.1 degrees below the horizon.
constexpr double kZenithZ = 0.9999;      // and at the zenith, where meridians would fan out

// Sines and cosines of whole degrees 0..360: the grid's points all lie on
// whole degrees, and its thousands of points are rebuilt several times a second.
struct DegreeTable {
    double cos[361];
    double sin[361];
};

const DegreeTable& degreeTable() {
    static const DegreeTable table = [] {
        DegreeTable t{};
        for (int d = 0; d <= 360; ++d) {
            t.cos[d] = std::cos(d * std::numbers::pi / 180.0);
            t.sin[d] = std::sin(d * std::numbers::pi / 180.0);
        }
        return t;
    }();
    return table;
}

// equatorialVector for whole degrees (ra taken modulo 360, dec within +-90).
Vec3d gridDirection(int ra, int dec) {
    const DegreeTable& t = degreeTable();
    // The second remainder brings negative angles into the table's range: -30 % 360 stays -30, and
    // adding 360 gives 330.
    ra = (ra % 360 + 360) % 360;
    // Widening to 64 bits before abs keeps the most negative int from overflowing. The sign of dec
    // returns through the sine; the cosine is the same for both signs.
    const auto d = static_cast<int>(std::min<int64_t>(std::abs(int64_t{dec}), 90));
    const double cosDec = t.cos[d], sinDec = dec < 0 ? -t.sin[d] : t.sin[d];
    return {cosDec * t.cos[ra], cosDec * t.sin[ra], sinDec};
}

struct GridPoint {
    float x = 0, y = 0;   // normalised
    float px = 0, py = 0; // pixels
};

// Leaves `point` untouched when it returns false, so callers may use it only after a true result.
bool gridPoint(const Matrix3& toHorizon, const PanoramaView& view, double viewAzimuth, int ra, int dec,
               GridPoint& point) {
    const Vec3d v = multiplyMatrix3(toHorizon, gridDirection(ra, dec));
    if (v.z < kBelowHorizonZ || v.z > kZenithZ)
        return false;
    const SkyProjection p = projectSkyToView(view, viewAzimuth, v, kGridMargin);
    if (!p.visible)
        return false;
    point = {p.x, p.y, pixelX(view, p.x), pixelY(view, p.y)};
    return true;
}

bool segmentMeetsView(const PanoramaView& view, const GridPoint& a, const GridPoint& b) {
    const auto w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    if (std::abs(b.px - a.px) >= w * 0.5f)
        return false; // the circle jumps across the seam behind the viewer
    // Compares bounding boxes with 2 pixels of slack, so a slanted segment that merely passes near
    // a corner may still be kept.
    return std::min(a.px, b.px) <= w + 2.0f && std::max(a.px, b.px) >= -2.0f &&
           std::min(a.py, b.py) <= h + 2.0f && std::max(a.py, b.py) >= -2.0f;
}

void addGridSegment(const PanoramaView& view, const GridCircle& circle, const GridPoint& a,
                    const GridPoint& b, std::vector<SkySprite>& sprites) {
    const float w = skyLineWidth(view);
    float thickness = 0.42f * w, brightness = 0.013f;
    // addSkyGrid marks the equator as major too, so it has to be tested first to get its stronger
    // line.
    if (circle.equator) {
        thickness = 0.65f * w;
        brightness = 0.045f;
    } else if (circle.major) {
        thickness = 0.55f * w;
        brightness = 0.03f;
    }
    sprites.push_back(lineSprite(view, a.x, a.y, b.x, b.y, thickness, kGridColour, brightness));
}

// Where the segment a-b crosses the line `coordinate` = edge, the other coordinate there.
bool crossing(float a, float b, float edge, float otherA, float otherB, float& other) {
    // A value equal to the edge counts as past it, so two segments meeting exactly on the edge
    // give one mark, not two. The test also guarantees that a and b differ, which keeps the
    // division below from dividing by zero. For a = -4, b = 6, edge = 0 and other values 100 and
    // 110, the result is 100 + 0.4 * 10 = 104.
    if ((a < edge) == (b < edge))
        return false;
    other = otherA + (edge - a) / (b - a) * (otherB - otherA);
    return true;
}

void addEdgeMarks(const PanoramaView& view, const GridCircle& circle, const GridPoint& a, const GridPoint& b,
                  std::vector<EdgeMark>& marks) {
    const auto w = static_cast<float>(view.width);
    // Side marks end 4 pixels above the horizon row, although the lines themselves run slightly
    // below the horizon.
    const float sideLimit = horizonRow(view) - 4.0f;
    const auto mark = [&](int32_t side, float position) {
        marks.push_back({side, position, circle.major, circle.meridian, static_cast<float>(circle.value)});
    };
    // The three tests are independent, since one segment can cut a corner and cross two edges.
    float at = 0;
    if (crossing(a.px, b.px, 0.0f, a.py, b.py, at) && at >= 0.0f && at < sideLimit)
        mark(kEdgeLeft, at);
    if (crossing(a.px, b.px, w, a.py, b.py, at) && at >= 0.0f && at < sideLimit)
        mark(kEdgeRight, at);
    if (crossing(a.py, b.py, 0.0f, a.px, b.px, at) && at >= 0.0f && at <= w)
        mark(kEdgeTop, at);
}

OverlayRect tickRect(const PanoramaView& view, const EdgeMark& mark, float length, float halfThickness) {
    const auto w = static_cast<float>(view.width);
    const float p = mark.position;
    switch (mark.side) {
    case kEdgeLeft:
        return {0.0f, p - halfThickness, length, p + halfThickness, kTickColour};
    case kEdgeRight:
        return {w - length, p - halfThickness, w, p + halfThickness, kTickColour};
    default:
        return {p - halfThickness, 0.0f, p + halfThickness, length, kTickColour};
    }
}

} // namespace

std::string gridLabelText(const EdgeMark& mark) {
    char text[16];
    // A right ascension of 75 degrees gives "5h". The integer division loses nothing for the
    // labels drawn here, because only meridians at multiples of 15 degrees are major.
    const auto value = static_cast<int>(std::lround(mark.value));
    if (mark.meridian)
        std::snprintf(text, sizeof text, "%dh", (value / 15) % 24);
    else if (value == 0)
        std::snprintf(text, sizeof text, "0%c", kDegreeSign);
    else
        std::snprintf(text, sizeof text, "%+d%c", value, kDegreeSign);
    return text;
}

void addGridLine(const Matrix3& equatorialToHorizon, const PanoramaView& view, double viewAzimuth,
                 const GridCircle& circle, std::vector<SkySprite>* sprites, std::vector<EdgeMark>* marks) {
    // A meridian runs from declination -88 to 88, a parallel once around.
    const int count = circle.meridian ? 89 : 181;
    // A parallel's last point, 360, wraps to the same direction as its first, which closes the
    // circle without a special case.
    GridPoint previous;
    bool havePrevious = false;
    for (int i = 0; i < count; ++i) {
        const int along = (circle.meridian ? -88 : 0) + kGridStep * i;
        const int ra = circle.meridian ? circle.value : along;
        const int dec = circle.meridian ? along : circle.value;
        GridPoint point;
        if (!gridPoint(equatorialToHorizon, view, viewAzimuth, ra, dec, point)) {
            // Forgetting the previous point here stops a line from being drawn straight across the
            // gap once the circle becomes usable again.
            havePrevious = false;
            continue;
        }
        if (havePrevious && segmentMeetsView(view, previous, point)) {
            if (sprites)
                addGridSegment(view, circle, previous, point, *sprites);
            if (marks)
                addEdgeMarks(view, circle, previous, point, *marks);
        }
        // The point is kept even when its segment was rejected, so the next segment can still
        // enter the view from outside.
        previous = point;
        havePrevious = true;
    }
}

void addGridLabel(const PanoramaView& view, const EdgeMark& mark, float cellWidth, float cellHeight,
                  float& lastLabel, OverlayLists& lists) {
    const float w = skyLineWidth(view);
    const float length = mark.major ? 14.0f * w : 7.0f * w;
    // The tick is drawn for each mark; the early returns below drop only the label.
    lists.rects.push_back(tickRect(view, mark, length, mark.major ? 1.0f : 0.7f));
    if (!mark.major)
        return;
    OverlayTextRun run;
    run.text = gridLabelText(mark);
    run.colour = kLabelColour;
    const float textWidth = static_cast<float>(run.text.size()) * cellWidth;
    // Labels on the top edge sit side by side and need room for their width; those on the sides
    // are stacked and need only a line height. With 8-pixel cells a four-character label needs 32
    // + 16 = 48 pixels, so after one at 100 a mark at 140 goes unlabelled and one at 150 is
    // labelled.
    const float spacing = mark.side == kEdgeTop ? 2.0f * cellWidth + textWidth : 1.2f * cellHeight;
    if (mark.position - lastLabel < spacing)
        return;
    const auto width = static_cast<float>(view.width);
    switch (mark.side) {
    case kEdgeLeft:
    case kEdgeRight:
        if (mark.position < cellHeight * 0.5f)
            return;
        run.x = mark.side == kEdgeLeft ? length + 4.0f : width - length - 4.0f;
        run.y = mark.position;
        run.alignment = mark.side == kEdgeLeft ? kAlignLeft : kAlignRight;
        break;
    default:
        // The text is centred on its mark, so a label that would come within 2 pixels of a corner
        // is left out rather than shifted.
        if (mark.position - textWidth * 0.5f < 2.0f || mark.position + textWidth * 0.5f > width - 2.0f)
            return;
        run.x = mark.position;
        run.y = length + 4.0f + cellHeight * 0.5f;
        run.alignment = kAlignCentre;
        break;
    }
    lists.texts.push_back(std::move(run));
    // Reached only when a label was really placed, so a skipped one takes no room from the next.
    lastLabel = mark.position;
}

void addSkyGrid(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                OverlayLists* lists, float cellWidth, float cellHeight) {
    const bool lines = sky.options.grid;
    // Folding the null check into this flag is what allows `*lists` to be dereferenced at the end.
    const bool wantMarks = lists && sky.options.edgeCoordinates;
    if (!lines && !wantMarks)
        return;
    std::vector<EdgeMark> marks;
    std::vector<SkySprite>* lineTarget = lines ? &sprites : nullptr;
    std::vector<EdgeMark>* markTarget = wantMarks ? &marks : nullptr;
    const double a0 = sky.options.viewAzimuth;
    // Every third meridian, a full hour of right ascension, is major; among the parallels it is
    // every second one.
    for (int ra = 0; ra < 360; ra += 5)
        addGridLine(sky.equatorialToHorizon, view, a0, {true, ra, ra % 15 == 0, false}, lineTarget,
                    markTarget);
    for (int dec = -85; dec <= 85; dec += 5)
        addGridLine(sky.equatorialToHorizon, view, a0, {false, dec, dec % 10 == 0, dec == 0}, lineTarget,
                    markTarget);
    if (!wantMarks)
        return;
    // Thinning the labels walks each side in order.
    std::stable_sort(marks.begin(), marks.end(), [](const EdgeMark& a, const EdgeMark& b) {
        return a.side != b.side ? a.side < b.side : a.position < b.position;
    });
    // Indexed by EdgeMark::side, so the EdgeSide values must stay within 0 to 2. Starting at minus
    // infinity lets the first label on each side pass the spacing test.
    float lastLabel[3];
    std::fill(std::begin(lastLabel), std::end(lastLabel), -std::numeric_limits<float>::infinity());
    for (const EdgeMark& mark : marks)
        addGridLabel(view, mark, cellWidth, cellHeight, lastLabel[mark.side], *lists);
}

} // namespace vl
