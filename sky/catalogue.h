#pragma once
// The three catalogue files the sky is built from, and their conversion into
// the records the sky keeps. Every file is little-endian: an 8-byte magic, a
// uint32 record count at offset 8, then packed records from offset 12; bytes
// after the last record are ignored. Readers check the size before touching a
// record, so a damaged file is refused, never read past its end.

#include "core/vec3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vl {

struct CatalogueFormat {
    const char* magic; // 8 characters
    size_t recordSize;
};

constexpr CatalogueFormat kStarFormat{"VLSTARS1", 16};
constexpr CatalogueFormat kConstellationFormat{"VLCONST1", 20};
constexpr CatalogueFormat kMessierFormat{"VLMESSR1", 28};

constexpr size_t kCatalogueHeaderSize = 12;
// The B-V value of a star whose colour was not measured.
constexpr int16_t kNoColourIndex = 32767;

struct CatalogueStar {
    Vec3 direction; // J2000 unit vector
    Vec3 motion;    // radians per year
    float magnitude = 0;
    Vec3 colour; // linear RGB
    float twinklePhase = 0;
};

struct ConstellationSegment {
    Vec3 first;
    Vec3 second;
    bool zodiac = false;
};

struct MessierObject {
    Vec3 centre;
    Vec3 majorTip; // unit vector at the end of the major semi-axis
    Vec3 minorTip;
    float magnitude = 0;
    uint8_t number = 0;
    uint8_t kind = 0;    // 0 galaxy .. 8 double star or asterism
    uint8_t subKind = 0; // 1 elliptical or lenticular, 3 spiral
};

// The record count of an acceptable file: at least the header, the magic
// matches, and the records fit (the size is computed in 64 bits, so a huge
// count cannot wrap around and pass a short file). Nothing otherwise.
std::optional<uint32_t> acceptedRecordCount(std::span<const uint8_t> bytes, const CatalogueFormat& format);

// Star colour temperature in kelvin from B-V x 1000 (kNoColourIndex gives 5800 K).
double starTemperature(int16_t colourIndexMilli);
// The black-body colour of that temperature, 45 % saturated.
Vec3 starColour(int16_t colourIndexMilli);
// A fixed phase in [0, 0.999] from the star's index, so stars twinkle out of step.
float twinklePhase(uint32_t index);

// Conversions of accepted files; each returns nothing when the file is refused.
std::optional<std::vector<CatalogueStar>> readStars(std::span<const uint8_t> bytes);
std::optional<std::vector<ConstellationSegment>> readSegments(std::span<const uint8_t> bytes);
std::optional<std::vector<MessierObject>> readMessierObjects(std::span<const uint8_t> bytes);

// The tips of a Messier object's axes for its J2000 place, axes in arcminutes
// and position angle from north through east.
MessierObject messierObject(double rightAscension, double declination, float majorArcmin, float minorArcmin,
                            float positionAngle);

} // namespace vl
