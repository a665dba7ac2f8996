/*
 * Covers the step from a described burst to the records the simulation reads: their byte offsets,
 * the palette defaults, the ring of emitter slots, and the requests for stars and smoke.
 * allocateEmitterSlot finds a free slot, reserves it and queues the record for upload; star
 * requests then refer to the record by that slot. The tests read the outcome from the lists,
 * expiry times and cursor of an EmissionFixture.
 */
#include "show/emission.h"
#include "show/palette.h"
#include "show/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace vl {
namespace {

// Builds the word from four bytes with the lowest first, so bytes 04 03 02 01 read as 0x01020304.
// The offset is not checked: offset + 4 must stay within the record.
template <typename T>
uint32_t wordAt(const T& record, std::size_t offset) {
    std::array<unsigned char, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &record, sizeof(T));
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

// Copies the bits, since reading a float through an integer pointer would break the aliasing
// rules.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(SparkRecords, FieldsLandAtTheirShaderOffsets) {
    Burst b = makeSparkEmitter(kColourRed, kColourBlue, 0.5f, 2.0f, 0.3f);
    b.flags = 0x01020304u;
    b.glitterLifetime = 0.25f;
    EXPECT_EQ(wordAt(b, 96), 0x01020304u);
    EXPECT_EQ(wordAt(b, 48), floatBits(0.5f));
    EXPECT_EQ(wordAt(b, 168), floatBits(0.25f));
    EXPECT_EQ(wordAt(b, 136), floatBits(paletteColors()[kColourBlue].r));

    Emitter e;
    // Slot 7 in the low 16 bits, kind 3 above it.
    e.slotAndKind = 0x00030007u;
    e.count = 77;
    e.brightnessFactor = 1.5f;
    EXPECT_EQ(wordAt(e, 12), 0x00030007u);
    EXPECT_EQ(wordAt(e, 56), 77u);
    EXPECT_EQ(wordAt(e, 88), floatBits(1.5f));

    EmitterUpload u{1234, b};
    EXPECT_EQ(wordAt(u, 0), 1234u);
    // The burst follows the 4-byte slot without a gap, so its flags lie at byte 100 of the upload.
    EXPECT_EQ(wordAt(u, 4 + 96), 0x01020304u);
}

TEST(SparkRecords, DefaultsTakeColoursFromThePalette) {
    const Burst b = makeSparkEmitter(kColourRed, kColourBlue, 0.5f, 2.0f, 0.3f);
    EXPECT_EQ(b.colour, paletteRgb(kColourRed));
    EXPECT_EQ(b.brightness, paletteColors()[kColourRed].brightness);
    EXPECT_EQ(b.changeColour, paletteRgb(kColourBlue));
    EXPECT_EQ(b.secondaryColour, paletteRgb(kColourBlue));
    EXPECT_EQ(b.secondaryBrightness, paletteColors()[kColourBlue].brightness);
    EXPECT_FLOAT_EQ(b.secondaryDrag, 0.75f);
    EXPECT_FLOAT_EQ(b.secondarySize, 0.24f);
    EXPECT_EQ(b.flags, uint32_t(kBurstSmoke));
    EXPECT_EQ(b.reserved, 0u);
}

// A lifetime of 3 s reserves 4.5375 + 4.7 = 9.2375 s. Setting an effect time replaces 1.5 of that
// by 2.8 and gives 10.5375 s. A slot reused any sooner could change the record under sparks that
// still refer to it.
TEST(SparkRecords, ReservationCoversEverySparkOfTheRecord) {
    Burst b = makeSparkEmitter(0, 0, 0.1f, 3.0f, 0.2f);
    EXPECT_NEAR(emitterReservation(b), 1.5125 * 3.0 + 4.7, 1e-5);
    b.effectTime = 0.8f;
    EXPECT_NEAR(emitterReservation(b), 1.5125 * 3.0 + 4.7 - 1.5 + 2.8, 1e-5);
}

TEST(EmitterRing, FullRingRefusesAndFreedSlotComesBack) {
    EmissionFixture f;
    const Burst b = makeSparkEmitter(0, 0, 0.1f, 2.0f, 0.2f);
    for (uint32_t i = 0; i < kEmitterSlots; ++i)
        ASSERT_EQ(allocateEmitterSlot(f.context(), b), i);
    // After the last slot the cursor wraps to 0.
    EXPECT_EQ(f.cursor, 0u);

    // Move the cursor, then free only slot 0 by letting its expiry pass.
    f.cursor = 5000;
    // A refusal changes nothing: no upload is queued and the cursor stays at 5000.
    EXPECT_EQ(allocateEmitterSlot(f.context(), b), kNoEmitterSlot);
    EXPECT_EQ(f.lists.uploads.size(), kEmitterSlots);
    EXPECT_EQ(f.cursor, 5000u);

    f.expiry[0] = f.time; // expiry equal to now is still busy
    EXPECT_EQ(allocateEmitterSlot(f.context(), b), kNoEmitterSlot);
    f.expiry[0] = f.time - 0.001;
    // The search starts at 5000, runs over the end of the ring and finds slot 0; the cursor then
    // moves to the slot after it.
    EXPECT_EQ(allocateEmitterSlot(f.context(), b), 0);
    EXPECT_EQ(f.cursor, 1u);
    EXPECT_NEAR(f.expiry[0], f.time + emitterReservation(b), 1e-9);
    EXPECT_EQ(f.lists.uploads.back().slot, 0u);
}

// Unlike allocateEmitterSlot, a claim queues no upload and stores the given time as it is.
// Starting at the last slot also shows the cursor wrapping.
TEST(EmitterRing, ClaimReservesUntilTheGivenTime) {
    EmissionFixture f;
    f.cursor = kEmitterSlots - 1;
    EXPECT_EQ(claimEmitterSlot(f.context(), 99.0), kEmitterSlots - 1);
    EXPECT_EQ(f.cursor, 0u);
    EXPECT_EQ(f.expiry[kEmitterSlots - 1], 99.0);
    EXPECT_TRUE(f.lists.uploads.empty());
}

TEST(StarRequests, AreWrittenAsTheSimulationReadsThem) {
    EmissionFixture f;
    const EmissionContext ctx = f.context();
    Emission e{ctx, seedPcg32(1, 2)};
    StarRequest r;
    // 6 is binary 110, and its low bits 10 give kind 2. Unmasked, the third bit would spill into
    // the bits above the kind.
    r.kind = 6; // only the two low bits survive
    r.axis = {0.0f, 0.0f, -5.0f};
    r.count = 40;
    addStarRequest(e, 321, r);
    r.kind = kSparkStar;
    // A request for 0 stars or without a slot is skipped and must not move the running index. The
    // next accepted one therefore starts at 40, and the totals are 40 + 7 = 47.
    r.count = 0;
    addStarRequest(e, 322, r);
    r.count = 5;
    addStarRequest(e, kNoEmitterSlot, r);
    r.count = 7;
    addStarRequest(e, 323, r);

    ASSERT_EQ(f.lists.sparkRequests.size(), 2u);
    const Emitter& first = f.lists.sparkRequests[0];
    EXPECT_EQ(first.slotAndKind, 321u | (2u << 16));
    EXPECT_EQ(first.direction, (Vec3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(first.firstIndex, 0u);
    EXPECT_EQ(f.lists.sparkRequests[1].firstIndex, 40u);
    // Each request has a seed of its own; equal seeds would risk repeating the same star pattern.
    EXPECT_NE(first.seed, f.lists.sparkRequests[1].seed);
    EXPECT_EQ(f.lists.frameEmitters, 47u);
    EXPECT_EQ(e.total, 47);
}

TEST(BurstSmoke, CountFollowsCalibreAndAmountAndHonoursTheSwitch) {
    const struct {
        float smokeAmount;
        float calibre;
        float multiplier;
        uint32_t expected; // 0: no request
    } cases[] = {
        {1.0f, 5.0f, 1.0f, 30},   // 10 + 4 * 5
        {2.0f, 12.0f, 2.2f, 96},  // capped
        {0.0f, 5.0f, 1.0f, 0},    // smoke off
    };
    for (const auto& c : cases) {
        EmissionFixture f;
        f.smokeAmount = c.smokeAmount;
        const EmissionContext ctx = f.context();
        Emission e{ctx, seedPcg32(1, 2)};
        // A start other than 0 shows that firstIndex continues the frame's running count.
        f.lists.frameSmoke = 11;
        emitBurstSmoke(e, {1, 2, 3}, 40.0f, c.multiplier, c.calibre, {0, 20, 0});
        if (c.expected == 0) {
            EXPECT_TRUE(f.lists.smokeRequests.empty());
            continue;
        }
        ASSERT_EQ(f.lists.smokeRequests.size(), 1u);
        const SmokeEmitter& s = f.lists.smokeRequests[0];
        EXPECT_EQ(s.count, c.expected);
        EXPECT_EQ(s.firstIndex, 11u);
        EXPECT_EQ(f.lists.frameSmoke, 11u + c.expected);
        // The same radius and velocity are expected at calibres 5 and 12, so neither may depend on
        // the calibre, the amount or the multiplier.
        EXPECT_FLOAT_EQ(s.radius, 14.0f);
        EXPECT_FLOAT_EQ(s.velocity.y, 1.0f);
    }
}

} // namespace
} // namespace vl
