#pragma once
// One output of the renderer per engine view: a window output presents
// through a swap chain, an output without a window keeps its picture in an
// off-screen colour target with a readback buffer (preview picture,
// captures). Every output also owns the targets whose size follows the
// output and the quality budget. Plain data owned by the renderer, which
// creates and releases the GPU objects.

#include "gpu/buffer.h"
#include "gpu/swapchain.h"
#include "gpu/texture.h"
#include "render/pipelines.h"
#include "render/sky_background.h"

#include <cstdint>
#include <vector>

namespace vl {

inline constexpr int kBloomLevels = 6;
// The formats the drawing pipelines are built for.
inline constexpr VkFormat kSdrOutputFormat = kSdrTargetFormat;
inline constexpr VkFormat kHdrOutputFormat = kHalfFloatTargetFormat;
inline constexpr VkFormat kSceneFormat = kHalfFloatTargetFormat;
// The bloom levels: packed floats (half the memory traffic of half floats)
// where the device can draw into, filter and copy them, else half floats. The
// renderer's `bloomFormat` says which; the bloom pipelines draw in it.
inline constexpr VkFormat kPackedBloomFormat = VK_FORMAT_B10G11R11_UFLOAT_PACK32;
inline constexpr VkFormat kFallbackBloomFormat = VK_FORMAT_R16G16B16A16_SFLOAT;

// Where the picture sits in a readback buffer: tightly packed rows.
struct ReadbackFootprint {
    uint64_t offset = 0;
    uint32_t rowPitch = 0; // bytes
    uint32_t width = 0;
    uint32_t height = 0;
    VkFormat format = VK_FORMAT_UNDEFINED;
};

// The parts of an output's night background that follow only the sky and
// the view (see render/shaders/sky_background.hlsl and sky_background.h), at
// output size: the composite reads `textures[shown]`; a redraw after the sky
// has turned is spread over frames into the other one, from the view record
// it began with.
struct SkyBackgroundTargets {
    GpuTexture textures[2];
    GpuBuffer skyline; // one tangent of elevation per pixel column, for the background being drawn
    int32_t shown = 0;
    bool valid = false; // textures[shown] was drawn from `shownInputs`
    SkyBackgroundInputs shownInputs;
    int32_t redrawFrame = -1; // of the redraw into textures[1 - shown]; -1: none
    SkyBackgroundInputs redrawInputs;
    std::vector<uint8_t> redrawView;
};

struct RenderOutput {
    bool valid = false;
    bool hasWindow = false;
    bool hdr = false;
    bool tearing = false;
    bool drawn = false;            // cleared when a frame begins
    bool captureRequested = false; // cleared when a frame begins
    void* window = nullptr;        // the HWND; null off-screen
    GpuSwapChain swapChain;
    std::vector<GpuTexture> backBuffers; // the chain's images (not owned; their views are), with their states
    // Framebuffers on the back buffers, one each, when the composite can draw
    // into them (the chain's format is the output's); else empty.
    std::vector<VkFramebuffer> backBufferFramebuffers;
    // This frame's picture went straight into the acquired back buffer.
    bool pictureInSwapChain = false;
    // The composite's destination: the picture of an off-screen output, and
    // for a window output the frame copied into the acquired image where it
    // cannot be drawn there directly.
    GpuTexture offscreenTarget;
    VkFramebuffer pictureFramebuffer = VK_NULL_HANDLE;
    GpuBuffer readback;
    ReadbackFootprint readbackFootprint;
    int32_t width = 0;
    int32_t height = 0;
    VkFormat format = kSdrOutputFormat;
    GpuTexture sceneTarget;
    GpuTexture smokeTarget;
    VkFramebuffer sceneFramebuffer = VK_NULL_HANDLE;
    VkFramebuffer smokeFramebuffer = VK_NULL_HANDLE;
    GpuTexture persistence[2];
    int32_t persistenceIndex = 0;
    bool historyValid = false;
    // The spark splat's tiles over the scene target: a count and a list
    // offset for each.
    GpuBuffer sparkTiles;
    int32_t sparkTileColumns = 0;
    int32_t sparkTileRows = 0;
    // The smoke splat's table over the smoke target (see renderer_smoke.cpp):
    // its counts and their offsets, for each frame's records cut into up to
    // `smokeTileChunks` chunks.
    GpuBuffer smokeTiles;
    int32_t smokeTileColumns = 0;
    int32_t smokeTileRows = 0;
    uint32_t smokeTileChunks = 0;
    GpuTexture bloomDown[kBloomLevels];
    GpuTexture bloomUp[kBloomLevels];
    VkFramebuffer bloomDownFramebuffers[kBloomLevels] = {};
    VkFramebuffer bloomUpFramebuffers[kBloomLevels] = {};
    // The fold, at the scene's size: the finest bloom up level with the scene
    // and the smoke laid over it, so that the composite reads them with one
    // sample per pixel. Layer 0: the scene behind the smoke, the smoke's light
    // and the bloom at its strength, with the smoke's transmittance in alpha;
    // layer 1: the bloom alone. Drawn into both layers at once; where it is
    // the finest up level's size and twice the coarser one's (the scene at
    // half the output's size) it draws that level itself, and bloomUp[0] is
    // not drawn.
    GpuTexture fold;
    VkImageView foldLayerViews[2] = {};
    VkFramebuffer foldFramebuffer = VK_NULL_HANDLE;
    SkyBackgroundTargets skyBackground;
    float renderScale = 0.0f; // the scales the targets were built for; 0 = not built
    float smokeScale = 0.0f;
};

struct TargetSize {
    int32_t width = 1;
    int32_t height = 1;
    bool operator==(const TargetSize&) const = default;
};

// The sizes of the size-dependent targets of an output.
struct OutputTargetSizes {
    TargetSize scene;
    TargetSize smoke;
    TargetSize bloom[kBloomLevels]; // bloomDown[i] and bloomUp[i] alike
};

// trunc(size x scale) with anything below 2 (NaN included) taken as 1.
int32_t scaledTargetExtent(int32_t size, float scale);
// The scene and smoke targets at their scales of the full output size, and
// the bloom chain halving the full output size six times (rounding up).
OutputTargetSizes outputTargetSizes(int32_t width, int32_t height, float renderScale, float smokeScale);

// Whether a bloom level of width x height is computed by groups rather than
// drawn: a level of fewer than 16 of the software rasterizer's 64 x 64 tiles
// would leave most of its threads idle, as each tile is one thread's.
bool bloomLevelComputed(int32_t width, int32_t height);

// The output format by the HDR flag.
inline VkFormat outputFormat(bool hdr) {
    return hdr ? kHdrOutputFormat : kSdrOutputFormat;
}

} // namespace vl
