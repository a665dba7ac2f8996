// The engine's rules that need no device: scenario hash, the GPU/CPU split
// of the spawn requests and the hybrid share step, the frame's output
// parameters, and the overlay quads.

#include "engine/engine.h"

#include "core/text.h"
#include "engine/spawn_split.h"
#include "show/particle_records.h"
#include "show/spark_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vl {
namespace {

// The expected hash is the low 32 bits of the seed times 2654435761, wrapped to 32 bits by
// unsigned arithmetic, then taken modulo 997. The seed 0x100000001 therefore hashes like 1, and
// 0xFFFFFFFF wraps to 1640531535, which leaves 936.
TEST(ScenarioHash, OnlyTheLowThirtyTwoBitsOfTheSeedCount) {
    struct Case {
        uint64_t seed;
        uint32_t hash;
    };
    const Case cases[] = {
        {0, 0},
        {1, 2654435761u % 997u}, // 30
        {0x100000001ull, 30},
        {0xFFFFFFFFull, static_cast<uint32_t>(0xFFFFFFFFu * 0x9e3779b1u) % 997u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scenarioHashFor(c.seed), c.hash) << c.seed;
    }
    // The table computes its expectations with the same formula, so this written-out value also
    // pins the multiplier and the modulus.
    EXPECT_EQ(scenarioHashFor(1), 30u);
}

// The first slot whose hash is `wanted` or, with `below`, below/at-or-above it.
uint32_t slotWithHash(bool below, uint32_t threshold) {
    // Comparing the test's result with `below` lets one loop search either side of the threshold.
    // With 256, slot 0 (hash 0) is the first below it and slot 1 (hash 632) the first at or above
    // it.
    for (uint32_t slot = 0; slot < 65536; ++slot) {
        if ((slotHash(slot) < threshold) == below) {
            return slot;
        }
    }
    // A failed search also gives 0, which can't be told from finding slot 0, so callers need a
    // threshold that has slots on the wanted side.
    return 0;
}

// The hash is the top 10 bits of a 32-bit product, 0 to 1023, and a request goes to the CPU when
// its hash is below share x 1024. A share of 0.25 gives the threshold 256, 1.0 admits even 1023,
// and zero or a negative share admits nothing, not even hash 0.
TEST(SpawnSplit, ShareSetsTheHashThresholdAndTheKindBitsDoNotCount) {
    EXPECT_EQ(slotHash(0), 0u);
    EXPECT_EQ(slotHash(1), 0x9E3779B1u >> 22);
    // Slot and kind share one word. If the kind bits entered the hash, sparks of different kinds
    // from one emitter could land on different sides.
    EXPECT_EQ(slotHash(1 | (kSparkSimple << kSparkKindShift)), slotHash(1));
    uint32_t cpu = 0;
    for (uint32_t slot = 0; slot < 65536; ++slot) {
        const bool onCpu = sparkRequestOnCpu(slot, 0.25f);
        EXPECT_EQ(onCpu, slotHash(slot) < 256) << slot;
        cpu += onCpu ? 1 : 0;
        EXPECT_TRUE(sparkRequestOnCpu(slot, 1.0f));
        ASSERT_FALSE(sparkRequestOnCpu(slot, 0.0f));
        ASSERT_FALSE(sparkRequestOnCpu(slot, -0.5f));
    }
    // The hash spreads the slots evenly: a quarter of them within a few percent.
    EXPECT_NEAR(cpu / 65536.0, 0.25, 0.02);
}

// The share moves in steps of 0.05 between 0.05 and 0.75. For a target of 16.6 ms the CPU limit is
// 9.96 ms and the GPU's idle limit 8.3 ms, so 11 ms on the CPU shrinks the share although the GPU
// is busy, while 9 and 12 ms cross neither limit and keep it.
TEST(HybridShare, StepsByMeasuredTimes) {
    struct Case {
        float share;
        double cpuMs, gpuMs, targetMs;
        float next;
    };
    const Case cases[] = {
        {0.25f, 5, 15, 16.6, 0.30f},  // GPU-bound with room on the CPU: grow
        {0.75f, 5, 15, 16.6, 0.75f},  // at the ceiling, neither branch changes it
        {0.25f, 11, 15, 16.6, 0.20f}, // CPU above 0.6 x target: shrink
        {0.25f, 2, 6, 16.6, 0.20f},   // GPU idle below half the target: shrink
        {0.05f, 2, 6, 16.6, 0.05f},   // never below the floor
        {0.25f, 9, 12, 16.6, 0.25f},  // balanced: kept
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(nextHybridShare(c.share, c.cpuMs, c.gpuMs, c.targetMs), c.next, 1e-6)
            << c.share << " " << c.cpuMs << " " << c.gpuMs;
    }
}

// The engine is never initialized here: the tests set its fields, call dispatchSpawnRequests and
// read back the GPU lists, the CPU pool and the statistics. SetUp starts from a full CPU share,
// and tests of the hybrid split switch to mode 2 with their own share.
class DispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.simMode = 3;
        engine.cpuShare = 1.0f;
        engine.cpuPool = std::make_unique<CpuParticlePool>(capacity, smokeCapacity);
    }

    // The kind is packed above the slot bits, as the split and the pool expect. kSparkSimple
    // sparks are counted in the pool's columns, whereas a star request shows up among its effect
    // sparks.
    Emitter request(uint32_t slot, uint32_t count, SparkKind kind = kSparkSimple) {
        Emitter e;
        e.slotAndKind = slot | (static_cast<uint32_t>(kind) << kSparkKindShift);
        e.count = count;
        e.speed = 10;
        e.lifetimeBase = 2;
        e.firstIndex = 999; // the show's own numbering, replaced on the GPU side
        return e;
    }

    void upload(uint32_t slot) { lists.uploads.push_back({slot, makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f)}); }

    SmokeEmitter smoke(uint32_t count) {
        SmokeEmitter s;
        s.count = count;
        s.lifetime = 5;
        s.size = 1;
        s.density = 1;
        return s;
    }

    // One step is 1/60 s, short against the lifetimes of 2 s and 5 s set above, so the counts
    // checked after a dispatch or two aren't reduced by expiry.
    SimConstants constants() const {
        SimConstants c;
        c.dt = 1.0f / 60.0f;
        c.gravity = Vec3{0, -9.81f, 0};
        return c;
    }

    uint32_t capacity = 4096;
    uint32_t smokeCapacity = 64;
    Engine engine;
    EmissionLists lists;
};

// The slots found are 0 for the CPU and 1 for the GPU. The GPU requests of 10, 0 and 5 sparks
// start at 0, 10 and 10 and total 15; the CPU's 7 sparks in between must not advance that
// numbering, or the GPU's index range would have a gap.
TEST_F(DispatchTest, QuarterShareSplitsByEmitterSlotWithRunningGpuTotals) {
    engine.simMode = 2;
    engine.cpuShare = 0.25f;
    const uint32_t cpuSlot = slotWithHash(true, 256);
    const uint32_t gpuSlot = slotWithHash(false, 256);
    upload(cpuSlot);
    upload(gpuSlot);
    lists.sparkRequests = {request(gpuSlot, 10), request(cpuSlot, 7), request(gpuSlot, 0),
                           request(gpuSlot, 5)};
    lists.smokeRequests = {smoke(3), smoke(4)};
    engine.dispatchSpawnRequests(lists, constants());

    const EmissionLists& gpu = engine.gpuEmission;
    // Emitter uploads are not split: the one for the CPU's slot is passed to the GPU as well.
    EXPECT_EQ(gpu.uploads.size(), 2u);
    ASSERT_EQ(gpu.sparkRequests.size(), 3u);
    // A request with no sparks still goes over, at the running total.
    EXPECT_EQ(gpu.sparkRequests[0].firstIndex, 0u);
    EXPECT_EQ(gpu.sparkRequests[1].firstIndex, 10u);
    EXPECT_EQ(gpu.sparkRequests[1].count, 0u);
    EXPECT_EQ(gpu.sparkRequests[2].firstIndex, 10u);
    EXPECT_EQ(gpu.frameEmitters, 15u);
    // In the hybrid mode the GPU simulates all smoke.
    ASSERT_EQ(gpu.smokeRequests.size(), 2u);
    EXPECT_EQ(gpu.smokeRequests[1].firstIndex, 3u);
    EXPECT_EQ(gpu.frameSmoke, 7u);
    EXPECT_TRUE(engine.cpuPool->smoke().empty());
    EXPECT_EQ(engine.stats.cpuParticles, 7u);
    EXPECT_EQ(engine.cpuSparks.size(), 7u);
    EXPECT_FLOAT_EQ(engine.stats.cpuShare, 0.25f);
    // The show's own lists are read only.
    EXPECT_EQ(lists.sparkRequests[0].firstIndex, 999u);
}

TEST_F(DispatchTest, FullShareTakesEverySparkAndPuffAndLeavesTheGpuOnlyUploads) {
    upload(3);
    upload(70000); // beyond the emitter table: for the GPU only
    lists.sparkRequests = {request(3, 12), request(3, 0), request(3, 4, kSparkStar)};
    lists.smokeRequests = {smoke(5)};
    engine.dispatchSpawnRequests(lists, constants());
    EXPECT_EQ(engine.gpuEmission.uploads.size(), 2u);
    EXPECT_TRUE(engine.gpuEmission.sparkRequests.empty());
    EXPECT_TRUE(engine.gpuEmission.smokeRequests.empty());
    EXPECT_EQ(engine.gpuEmission.frameEmitters, 0u);
    EXPECT_EQ(engine.cpuPool->columnCount(), 12u);
    EXPECT_EQ(engine.stats.cpuParticles,
              engine.cpuPool->columnCount() + engine.cpuPool->effectSparks().size());
    // Only a lower bound is checked for the star request, and the total above is built from the
    // pool's own sizes, so the test doesn't depend on how many effect sparks the pool holds for
    // it.
    EXPECT_GE(engine.cpuPool->effectSparks().size(), 1u);
    EXPECT_EQ(engine.cpuPool->smoke().size(), 5u);
    // The pool must also take in the upload for slot 3, since its sparks move by that emitter's
    // values.
    EXPECT_EQ(engine.cpuPool->emitter(3).drag, makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f).drag);
}

// With 4096 places, the first request leaves 10 free. Of the next 25 sparks 10 fit and 15 are
// counted as dropped, with no live spark replaced.
TEST_F(DispatchTest, FullPoolCountsNewSparksAsDroppedAndKeepsTheLiveOnes) {
    upload(3);
    lists.sparkRequests = {request(3, capacity - 10)};
    engine.dispatchSpawnRequests(lists, constants());
    const uint32_t live = engine.stats.cpuParticles;
    ASSERT_EQ(live, capacity - 10);
    lists.sparkRequests = {request(3, 25)};
    // Slot 3 is not uploaded again, so the second dispatch relies on the emitter the pool kept
    // from the first.
    lists.uploads.clear();
    engine.dispatchSpawnRequests(lists, constants());
    EXPECT_EQ(engine.stats.cpuParticles, capacity);
    EXPECT_EQ(engine.cpuPool->dropped(), 15u);
}

TEST_F(DispatchTest, WithoutPoolOrShareNothingIsSimulatedOnTheCpu) {
    engine.cpuShare = 0.0f;
    lists.sparkRequests = {request(3, 12)};
    engine.dispatchSpawnRequests(lists, constants());
    EXPECT_EQ(engine.cpuPool->columnCount(), 0u);
    EXPECT_EQ(engine.stats.cpuParticles, 0u);
    // An exact zero shows that no time was recorded for a CPU step, not merely that a step was
    // short.
    EXPECT_EQ(engine.stats.cpuSimMs, 0.0);
}

// The clock adds up the step times: 59 frames make about 0.983 s, which must not trigger a step
// yet.
TEST_F(DispatchTest, HybridShareStepsOncePerSecondOfFrames) {
    engine.simMode = 2;
    engine.cpuShare = 0.25f;
    engine.targetFrameMs = 16.6;
    // No GPU time measured (0 < half the target): the share falls by one step a second.
    for (int frame = 0; frame < 59; ++frame) {
        engine.dispatchSpawnRequests(lists, constants());
    }
    EXPECT_FLOAT_EQ(engine.cpuShare, 0.25f);
    engine.dispatchSpawnRequests(lists, constants());
    // Sixty additions of a rounded 1/60 may end just under one second, so a 61st frame makes sure
    // that the step has happened. The clock then holds about 1/60 s at most, well below the 0.05
    // checked.
    engine.dispatchSpawnRequests(lists, constants());
    EXPECT_NEAR(engine.cpuShare, 0.20f, 1e-6);
    EXPECT_LT(engine.hybridClock, 0.05);
}

// The exposure time is 0.0035 s per LongExposure unit, and persistence is exp(-dt / time): setting
// 2 gives exp(-2.38), about 0.093. Smoke is limited to 1100000 pixels: half scale at 3840 x 2160
// would need 2073600, so the scale drops, while at 640 x 360 it needs only 57600.
TEST(OutputParams, PersistenceSmokeLimitAndGlare) {
    Engine engine;
    engine.views.push_back({nullptr, 0, 0, 3840, 2160});
    engine.budget.smokeScale = 0.5f;
    engine.settings.LongExposure = 1;
    EXPECT_EQ(engine.outputParams(1.0f / 60).persistence, 0.0f); // 0.0035 s, not above 0.005
    engine.settings.LongExposure = 2;
    EXPECT_NEAR(engine.outputParams(1.0f / 60).persistence, std::exp(-(1.0 / 60) / 0.007), 1e-5);
    const OutputParams p = engine.outputParams(1.0f / 60);
    EXPECT_NEAR(p.smokeScale, std::sqrt(1100000.0 / 8294400.0), 1e-5); // about 0.364
    EXPECT_NEAR(p.glareThreshold, 0.6f + 30 * 0.0035f, 1e-6);
    engine.views[0] = {nullptr, 0, 0, 640, 360};
    EXPECT_FLOAT_EQ(engine.outputParams(0.01f).smokeScale, 0.5f); // below the limit: unchanged
}

// The anchor's y is the middle of the 16-pixel line, and x is shifted by half or all of the text's
// width. Rounding comes after that shift: "SW" centred on 99.5 starts at 91.5 and rounds to 92,
// and 50.6 - 8 = 42.6 rounds to 43.
TEST(OverlayQuads, TextRunsAlignAndRoundToWholePixels) {
    const FontGrid font{8, 16, 128, 96};
    struct Case {
        float x, y;
        int32_t alignment;
        const char* text;
        float firstX, firstY;
    };
    const Case cases[] = {
        {100, 50, kAlignCentre, "N", 96, 42},
        {100, 50, kAlignRight, "NE", 84, 42},
        {100.4f, 50.3f, kAlignLeft, "E", 100, 42},
        {99.5f, 50.6f, kAlignCentre, "SW", 92, 43},
    };
    for (const Case& c : cases) {
        OverlayLists lists;
        lists.texts.push_back({c.x, c.y, c.text, c.alignment, {1, 1, 1, 1}});
        std::vector<OverlayQuad> quads;
        appendOverlayQuads(lists, font, quads);
        ASSERT_EQ(quads.size(), std::strlen(c.text)) << c.text;
        EXPECT_EQ(quads[0].rect[0], c.firstX) << c.text;
        EXPECT_EQ(quads[0].rect[1], c.firstY) << c.text;
        EXPECT_EQ(quads[0].rect[2], c.firstX + 8) << c.text;
        EXPECT_EQ(quads[0].rect[3], c.firstY + 16) << c.text;
    }
}

TEST(OverlayQuads, GlyphsSpacesAndSolidRectangles) {
    const FontGrid font{8, 16, 128, 96};
    OverlayLists lists;
    lists.rects.push_back({1, 2, 3, 4, {0.5f, 0.25f, 1, 0.75f}});
    lists.texts.push_back(
        {0, 8, std::string("A \x7f") + static_cast<char>(0xE9) + "\x01", kAlignLeft, {1, 0, 0, 1}});
    std::vector<OverlayQuad> quads;
    appendOverlayQuads(lists, font, quads);
    ASSERT_EQ(quads.size(), 5u); // the rectangle and four glyphs; the space advances only
    // A negative texture coordinate marks a solid rectangle, which takes no glyph from the font.
    EXPECT_EQ(quads[0].uv[0], -1.0f);
    EXPECT_EQ(quads[0].colour[1], 0.25f);
    // 'A' is glyph 33: column 1, row 2.
    EXPECT_FLOAT_EQ(quads[1].uv[0], 8.0f / 128);
    EXPECT_FLOAT_EQ(quads[1].uv[1], 32.0f / 96);
    EXPECT_FLOAT_EQ(quads[1].uv[2], 16.0f / 128);
    EXPECT_FLOAT_EQ(quads[1].uv[3], 48.0f / 96);
    EXPECT_EQ(quads[2].rect[0], 16.0f);                      // after the space
    EXPECT_FLOAT_EQ(quads[2].uv[0], (95 % 16) * 8.0f / 128); // the degree glyph
    // A byte above 127 and a control character both draw the question mark.
    const float questionU = (31 % 16) * 8.0f / 128;
    // The degree glyph (95) and the question mark (31) both sit in column 15, so only the row
    // tells them apart.
    const float questionV = (31 / 16) * 16.0f / 96;
    for (int i : {3, 4}) {
        EXPECT_FLOAT_EQ(quads[i].uv[0], questionU) << i;
        EXPECT_FLOAT_EQ(quads[i].uv[1], questionV) << i;
    }
    EXPECT_EQ(quads[4].colour[0], 1.0f);
}

// Text starts at 24, 24 and the box adds 10 pixels at the sides and 8 above and below, which is
// all that's left without lines. The second panel is 4 characters wide, counting the space, and 3
// lines high, so its box ends at 66, 80.
TEST(TextPanel, BoxFitsTheLinesAndOddCharactersDrawAsQuestionMarks) {
    const FontGrid font{8, 16, 128, 96};
    std::vector<OverlayQuad> quads;
    appendTextPanel({}, font, 0.0f, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].rect[0], 14.0f);
    EXPECT_EQ(quads[0].rect[1], 16.0f);
    EXPECT_EQ(quads[0].rect[2], 34.0f);
    EXPECT_EQ(quads[0].rect[3], 32.0f);
    EXPECT_FLOAT_EQ(quads[0].colour[3], 0.55f);

    quads.clear();
    appendTextPanel({L"ab", L"c d\u00e9", std::wstring(1, static_cast<wchar_t>(0x0141))}, font, 0.0f, quads);
    ASSERT_EQ(quads.size(), 1u + 2 + 3 + 1);
    EXPECT_EQ(quads[0].rect[2], 34.0f + 4 * 8);
    EXPECT_EQ(quads[0].rect[3], 32.0f + 3 * 16);
    EXPECT_EQ(quads[1].rect[0], 24.0f);
    EXPECT_EQ(quads[1].rect[1], 24.0f);
    EXPECT_EQ(quads[4].rect[0], 24.0f + 2 * 8); // 'd' after the space
    EXPECT_EQ(quads[4].rect[1], 24.0f + 16);
    const float questionU = (31 % 16) * 8.0f / 128;
    EXPECT_FLOAT_EQ(quads[5].uv[0], questionU); // U+00E9
    EXPECT_FLOAT_EQ(quads[6].uv[0], questionU); // U+0141, whose low byte is printable
    EXPECT_FLOAT_EQ(quads[6].colour[0], 0.85f);
}

// Continuation lines start with two spaces that count towards the limit: at 4 characters,
// "abcdefghij" keeps 4 on its first line and 2 on each later one. An empty line stays as one empty
// line.
TEST(TextPanel, LongLinesBreakAtSpacesOrInsideAnOverlongWord) {
    struct Case {
        std::wstring line;
        size_t maxChars;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"short", 10, {L"short"}},
        {L"", 4, {L""}},
        {L"abc def ghi", 5, {L"abc", L"  def", L"  ghi"}},
        {L"abc def ghi", 7, {L"abc def", L"  ghi"}},
        {L"abcdefghij", 4, {L"abcd", L"  ef", L"  gh", L"  ij"}},
        {L"ab   cd", 4, {L"ab", L"  cd"}}, // the spaces at the break go
        {L"abc", 1, {L"a", L"b", L"c"}},   // too narrow for an indent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapPanelLines({c.line}, c.maxChars), c.expected)
            << toNarrow(c.line) << " / " << c.maxChars;
    }
}

TEST(TextPanel, EveryGlyphAndTheBoxStayInsideTheView) {
    const FontGrid font{8, 16, 128, 96};
    std::wstring sky =
        L"sky  2024-07-04 21:30 local   51.4779, -0.0015 facing 180 deg   42000 stars to mag 6.5"
        L"   Moon 46% lit, alt 77 az 202";
    std::wstring tasks = L"CPU use 12.3% of all cores   workers 14   tasks:";
    for (int i = 0; i < 25; ++i) {
        tasks += L" 123456789";
    }
    const std::vector<std::wstring> lines = {L"VELARION 1.4.2   60.0 fps", sky, tasks,
                                             std::wstring(300, L'x')};
    // Wrapping adds or removes only spaces, and spaces draw no quad, so this count plus the box
    // holds for every width.
    size_t printable = 0;
    for (const std::wstring& line : lines) {
        printable +=
            static_cast<size_t>(std::count_if(line.begin(), line.end(), [](wchar_t c) { return c != L' '; }));
    }
    // At width 100 a line has room for 8 characters: 24 + 64 + 10 = 98, and a ninth would pass the
    // edge.
    for (const float width : {1432.0f, 640.0f, 100.0f}) {
        std::vector<OverlayQuad> quads;
        appendTextPanel(lines, font, width, quads);
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads.size(), 1 + printable) << width; // nothing is cut off
        for (const OverlayQuad& quad : quads) {
            EXPECT_LE(quad.rect[2], width) << width;
        }
    }
    std::vector<OverlayQuad> unlimited;
    appendTextPanel(lines, font, 0.0f, unlimited);
    // The 300 x characters must remain the longest line; the task line already has 298, so
    // lengthening it changes this width.
    EXPECT_EQ(unlimited[0].rect[2], 34.0f + 300 * 8); // no view width: the lines stay whole
}

} // namespace
} // namespace vl
