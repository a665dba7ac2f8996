#pragma once
// The renderer of one engine: the device on the chosen adapter, one queue
// with one command list recorded per frame, two frame slots with their
// command pools and fence values, the view tables with their slot
// allocators, the upload ring, readbacks and timestamp queries.
//
// Everything runs on the thread that created it; the CPU and the GPU meet
// only at the fence, with at most two frames in flight. A lost device is
// never repaired here: `deviceLost` is set and the owner rebuilds the engine.
//
// Sections: creation parameters and constants; the class (construction and
// initialization, result check and idle wait, slot allocators, resource
// creators, frame protocol, upload ring and constants, tables and barriers,
// timestamps, immediate uploads); its fields.

#include "gpu/barriers.h"
#include "gpu/buffer.h"
#include "gpu/commands.h"
#include "gpu/device.h"
#include "gpu/draw_functions.h"
#include "gpu/program.h"
#include "gpu/texture.h"
#include "gpu/views.h"
#include "render/adapter_report.h"
#include "render/adapters.h"
#include "render/composite_switches.h"
#include "render/output_frame.h"
#include "render/particle_buffers.h"
#include "render/pipelines.h"
#include "render/render_output.h"
#include "show/particle_records.h"
#include "show/sim_constants.h"
#include "show/spark_emitter.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vl {

struct RendererDesc {
    AdapterInfo adapter;
    uint32_t sparkCapacity = 0x100000;
    uint32_t smokeCapacity = 0x10000;
    uint32_t sparkRequestCapacity = 0x40000;
    uint32_t smokeRequestCapacity = 0x4000;
    bool debugLayer = false; // the validation layer, where it is installed
    bool allowWaveOps = true;
};

inline constexpr int kFrameSlots = 2;
inline constexpr uint32_t kLongLivedViewSlots = 4096;
inline constexpr uint32_t kTransientSrvsPerSlot = 256;
inline constexpr uint32_t kStagingViewCount =
    kLongLivedViewSlots + kFrameSlots * kTransientSrvsPerSlot; // 4608
inline constexpr uint32_t kShaderViewsPerSlot = 16384;
inline constexpr uint32_t kShaderViewCount = kFrameSlots * kShaderViewsPerSlot; // 32768
inline constexpr uint32_t kTableViewCount = kTableSrvCount + kTableUavCount;    // 24
inline constexpr uint32_t kRtvSlotCount = 256;
inline constexpr uint64_t kRingSize = 0x3000000; // 48 MiB per frame slot
inline constexpr uint64_t kConstantAlignment = 256;
inline constexpr uint64_t kCounterReadbackSize = 256;
inline constexpr uint64_t kTimestampReadbackSize = 512;
inline constexpr uint32_t kTimestampsPerSlot = 64;
inline constexpr int kTimestampPoints = 12;
inline constexpr uint32_t kSoftwareTimedFrameInterval = 8;
inline constexpr uint32_t kFrameWaitMs = 5000;
inline constexpr uint32_t kIdleWaitMs = 10000;
// A fence wait that times out is repeated: resetting a pool or reading a slot's
// readbacks while its commands still run is undefined. Work still unfinished
// after this long counts as a lost device.
inline constexpr uint32_t kGpuGiveUpMs = 60000;

enum class BindPoint : int { Compute = 0, Graphics = 1 };

// One specialised form of a variant program; `failed` when the driver
// rejected it (it is not tried again).
struct ProgramVariant {
    VariantProgram program = VariantProgram::CompositeSdr;
    std::vector<int32_t> values;
    GpuProgram built;
    bool failed = false;
};
enum class BufferUse { ShaderRead, UnorderedAccess };

// Ring memory of the current frame slot; `cpu` is null when it was refused.
struct UploadAllocation {
    void* cpu = nullptr;
    VkBuffer buffer = VK_NULL_HANDLE;
    uint64_t offset = 0;
    uint64_t size = 0;
    bool valid() const { return cpu != nullptr; }
};

// The place of a request in a ring of `ringSize` bytes whose first `offset`
// bytes are taken: `offset` rounded up to a multiple of `alignment` (0 acts
// as 1), or -1 when the request does not fit in the rest.
int64_t placeInRing(uint64_t offset, uint64_t size, uint64_t alignment, uint64_t ringSize);

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // On false `error` (when given) holds the reason; the renderer must then
    // be destroyed.
    bool initialize(const RendererDesc& desc, std::wstring* error);

    // Logs a failed result of `step` and sets `deviceLost` for the lost-device class.
    void checkResult(VkResult result, const wchar_t* step);
    // Signals the fence and waits for it (see kGpuGiveUpMs). False when the
    // GPU did not finish: the device then counts as lost, and nothing the
    // GPU may still use is to be released or reset. True without a device.
    bool waitIdle();
    // Waits until the fence reaches `value`, at most `sliceMs` at a time, for
    // at most `giveUpMs` (`gpuGiveUpMs` when not given); then
    // VK_ERROR_DEVICE_LOST. Each time-out is logged.
    VkResult waitFence(uint64_t value, uint32_t sliceMs, uint32_t giveUpMs);
    VkResult waitFence(uint64_t value, uint32_t sliceMs) { return waitFence(value, sliceMs, gpuGiveUpMs); }

    // Long-lived view slots: the lowest free first; kNoSlot when exhausted.
    uint32_t allocViewSlot();
    // Returns a slot (not a null view's, none of 4096 and above) and sets it to kNoSlot.
    void freeViewSlot(uint32_t& slot);
    uint32_t allocRtvSlot();
    void freeRtvSlot(uint32_t& slot);
    // Fills both free lists and reserves the two null views.
    void resetSlotAllocators();

    // Device-local resources, zeroed once. A failure leaves `resource` null
    // and no slots.
    GpuBuffer createBuffer(uint64_t size, BufferUse use);
    bool createStructuredSrv(GpuBuffer& buffer, uint32_t stride, uint32_t count);
    bool createStructuredUav(GpuBuffer& buffer, uint32_t stride, uint32_t count);
    bool createRawUav(GpuBuffer& buffer);
    GpuTexture createTexture(int32_t width, int32_t height, VkFormat format, TextureUse use,
                             uint32_t layers = 1);
    // Releases the resource and its slots (only between frames or at the end).
    void destroyBuffer(GpuBuffer& buffer);
    void destroyTexture(GpuTexture& texture);

    // The two ends of a frame. beginFrame waits for the slot, reads its
    // readbacks from the third frame on and opens the list; endFrame resolves
    // the timestamps, closes and submits. False: the device is lost.
    bool beginFrame();
    bool endFrame();

    UploadAllocation allocUpload(uint64_t size, uint64_t alignment);
    UploadAllocation uploadConstants(const void* data, uint64_t size);
    // A structured view on ring data in this frame's transient slots.
    uint32_t transientSrv(const UploadAllocation& allocation, uint32_t stride, uint32_t count);
    void setConstants(BindPoint point, uint32_t index, const UploadAllocation& allocation);
    // A GPU-written buffer as constant buffer `index` (the whole buffer).
    void setConstantBuffer(BindPoint point, uint32_t index, const GpuBuffer& buffer);

    void bindTables(BindPoint point, std::span<const uint32_t> srvSlots, std::span<const uint32_t> uavSlots);
    void transition(GpuBuffer& buffer, uint32_t newState);
    void transition(GpuTexture& texture, uint32_t newState);
    void uavBarrier();
    void flushBarriers();
    // Pushes the bound table and constants for the program's bindings.
    void pushBoundViews(const GpuProgram& program, BindPoint point);
    void dispatchIfNonzero(const GpuProgram& program, uint32_t groupsX);

    void writeTimestamp(int point);
    // Milliseconds between two points of the frame read back last; 0 when
    // either was not written.
    double timestampInterval(int from, int to) const;

    bool uploadBufferNow(GpuBuffer& buffer, const void* data, uint64_t size);
    // For a 256 x 256 single-byte texture and 256 rows of 256 bytes.
    bool uploadTexture256Now(GpuTexture& texture, const void* data);
    // Records `work` into the first slot's list, submits it and waits.
    // Only between frames.
    bool runImmediate(const std::function<void(VkCommandBuffer)>& work);

    // Outputs. Both creators return the index in `outputs`, or -1 on failure
    // (logged for a window output). `window` is the HWND.
    int createWindowOutput(void* window, int32_t width, int32_t height, bool hdr, bool allowTearing);
    int createOffscreenOutput(int32_t width, int32_t height, bool hdr);
    // Takes the swap chain's images as the output's back buffers.
    bool acquireBackBuffers(RenderOutput& output);
    void releaseOutputTargets(RenderOutput& output);
    // (Re)builds the size-dependent targets when a scale changed or they are missing.
    void ensureOutputTargets(RenderOutput& output, float renderScale, float smokeScale);
    // Between frames only; nothing for the same size or an invalid output.
    void resizeOutput(int index, int32_t width, int32_t height);
    // Waits until a new frame can start without more than two in flight;
    // false on a time-out.
    bool waitFrameLatency(uint32_t timeoutMs);
    // Records one output's frame (after the simulation): `viewConstants`
    // holds the 1552-byte view record, `quads` 48-byte overlay quads and
    // `sprites` 64-byte sky sprites. Nothing for an invalid output, a lost
    // device or missing targets.
    void renderOutput(int index, const void* viewConstants, const OutputParams& params, const void* quads,
                      uint32_t quadCount, const void* sprites, uint32_t spriteCount);
    // A copy of the view constants for a target of sx, sy times the output's
    // size, in the ring (1792 bytes).
    UploadAllocation scaledViewConstants(const void* viewConstants, float sx, float sy);

    // The picture of `pendingScreenshotOutput` as B, G, R, 255 pixels (waits
    // for the GPU first); false when nothing is pending or readable.
    bool readScreenshot(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height);

    // The overlay's font atlas and the smoke's noise texture; a failure
    // leaves the texture absent, which its draw tolerates.
    void buildFontAtlas();
    void buildNoiseTexture();
    // Uploads single-byte texels, `width` bytes per row, and leaves the
    // texture readable by pixel and non-pixel shaders. Between frames only.
    bool uploadTextureBytesNow(GpuTexture& texture, const uint8_t* texels);
    // The static samplers, the 30 pipelines (wave or plain variants as
    // `waveOpsUsed` says) and the indirect layouts. Every pipeline is tried;
    // on any failure false with the reason in `error`.
    bool createPipelines(std::wstring* error);
    // The form of `program` whose specialization constants 0, 1, ... hold
    // `values`, built when first asked for; null when the driver rejected it.
    const GpuProgram* variantProgram(VariantProgram program, std::span<const int32_t> values);

    // The particle buffers, their views and the identity list; false when a
    // buffer could not be had.
    bool createParticleBuffers();
    // Records one frame of the GPU particle simulation: the show's burst
    // uploads and spawn requests of `work`, with its two totals as the
    // emission thread counts. Completes the renderer's fields of `constants`.
    void simulate(const EmissionLists& work, SimConstants& constants);
    // Copies processor-simulated particles for drawing (after simulate).
    void uploadCpuParticles(const Particle* sparks, uint64_t sparkCount, const SmokeParticle* smoke,
                            uint64_t smokeCount);
    // Views of the prepared sparks and puffs and their buffers, and of the
    // particle counts the preparations read.
    bool createPreparedSparkViews();
    // Sets `halfFloatBlendTruncates` from a blend the device does; false
    // when it could not (the field keeps its value). Between frames only.
    bool probeHalfFloatBlending();
    // An indirect dispatch of the currently bound compute tables.
    void dispatchIndirect(const GpuProgram& program, GpuBuffer& arguments, uint64_t offset);

    // --- fields ---
    RendererDesc desc;
    AdapterReport report;
    bool deviceLost = false;
    bool waveOpsUsed = false;
    bool needsParticleInit = true;

    std::shared_ptr<GpuInstance> instance;
    GpuDevice device;
    VkCommandBuffer commandList = VK_NULL_HANDLE; // the current slot's
    GpuCommands allocators[kFrameSlots];
    VkSemaphore fence = VK_NULL_HANDLE; // timeline
    uint64_t fenceValue = 0;
    uint64_t slotFenceValue[kFrameSlots] = {};
    uint64_t frameCounter = 0;
    int32_t frameSlot = 0;
    bool listOpen = false;
    uint32_t gpuGiveUpMs = kGpuGiveUpMs;

    std::vector<GpuView> stagingViews; // long-lived views, then the transient SRVs
    std::vector<GpuView> shaderViews;  // the tables, half per frame slot
    std::vector<VkImageView> rtvViews;
    std::vector<uint32_t> freeViewSlots;
    std::vector<uint32_t> freeRtvSlots;
    uint32_t nullSrvSlot = kNoSlot;
    uint32_t nullUavSlot = kNoSlot;
    uint32_t tableCursor = 0;
    uint32_t transientSrvCursor = 0;
    int64_t boundTable[2] = {-1, -1}; // shaderViews index per bind point
    GpuView boundConstants[2][kConstantBufferCount];

    GpuBuffer uploadBuffers[kFrameSlots];
    uint64_t ringSize = kRingSize;
    uint64_t ringOffset = 0;
    uint64_t storageAlignment = 16; // the device's structured-view offset alignment

    GpuBuffer counterReadback[kFrameSlots];
    std::vector<GpuBarrier> pendingBarriers;

    VkSampler staticSamplers[kStaticSamplerCount] = {};
    VkFormat bloomFormat = kFallbackBloomFormat; // chosen with the pipelines
    // Small bloom levels are computed by groups (bloomLevelComputed); false
    // draws every level (the tests compare the two).
    bool computesSmallBloomLevels = true;
    GpuProgram pipelines[kPipelineCount];
    std::deque<ProgramVariant> programVariants; // a deque keeps the programs in place
    IndirectSignature dispatchSignature;
    IndirectSignature drawSignature;

    GpuBuffer particleBuffers[kParticleBufferCount];
    uint32_t cpuSparkCount = 0;
    uint32_t cpuSmokeCount = 0;
    uint32_t aliveIndex = 0;              // the ping-pong index: which list the simulation reads
    uint32_t recentSparkEmission[2] = {}; // sparks emitted by this frame's and the last frame's simulation
    // From this many expected sparks on, the small ones are added by tiles;
    // fewer are cheaper drawn.
    uint64_t splatFromSparks = 4096;
    // From this many expected puffs on, the small ones are added by tiles;
    // the splat's passes cost more than they save for fewer.
    uint64_t splatFromPuffs = 4096;
    // The device's additive blending rounds half-float sums toward zero
    // (else to nearest); the splat rounds its sums alike.
    bool halfFloatBlendTruncates = false;
    UploadAllocation simConstantsAddress; // this frame's, for the spark draws
    VkQueryPool queryHeap = VK_NULL_HANDLE;
    GpuBuffer timestampReadback[kFrameSlots];
    uint32_t timestampCount[kFrameSlots] = {};
    int32_t timestampIndex[kFrameSlots][kTimestampPoints] = {};
    // Every how many frames the timestamps are written. On the software
    // device each timestamp costs a pass of its own, all of its threads woken
    // for it (a frame's eight about a tenth of the frame), so there one frame
    // in kSoftwareTimedFrameInterval is timed; what the timings feed
    // (statistics, the adaptive quality, the hybrid split) averages over
    // seconds.
    uint32_t timedFrameInterval = 1;
    bool frameTimed[kFrameSlots] = {};

    // What the last readback delivered (the frame two frames back).
    uint32_t readbackFrames = 0;
    uint32_t readTimestampCount = 0;
    uint64_t readTicks[kTimestampsPerSlot] = {};
    int32_t readTimestampIndex[kTimestampPoints] = {}; // of the last delivered frame that was timed
    uint32_t counterWords[kCounterReadbackSize / 4] = {};

    GpuTexture fontAtlas;
    GpuTexture noiseTexture;
    int32_t fontCellWidth = 8;
    int32_t fontCellHeight = 16;
    int32_t fontAtlasWidth = 0;
    int32_t fontAtlasHeight = 0;

    GpuDrawFunctions drawFn;
    std::vector<RenderOutput> outputs;
    int32_t pendingScreenshotOutput = -1;
    // Sync interval 1 (wait for the display) when set, else 0.
    bool presentSync = true;

  private:
    bool createDevice(std::wstring& error);
    bool createDeviceObjects(std::wstring& error);
    bool createSlotBuffers(std::wstring& error);
    bool zeroNewBuffer(GpuBuffer& buffer);
    bool clearNewTexture(GpuTexture& texture, uint32_t initialState);
    void readSlotReadbacks(int slot);
    int storeOutput(RenderOutput&& output);
    // The readback buffer and footprint for `picture` (the output's picture).
    bool createReadback(RenderOutput& output, const GpuTexture& picture);
    VkPresentModeKHR presentModeFor(const RenderOutput& output) const;
    void destroyOutput(RenderOutput& output);
    void destroyOutputs();
    void clearOutputMarks();
    void copyForReadback(RenderOutput& output, GpuTexture& picture);
    void copyIntoSwapChain(RenderOutput& output);
    // The end-of-frame copies of every drawn output.
    void finishOutputs();
    VkResult submitFrame();
    void presentOutputs();
    void makePictureTarget(RenderOutput& output);
    UploadAllocation passConstants(const PassConstants& pass);
    void beginTargetPass(VkFramebuffer framebuffer, const GpuProgram& program, const GpuTexture& target,
                         bool clear);
    void endTargetPass();
    void useGraphics(const GpuProgram& program);
    void dispatch2d(const GpuProgram& program, uint32_t groupsX, uint32_t groupsY);
    void drawScene(RenderOutput& output, const UploadAllocation& viewAddress,
                   const UploadAllocation& sceneView, const void* sprites, uint32_t spriteCount);
    // The splat's tile table of a new scene target (missing when it could not be had).
    void createSparkTiles(RenderOutput& output);
    // Zeroes the record and large-spark counts before an output's sparks,
    // and its tile counts when they are used.
    void resetSparkCounts(RenderOutput& output, bool splat);
    // About how many sparks this frame draws: the simulated ones as last read
    // back with those made since, and the uploaded ones.
    uint64_t expectedSparks() const;
    // Whether the small sparks of this frame go by tiles: only where the
    // tiles exist and enough sparks make the passes worth their cost.
    bool splatsSparks(const RenderOutput& output) const;
    // The sparks of one output whose scaled view constants are `sceneView`:
    // the visible ones as records, the small ones added into the scene target
    // when `splat` (both outside a render pass; the splat writes every pixel),
    // then the drawing of the others, or of all when not `splat` (inside the
    // scene target's pass).
    void prepareSparks(RenderOutput& output, const UploadAllocation& sceneView,
                       const UploadAllocation& simulation, bool splat);
    void splatSparks(RenderOutput& output, const UploadAllocation& sceneView);
    void drawLargeSparks(const UploadAllocation& sceneView, bool splat);
    // The smoke splat's table of a new smoke target (missing when it could not be had).
    void createSmokeTiles(RenderOutput& output);
    // Whether the small puffs of this frame go by tiles: only where the
    // tiles exist and about `splatFromPuffs` puffs or more are drawn (the
    // simulated ones as last read back, and the uploaded ones).
    bool splatsSmoke(const RenderOutput& output) const;
    uint64_t expectedPuffs() const;
    // How many chunks this frame's records are cut into for the splat: about
    // one for each kPuffsPerChunk expected puffs, as many as the table holds at most.
    uint32_t smokeChunks(const RenderOutput& output) const;
    // The puffs of one output whose scaled view constants are `smokeView` as
    // records, counted in the smoke tiles when `splat`; then the small ones
    // added into the smoke target by tiles when `splat` (both outside a
    // render pass; the splat writes every pixel), then the drawing of the
    // large ones, or of all when not `splat` (inside the smoke target's pass).
    void prepareSmoke(RenderOutput& output, const UploadAllocation& smokeView, const OutputParams& params,
                      bool splat);
    void splatSmoke(RenderOutput& output, const UploadAllocation& smokeView);
    void drawLargePuffs(const UploadAllocation& smokeView, bool splat);
    void drawSmoke(RenderOutput& output, const UploadAllocation& smokeView, const OutputParams& params);
    GpuTexture& applyPersistence(RenderOutput& output, const UploadAllocation& viewAddress,
                                 const OutputParams& params);
    void applyBloom(RenderOutput& output, const GpuTexture& colour, const OutputParams& params,
                    float bloomStrength);
    // The finest up level drawn at the scene's size with the scene and the
    // smoke laid over it (see RenderOutput::fold).
    void drawFold(RenderOutput& output, const GpuTexture& colour, float glare, float bloomStrength,
                  bool drawsTheLevel);
    void createFold(RenderOutput& output, int32_t width, int32_t height);
    // One bloom level drawn by `program` from `sources` (a triangle over the level).
    void drawBloomLevel(const GpuProgram& program, GpuTexture& level, VkFramebuffer framebuffer,
                        const PassConstants& pass, std::span<const uint32_t> sources);
    // One small bloom level computed by the form `form` of `program` (groups
    // of 8 x 8); false, with nothing recorded, for a level that is drawn.
    bool computeBloomLevel(VariantProgram program, std::span<const int32_t> form, GpuTexture& level,
                           const PassConstants& pass, std::span<const uint32_t> sources);
    void measureExposure(RenderOutput& output, const OutputParams& params);
    void createSkylineBuffer(RenderOutput& output);
    // Redraws the output's sky background, at once or spread over frames,
    // when it no longer stands for the sky of `viewConstants`.
    void drawSkyBackground(RenderOutput& output, const void* viewConstants);
    // Starts a redraw from `viewConstants`: keeps its record, works out the skyline.
    bool beginSkyRedraw(RenderOutput& output, const SkyBackgroundInputs& inputs, const void* viewConstants);
    // Draws `band` of the redraw into the texture not shown.
    void drawSkyRows(RenderOutput& output, RowBand band);
    void composite(RenderOutput& output, const UploadAllocation& viewAddress,
                   const CompositeSwitches& switches, const void* quads, uint32_t quadCount);
    // The acquired back buffer when the composite can draw into it this frame.
    GpuTexture* compositeIntoSwapChain(RenderOutput& output, VkFramebuffer& framebuffer);
    // Acquires this frame's image of a window output once, rebuilding the
    // chain when it must; false when there is no image to draw into.
    bool acquireSwapChainImage(RenderOutput& output);
    void releaseBackBuffers(RenderOutput& output);
    void releaseAll();
    void releasePipelines();
};

} // namespace vl
