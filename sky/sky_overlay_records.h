#pragma once
// The records the sky overlay produces for one view: sprites for the sky
// shaders, and rectangles and text runs that the overlay drawing turns into
// font quads. Plain values; built and read on the engine's thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace vl {

enum SkySpriteType : int32_t {
    kSkyPoint = 0, // star or planet
    kSkyMoonDisc = 1,
    kSkyLine = 2,    // constellation or grid line
    kSkyEllipse = 3, // Messier object
};

// One instance of the sky shaders (64 bytes, little-endian, laid out as the
// shaders read it). Positions are normalised view coordinates (-1..1, y up);
// sizes are in the units of y, so p pixels are stored as p * 2 / view height.
struct SkySprite {
    float position[2] = {0, 0};
    float size = 0;
    int32_t type = kSkyPoint;
    float colour[3] = {0, 0, 0};
    float brightness = 0;
    // point: twinkle amount, twinkle phase; line: end x, end y;
    // Moon: sun direction along azimuth, along altitude, toward the observer, earthshine;
    // ellipse: minor semi-axis x, y, major semi-axis x, y (pixels, y up).
    float a[4] = {0, 0, 0, 0};
    // Moon: celestial-north direction along azimuth, along altitude;
    // ellipse: object class, phase, spiral flag.
    float b[4] = {0, 0, 0, 0};
};
static_assert(sizeof(SkySprite) == 64);
static_assert(offsetof(SkySprite, type) == 12);
static_assert(offsetof(SkySprite, colour) == 16);
static_assert(offsetof(SkySprite, brightness) == 28);
static_assert(offsetof(SkySprite, a) == 32);
static_assert(offsetof(SkySprite, b) == 48);
static_assert(std::is_trivially_copyable_v<SkySprite>);

struct OverlayColour {
    float r = 0, g = 0, b = 0, a = 0;
};

// A solid rectangle in output pixels (y downward).
struct OverlayRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    OverlayColour colour;
};

enum OverlayAlignment : int32_t { kAlignLeft = -1, kAlignCentre = 0, kAlignRight = 1 };

// A line of ASCII text anchored at (x, y) in output pixels; y is the middle
// of the text's cell. Character 127 is drawn as the degree sign.
struct OverlayTextRun {
    float x = 0, y = 0;
    std::string text;
    int32_t alignment = kAlignLeft; // left edge, centre or right edge at x
    OverlayColour colour;
};

// One view's flat overlay: the sky's grid ticks and labels, or the compass.
struct OverlayLists {
    std::vector<OverlayRect> rects;
    std::vector<OverlayTextRun> texts;

    void clear() {
        rects.clear();
        texts.clear();
    }
};

// The degree sign of the overlay font.
constexpr char kDegreeSign = 127;

} // namespace vl
