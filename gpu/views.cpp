/*
 * Turns a program's binding list and the currently bound views into push descriptors. pushViews
 * walks the bindings, asks viewForBinding for the view behind each number, and fills a buffer or
 * image description according to the descriptor type. All writes then go to set 0 in a single
 * call.
 */
#include "gpu/views.h"

namespace vl {
namespace {

bool isImageType(VkDescriptorType type) {
    return type == VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE || type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE ||
           type == VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
}

} // namespace

// The number ranges decide the table: 25 gives constants[1], 18 gives uavs[2], 5 gives srvs[5],
// and 27 or more gives a null view. The SRV test has no lower bound as its base is 0. Sampler
// numbers from 8 up also land in the SRV range, so pushViews ignores the view for them.
GpuView viewForBinding(const GpuBoundViews& views, uint32_t binding) {
    if (binding >= kConstantBindingBase && binding < kConstantBindingBase + kConstantBufferCount) {
        return views.constants[binding - kConstantBindingBase];
    }
    if (binding >= kUavBindingBase && binding < kUavBindingBase + kTableUavCount) {
        return views.uavs != nullptr ? views.uavs[binding - kUavBindingBase] : GpuView{};
    }
    if (binding < kSrvBindingBase + kTableSrvCount) {
        return views.srvs != nullptr ? views.srvs[binding - kSrvBindingBase] : GpuView{};
    }
    return GpuView{};
}

void pushViews(const GpuDevice& device, VkCommandBuffer commands, VkPipelineBindPoint bindPoint,
               VkPipelineLayout layout, const std::vector<GpuBinding>& bindings, const GpuBoundViews& views) {
    std::vector<VkWriteDescriptorSet> writes;
    // Sized in full up front, because the writes keep pointers to these elements until the push;
    // growing the vectors in the loop could move them.
    std::vector<VkDescriptorBufferInfo> bufferInfos(bindings.size());
    std::vector<VkDescriptorImageInfo> imageInfos(bindings.size());
    writes.reserve(bindings.size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        const GpuBinding& binding = bindings[i];
        VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
        write.dstBinding = binding.binding;
        write.descriptorCount = 1;
        write.descriptorType = binding.type;
        const GpuView view = viewForBinding(views, binding.binding);
        if (binding.type == VK_DESCRIPTOR_TYPE_SAMPLER) {
            imageInfos[i].sampler = binding.sampler;
            write.pImageInfo = &imageInfos[i];
        } else if (isImageType(binding.type)) {
            // A view of the wrong kind binds as a null view.
            imageInfos[i].imageView = view.kind == GpuViewKind::Image ? view.image : VK_NULL_HANDLE;
            // The image must really be in this layout when the commands run: general for storage
            // access, read-only for sampling.
            imageInfos[i].imageLayout = binding.type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE
                                            ? VK_IMAGE_LAYOUT_GENERAL
                                            : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
            write.pImageInfo = &imageInfos[i];
        } else {
            const bool present = view.kind == GpuViewKind::Buffer;
            bufferInfos[i].buffer = present ? view.buffer : VK_NULL_HANDLE;
            bufferInfos[i].offset = present ? view.offset : 0;
            // Vulkan requires offset 0 and VK_WHOLE_SIZE with a null buffer, so the view's default
            // range of 0 would not do.
            bufferInfos[i].range = present ? view.range : VK_WHOLE_SIZE;
            write.pBufferInfo = &bufferInfos[i];
        }
        writes.push_back(write);
    }
    // Vulkan does not allow a push of zero writes, so a program without bindings skips the call.
    if (!writes.empty()) {
        device.cmdPushDescriptorSet(commands, bindPoint, layout, 0, static_cast<uint32_t>(writes.size()),
                                    writes.data());
    }
}

} // namespace vl
