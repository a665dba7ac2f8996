/*
 * Brings the renderer up and down, waits for the GPU to go idle and hands out view slots. Start-up
 * stops at the first step that fails and leaves what was already built to the destructor, which
 * waits for the GPU before it releases anything. Results of the idle wait pass through one check
 * that latches `deviceLost`. Slots are indices into the view tables, kept on free stacks that must
 * be filled before the first allocation.
 */
#include "render/renderer.h"

#include "core/log.h"
#include "gpu/queries.h"
#include "gpu/result_text.h"
#include "gpu/timeline.h"

namespace vl {
namespace {

void fillSlotStack(std::vector<uint32_t>& stack, uint32_t count) {
    stack.clear();
    stack.reserve(count);
    // The counter stays one above the slot pushed, so the unsigned value can end the loop at 0. A
    // count of 3 pushes 2, 1, 0.
    for (uint32_t slot = count; slot > 0; --slot) {
        stack.push_back(slot - 1); // popped from the back: lowest first
    }
}

} // namespace

Renderer::Renderer() {
    // -1 marks a point without a timestamp; the zeros from the field initialisers would read as
    // query 0.
    for (auto& row : timestampIndex) {
        for (int32_t& index : row) {
            index = -1;
        }
    }
    for (int32_t& index : readTimestampIndex) {
        index = -1;
    }
}

Renderer::~Renderer() {
    if (device.device != VK_NULL_HANDLE) {
        // A list left open by an unfinished frame is closed but not submitted.
        if (listOpen) {
            device.fn->vkEndCommandBuffer(commandList);
            listOpen = false;
        }
        if (!waitIdle()) {
            // Given up on, yet perhaps still running: the driver's own wait
            // ends when the work does or when the driver reports the loss.
            device.fn->vkDeviceWaitIdle(device.device);
        }
    }
    releaseAll();
}

// Also runs after a partly failed initialize, so the steps that need a device are skipped without
// one. The device's objects go before the device, and the device before the instance.
void Renderer::releaseAll() {
    const bool hasDevice = device.device != VK_NULL_HANDLE;
    destroyOutputs();
    if (hasDevice) {
        destroyTexture(noiseTexture);
        destroyTexture(fontAtlas);
        for (GpuBuffer& buffer : timestampReadback) {
            destroyGpuBuffer(device, buffer);
        }
        destroyTimestampPool(device, queryHeap);
    }
    pendingBarriers.clear();
    if (hasDevice) {
        for (GpuBuffer& buffer : counterReadback) {
            destroyGpuBuffer(device, buffer);
        }
        for (int i = kParticleBufferCount - 1; i >= 0; --i) {
            destroyBuffer(particleBuffers[i]);
        }
        releasePipelines();
        for (GpuBuffer& buffer : uploadBuffers) {
            destroyGpuBuffer(device, buffer);
        }
    }
    // Cleared only after the textures and buffers are destroyed, since destroying those gives
    // their slots back to these lists.
    freeViewSlots.clear();
    freeRtvSlots.clear();
    rtvViews.clear();
    shaderViews.clear();
    stagingViews.clear();
    if (hasDevice) {
        destroyTimeline(device, fence);
        for (GpuCommands& commands : allocators) {
            destroyGpuCommands(device, commands); // frees the list with its pool
        }
    }
    commandList = VK_NULL_HANDLE;
    destroyGpuDevice(device);
    instance.reset();
    report.info = AdapterInfo{};
    desc.adapter = AdapterInfo{};
}

bool Renderer::initialize(const RendererDesc& newDesc, std::wstring* error) {
    desc = newDesc;
    std::wstring reason;
    if (!createDevice(reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    if (!loadDrawFunctions(device, drawFn)) {
        if (error != nullptr) {
            *error = L"Pipeline creation failed (the GPU driver rejected a shader).";
        }
        return false;
    }
    // createPipelines writes the reason itself, so `error` is passed through.
    if (!createPipelines(error)) {
        return false;
    }
    if (!createParticleBuffers()) {
        if (error != nullptr) {
            *error = L"Could not allocate the particle buffers (out of video memory?)";
        }
        return false;
    }
    // Not fatal: `halfFloatBlendTruncates` keeps its default of false.
    if (!probeHalfFloatBlending()) {
        logMessage(L"renderer: the half-float blending could not be probed; sums are rounded to nearest");
    }
    buildFontAtlas();
    buildNoiseTexture();
    const bool software = device.facts.properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    timedFrameInterval = software ? kSoftwareTimedFrameInterval : 1;
    logMessage(L"renderer: %ls, FL %ls, SM %ls, wave ops %ls, capacity %u sparks / %u smoke",
               report.info.name.c_str(), featureLevelText(report.featureLevel).c_str(),
               shaderModelText(report.shaderModel).c_str(), waveOpsUsed ? L"used" : L"not used",
               desc.sparkCapacity, desc.smokeCapacity);
    return true;
}

void Renderer::checkResult(VkResult result, const wchar_t* step) {
    // Vulkan's errors are negative; success codes such as VK_TIMEOUT or VK_SUBOPTIMAL_KHR pass
    // without a log entry.
    if (result >= 0) {
        return;
    }
    if (result == VK_ERROR_DEVICE_LOST) {
        logMessage(L"renderer: device lost during %ls: %ls", step, vulkanResultText(result).c_str());
        deviceLost = true;
        return;
    }
    logMessage(L"renderer: %ls failed: %ls", step, vulkanResultText(result).c_str());
}

bool Renderer::waitIdle() {
    if (device.queue == VK_NULL_HANDLE || fence == VK_NULL_HANDLE) {
        return true;
    }
    // `fenceValue` advances only once the signal is queued; otherwise later waits would be for a
    // value that nothing signals. At 7, this queues 8 and then waits for 8.
    VkResult result = submitAndSignal(device, VK_NULL_HANDLE, fence, fenceValue + 1);
    if (result == VK_SUCCESS) {
        fenceValue += 1;
        result = waitFence(fenceValue, kIdleWaitMs);
    } else if (result != VK_ERROR_DEVICE_LOST) {
        // The signal could not be queued: wait for the last one instead.
        result = waitFence(fenceValue, kIdleWaitMs);
    }
    // waitFence reports work it gave up on as VK_ERROR_DEVICE_LOST, so this call also sets
    // `deviceLost` then.
    checkResult(result, L"idle wait");
    return result == VK_SUCCESS;
}

// Forgets every slot handed out before, so no resource may still hold one. Only the first 4096
// staging views are on the free stack; the rest are the frames' transient views.
void Renderer::resetSlotAllocators() {
    fillSlotStack(freeViewSlots, kLongLivedViewSlots);
    fillSlotStack(freeRtvSlots, kRtvSlotCount);
    stagingViews.assign(kStagingViewCount, GpuView{});
    shaderViews.assign(kShaderViewCount, GpuView{});
    rtvViews.assign(kRtvSlotCount, VK_NULL_HANDLE);
    // Both null views are the empty view; they differ only in the binding
    // they fill.
    nullSrvSlot = allocViewSlot();
    nullUavSlot = allocViewSlot();
}

uint32_t Renderer::allocViewSlot() {
    if (freeViewSlots.empty()) {
        return kNoSlot;
    }
    const uint32_t slot = freeViewSlots.back();
    freeViewSlots.pop_back();
    return slot;
}

void Renderer::freeViewSlot(uint32_t& slot) {
    // The null views are shared, so recycling one would let its next owner overwrite it for
    // everyone.
    if (slot < kLongLivedViewSlots && slot != nullSrvSlot && slot != nullUavSlot) {
        if (slot < stagingViews.size()) {
            stagingViews[slot] = GpuView{};
        }
        freeViewSlots.push_back(slot);
    }
    slot = kNoSlot;
}

uint32_t Renderer::allocRtvSlot() {
    if (freeRtvSlots.empty()) {
        return kNoSlot;
    }
    const uint32_t slot = freeRtvSlots.back();
    freeRtvSlots.pop_back();
    return slot;
}

void Renderer::freeRtvSlot(uint32_t& slot) {
    if (slot != kNoSlot) {
        if (slot < rtvViews.size()) {
            // Drops the handle only; the image view itself is not destroyed here.
            rtvViews[slot] = VK_NULL_HANDLE;
        }
        freeRtvSlots.push_back(slot);
    }
    // Clearing the caller's variable makes a second call with it do nothing. A slot pushed twice
    // would later go to two owners.
    slot = kNoSlot;
}

} // namespace vl
