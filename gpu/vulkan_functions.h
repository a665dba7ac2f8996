/*
 * Three name lists drive the table: each is a macro that applies its argument X to a run of entry
 * points, and VulkanFunctions expands them into one pointer member per name. The lookups start
 * from vkGetInstanceProcAddr. loadGlobalFunctions has to come first, since vkCreateInstance is
 * among its results, and loadInstanceFunctions after it, since it takes the instance made with
 * that call. Later code calls through the members, so fn.vkCreateDevice(...) reads like the plain
 * Vulkan call.
 */
#pragma once
// The Vulkan entry points the program uses, looked up at run time: the global
// ones from the loader library, the rest per instance. A table is filled once
// and then only read, so any thread may call through it.

#include "gpu/vulkan.h"

#include <string>

namespace vl {

// These four can be looked up with a null instance, so they stay apart from the lists that need a
// live one. X is applied to the names with nothing between them, so whatever is passed as X has to
// bring its own semicolon or comma. A backslash must end each line but the last, or the list is
// cut short there. vkEnumerateInstanceVersion came with Vulkan 1.1: a 1.0 loader gives null for
// it, which itself tells that the instance version is 1.0.
#define VL_VK_GLOBAL_FUNCTIONS(X)                                                                            \
    X(vkCreateInstance)                                                                                      \
    X(vkEnumerateInstanceExtensionProperties)                                                                \
    X(vkEnumerateInstanceLayerProperties)                                                                    \
    X(vkEnumerateInstanceVersion)

// Instance and device functions, all taken through vkGetInstanceProcAddr.
#define VL_VK_INSTANCE_FUNCTIONS(X)                                                                          \
    X(vkDestroyInstance)                                                                                     \
    X(vkEnumeratePhysicalDevices)                                                                            \
    X(vkGetPhysicalDeviceProperties)                                                                         \
    X(vkGetPhysicalDeviceProperties2)                                                                        \
    X(vkGetPhysicalDeviceFeatures2)                                                                          \
    X(vkGetPhysicalDeviceMemoryProperties)                                                                   \
    X(vkGetPhysicalDeviceFormatProperties)                                                                   \
    X(vkGetPhysicalDeviceMemoryProperties2)                                                                  \
    X(vkGetPhysicalDeviceQueueFamilyProperties)                                                              \
    X(vkEnumerateDeviceExtensionProperties)                                                                  \
    X(vkCreateDevice)                                                                                        \
    X(vkGetDeviceProcAddr)                                                                                   \
    X(vkDestroyDevice)                                                                                       \
    X(vkGetDeviceQueue)                                                                                      \
    X(vkDeviceWaitIdle)                                                                                      \
    X(vkQueueSubmit)                                                                                         \
    X(vkCreateCommandPool)                                                                                   \
    X(vkDestroyCommandPool)                                                                                  \
    X(vkResetCommandPool)                                                                                    \
    X(vkAllocateCommandBuffers)                                                                              \
    X(vkBeginCommandBuffer)                                                                                  \
    X(vkEndCommandBuffer)                                                                                    \
    X(vkCreateSemaphore)                                                                                     \
    X(vkDestroySemaphore)                                                                                    \
    X(vkCreateBuffer)                                                                                        \
    X(vkDestroyBuffer)                                                                                       \
    X(vkGetBufferMemoryRequirements)                                                                         \
    X(vkBindBufferMemory)                                                                                    \
    X(vkCreateImage)                                                                                         \
    X(vkDestroyImage)                                                                                        \
    X(vkGetImageMemoryRequirements)                                                                          \
    X(vkBindImageMemory)                                                                                     \
    X(vkCreateImageView)                                                                                     \
    X(vkDestroyImageView)                                                                                    \
    X(vkAllocateMemory)                                                                                      \
    X(vkFreeMemory)                                                                                          \
    X(vkMapMemory)                                                                                           \
    X(vkUnmapMemory)                                                                                         \
    X(vkCreateQueryPool)                                                                                     \
    X(vkDestroyQueryPool)                                                                                    \
    X(vkCreateShaderModule)                                                                                  \
    X(vkDestroyShaderModule)                                                                                 \
    X(vkCreateDescriptorSetLayout)                                                                           \
    X(vkDestroyDescriptorSetLayout)                                                                          \
    X(vkCreatePipelineLayout)                                                                                \
    X(vkDestroyPipelineLayout)                                                                               \
    X(vkCreateComputePipelines)                                                                              \
    X(vkDestroyPipeline)                                                                                     \
    X(vkCmdPipelineBarrier)                                                                                  \
    X(vkCmdCopyBuffer)                                                                                       \
    X(vkCmdCopyBufferToImage)                                                                                \
    X(vkCmdCopyImageToBuffer)                                                                                \
    X(vkCmdFillBuffer)                                                                                       \
    X(vkCmdClearColorImage)                                                                                  \
    X(vkCmdBindPipeline)                                                                                     \
    X(vkCmdDispatch)                                                                                         \
    X(vkCmdResetQueryPool)                                                                                   \
    X(vkCmdWriteTimestamp)                                                                                   \
    X(vkCmdCopyQueryPoolResults)                                                                             \
    X(vkCreateSampler)                                                                                       \
    X(vkDestroySampler)                                                                                      \
    X(vkCreateRenderPass)                                                                                    \
    X(vkDestroyRenderPass)                                                                                   \
    X(vkCreateGraphicsPipelines)                                                                             \
    X(vkCmdDispatchIndirect)                                                                                 \
    X(vkCmdDrawIndirect)

// Present only with their extension or a newer core version; null otherwise.
#define VL_VK_OPTIONAL_FUNCTIONS(X)                                                                          \
    X(vkCreateDebugUtilsMessengerEXT)                                                                        \
    X(vkDestroyDebugUtilsMessengerEXT)

// The pointers start as null, so an entry that was not loaded can be told by testing its member;
// calling through a null one is undefined behaviour. Instance-level pointers belong to the
// instance they were looked up with and must not be used with another one or after it is
// destroyed. queryMemoryBudget, for example, reaches them through handle.instance->fn, next to the
// instance they came from. Copying the struct copies addresses and does nothing to keep that
// instance alive.
struct VulkanFunctions {
    // Stands outside the lists because it is the root of the lookups: it has to come from the
    // loader library by name, which is what vulkanLoaderEntry does. That function returns it as a
    // plain void (*)(), so it must be cast to this type before it is called, since a call through
    // the wrong function type is undefined.
    PFN_vkGetInstanceProcAddr vkGetInstanceProcAddr = nullptr;
// Turns one list entry into one member: vkCreateDevice becomes PFN_vkCreateDevice vkCreateDevice =
// nullptr. Pasting PFN_ in front works because the Vulkan headers name their function pointer
// types that way, so a misspelt entry fails to compile here instead of failing at lookup. The
// semicolon is part of the macro because the lists put none between names. The #undef after the
// last use keeps the helper from leaking into files that include this header.
#define VL_VK_MEMBER(name) PFN_##name name = nullptr;
    // A name may stand in only one of the three lists, or its member would be declared twice and
    // the build would fail. A new entry point needs just a line in the right list and no member
    // written by hand. One that a usable driver may lack belongs in the optional list, since a
    // missing instance function makes loadInstanceFunctions fail.
    VL_VK_GLOBAL_FUNCTIONS(VL_VK_MEMBER)
    VL_VK_INSTANCE_FUNCTIONS(VL_VK_MEMBER)
    VL_VK_OPTIONAL_FUNCTIONS(VL_VK_MEMBER)
#undef VL_VK_MEMBER
    // Core in 1.2, taken from the timeline-semaphore extension before that.
    PFN_vkWaitSemaphores vkWaitSemaphores = nullptr;
    // Kept out of the lists like vkWaitSemaphores, because a list entry stands for exactly one
    // name while these two may be found under the core name or the one with the KHR suffix. Both
    // forms have the same signature, so either address fits this pointer type.
    PFN_vkGetSemaphoreCounterValue vkGetSemaphoreCounterValue = nullptr;
};

// Loads the Vulkan loader library once per process and fills the global
// functions. False with a reason when there is no usable Vulkan.
bool loadGlobalFunctions(VulkanFunctions& fn, std::wstring& error);

// Fills the instance-level functions; false names the first one missing.
bool loadInstanceFunctions(VkInstance instance, VulkanFunctions& fn, std::wstring& error);

} // namespace vl
