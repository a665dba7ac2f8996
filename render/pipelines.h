#pragma once
// The renderer's 30 pipelines in their fixed order, the static samplers and
// the two indirect-argument layouts.

#include "gpu/vulkan.h"
#include "render/shader_set.h"

#include <cstdint>

namespace vl {

enum PipelineIndex : int {
    kPipelineSparkInit = 0,
    kPipelineSparkSimulate = 1,
    kPipelineSparkPrepRequests = 2,
    kPipelineSparkEmit = 3,
    kPipelineSparkSpawnRequests = 4,
    kPipelineSparkFinalize = 5,
    kPipelineSmokeInit = 6,
    kPipelineSmokeSimulate = 7,
    kPipelineSmokePrepRequests = 8,
    kPipelineSmokeEmit = 9,
    kPipelineSmokeSpawnRequests = 10,
    kPipelineSmokeFinalize = 11,
    kPipelinePersist = 12,
    kPipelineBloomDown = 13,
    kPipelineBloomUp = 14,
    kPipelineExposure = 15,
    kPipelineSparks = 16,
    kPipelineSmoke = 17,
    kPipelineCompositeSdr = 18,
    kPipelineCompositeHdr = 19,
    kPipelineOverlaySdr = 20,
    kPipelineOverlayHdr = 21,
    kPipelineSky = 22,
    kPipelineSparkPrepare = 23,
    kPipelineSparkTileScan = 24,
    kPipelineSparkScatter = 25,
    kPipelineSparkSplat = 26,
    kPipelineSmokePrepare = 27,
    kPipelineSmokeScatter = 28,
    kPipelineSmokeSplat = 29,
};
inline constexpr int kPipelineCount = 30;

// Static samplers s0 (linear, clamp), s1 (point, clamp), s2 (linear, wrap).
inline constexpr int kStaticSamplerCount = 3;

// Target formats of the drawing pipelines. The swap chains here offer only
// BGRA8, so the 8-bit pipelines render in that order.
inline constexpr VkFormat kHalfFloatTargetFormat = VK_FORMAT_R16G16B16A16_SFLOAT;
inline constexpr VkFormat kSdrTargetFormat = VK_FORMAT_B8G8R8A8_UNORM;

// Programs beyond the fixed table, some in forms specialised for what a
// frame uses, each form built when first needed: the composite (pipelines 18
// and 19 are its general forms, which read every switch at run time), the
// sky background and its skyline, the bloom's down pass for the first or a later level
// (pipeline 13 reads which from its pass constants), and its up pass for a
// level exactly twice as large as the coarser one; the same bloom passes
// as compute programs, for the small levels; and the bloom's fold.
enum class VariantProgram : int {
    CompositeSdr,
    CompositeHdr,
    SkyBackground,
    Skyline,
    BloomDown,
    BloomUpDouble,
    BloomDownGroups,
    BloomUpGroups,
    BloomUpDoubleGroups,
    BloomFold,
};

// The program a pipeline is built from (the vertex program of a drawing
// pipeline): the wave variant, where one exists, exactly when `waveOps`.
ShaderId pipelineProgram(int pipeline, bool waveOps);

// What an indirect dispatch or draw reads: records of `byteStride` bytes.
struct IndirectSignature {
    uint32_t byteStride = 0;
    bool created = false;
};
inline constexpr uint32_t kDispatchArgumentStride = 12; // three u32 group counts
inline constexpr uint32_t kDrawArgumentStride = 16;     // vertices, instances, first vertex, first instance

} // namespace vl
