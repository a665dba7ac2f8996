/*
 * Turns a heap kind into required memory property flags and takes the lowest-numbered permitted
 * type that has them all, with a weaker second try where one exists.
 */
#include "gpu/memory.h"

namespace vl {
namespace {

int32_t firstType(const VkPhysicalDeviceMemoryProperties& memory, uint32_t typeBits,
                  VkMemoryPropertyFlags flags) {
    for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
        // Bit i of typeBits permits type i: with typeBits 0b1010 and flags 0 the answer is 1.
        if ((typeBits & (1u << i)) != 0 && (memory.memoryTypes[i].propertyFlags & flags) == flags) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace

int32_t findMemoryType(const VkPhysicalDeviceMemoryProperties& memory, uint32_t typeBits, GpuHeap heap) {
    constexpr VkMemoryPropertyFlags kHost =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    switch (heap) {
    case GpuHeap::Default: {
        const int32_t local = firstType(memory, typeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        return local >= 0 ? local : firstType(memory, typeBits, 0);
    }
    case GpuHeap::Upload:
        return firstType(memory, typeBits, kHost);
    case GpuHeap::Readback: {
        // Cached memory makes CPU reads fast but is optional, so plain coherent memory is the
        // second choice.
        const int32_t cached = firstType(memory, typeBits, kHost | VK_MEMORY_PROPERTY_HOST_CACHED_BIT);
        return cached >= 0 ? cached : firstType(memory, typeBits, kHost);
    }
    }
    return -1;
}

} // namespace vl
