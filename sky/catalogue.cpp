/*
 * Turns the raw bytes of the star, constellation and Messier files into records holding float unit
 * vectors. The three readers share one path: acceptedRecordCount checks the header and the size,
 * then readRecords passes each record to a converter that picks fields by byte offset. Places are
 * worked out in double precision through skyPlace and narrowed at the end. Nothing here keeps
 * state, so the results depend on the input bytes alone.
 */
#include "sky/catalogue.h"

#include "show/black_body.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vl {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kRadiansPerMilliarcsecond = 4.8481368110953594e-9;
// Half an arcminute in radians: turns a full axis in arcminutes into a half-angle.
constexpr double kHalfArcminute = 0.0001454441043328608;

// Little-endian field readers; the caller has checked that the record fits.
template <typename T> T field(const uint8_t* record, size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

Vec3 toFloat(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The unit vector and the local east and north of a J2000 place, radians.
struct SkyPlace {
    Vec3d centre, east, north;
};

// Takes radians and returns three perpendicular unit vectors. East does not depend on the
// declination, so it stays defined even at the poles, where it follows from the right ascension
// given.
SkyPlace skyPlace(double alpha, double delta) {
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    const double cd = std::cos(delta), sd = std::sin(delta);
    return {{cd * ca, cd * sa, sd}, {-sa, ca, 0.0}, {-sd * ca, -sd * sa, cd}};
}

// Record layout: right ascension and declination as float degrees at 0 and 4, yearly proper motion
// in milliarcseconds at 8 and 10, magnitude in thousandths at 12 (1460 gives 1.46) and colour
// index at 14.
CatalogueStar starFromRecord(const uint8_t* record, uint32_t index) {
    const SkyPlace place =
        skyPlace(field<float>(record, 0) * kRadiansPerDegree, field<float>(record, 4) * kRadiansPerDegree);
    const double pmRa = field<int16_t>(record, 8) * kRadiansPerMilliarcsecond;
    const double pmDec = field<int16_t>(record, 10) * kRadiansPerMilliarcsecond;
    CatalogueStar star;
    star.direction = toFloat(place.centre);
    // East is a unit vector, so the motion in right ascension must already be measured along the
    // sky, with the cosine of the declination included. Multiplying by that cosine here would
    // apply it twice.
    star.motion = toFloat(place.east * pmRa + place.north * pmDec);
    star.magnitude = static_cast<float>(field<int16_t>(record, 12) * 0.001);
    star.colour = starColour(field<int16_t>(record, 14));
    star.twinklePhase = twinklePhase(index);
    return star;
}

Vec3 pointFromDegrees(float rightAscension, float declination) {
    return toFloat(skyPlace(rightAscension * kRadiansPerDegree, declination * kRadiansPerDegree).centre);
}

template <typename Record, typename Convert>
std::optional<std::vector<Record>> readRecords(std::span<const uint8_t> bytes, const CatalogueFormat& format,
                                               Convert convert) {
    // The count is checked against the file size before anything is reserved, so a damaged count
    // cannot cause a huge allocation. A valid file with zero records gives an empty vector, which
    // differs from a refused file.
    const std::optional<uint32_t> count = acceptedRecordCount(bytes, format);
    if (!count) {
        return std::nullopt;
    }
    std::vector<Record> records;
    records.reserve(*count);
    for (uint32_t i = 0; i < *count; ++i) {
        records.push_back(convert(bytes.data() + kCatalogueHeaderSize + size_t{i} * format.recordSize, i));
    }
    return records;
}

} // namespace

std::optional<uint32_t> acceptedRecordCount(std::span<const uint8_t> bytes, const CatalogueFormat& format) {
    // The size test has to come first, because the magic comparison and the count read below both
    // need the 12 header bytes.
    if (bytes.size() < kCatalogueHeaderSize || std::memcmp(bytes.data(), format.magic, 8) != 0) {
        return std::nullopt;
    }
    const uint32_t count = field<uint32_t>(bytes.data(), 8);
    // Two stars, for example, need 12 + 2 * 16 = 44 bytes.
    const uint64_t needed = kCatalogueHeaderSize + uint64_t{count} * format.recordSize;
    if (uint64_t{bytes.size()} < needed) {
        return std::nullopt;
    }
    return count;
}

double starTemperature(int16_t colourIndexMilli) {
    if (colourIndexMilli == kNoColourIndex) {
        return 5800.0;
    }
    // The clamp keeps both denominators below positive; the second would reach zero near -0.674.
    // An index of 0 gives 4600 / 1.7 + 4600 / 0.62, about 10125 K.
    const double b = std::clamp(colourIndexMilli * 0.001, -0.4, 2.0);
    return 4600.0 / (0.92 * b + 1.7) + 4600.0 / (0.92 * b + 0.62);
}

Vec3 starColour(int16_t colourIndexMilli) {
    const Vec3 c = blackBodyColor(static_cast<float>(starTemperature(colourIndexMilli)));
    // The weights add up to 1, so blending toward this luminance weakens the tint but leaves the
    // brightness as it was.
    const float y = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    constexpr float kSaturation = 0.45f;
    return {y + (c.x - y) * kSaturation, y + (c.y - y) * kSaturation, y + (c.z - y) * kSaturation};
}

float twinklePhase(uint32_t index) {
    // The product wraps modulo 2^32, which scatters neighbouring indices: 0, 1 and 2 give phases
    // 0, 0.761 and 0.226.
    const uint32_t hashed = index * 0x9E3779B1u;
    return static_cast<float>((hashed % 1000u) * 0.001);
}

MessierObject messierObject(double rightAscension, double declination, float majorArcmin, float minorArcmin,
                            float positionAngle) {
    const SkyPlace place = skyPlace(rightAscension * kRadiansPerDegree, declination * kRadiansPerDegree);
    const double pa = positionAngle * kRadiansPerDegree;
    // A position angle of 0 points the major axis north and 90 points it east; the minor axis is
    // perpendicular to it.
    const Vec3d majorDirection = place.north * std::cos(pa) + place.east * std::sin(pa);
    const Vec3d minorDirection = place.north * -std::sin(pa) + place.east * std::cos(pa);
    MessierObject object;
    object.centre = toFloat(place.centre);
    // The tangent steps along the plane touching the sphere at the centre, so after normalising
    // the tip lies exactly half an axis away. A 60 arcminute axis puts it 0.5 degrees from the
    // centre. Magnitude, number and kinds keep their defaults here.
    object.majorTip =
        toFloat(normalize(place.centre + majorDirection * std::tan(majorArcmin * kHalfArcminute)));
    object.minorTip =
        toFloat(normalize(place.centre + minorDirection * std::tan(minorArcmin * kHalfArcminute)));
    return object;
}

std::optional<std::vector<CatalogueStar>> readStars(std::span<const uint8_t> bytes) {
    return readRecords<CatalogueStar>(bytes, kStarFormat, starFromRecord);
}

std::optional<std::vector<ConstellationSegment>> readSegments(std::span<const uint8_t> bytes) {
    return readRecords<ConstellationSegment>(
        bytes, kConstellationFormat, [](const uint8_t* record, uint32_t) {
            ConstellationSegment segment;
            segment.first = pointFromDegrees(field<float>(record, 0), field<float>(record, 4));
            segment.second = pointFromDegrees(field<float>(record, 8), field<float>(record, 12));
            // Only the lowest bit of this byte is read; the other bits have no effect.
            segment.zodiac = (record[17] & 1u) != 0;
            return segment;
        });
}

std::optional<std::vector<MessierObject>> readMessierObjects(std::span<const uint8_t> bytes) {
    return readRecords<MessierObject>(bytes, kMessierFormat, [](const uint8_t* record, uint32_t) {
        MessierObject object =
            messierObject(field<float>(record, 4), field<float>(record, 8), field<float>(record, 12),
                          field<float>(record, 16), field<float>(record, 20));
        object.magnitude = field<float>(record, 24);
        object.number = record[0];
        object.kind = record[1];
        object.subKind = record[2];
        return object;
    });
}

} // namespace vl
