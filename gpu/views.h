#pragma once
// Views as the renderer's descriptor tables hold them: a buffer range, an
// image view or nothing (the null view). At a dispatch or draw they become
// push descriptors of the program's bindings; a null view becomes a null
// descriptor, which reads zero and drops writes.

#include "gpu/device.h"

#include <cstdint>
#include <vector>

namespace vl {

enum class GpuViewKind : uint32_t { Null, Buffer, Image };

struct GpuView {
    GpuViewKind kind = GpuViewKind::Null;
    VkBuffer buffer = VK_NULL_HANDLE;
    uint64_t offset = 0;
    uint64_t range = 0;
    VkImageView image = VK_NULL_HANDLE;
};

// Binding numbers of the compiled programs: t0..t15 at 0..15, s0.. at 8..,
// u0..u7 at 16..23, b0..b2 at 24..26.
inline constexpr uint32_t kSrvBindingBase = 0;
inline constexpr uint32_t kSamplerBindingBase = 8;
inline constexpr uint32_t kUavBindingBase = 16;
inline constexpr uint32_t kConstantBindingBase = 24;
inline constexpr uint32_t kTableSrvCount = 16;
inline constexpr uint32_t kTableUavCount = 8;
inline constexpr uint32_t kConstantBufferCount = 3;

// One binding of a program. A sampler binding takes no view: its sampler is
// pushed with the views at every dispatch and draw. (Immutable samplers in a
// push-descriptor layout are not honoured by every driver: the software
// device samples them as nearest with repeat.)
struct GpuBinding {
    uint32_t binding = 0;
    VkDescriptorType type = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    VkSampler sampler = VK_NULL_HANDLE; // samplers only
};

// What one dispatch or draw binds: a table of 16 SRVs and 8 UAVs and the
// three constant-buffer ranges.
struct GpuBoundViews {
    const GpuView* srvs = nullptr; // kTableSrvCount entries, or null for all null views
    const GpuView* uavs = nullptr; // kTableUavCount entries, or null
    GpuView constants[kConstantBufferCount];
};

// Pushes the descriptors of every binding of a program.
void pushViews(const GpuDevice& device, VkCommandBuffer commands, VkPipelineBindPoint bindPoint,
               VkPipelineLayout layout, const std::vector<GpuBinding>& bindings, const GpuBoundViews& views);

// The view that a binding number takes from `views` (a null view when none).
GpuView viewForBinding(const GpuBoundViews& views, uint32_t binding);

} // namespace vl
