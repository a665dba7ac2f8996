#pragma once
// Memory kinds of the three heaps the renderer uses, and the choice of a
// memory type for each.

#include "gpu/vulkan.h"

#include <cstdint>

namespace vl {

enum class GpuHeap {
    Default,  // device-local, GPU only
    Upload,   // host-visible and coherent, written by the CPU, read by the GPU
    Readback, // host-visible and coherent, cached where offered, read by the CPU
};

// Index of the memory type for `heap` among those allowed by `typeBits`, or -1.
int32_t findMemoryType(const VkPhysicalDeviceMemoryProperties& memory, uint32_t typeBits, GpuHeap heap);

} // namespace vl
