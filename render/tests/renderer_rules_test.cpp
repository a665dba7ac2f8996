// Renderer rules that need no device: slot allocators, the result check and
// its log lines, and where the upload ring places a request.

#include "render/renderer.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

TEST(ViewSlots, NullViewsTakeTheFirstTwoAndTheLowestFreeSlotComesNext) {
    Renderer r;
    r.resetSlotAllocators();
    EXPECT_EQ(r.nullSrvSlot, 0u);
    EXPECT_EQ(r.nullUavSlot, 1u);
    uint32_t a = r.allocViewSlot();
    uint32_t b = r.allocViewSlot();
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 3u);
    r.freeViewSlot(a);
    EXPECT_EQ(a, kNoSlot);
    EXPECT_EQ(r.allocViewSlot(), 2u); // the slot given back is the next one out

    // Null-view slots, transient slots and "none" are never given back.
    const size_t before = r.freeViewSlots.size();
    for (uint32_t slot : {0u, 1u, 4096u, 4607u, kNoSlot}) {
        uint32_t variable = slot;
        r.freeViewSlot(variable);
        EXPECT_EQ(variable, kNoSlot) << slot;
    }
    EXPECT_EQ(r.freeViewSlots.size(), before);
}

TEST(ViewSlots, ExhaustionYieldsNoSlot) {
    Renderer r;
    r.resetSlotAllocators();
    for (uint32_t i = 2; i < kLongLivedViewSlots; ++i) {
        ASSERT_EQ(r.allocViewSlot(), i);
    }
    EXPECT_EQ(r.allocViewSlot(), kNoSlot);
    for (uint32_t i = 0; i < kRtvSlotCount; ++i) {
        ASSERT_EQ(r.allocRtvSlot(), i);
    }
    EXPECT_EQ(r.allocRtvSlot(), kNoSlot);
    uint32_t rtv = 255;
    r.freeRtvSlot(rtv);
    EXPECT_EQ(rtv, kNoSlot);
    EXPECT_EQ(r.allocRtvSlot(), 255u);
    uint32_t none = kNoSlot;
    r.freeRtvSlot(none);
    EXPECT_TRUE(r.freeRtvSlots.empty());
}

class CheckResultTest : public ::testing::Test {
  protected:
    void SetUp() override { openLogFile(folder.file(L"log.txt")); }
    void TearDown() override { closeLogFile(); }
    std::string logText() { return test::readRaw(folder.file(L"log.txt")); }
    test::TestFolder folder;
};

TEST_F(CheckResultTest, ClassifiesResultsAndLogsTheStep) {
    struct Case {
        VkResult result;
        const char* expectedLine; // empty: nothing logged
        bool lost;
    };
    const Case cases[] = {
        {VK_SUCCESS, "", false},
        {VK_TIMEOUT, "", false},
        {VK_SUBOPTIMAL_KHR, "", false},
        {VK_ERROR_OUT_OF_DEVICE_MEMORY,
         "renderer: Present failed: out of video memory (VK_ERROR_OUT_OF_DEVICE_MEMORY)", false},
        {VK_ERROR_OUT_OF_DATE_KHR,
         "renderer: Present failed: the swap chain is out of date (VK_ERROR_OUT_OF_DATE_KHR)", false},
        {VK_ERROR_DEVICE_LOST,
         "renderer: device lost during Present: the graphics device was lost (VK_ERROR_DEVICE_LOST)", true},
    };
    for (const Case& c : cases) {
        Renderer r;
        const size_t before = logText().size();
        r.checkResult(c.result, L"Present");
        const std::string added = logText().substr(before);
        EXPECT_EQ(r.deviceLost, c.lost) << c.result;
        if (c.expectedLine[0] == '\0') {
            EXPECT_TRUE(added.empty()) << added;
        } else {
            EXPECT_NE(added.find(std::string(c.expectedLine) + "\n"), std::string::npos) << added;
        }
    }
}

TEST_F(CheckResultTest, DeviceLossStaysSet) {
    Renderer r;
    r.checkResult(VK_ERROR_DEVICE_LOST, L"frame");
    r.checkResult(VK_SUCCESS, L"frame");
    r.checkResult(VK_ERROR_OUT_OF_HOST_MEMORY, L"frame");
    EXPECT_TRUE(r.deviceLost);
}

TEST(RendererWithoutDevice, WaitIdleReturnsAtOnce) {
    Renderer r;
    r.waitIdle();
    EXPECT_EQ(r.fenceValue, 0u);
}

TEST(UploadRingPlacement, AlignsByRemainderAndRefusesWhatDoesNotFit) {
    struct Case {
        uint64_t offset, size, alignment, ringSize;
        int64_t expected;
    };
    const Case cases[] = {
        {0, 16, 16, 1024, 0},         {1, 16, 16, 1024, 16},
        {100, 96, 96, 1024, 192},  // any alignment, not only powers of two
        {97, 8, 0, 1024, 97},      // 0 acts as 1
        {1000, 24, 8, 1024, 1000}, // ends exactly at the end
        {1000, 25, 8, 1024, -1},   // one byte past the end
        {1020, 4, 8, 1024, -1},    // the aligned start itself is at the end
        {0, 1025, 1, 1024, -1},    // larger than the whole ring
        {0, UINT64_MAX, 1, 1024, -1}, {2000, 1, 1, 1024, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeInRing(c.offset, c.size, c.alignment, c.ringSize), c.expected)
            << c.offset << " " << c.size << " " << c.alignment;
    }
}

} // namespace
} // namespace vl

#include "render/shader_set.h"

namespace vl {
namespace {

// Only storage images of the given format change; sampled images and
// malformed words are left alone.
TEST(ShaderSet, StorageImageFormatPatch) {
    // Header, then OpTypeImage %1 %2 2D 0 0 0 sampled format.
    const uint32_t image = (9u << 16) | 25u;
    const std::vector<uint32_t> words = {0x07230203, 0x10300, 0,     10, 0, image, 1, 2, 1, 0, 0, 0,
                                         2,          1,       image, 3,  2, 1,     0, 0, 0, 1, 1};
    const std::vector<uint32_t> patched =
        withStorageImageFormat(words, kSpirvFormatRgba32f, kSpirvFormatRgba16f);
    ASSERT_EQ(patched.size(), words.size());
    EXPECT_EQ(patched[13], kSpirvFormatRgba16f); // storage image
    EXPECT_EQ(patched[22], kSpirvFormatRgba32f); // sampled image
    std::vector<uint32_t> truncated(words.begin(), words.end() - 3);
    EXPECT_EQ(withStorageImageFormat(truncated, 1, 2), truncated);

    // A packed format needs the extended-formats capability, added once
    // after the header.
    const uint32_t capability = (2u << 16) | 17u;
    const std::vector<uint32_t> packed =
        withStorageImageFormat(words, kSpirvFormatRgba32f, kSpirvFormatR11fG11fB10f);
    ASSERT_EQ(packed.size(), words.size() + 2);
    EXPECT_EQ(packed[5], capability);
    EXPECT_EQ(packed[6], 49u);
    EXPECT_EQ(packed[15], kSpirvFormatR11fG11fB10f);
    EXPECT_EQ(withStorageImageFormat(packed, kSpirvFormatR11fG11fB10f, kSpirvFormatR11fG11fB10f).size(),
              packed.size());
    EXPECT_EQ(withStorageImageFormat(words, 7, kSpirvFormatR11fG11fB10f), words); // nothing patched
    for (int i = 0; i < kShaderProgramCount; ++i) {
        const ShaderCode code = shaderCode(static_cast<ShaderId>(i));
        ASSERT_GT(code.spirv.size(), 5u) << i;
        EXPECT_EQ(code.spirv[0], 0x07230203u) << code.entryPoint;
    }
}

} // namespace
} // namespace vl

#include "render/particle_buffers.h"
#include "render/pipelines.h"

namespace vl {
namespace {

// Wave variants come all together or not at all.
TEST(Pipelines, WaveVariantsAreChosenTogether) {
    for (const bool wave : {true, false}) {
        for (int i = 0; i < kPipelineCount; ++i) {
            const ShaderId id = pipelineProgram(i, wave);
            const bool isWave = id == ShaderId::CSSimulateWave || id == ShaderId::CSEmitWave ||
                                id == ShaderId::CSSpawnRequestsWave || id == ShaderId::CSSplatSparksWave ||
                                id == ShaderId::CSSplatPuffsWave;
            const bool hasVariant = i == kPipelineSparkSimulate || i == kPipelineSparkEmit ||
                                    i == kPipelineSparkSpawnRequests || i == kPipelineSparkSplat ||
                                    i == kPipelineSmokeSplat;
            EXPECT_EQ(isWave, wave && hasVariant) << i;
        }
    }
    EXPECT_EQ(pipelineProgram(kPipelineSky, false), ShaderId::VSSky);
    EXPECT_EQ(pipelineProgram(kPipelineCompositeHdr, true), ShaderId::VSComposite);
}

// The processor particles that a frame draws: capped by the capacities and by
// the ring beyond its last 8 MiB. The 48 MiB ring itself holds 873813 sparks
// beyond that reserve, fewer than a full capacity.
TEST(CpuParticleCounts, CapsByCapacityAndRing) {
    struct Case {
        uint64_t sparks, smoke, ringOffset, ringSize;
        uint32_t expectedSparks, expectedSmoke;
    };
    constexpr uint64_t ring = 0x3000000;
    constexpr uint64_t reserve = 0x800000;
    const Case cases[] = {
        {2000000, 70000, 0, 0x8000000, 1048576, 65536},          // both capacities
        {2000000, 0, 0, ring, 873813, 0},                        // the default ring
        {100, 5, 0, ring, 100, 5},                               // everything fits
        {2000000, 0, ring - reserve - 48 * 1000, ring, 1000, 0}, // a nearly full ring
        {2000000, 0, ring - reserve - 47, ring, 0, 0},           // less than one record of room
        {10, 10, ring - reserve, ring, 0, 10}, // the reserve reached: no sparks, smoke still
        {10, 10, ring, ring, 0, 10},
    };
    for (const Case& c : cases) {
        const CpuParticleCounts counts =
            cpuParticleCounts(c.sparks, c.smoke, 1048576, 65536, c.ringOffset, c.ringSize);
        EXPECT_EQ(counts.sparks, c.expectedSparks) << c.ringOffset;
        EXPECT_EQ(counts.smoke, c.expectedSmoke) << c.ringOffset;
    }
}

} // namespace
} // namespace vl
