/*
 * Checks star, constellation and Messier catalogue reading against byte files built in memory,
 * then against the catalogues the blob accessors deliver. catalogueFile makes a header with zeroed
 * records, the tests fill in fields at fixed offsets, and a reader turns the bytes into unit
 * vectors, magnitudes and flags that are compared with hand-worked values. Readers return an
 * optional, so a refused file stays distinct from an accepted one without records. The colour,
 * temperature and twinkle functions are also called directly. The last tests cover how a blob's
 * file path is formed and how its bytes are loaded and owned.
 */
#include "sky/catalogue.h"

#include "core/os.h"
#include "core/tests/test_folder.h"
#include "show/black_body.h"
#include "sky/data_blob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace vl {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A catalogue file: magic, count, then `records` bytes of records.
std::vector<uint8_t> catalogueFile(const char* magic, uint32_t count, size_t recordBytes) {
    // The payload size is independent of count, so a header can promise more or fewer records than
    // the bytes hold. Fields that a test leaves unwritten read as zero.
    std::vector<uint8_t> bytes(kCatalogueHeaderSize + recordBytes, 0);
    // Copies 8 characters without the terminating zero, so magic must hold at least 8. The count
    // follows at offset 8 in the host's byte order.
    std::memcpy(bytes.data(), magic, 8);
    std::memcpy(bytes.data() + 8, &count, 4);
    return bytes;
}

// Writes as many bytes as T has, so the argument's type must match the field: int16_t{650} fills 2
// bytes, a plain 650 would fill 4 and overwrite the next field. memcpy allows unaligned offsets;
// the caller keeps offset + sizeof(T) within the vector.
template <typename T> void put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Angle in radians. atan2 of the cross and dot products stays accurate for the tiny angles
// measured here, where acos of a value near 1 loses digits. Both terms scale with the vector
// lengths, so these need not be exactly 1.
double angleBetween(const Vec3& a, const Vec3& b) {
    const Vec3d ad{a.x, a.y, a.z}, bd{b.x, b.y, b.z};
    return std::atan2(length(cross(ad, bd)), dot(ad, bd));
}

TEST(CatalogueFile, AcceptanceTable) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // nullopt means refused; 0 means accepted with no records. Comparing optionals keeps the
        // two apart.
        std::optional<uint32_t> count;
    };
    std::vector<uint8_t> shortHeader = catalogueFile("VLSTARS1", 0, 0);
    // Leaves 11 bytes, one less than the header needs.
    shortHeader.pop_back();
    // A star record takes 16 bytes, so 3 records need 48: 48 passes and 47 is refused. 40 bytes
    // hold 2 records and 8 spare ones, and the count stays the header's 2.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"shorter than the header", shortHeader, std::nullopt},
        {"wrong magic", catalogueFile("VLSTARS2", 0, 0), std::nullopt},
        {"another catalogue's magic", catalogueFile("VLCONST1", 1, 20), std::nullopt},
        {"count 0 in 12 bytes", catalogueFile("VLSTARS1", 0, 0), 0u},
        {"exact size", catalogueFile("VLSTARS1", 3, 48), 3u},
        {"extra bytes after the records", catalogueFile("VLSTARS1", 2, 40), 2u},
        {"count one more than the records", catalogueFile("VLSTARS1", 3, 47), std::nullopt},
        {"count 42925 over 42924 records", catalogueFile("VLSTARS1", 42925, 42924 * 16), std::nullopt},
        // 16 x 0x10000000 is 0 in 32 bits: a wrapped size check would read 4 GiB past the end.
        {"count that wraps 32 bits", catalogueFile("VLSTARS1", 0x10000000u, 0), std::nullopt},
        {"largest count", catalogueFile("VLSTARS1", 0xFFFFFFFFu, 64), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(acceptedRecordCount(c.bytes, kStarFormat), c.count) << c.name;
    }
}

TEST(CatalogueFile, RefusedFilesYieldNoRecords) {
    // 0xF0000000 x 16 is 0 in 32 bits, so the size must be compared in a wider type to refuse
    // these 32 bytes. The next two files are each one byte short: 2 x 20 = 40 and 1 x 28 = 28 are
    // needed.
    EXPECT_FALSE(readStars(catalogueFile("VLSTARS1", 0xF0000000u, 32)));
    EXPECT_FALSE(readSegments(catalogueFile("VLCONST1", 2, 39)));
    EXPECT_FALSE(readMessierObjects(catalogueFile("VLMESSR1", 1, 27)));
    const auto none = readStars(catalogueFile("VLSTARS1", 0, 0));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(CatalogueStars, RecordsBecomeDirectionsMotionsAndMagnitudes) {
    struct Case {
        // Right ascension and declination are in degrees, motions in milliarcseconds and the
        // magnitude in thousandths, so 1234 becomes 1.234.
        float ra, dec;
        int16_t pmRa, pmDec, magnitude;
        Vec3 direction;
        Vec3 motionPerMas; // motion / (pm x radians per milliarcsecond)
    };
    // In the last row x = cos 60 x cos 180 = -0.5 and z = sin 60 = 0.866. North there is (-sin 60
    // x cos 180, 0, cos 60) = (0.866, 0, 0.5), the direction of its motion.
    const Case cases[] = {
        {0, 0, 1000, 0, 1234, {1, 0, 0}, {0, 1, 0}},   // eastward motion at the equinox
        {90, 0, -500, 0, -1440, {0, 1, 0}, {1, 0, 0}}, // east is -x there; negative pm flips it
        {0, 0, 0, 2000, 8040, {1, 0, 0}, {0, 0, 1}},   // northward
        {180, 60, 0, 1000, 0, {-0.5f, 0, 0.866025f}, {0.866025f, 0, 0.5f}},
    };
    std::vector<uint8_t> file = catalogueFile("VLSTARS1", std::size(cases), std::size(cases) * 16);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Record layout by offset: floats at 0 and 4, then 16-bit integers at 8, 10, 12 and 14,
        // which makes 16 bytes.
        const size_t at = kCatalogueHeaderSize + i * 16;
        put(file, at, cases[i].ra);
        put(file, at + 4, cases[i].dec);
        put(file, at + 8, cases[i].pmRa);
        put(file, at + 10, cases[i].pmDec);
        put(file, at + 12, cases[i].magnitude);
        put(file, at + 14, int16_t{650});
    }
    const auto stars = readStars(file);
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->size(), std::size(cases));
    // Radians per milliarcsecond: pi / 180 / 3600000.
    constexpr double kMas = 4.8481368110953594e-9;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CatalogueStar& s = (*stars)[i];
        // One component is zero in each row, so hypot gives the size of the other without its
        // sign. The sign is therefore part of motionPerMas, as in the -500 row.
        const double pm = std::hypot(double(c.pmRa), double(c.pmDec)) * kMas;
        EXPECT_NEAR(s.direction.x, c.direction.x, 1e-6) << i;
        EXPECT_NEAR(s.direction.y, c.direction.y, 1e-6) << i;
        EXPECT_NEAR(s.direction.z, c.direction.z, 1e-6) << i;
        // The tolerance is relative to the motion. 1000 milliarcseconds are only 4.8e-6 radians,
        // so a fixed 1e-6 would let an error of 20 percent pass.
        EXPECT_NEAR(s.motion.x, c.motionPerMas.x * pm, 1e-6 * pm) << i;
        EXPECT_NEAR(s.motion.y, c.motionPerMas.y * pm, 1e-6 * pm) << i;
        EXPECT_NEAR(s.motion.z, c.motionPerMas.z * pm, 1e-6 * pm) << i;
        EXPECT_FLOAT_EQ(s.magnitude, c.magnitude * 0.001f) << i;
        // The phase depends on the record's position in the file, so reordering a catalogue
        // changes how its stars twinkle.
        EXPECT_FLOAT_EQ(s.twinklePhase, twinklePhase(static_cast<uint32_t>(i))) << i;
    }
}

TEST(CatalogueStars, ColourTemperatureFollowsBMinusV) {
    // B-V 0.65 is the Sun's colour and gives its temperature.
    EXPECT_NEAR(starTemperature(650), 5778.0, 5.0);
    // The argument is B-V in thousandths, so 650 stands for 0.65.
    EXPECT_NEAR(starTemperature(0), 10125.3, 0.5);
    // The marker for a star without a colour index gives a fixed temperature instead of being
    // clamped like a number.
    EXPECT_DOUBLE_EQ(starTemperature(kNoColourIndex), 5800.0);
    // Outside -0.4 .. 2.0 the index is clamped.
    EXPECT_DOUBLE_EQ(starTemperature(-1000), starTemperature(-400));
    EXPECT_DOUBLE_EQ(starTemperature(5460), starTemperature(2000));
    // A larger index means a cooler star, so the clamp ends are also the hottest and coolest
    // results.
    EXPECT_GT(starTemperature(-400), starTemperature(2000));
    EXPECT_NEAR(starTemperature(2000), 3169.3, 0.5);
}

TEST(CatalogueStars, ColourIsTheBlackBodyAt45PercentSaturation) {
    // Covers a clamp end, the Sun's colour, a cool star and the marker for no index.
    for (const int16_t bv : {int16_t{-400}, int16_t{650}, int16_t{1500}, kNoColourIndex}) {
        const Vec3 full = blackBodyColor(static_cast<float>(starTemperature(bv)));
        const Vec3 c = starColour(bv);
        // Luminance with the Rec. 709 weights. Star colours keep it at 1, so brightness comes from
        // the magnitude and not from the hue.
        const float y = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
        EXPECT_NEAR(y, 1.0f, 1e-4f) << bv;
        // Grey of luminance 1 is (1, 1, 1), so full.x - 1 is the full colour's distance from grey
        // and 45 percent of it must remain. Green needs no check of its own: luminance, red and
        // blue together fix it.
        EXPECT_NEAR(c.x - y, (full.x - 1.0f) * 0.45f, 1e-4f) << bv;
        EXPECT_NEAR(c.z - y, (full.z - 1.0f) * 0.45f, 1e-4f) << bv;
    }
    EXPECT_GT(starColour(-400).z, starColour(-400).x); // hot stars are blue
    EXPECT_GT(starColour(1500).x, starColour(1500).z); // cool ones red
    EXPECT_EQ(starColour(-1000), starColour(-400));
    EXPECT_EQ(starColour(5460), starColour(2000));
}

TEST(CatalogueStars, TwinklePhasesHashTheIndexOn32Bits) {
    EXPECT_FLOAT_EQ(twinklePhase(0), 0.0f);
    // 0x9E3779B1 is 2654435761; its remainder by 1000 is 761, read as thousandths.
    EXPECT_FLOAT_EQ(twinklePhase(1), 0.761f);
    // 2 x 0x9E3779B1 wraps to 1013904226; without the wrap it would be ...522.
    EXPECT_FLOAT_EQ(twinklePhase(2), 0.226f);
    EXPECT_FLOAT_EQ(twinklePhase(42923), static_cast<float>((42923u * 0x9E3779B1u) % 1000u * 0.001));
    // Stars next to each other in the file should not twinkle in step. From one index to the next
    // the remainder moves by 761, or by 465 when the product wraps, modulo 1000, as from 761 to
    // 226.
    int equalNeighbours = 0;
    for (uint32_t i = 0; i < 50000; ++i) {
        const float phase = twinklePhase(i);
        ASSERT_GE(phase, 0.0f);
        ASSERT_LE(phase, 0.999f);
        equalNeighbours += phase == twinklePhase(i + 1);
    }
    EXPECT_LT(equalNeighbours, 100);
}

// The position angle turns from north through east, and the minor axis lies 90 degrees further on.
// At angle 90 the major tip is therefore east and the minor tip south, which is -z. At RA 90 east
// is -x, so angle 35 gives north x cos 35 + east x sin 35 = (-sin 35, 0, cos 35).
TEST(MessierObjects, AxisTipsLieHalfAnAxisAwayAlongThePositionAngle) {
    struct Case {
        double ra, dec;
        float major, minor, pa;
        Vec3d majorToward, minorToward; // local direction each tip moves in from the centre
    };
    // At RA 0, Dec 0 north is +z and east is +y.
    const Case cases[] = {
        {0, 0, 60, 20, 0, {0, 0, 1}, {0, 1, 0}},
        {0, 0, 60, 20, 90, {0, 1, 0}, {0, 0, -1}},
        {0, 0, 30, 30, 180, {0, 0, -1}, {0, -1, 0}},
        {90,
         0,
         190,
         60,
         35,
         {-std::sin(35 * kDegree), 0, std::cos(35 * kDegree)},
         {-std::cos(35 * kDegree), 0, -std::sin(35 * kDegree)}},
    };
    for (const Case& c : cases) {
        const MessierObject m = messierObject(c.ra, c.dec, c.major, c.minor, c.pa);
        // Axes are full lengths in arcminutes: 60 gives a half axis of 30, or 0.5 degrees.
        EXPECT_NEAR(angleBetween(m.centre, m.majorTip), c.major / 2 / 60 * kDegree, 1e-6) << c.pa;
        EXPECT_NEAR(angleBetween(m.centre, m.minorTip), c.minor / 2 / 60 * kDegree, 1e-6) << c.pa;
        const Vec3 majorStep = m.majorTip - m.centre;
        const Vec3 minorStep = m.minorTip - m.centre;
        // The cases have nonzero axes, so the steps have a length to divide by. The point-like
        // object is checked apart for that reason.
        const Vec3d majorDir = normalize(Vec3d{majorStep.x, majorStep.y, majorStep.z});
        const Vec3d minorDir = normalize(Vec3d{minorStep.x, minorStep.y, minorStep.z});
        // The step is a chord and leans inwards by half the angle it spans, 0.79 degrees for the
        // 190 arcminute axis. 0.999 allows about 2.5 degrees.
        EXPECT_GT(dot(majorDir, c.majorToward), 0.999) << c.pa;
        EXPECT_GT(dot(minorDir, c.minorToward), 0.999) << c.pa;
        EXPECT_NEAR(length(Vec3d{m.majorTip.x, m.majorTip.y, m.majorTip.z}), 1.0, 1e-6);
    }
    // A point-like object keeps its tips on the centre.
    const MessierObject point = messierObject(10, 20, 0, 0, 0);
    EXPECT_EQ(point.majorTip, point.centre);
}

TEST(MessierObjects, RecordFieldsAreCopied) {
    // After the 12-byte header come number, kind and subKind as single bytes, then six floats from
    // offset 16 to the end at 40.
    std::vector<uint8_t> file = catalogueFile("VLMESSR1", 1, 28);
    const uint8_t head[4] = {42, 3, 0, 0};
    std::memcpy(file.data() + 12, head, 4);
    put(file, 16, 83.85f);
    put(file, 20, -5.45f);
    put(file, 24, 66.0f);
    put(file, 28, 60.0f);
    put(file, 32, 0.0f);
    put(file, 36, 4.0f);
    const auto objects = readMessierObjects(file);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 1u);
    const MessierObject& m = (*objects)[0];
    EXPECT_EQ(m.number, 42);
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.subKind, 0);
    EXPECT_FLOAT_EQ(m.magnitude, 4.0f);
    // Half of the 66 arcminute major axis is 33.
    EXPECT_NEAR(angleBetween(m.centre, m.majorTip), 33.0 / 60 * kDegree, 1e-6);
}

TEST(ConstellationFigures, SegmentsKeepTheirEndsAndZodiacFlag) {
    std::vector<uint8_t> file = catalogueFile("VLCONST1", 2, 40);
    const float ends[2][4] = {{0, 0, 90, 0}, {0, 90, 270, -30}};
    for (int i = 0; i < 2; ++i) {
        std::memcpy(file.data() + 12 + i * 20, ends[i], 16);
        // Byte 16 is 0 in the record whose flag byte 17 is 1, so a reader that took the flag from
        // the wrong byte would fail the first zodiac check.
        file[12 + i * 20 + 16] = static_cast<uint8_t>(i * 88);
        file[12 + i * 20 + 17] = static_cast<uint8_t>(i == 0 ? 1 : 2); // only bit 0 means zodiac
    }
    const auto segments = readSegments(file);
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->size(), 2u);
    EXPECT_TRUE((*segments)[0].zodiac);
    EXPECT_FALSE((*segments)[1].zodiac);
    EXPECT_NEAR((*segments)[0].second.y, 1.0f, 1e-6f);
    EXPECT_NEAR((*segments)[1].first.z, 1.0f, 1e-6f);
    // RA 270, Dec -30 gives y = cos 30 x sin 270 = -0.866 and z = sin -30 = -0.5.
    EXPECT_NEAR((*segments)[1].second.y, -std::cos(30 * kDegree), 1e-6);
    EXPECT_NEAR((*segments)[1].second.z, -0.5f, 1e-6f);
}

// The committed catalogues, found beside the build tree (or embedded).
TEST(EmbeddedCatalogues, HoldTheStarsFiguresAndMessierObjects) {
    const auto stars = readStars(starCatalogueBlob().bytes());
    ASSERT_TRUE(stars);
    // Must stop the test on failure, as front and back need a star to exist.
    ASSERT_GT(stars->size(), 40000u);
    EXPECT_FLOAT_EQ(stars->front().magnitude, -1.44f);
    EXPECT_LE(stars->back().magnitude, 8.04f + 1e-4f);
    // Stars are stored brightest first, and equal magnitudes may follow each other. With this
    // order the check on the last star bounds the others too.
    for (size_t i = 1; i < stars->size(); ++i) {
        ASSERT_LE((*stars)[i - 1].magnitude, (*stars)[i].magnitude) << i;
    }
    // The committed files are built from permissively licensed sources only,
    // which carry no proper motions and no position angles.
    EXPECT_EQ(stars->front().motion.x, 0.0f);
    const auto segments = readSegments(constellationBlob().bytes());
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->size(), 743u);
    EXPECT_EQ(std::count_if(segments->begin(), segments->end(), [](const auto& s) { return s.zodiac; }), 145);
    const auto objects = readMessierObjects(messierBlob().bytes());
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 110u);
    int perKind[9] = {};
    for (size_t i = 0; i < objects->size(); ++i) {
        EXPECT_EQ((*objects)[i].number, i + 1);
        // Guards the array index below, so a kind out of range ends the test instead of writing
        // past perKind.
        ASSERT_LT((*objects)[i].kind, 9);
        ++perKind[(*objects)[i].kind];
    }
    // The counts add up to 110, the number of objects.
    const int expected[9] = {40, 29, 26, 6, 4, 1, 1, 1, 2};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(perKind[k], expected[k]) << k;
    }
    // The loop above showed that index i holds number i + 1, so index 30 is M31 and 86 is M87.
    const MessierObject& m31 = (*objects)[30];
    EXPECT_EQ(m31.subKind, 3); // a spiral
    // Position angle 0 matches the committed data, which has none, so the tip lies due north of
    // the centre.
    const MessierObject expected31 = messierObject(10.6751, 41.2667, 190, 60, 0);
    EXPECT_NEAR(angleBetween(m31.majorTip, expected31.majorTip), 0.0, 1e-6);
    EXPECT_EQ((*objects)[86].subKind, 1); // M87, an elliptical
}

TEST(DataBlobFile, DevelopmentPathIsThreeFoldersAboveTheExecutable) {
    const std::wstring s(1, pathSeparator());
    // The executable's name is dropped, three parent steps are added, and the relative name is
    // appended with its forward slash unchanged.
    EXPECT_EQ(developmentFilePath(s + L"t" + s + L"build" + s + L"prog", "data/stars.bin"),
              s + L"t" + s + L"build" + s + L".." + s + L".." + s + L".." + s + L"data/stars.bin");
    // Without a separator there is no folder to climb from, so the result is empty.
    EXPECT_EQ(developmentFilePath(L"prog", "data/stars.bin"), L"");
    EXPECT_EQ(developmentFilePath(L"", "data/stars.bin"), L"");
}

TEST(DataBlobFile, OnlyACompleteNonEmptyFileFillsTheBlob) {
    test::TestFolder folder;
    // One blob serves both failing loads, so the checks after them show that neither left anything
    // behind.
    DataBlob blob;
    EXPECT_FALSE(loadBlobFile(folder.file(L"missing.bin"), blob));
    test::writeRaw(folder.file(L"empty.bin"), "");
    EXPECT_FALSE(loadBlobFile(folder.file(L"empty.bin"), blob));
    EXPECT_EQ(blob.data, nullptr);
    EXPECT_EQ(blob.size, 0u);
    // The explicit length of 16 is needed: the content has zero bytes, and a plain literal would
    // end after the 8 magic characters.
    const std::string content("VLSTARS1\0\0\0\0tail", 16);
    test::writeRaw(folder.file(L"stars.bin"), content);
    ASSERT_TRUE(loadBlobFile(folder.file(L"stars.bin"), blob));
    ASSERT_EQ(blob.size, content.size());
    // Bytes read from a file belong to the blob, and data points into owned.
    EXPECT_EQ(blob.data, blob.owned.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data), blob.size), content);
}

} // namespace
} // namespace vl
