// The renderer on a real device (lavapipe here), with the validation layer
// where it is installed: every test ends with zero validation messages.

#include "render/renderer.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "gpu/states.h"
#include "gpu/timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "add_buffers_spv.h"

namespace vl {
namespace {

// Asks for an adapter without software rendering first and falls back on the software device, so
// the tests also run on a machine without a GPU.
bool pickAdapter(AdapterInfo& adapter) {
    return selectAdapter(L"", false, adapter) || selectAdapter(L"", true, adapter);
}

// Gives each test a new renderer and a log in a folder of its own. A test must release the
// resources it made before it ends, since TearDown destroys the renderer and then expects a
// message count of zero.
class RendererDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openLogFile(folder.file(L"log.txt"));
        RendererDesc desc;
        ASSERT_TRUE(pickAdapter(desc.adapter)) << "no Vulkan adapter";
        desc.debugLayer = true;
        renderer = std::make_unique<Renderer>();
        std::wstring error;
        ASSERT_TRUE(renderer->initialize(desc, &error)) << toNarrow(error);
        // Held separately because TearDown reads the message counter after the renderer has been
        // destroyed.
        instance = renderer->instance;
#ifndef _WIN32
        // Natively the layer is installed; the tests rely on its silence.
        ASSERT_TRUE(instance->validation);
#endif
    }

    void TearDown() override {
        // Destroyed before the count is read, so that messages about leaked or still used objects
        // are included.
        renderer.reset();
        if (instance != nullptr) {
            EXPECT_EQ(instance->validationMessages.load(), 0u) << test::readRaw(folder.file(L"log.txt"));
        }
        closeLogFile();
    }

    // A buffer the CPU reads after the frame.
    GpuBuffer readbackBuffer(uint64_t size) {
        GpuBuffer buffer;
        // Made directly on the device and not through the renderer, so the test owns it and
        // releases it with destroyGpuBuffer.
        EXPECT_EQ(createGpuBuffer(renderer->device, size, GpuHeap::Readback, GpuState::CopyDest, buffer),
                  VK_SUCCESS);
        return buffer;
    }

    test::TestFolder folder;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<GpuInstance> instance;
};

TEST_F(RendererDeviceTest, CreatesEveryDeviceObject) {
    const Renderer& r = *renderer;
    EXPECT_NE(r.device.queue, VK_NULL_HANDLE);
    EXPECT_NE(r.fence, VK_NULL_HANDLE);
    EXPECT_NE(r.queryHeap, VK_NULL_HANDLE);
    // Each frame slot has its own command buffer and mapped buffers, so the CPU can fill one slot
    // while the GPU still works on the other.
    for (int slot = 0; slot < kFrameSlots; ++slot) {
        EXPECT_NE(r.allocators[slot].buffer, VK_NULL_HANDLE);
        EXPECT_NE(r.uploadBuffers[slot].mapped, nullptr);
        EXPECT_NE(r.counterReadback[slot].mapped, nullptr);
        EXPECT_NE(r.timestampReadback[slot].mapped, nullptr);
    }
    // The null views take the first two slots, 0 for reading and 1 for unordered access. Their
    // positions are fixed, so they have to be created before other views.
    EXPECT_EQ(r.nullSrvSlot, 0u);
    EXPECT_EQ(r.nullUavSlot, 1u);
    EXPECT_EQ(r.stagingViews.size(), kStagingViewCount);
    EXPECT_EQ(r.shaderViews.size(), kShaderViewCount);
    EXPECT_GT(r.report.timestampFrequency, 0u);
    EXPECT_EQ(r.waveOpsUsed, r.report.waveOps);

    // The rows this machine reports, for the record.
    std::printf("validation layer: %s\n", r.instance->validation ? "on" : "off");
    for (const auto& [label, value] : adapterReportLines(r.report)) {
        std::printf("%s: %s\n", toNarrow(label).c_str(), toNarrow(value).c_str());
    }
    std::printf("%s\n", adapterJson(r.report).dump().c_str());
}

TEST_F(RendererDeviceTest, TransitionAddsOneBarrierAndNoneWhenAlreadyInState) {
    Renderer& r = *renderer;
    GpuBuffer buffer = r.createBuffer(1024, BufferUse::UnorderedAccess);
    GpuTexture texture = r.createTexture(16, 8, VK_FORMAT_R16G16B16A16_SFLOAT,
                                         TextureUse::RenderTarget | TextureUse::UnorderedAccess);
    ASSERT_NE(buffer.resource, VK_NULL_HANDLE);
    ASSERT_NE(texture.resource, VK_NULL_HANDLE);
    // A texture that can be a render target starts in that state, which is why the first
    // transition to it below adds no barrier.
    EXPECT_EQ(texture.state, GpuState::RenderTarget);
    EXPECT_NE(texture.rtvSlot, kNoSlot);
    EXPECT_NE(texture.uavSlot, kNoSlot);

    ASSERT_TRUE(r.beginFrame());
    // The first call queues a barrier and updates the tracked state at once, so the second finds
    // the buffer already there, even before a flush.
    r.transition(buffer, GpuState::UnorderedAccess);
    r.transition(buffer, GpuState::UnorderedAccess);
    EXPECT_EQ(r.pendingBarriers.size(), 1u);
    r.transition(texture, GpuState::RenderTarget);
    EXPECT_EQ(r.pendingBarriers.size(), 1u);
    r.transition(texture, GpuState::NonPixelShaderResource);
    // A UAV barrier orders accesses without changing a state, so it is queued as an entry of its
    // own: one for the buffer, one for the texture and this one make three.
    r.uavBarrier();
    EXPECT_EQ(r.pendingBarriers.size(), 3u);
    r.flushBarriers();
    EXPECT_TRUE(r.pendingBarriers.empty());
    r.transition(texture, GpuState::RenderTarget);
    EXPECT_TRUE(r.endFrame());
    // The GPU may still be using both resources after endFrame, so they are destroyed only once it
    // is idle.
    r.waitIdle();
    r.destroyBuffer(buffer);
    r.destroyTexture(texture);
}

// Two transitions of one resource before a flush become one barrier from
// the first state, so that the last one also waits for the work before the
// first (synchronization validation checks the copy after the clear).
TEST_F(RendererDeviceTest, SecondTransitionOfAResourceExtendsItsPendingOne) {
    Renderer& r = *renderer;
    GpuTexture texture = r.createTexture(16, 8, VK_FORMAT_R16G16B16A16_SFLOAT, TextureUse::UnorderedAccess);
    GpuBuffer buffer = r.createBuffer(1024, BufferUse::UnorderedAccess);
    // Sized for 16 x 8 texels of four half floats, 8 bytes each: 1024 bytes.
    GpuBuffer readback = readbackBuffer(16 * 8 * 8);
    ASSERT_TRUE(r.beginFrame());
    r.transition(texture, GpuState::CopyDest);
    // Flushed here because the clear needs the texture in its copy layout, and because the next
    // transitions then start a new pending barrier from CopyDest.
    r.flushBarriers();
    const VkClearColorValue colour{};
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    r.device.fn->vkCmdClearColorImage(r.commandList, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                      &colour, 1, &range);
    r.transition(texture, GpuState::PixelShaderResource | GpuState::NonPixelShaderResource);
    r.transition(texture, GpuState::CopySource);
    // The read state in between has vanished: CopyDest to shader reads and shader reads to
    // CopySource have become one barrier from CopyDest to CopySource.
    ASSERT_EQ(r.pendingBarriers.size(), 1u);
    EXPECT_EQ(r.pendingBarriers[0].before, GpuState::CopyDest);
    EXPECT_EQ(r.pendingBarriers[0].after, GpuState::CopySource);
    // Back to the state it came from: still a barrier, within that state.
    r.transition(buffer, GpuState::UnorderedAccess);
    r.transition(buffer, GpuState::CopySource);
    r.transition(buffer, GpuState::UnorderedAccess);
    // One entry belongs to the texture and one to the buffer, whose three transitions were merged.
    // The buffer began in Common, so that stays the state before, although UnorderedAccess was
    // asked for twice.
    ASSERT_EQ(r.pendingBarriers.size(), 2u);
    EXPECT_EQ(r.pendingBarriers[1].before, GpuState::Common);
    EXPECT_EQ(r.pendingBarriers[1].after, GpuState::UnorderedAccess);
    r.flushBarriers();
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {16, 8, 1};
    r.device.fn->vkCmdCopyImageToBuffer(r.commandList, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                        readback.resource, 1, &region);
    ASSERT_TRUE(r.endFrame());
    ASSERT_TRUE(r.waitIdle());
    destroyGpuBuffer(r.device, readback);
    r.destroyBuffer(buffer);
    r.destroyTexture(texture);
}

// New resources start out zeroed, and a texture passes through every state
// the renderer uses without a validation message.
TEST_F(RendererDeviceTest, NewResourcesAreZeroAndStatesChainCleanly) {
    Renderer& r = *renderer;
    GpuBuffer buffer = r.createBuffer(64, BufferUse::UnorderedAccess);
    GpuTexture texture = r.createTexture(4, 4, VK_FORMAT_R8G8B8A8_UNORM,
                                         TextureUse::RenderTarget | TextureUse::UnorderedAccess);
    // Holds the 64 bytes of the buffer followed by 4 x 4 texels of 4 bytes, another 64.
    GpuBuffer readback = readbackBuffer(64 + 4 * 4 * 4);
    ASSERT_TRUE(r.beginFrame());
    // The chain must end in CopySource, since both copies after the loop read from that state.
    // Nothing is written on the way, so the contents should still be those from creation.
    const uint32_t chain[] = {
        GpuState::UnorderedAccess, GpuState::PixelShaderResource | GpuState::NonPixelShaderResource,
        GpuState::CopyDest,        GpuState::RenderTarget,
        GpuState::Common,          GpuState::NonPixelShaderResource,
        GpuState::CopySource};
    for (uint32_t state : chain) {
        r.transition(texture, state);
        // A buffer cannot be a render target, so it takes the indirect-argument state at that
        // step, which the chain would otherwise leave out.
        r.transition(buffer, state == GpuState::RenderTarget ? GpuState::IndirectArgument : state);
        // Flushed at each step, because pending transitions of one resource merge and the states
        // in between would never reach the validation layer.
        r.flushBarriers();
    }
    const VkBufferCopy bufferRegion{0, 0, 64};
    r.device.fn->vkCmdCopyBuffer(r.commandList, buffer.resource, readback.resource, 1, &bufferRegion);
    VkBufferImageCopy imageRegion{};
    // Places the texels right after the buffer's bytes, so that one loop can check both.
    imageRegion.bufferOffset = 64;
    imageRegion.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    imageRegion.imageExtent = {4, 4, 1};
    r.device.fn->vkCmdCopyImageToBuffer(r.commandList, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                        readback.resource, 1, &imageRegion);
    ASSERT_TRUE(r.endFrame());
    r.waitIdle();
    const auto* bytes = static_cast<const uint8_t*>(readback.mapped);
    for (size_t i = 0; i < 64 + 64; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    destroyGpuBuffer(r.device, readback);
    r.destroyBuffer(buffer);
    r.destroyTexture(texture);
}

TEST_F(RendererDeviceTest, TableWithFewerViewsThanSlotsHoldsNullViews) {
    Renderer& r = *renderer;
    GpuBuffer a = r.createBuffer(256, BufferUse::ShaderRead);
    GpuBuffer b = r.createBuffer(256, BufferUse::UnorderedAccess);
    // 64 elements of 4 bytes cover the 256-byte buffer exactly.
    ASSERT_TRUE(r.createStructuredSrv(a, 4, 64));
    ASSERT_TRUE(r.createStructuredUav(b, 4, 64));
    ASSERT_TRUE(r.beginFrame());
    const uint32_t srvs[] = {a.srvSlot, kNoSlot};
    // One view may appear several times in a table: here at u0, u2 and u7, with empty places
    // between them.
    const uint32_t uavs[] = {b.uavSlot, kNoSlot, b.uavSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot, b.uavSlot};
    r.bindTables(BindPoint::Compute, srvs, uavs);
    // The first table of the first frame starts at view 0, so the table pointer below can be taken
    // from the start of the heap.
    ASSERT_EQ(r.boundTable[0], 0);
    const GpuView* table = &r.shaderViews[0];
    EXPECT_EQ(table[0].buffer, a.resource);
    // Covers both kinds of missing input: t1 was passed as kNoSlot, and the places after it were
    // not passed at all. Both must hold null views and not whatever was there before.
    for (uint32_t i = 1; i < kTableSrvCount; ++i) {
        EXPECT_EQ(table[i].kind, GpuViewKind::Null) << "t" << i;
    }
    const bool uavPresent[kTableUavCount] = {true, false, true, false, false, false, false, true};
    for (uint32_t i = 0; i < kTableUavCount; ++i) {
        // The unordered-access views follow the read views inside a table, so u0 lies at index
        // kTableSrvCount.
        EXPECT_EQ(table[kTableSrvCount + i].kind, uavPresent[i] ? GpuViewKind::Buffer : GpuViewKind::Null)
            << "u" << i;
    }
    // The next table follows; the second slot's tables start half-way.
    r.bindTables(BindPoint::Graphics, {}, {});
    EXPECT_EQ(r.boundTable[1], static_cast<int64_t>(kTableViewCount));
    EXPECT_TRUE(r.endFrame());
    ASSERT_TRUE(r.beginFrame());
    r.bindTables(BindPoint::Compute, srvs, {});
    // The second frame uses the other slot, whose tables begin at kShaderViewsPerSlot. Its writes
    // therefore leave alone the views that the first frame's work may still be reading.
    EXPECT_EQ(r.boundTable[0], static_cast<int64_t>(kShaderViewsPerSlot));
    EXPECT_TRUE(r.endFrame());
    r.waitIdle();
    r.destroyBuffer(a);
    r.destroyBuffer(b);
}

// Ring data through a transient view, a null view for the missing input,
// a constant buffer from the ring and a UAV, computed and read back.
TEST_F(RendererDeviceTest, ComputeReadsRingDataConstantsAndNullViews) {
    Renderer& r = *renderer;
    GpuProgram program;
    // The bindings name two read buffers, t0 and t1, but the test supplies a view only for t0, so
    // bindTables has to fill t1 with a null view.
    const std::vector<GpuBinding> bindings = {
        {kSrvBindingBase + 0, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER},
        {kSrvBindingBase + 1, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER},
        {kUavBindingBase + 0, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER},
        {kConstantBindingBase + 0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER},
    };
    ASSERT_EQ(createComputeProgram(r.device, kAddBuffersSpirv, bindings, program), VK_SUCCESS);
    constexpr uint32_t kCount = 100;
    GpuBuffer output = r.createBuffer(kCount * 4, BufferUse::UnorderedAccess);
    ASSERT_TRUE(r.createStructuredUav(output, 4, kCount));
    GpuBuffer readback = readbackBuffer(kCount * 4);

    ASSERT_TRUE(r.beginFrame());
    // Ring memory belongs to the frame that is open, so it is taken after beginFrame and has to be
    // filled before endFrame submits the work.
    UploadAllocation input = r.allocUpload(kCount * 4, 16);
    ASSERT_TRUE(input.valid());
    for (uint32_t i = 0; i < kCount; ++i) {
        static_cast<uint32_t*>(input.cpu)[i] = i * 3;
    }
    // The first word is what gets added to each element: element 2 holds 6 and must come out as
    // 1006.
    const uint32_t params[4] = {1000, kCount, 0, 0};
    r.setConstants(BindPoint::Compute, 0, r.uploadConstants(params, sizeof params));
    const uint32_t srvs[] = {r.transientSrv(input, 4, kCount)};
    const uint32_t uavs[] = {output.uavSlot};
    r.bindTables(BindPoint::Compute, srvs, uavs);
    r.transition(output, GpuState::UnorderedAccess);
    r.dispatchIfNonzero(program, 0); // records nothing
    // The group count is rounded up: (100 + 63) / 64 = 2. Plain division would give one group of
    // 64 and leave the last 36 elements unwritten.
    r.dispatchIfNonzero(program, (kCount + 63) / 64);
    // This transition also makes the copy wait for the shader's writes, so it has to stand between
    // the dispatch and the copy and be flushed before the copy.
    r.transition(output, GpuState::CopySource);
    r.flushBarriers();
    const VkBufferCopy region{0, 0, kCount * 4};
    r.device.fn->vkCmdCopyBuffer(r.commandList, output.resource, readback.resource, 1, &region);
    ASSERT_TRUE(r.endFrame());
    r.waitIdle();

    const auto* result = static_cast<const uint32_t*>(readback.mapped);
    for (uint32_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(result[i], i * 3 + 1000) << i;
    }
    destroyGpuBuffer(r.device, readback);
    r.destroyBuffer(output);
    destroyGpuProgram(r.device, program);
}

TEST_F(RendererDeviceTest, FramesReadBackOnlyFromTheThird) {
    Renderer& r = *renderer;
    // Six frames use each of the two slots three times, so both the empty first use and the
    // repeated reading are covered.
    for (uint32_t frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(r.beginFrame());
        EXPECT_EQ(r.frameSlot, static_cast<int32_t>(frame & 1));
        if (frame < 2) {
            EXPECT_EQ(r.readbackFrames, 0u);
        } else {
            // The slot holds what the frame two frames back wrote.
            EXPECT_EQ(r.readbackFrames, frame - 1);
            // Frame 2 finds 0xF000 from frame 0, and frame 5 finds 0xF003 from frame 3. A value
            // from another frame would mean the wrong slot was read.
            EXPECT_EQ(r.counterWords[0], 0xF000u + frame - 2);
            // The test writes no timestamps itself; the two come from the frame's own start and
            // end, which are the points 0 and 7 used below.
            EXPECT_EQ(r.readTimestampCount, 2u);
            // Zero is allowed, since start and end may fall on the same tick of a coarse clock.
            EXPECT_GE(r.timestampInterval(0, 7), 0.0);
            EXPECT_EQ(r.timestampInterval(0, 3), 0.0); // never written
        }
        r.flushBarriers();
        // Marks this slot's readback buffer with the frame number, for the check made when the
        // slot comes round again two frames later.
        r.device.fn->vkCmdFillBuffer(r.commandList, r.counterReadback[r.frameSlot].resource, 0, 4,
                                     0xF000u + frame);
        ASSERT_TRUE(r.endFrame());
        // The slot remembers the fence value of its last submission, which tells the renderer when
        // the slot may be used again.
        EXPECT_EQ(r.slotFenceValue[frame & 1], r.fenceValue);
    }
    EXPECT_EQ(r.frameCounter, 6u);
}

TEST_F(RendererDeviceTest, FenceWaitRepeatsTimeOutsAndThenCountsTheDeviceAsLost) {
    Renderer& r = *renderer;
    ASSERT_TRUE(r.beginFrame());
    ASSERT_TRUE(r.endFrame());
    // The wait runs in steps of 20 ms and gives up after 60. This value is signalled by the frame
    // just ended, so the wait returns as soon as the work is done.
    EXPECT_EQ(r.waitFence(r.fenceValue, 20, 60), VK_SUCCESS);
    // A value nobody signals: three time-outs, then the device is given up on.
    EXPECT_EQ(r.waitFence(r.fenceValue + 1, 20, 60), VK_ERROR_DEVICE_LOST);
}

// A frame of slot 0 whose work waits for a gate that only the test opens:
// after the give-up time the device counts as lost, and until the work has
// run its command pool is not reset and the targets it may use stay.
TEST_F(RendererDeviceTest, WorkThatDoesNotFinishIsNeitherResetNorReleased) {
    Renderer& r = *renderer;
    // A short limit, so that the waits that are meant to fail below do not hold up the test.
    r.gpuGiveUpMs = 50;
    const int index = r.createOffscreenOutput(32, 16, false);
    ASSERT_EQ(index, 0);
    RenderOutput& output = r.outputs[0];
    r.ensureOutputTargets(output, 1.0f, 0.5f);
    // Only the handle is kept, to show later that the same image is still in place and was not
    // replaced.
    const VkImage scene = output.sceneTarget.resource;
    ASSERT_NE(scene, VK_NULL_HANDLE);

    VkSemaphore gate = VK_NULL_HANDLE;
    ASSERT_EQ(createTimeline(r.device, gate), VK_SUCCESS);
    ASSERT_TRUE(r.beginFrame());
    ASSERT_EQ(r.frameSlot, 0);
    // The test closes and submits the command buffer itself, in place of endFrame, so that it can
    // add the wait for the gate to the submission.
    ASSERT_EQ(r.device.fn->vkEndCommandBuffer(r.commandList), VK_SUCCESS);
    // The renderer has to be told that its list is closed, because it was closed without its
    // knowledge.
    r.listOpen = false;
    const uint64_t gateValue = 1;
    // The submission signals the next value of the renderer's own fence, so the renderer's waits
    // depend on this work as on a normal frame.
    const uint64_t signalValue = r.fenceValue + 1;
    const VkPipelineStageFlags stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    // Timeline semaphores take their values from this chained structure: wait until the gate
    // reaches 1, then set the fence to signalValue.
    VkTimelineSemaphoreSubmitInfo values{VK_STRUCTURE_TYPE_TIMELINE_SEMAPHORE_SUBMIT_INFO};
    values.waitSemaphoreValueCount = 1;
    values.pWaitSemaphoreValues = &gateValue;
    values.signalSemaphoreValueCount = 1;
    values.pSignalSemaphoreValues = &signalValue;
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.pNext = &values;
    submit.waitSemaphoreCount = 1;
    submit.pWaitSemaphores = &gate;
    submit.pWaitDstStageMask = &stage;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &r.commandList;
    submit.signalSemaphoreCount = 1;
    submit.pSignalSemaphores = &r.fence;
    ASSERT_EQ(r.device.fn->vkQueueSubmit(r.device.queue, 1, &submit, VK_NULL_HANDLE), VK_SUCCESS);
    // These three lines do the bookkeeping of a normal submission. Without them the renderer would
    // not know that slot 0 still has work to wait for.
    r.fenceValue = signalValue;
    r.slotFenceValue[0] = signalValue;
    r.frameCounter += 1;

    EXPECT_FALSE(r.runImmediate([](VkCommandBuffer) {})); // would reset slot 0's pool
    EXPECT_TRUE(r.deviceLost);
    r.resizeOutput(index, 64, 32);
    // The resize to 64 x 32 was refused: the width is still the 32 the output was created with.
    EXPECT_EQ(output.width, 32);
    // At half scale the scene would be 16 x 8, which needs a new image. The old one has to stay,
    // since the blocked work may still use it.
    r.ensureOutputTargets(output, 0.5f, 0.5f);
    EXPECT_EQ(output.sceneTarget.resource, scene);
    // Set by hand because no endFrame runs here. The screenshot must fail, as the GPU has not
    // finished and its picture cannot be read yet.
    output.captureRequested = true;
    r.pendingScreenshotOutput = index;
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(r.readScreenshot(pixels, width, height));
    // Closed so that the text is complete in the file when it is read, and opened again below for
    // the rest of the test and TearDown.
    closeLogFile();
    EXPECT_NE(test::readRaw(folder.file(L"log.txt"))
                  .find("renderer: the GPU has not finished its work after 50 ms"),
              std::string::npos);
    openLogFile(folder.file(L"log.txt"));

    // The gate opens: the work runs, and the renderer can wait for it again.
    const auto signal = reinterpret_cast<PFN_vkSignalSemaphore>(
        r.device.fn->vkGetDeviceProcAddr(r.device.device, "vkSignalSemaphore"));
    ASSERT_NE(signal, nullptr);
    VkSemaphoreSignalInfo open{VK_STRUCTURE_TYPE_SEMAPHORE_SIGNAL_INFO};
    open.semaphore = gate;
    // Signalled from the CPU: raising the gate to 1 meets the wait of the submission, which then
    // runs and signals the renderer's fence.
    open.value = gateValue;
    ASSERT_EQ(signal(r.device.device, &open), VK_SUCCESS);
    // Waiting works again although the device was counted as lost, so the renderer can be torn
    // down in the normal way.
    EXPECT_TRUE(r.waitIdle());
    // The submission waits on the gate, so it may be destroyed only after that work has finished.
    destroyTimeline(r.device, gate);
}

TEST_F(RendererDeviceTest, TimestampsStopAfterSixtyFourInAFrame) {
    Renderer& r = *renderer;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(r.beginFrame());
        if (frame == 0) {
            // beginFrame has already written one timestamp, so these 62 bring the count to 63 and
            // leave room for exactly one more.
            for (int i = 0; i < 62; ++i) {
                r.writeTimestamp(1);
            }
            r.writeTimestamp(3); // the 64th
            r.writeTimestamp(4); // refused
            EXPECT_EQ(r.timestampCount[0], 64u);
            // Indices count from 0, so the 64th timestamp has index 63. The refused one keeps -1,
            // which marks a point that was not written.
            EXPECT_EQ(r.timestampIndex[0][3], 63);
            EXPECT_EQ(r.timestampIndex[0][4], -1);
        }
        ASSERT_TRUE(r.endFrame());
    }
    // Frame 2 began by reading frame 0's slot.
    EXPECT_EQ(r.readTimestampCount, 64u);
    EXPECT_GE(r.timestampInterval(0, 3), 0.0);
    EXPECT_EQ(r.timestampInterval(0, 4), 0.0);
    // The frame's own end timestamp came after the limit and was refused as well, so an interval
    // to point 7 is 0 although the frame did end.
    EXPECT_EQ(r.timestampInterval(0, 7), 0.0);
    r.waitIdle();
}

TEST_F(RendererDeviceTest, RingRefusesWhatDoesNotFitAndKeepsEarlierData) {
    Renderer& r = *renderer;
    ASSERT_TRUE(r.beginFrame());
    const uint8_t first[112] = {1, 2, 3, 4};
    UploadAllocation constants = r.uploadConstants(first, sizeof first);
    ASSERT_TRUE(constants.valid());
    EXPECT_EQ(constants.offset, 0u);
    // Constants take whole blocks of 256 bytes, so the 112 bytes move the ring on to 256 and the
    // next block starts aligned.
    EXPECT_EQ(r.ringOffset, 256u);

    UploadAllocation emitter = r.allocUpload(96, 96);
    ASSERT_TRUE(emitter.valid());
    EXPECT_EQ(emitter.offset % 96, 0u);
    // The offset has to satisfy both alignments at once. If the storage alignment is 64, the first
    // common multiple of 96 and 64 from 256 onwards is 384, while rounding up to 96 alone would
    // give 288.
    EXPECT_EQ(emitter.offset % r.storageAlignment, 0u);

    EXPECT_FALSE(r.allocUpload(r.ringSize + 1, 16).valid());
    // Measured after the oversized request, and then taken in one piece, to bring the ring to the
    // point where even small requests are refused.
    const uint64_t rest = r.ringSize - r.ringOffset;
    EXPECT_TRUE(r.allocUpload(rest, 1).valid());
    const uint64_t full = r.ringOffset;
    EXPECT_FALSE(r.allocUpload(16, 16).valid());
    EXPECT_FALSE(r.uploadConstants(first, 4).valid());
    // A refused request must not move the offset; otherwise one failure would shift or use up
    // space for later ones.
    EXPECT_EQ(r.ringOffset, full);
    EXPECT_EQ(std::memcmp(constants.cpu, first, sizeof first), 0);
    EXPECT_TRUE(r.endFrame());

    ASSERT_TRUE(r.beginFrame());
    // The new frame starts again at 0, but in the upload buffer of the other slot, so data that
    // the previous frame may still be reading is not overwritten.
    EXPECT_EQ(r.ringOffset, 0u);
    EXPECT_TRUE(r.allocUpload(64, 16).valid());
    EXPECT_TRUE(r.endFrame());
    r.waitIdle();
}

TEST_F(RendererDeviceTest, ImmediateUploadsFillBufferAndTexture) {
    Renderer& r = *renderer;
    GpuBuffer buffer = r.createBuffer(1024, BufferUse::ShaderRead);
    std::vector<uint8_t> bytes(1024);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A pattern whose neighbouring bytes differ, so that a shifted or repeated part of the
        // upload would show in the comparison.
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(r.uploadBufferNow(buffer, bytes.data(), bytes.size()));
    // The upload leaves the buffer ready for shader reads, so the copy back below needs a
    // transition of its own.
    EXPECT_EQ(buffer.state, GpuState::NonPixelShaderResource);
    GpuTexture atlas = r.createTexture(256, 256, VK_FORMAT_R8_UNORM, TextureUse::Sampled);
    std::vector<uint8_t> texels(256 * 256, 9);
    ASSERT_TRUE(r.uploadTexture256Now(atlas, texels.data()));

    GpuBuffer readback = readbackBuffer(1024);
    ASSERT_TRUE(r.runImmediate([&](VkCommandBuffer commands) {
        r.transition(buffer, GpuState::CopySource);
        r.flushBarriers();
        const VkBufferCopy region{0, 0, 1024};
        r.device.fn->vkCmdCopyBuffer(commands, buffer.resource, readback.resource, 1, &region);
        // Makes the copy visible to the CPU before the mapped memory is compared.
        recordHostReadBarrier(r.device, commands);
    }));
    EXPECT_EQ(std::memcmp(readback.mapped, bytes.data(), bytes.size()), 0);
    destroyGpuBuffer(r.device, readback);
    r.destroyBuffer(buffer);
    r.destroyTexture(atlas);
}

TEST(RendererDevice, AdaptersListTheSoftwareDeviceOnlyWhenAsked) {
    const std::vector<AdapterInfo> all = enumerateAdapters(true);
    ASSERT_FALSE(all.empty());
    for (const AdapterInfo& adapter : enumerateAdapters(false)) {
        EXPECT_FALSE(adapter.isSoftware);
    }
    AdapterInfo software;
    // The name matches no adapter and must not matter: asking for software selects the software
    // device whatever the name says.
    ASSERT_TRUE(selectAdapter(L"ignored", true, software));
    EXPECT_TRUE(software.isSoftware);
    EXPECT_TRUE(software.d3d12Capable);
    // The software device reports zeros for these fields, so code that reads them must accept 0 as
    // a valid answer.
    EXPECT_EQ(software.subSysId, 0u);
    EXPECT_EQ(software.driverVersion, 0u);
    EXPECT_EQ(software.dedicatedVideoMemory, 0u);
    for (const AdapterInfo& adapter : all) {
        std::printf("adapter: %s, key %s, driver %s, software %d, capable %d\n",
                    toNarrow(adapter.name).c_str(), formatGpuKey(adapter).c_str(),
                    toNarrow(formatDriverVersion(adapter)).c_str(), adapter.isSoftware, adapter.d3d12Capable);
    }
}

// A device without the memory-budget extension reports no budget (0), which
// the budget choice reads as "no budget"; its heap sizes are not budgets.
TEST(RendererDevice, NoMemoryBudgetWithoutTheBudgetExtension) {
    for (const AdapterInfo& adapter : enumerateAdapters(true)) {
        const AdapterHandle& handle = adapter.adapter;
        // ASSERT rather than EXPECT, because the handle's instance is dereferenced just below.
        ASSERT_NE(handle.instance, nullptr);
        GpuDeviceFacts facts;
        readDeviceFacts(*handle.instance, handle.device, facts);
        AdapterReport report;
        ASSERT_TRUE(probeAdapter(adapter, report));
        if (hasExtension(facts, VK_EXT_MEMORY_BUDGET_EXTENSION_NAME)) {
            // The two budgets are added because a device may report its memory under only one of
            // them.
            EXPECT_GT(report.localBudget + report.nonLocalBudget, 0u) << toNarrow(adapter.name);
            continue;
        }
        EXPECT_EQ(report.localBudget, 0u) << toNarrow(adapter.name);
        EXPECT_EQ(report.localUsage, 0u);
        EXPECT_EQ(report.nonLocalBudget, 0u);
    }
}

// An upload ring larger than any memory: initialization stops at that step
// with its text, and the half-built renderer is destroyed cleanly.
TEST(RendererDevice, FailedStepEndsInitializationWithItsText) {
    RendererDesc desc;
    ASSERT_TRUE(pickAdapter(desc.adapter));
    Renderer renderer;
    // 2^42 bytes are 4 TiB. The size is set before initialize, which creates the upload buffer
    // from it.
    renderer.ringSize = 1ull << 42;
    std::wstring error;
    EXPECT_FALSE(renderer.initialize(desc, &error));
    EXPECT_EQ(error, L"Could not create the upload buffer.");
    EXPECT_NE(renderer.fence, VK_NULL_HANDLE); // the steps before it ran
}

TEST(RendererDevice, FailedInitializationReportsAndWaitIdleReturns) {
    RendererDesc desc;
    // Only the name is set, so that it can be recognised in the error text.
    desc.adapter.name = L"Absent"; // no device handle
    Renderer renderer;
    std::wstring error;
    // Without a handle the shared instance is used and the device is not found.
    EXPECT_FALSE(renderer.initialize(desc, &error));
    // rfind with position 0 tests whether the text starts with this prefix. What follows the colon
    // is left open, since it depends on the error.
    EXPECT_EQ(error.rfind(L"Vulkan device creation failed on Absent: ", 0), 0u) << toNarrow(error);
    // There is no device to wait for here, and the call must still return, since cleanup after a
    // failed start may make it.
    renderer.waitIdle();
}

} // namespace
} // namespace vl

namespace vl {
namespace {

// Every pipeline exists, with the wave variants and with the plain ones.
TEST(RendererPipelines, AllPipelinesExistWithAndWithoutWaveOps) {
    test::TestFolder folder;
    openLogFile(folder.file(L"log.txt"));
    // Each round builds a new renderer, because the choice of wave variants is made at
    // initialization.
    for (const bool allowWave : {true, false}) {
        RendererDesc desc;
        ASSERT_TRUE(pickAdapter(desc.adapter));
        desc.debugLayer = true;
        desc.allowWaveOps = allowWave;
        auto renderer = std::make_unique<Renderer>();
        std::wstring error;
        ASSERT_TRUE(renderer->initialize(desc, &error)) << toNarrow(error);
        // Allowing wave operations is not enough: a device without them uses the plain variants in
        // both rounds.
        EXPECT_EQ(renderer->waveOpsUsed, allowWave && renderer->report.waveOps);
        for (int i = 0; i < kPipelineCount; ++i) {
            EXPECT_NE(renderer->pipelines[i].pipeline, VK_NULL_HANDLE) << i;
            // The bloom levels are drawn too; the spark and smoke preparations are compute.
            const bool draws = (i >= kPipelineSparks && i <= kPipelineSky) || i == kPipelineBloomDown ||
                               i == kPipelineBloomUp;
            // A render pass must be present on the pipelines that draw and absent on the compute
            // ones. The range above relies on the order of the pipeline indices, so a new pipeline
            // placed inside it counts as drawing.
            EXPECT_EQ(renderer->pipelines[i].renderPass != VK_NULL_HANDLE, draws) << i;
        }
        // An indirect dispatch has three 32-bit group counts, 12 bytes, and an indirect draw has
        // four 32-bit values, 16 bytes.
        EXPECT_EQ(renderer->dispatchSignature.byteStride, 12u);
        EXPECT_EQ(renderer->drawSignature.byteStride, 16u);
        // Taken before the reset, so that the counter can still be read once the renderer's
        // destruction has added its own messages.
        const std::shared_ptr<GpuInstance> instance = renderer->instance;
        renderer.reset();
        EXPECT_EQ(instance->validationMessages.load(), 0u) << test::readRaw(folder.file(L"log.txt"));
    }
    closeLogFile();
}

} // namespace
} // namespace vl
