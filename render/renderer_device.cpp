// Device creation: the instance (with the validation layer when asked for),
// the device on the chosen adapter, its feature report, the queue, the two
// command pools and lists, the fence, the view tables, the upload ring, the
// readbacks and the timestamp queries. Every step that fails ends
// initialization with its own text.

#include "render/renderer.h"

#include "gpu/queries.h"
#include "gpu/result_text.h"
#include "gpu/states.h"
#include "gpu/timeline.h"

#include <algorithm>
#include <cstring>

namespace vl {
namespace {

std::shared_ptr<GpuInstance> instanceFor(const RendererDesc& desc, std::wstring& error) {
    const std::shared_ptr<GpuInstance>& own = desc.adapter.adapter.instance;
    if (desc.debugLayer && (own == nullptr || !own->validation)) {
        return createGpuInstance(GpuValidation::IfAvailable, error);
    }
    return own != nullptr ? own : sharedGpuInstance(error);
}

// The adapter's device in `instance`, found again by its UUID when the
// instance is not the one that listed it.
VkPhysicalDevice findPhysicalDevice(const GpuInstance& instance, const AdapterHandle& handle) {
    if (handle.instance.get() == &instance) {
        return handle.device;
    }
    for (VkPhysicalDevice device : physicalDevices(instance)) {
        GpuDeviceFacts facts;
        readDeviceFacts(instance, device, facts);
        if (std::memcmp(facts.uuid, handle.uuid, sizeof facts.uuid) == 0) {
            return device;
        }
    }
    return VK_NULL_HANDLE;
}

} // namespace

bool Renderer::createDevice(std::wstring& error) {
    std::wstring reason;
    instance = instanceFor(desc, reason);
    if (instance == nullptr) {
        error = L"Vulkan 1.1 is not available (" + reason + L").";
        return false;
    }
    const VkPhysicalDevice physical = findPhysicalDevice(*instance, desc.adapter.adapter);
    const VkResult result = physical == VK_NULL_HANDLE ? VK_ERROR_INITIALIZATION_FAILED
                                                       : createGpuDevice(instance, physical, device);
    if (result != VK_SUCCESS) {
        destroyGpuDevice(device);
        error = L"Vulkan device creation failed on " + desc.adapter.name + L": " + vulkanResultText(result);
        return false;
    }
    probeFeatures(device.facts, instance.get(), physical, desc.adapter, report);
    report.timestampFrequency = timestampFrequency(device.facts);
    waveOpsUsed = desc.allowWaveOps && report.waveOps;
    const VkDeviceSize minimum = device.facts.properties.limits.minStorageBufferOffsetAlignment;
    storageAlignment = std::max<uint64_t>(minimum, 1);
    return createDeviceObjects(error);
}

bool Renderer::createDeviceObjects(std::wstring& error) {
    for (GpuCommands& commands : allocators) {
        if (createGpuCommandPool(device, commands) != VK_SUCCESS) {
            error = L"Could not create the command allocators.";
            return false;
        }
    }
    for (GpuCommands& commands : allocators) {
        if (allocateGpuCommandBuffer(device, commands) != VK_SUCCESS) {
            error = L"Could not create the command list.";
            return false;
        }
    }
    commandList = allocators[0].buffer;
    if (createTimeline(device, fence) != VK_SUCCESS) {
        error = L"Could not create the fence.";
        return false;
    }
    // The view tables live in the renderer's own memory: nothing to fail.
    resetSlotAllocators();
    return createSlotBuffers(error);
}

bool Renderer::createSlotBuffers(std::wstring& error) {
    for (GpuBuffer& buffer : uploadBuffers) {
        if (createGpuBuffer(device, ringSize, GpuHeap::Upload, GpuState::GenericRead, buffer) != VK_SUCCESS) {
            error = L"Could not create the upload buffer.";
            return false;
        }
    }
    for (int slot = 0; slot < kFrameSlots; ++slot) {
        if (createGpuBuffer(device, kCounterReadbackSize, GpuHeap::Readback, GpuState::CopyDest,
                            counterReadback[slot]) != VK_SUCCESS ||
            createGpuBuffer(device, kTimestampReadbackSize, GpuHeap::Readback, GpuState::CopyDest,
                            timestampReadback[slot]) != VK_SUCCESS) {
            error = L"Could not create the readback buffers.";
            return false;
        }
    }
    if (createTimestampPool(device, kFrameSlots * kTimestampsPerSlot, queryHeap) != VK_SUCCESS) {
        error = L"Could not create the timestamp query heap.";
        return false;
    }
    return true;
}

} // namespace vl
