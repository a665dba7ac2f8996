/*
 * Turns the raw facts of a Vulkan device into an AdapterReport, and the report into text rows or
 * JSON. probeAdapter reads the facts and hands them to probeFeatures, which a caller that already
 * holds them can use directly. probeFeatures derives the feature fields and ends in
 * queryMemoryBudget, which reads the device again and so can also run alone to refresh a report.
 * Versions and tiers stay packed as integers in the report, and the text functions unpack them.
 */
#include "render/adapter_report.h"

#include "core/text.h"
#include "gpu/present_probe.h"

namespace vl {
namespace {

uint32_t spirvVersionFor(uint32_t apiVersion) {
    const uint32_t minor = VK_API_VERSION_MINOR(apiVersion);
    if (VK_API_VERSION_MAJOR(apiVersion) > 1 || minor >= 3) {
        return 0x16;
    }
    if (minor == 2) {
        return 0x15;
    }
    return minor == 1 ? 0x13 : 0x10;
}

bool hasWaveOps(const GpuDeviceFacts& facts) {
    constexpr VkSubgroupFeatureFlags kNeeded =
        VK_SUBGROUP_FEATURE_BASIC_BIT | VK_SUBGROUP_FEATURE_BALLOT_BIT | VK_SUBGROUP_FEATURE_ARITHMETIC_BIT;
    // Comparing with kNeeded instead of 0 demands all three operation bits; a device with only
    // some of them does not count.
    return (facts.subgroup.supportedStages & VK_SHADER_STAGE_COMPUTE_BIT) != 0 &&
           (facts.subgroup.supportedOperations & kNeeded) == kNeeded && facts.subgroup.subgroupSize > 0;
}

uint32_t bindingTier(const GpuDeviceFacts& facts) {
    if (facts.descriptorIndexing) {
        return 3;
    }
    // Tier 2 asks for at least 1000000 sampled images per stage; a device below that still gets
    // tier 1, so the result is never 0.
    return facts.properties.limits.maxPerStageDescriptorSampledImages >= 1000000 ? 2 : 1;
}

// Memory the GPU reads at full speed and the CPU writes directly, larger
// than the classic 256 MiB window.
bool hasLargeHostVisibleLocalMemory(const VkPhysicalDeviceMemoryProperties& memory) {
    constexpr VkMemoryPropertyFlags kFlags =
        VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
        const VkMemoryType& type = memory.memoryTypes[i];
        // Both flags must sit on the same memory type. The size test is strict, so a heap of
        // exactly 256 MiB (268435456 bytes) does not count.
        if ((type.propertyFlags & kFlags) == kFlags &&
            memory.memoryHeaps[type.heapIndex].size > (256ull << 20)) {
            return true;
        }
    }
    return false;
}

// Two scales are in use: values below 10 are whole tiers, and from 10 on the last digit is the
// minor part, so 11 means 1.1. The ray tracing and shading rate fields are written only when
// supported and otherwise keep what `out` came with, which is 0 in a fresh report.
void fillTiers(const GpuDeviceFacts& facts, AdapterReport& out) {
    out.resourceBindingTier = bindingTier(facts);
    out.meshShaderTier = hasExtension(facts, "VK_EXT_mesh_shader") ? 10 : 0;
    if (hasExtension(facts, "VK_KHR_ray_tracing_pipeline")) {
        out.raytracingTier = hasExtension(facts, "VK_KHR_ray_query") ? 11 : 10;
    }
    if (facts.pipelineShadingRate) {
        out.vrsTier = facts.attachmentShadingRate ? 2 : 1;
    }
    out.workGraphsTier = hasExtension(facts, "VK_AMDX_shader_enqueue") ? 10 : 0;
}

std::wstring raytracingText(uint32_t tier) {
    if (tier == 0) {
        return L"not supported";
    }
    return formatWide(L"tier %d.%d", static_cast<int>(tier / 10), static_cast<int>(tier % 10));
}

std::wstring megabytes(uint64_t bytes) {
    // The shift rounds down: 1572864 bytes, one and a half MiB, print as 1 MB.
    return formatWide(L"%llu MB", static_cast<unsigned long long>(bytes >> 20));
}

} // namespace

void probeFeatures(const GpuDeviceFacts& facts, const GpuInstance* presentInstance, VkPhysicalDevice device,
                   const AdapterInfo& adapter, AdapterReport& out) {
    // Has to come before queryMemoryBudget at the end, which takes the device handle from
    // out.info.
    out.info = adapter;
    const uint32_t api = facts.properties.apiVersion;
    // Vulkan 1.3 becomes 0x1300, which featureLevelText prints as 1_3.
    out.featureLevel = (VK_API_VERSION_MAJOR(api) << 12) | (VK_API_VERSION_MINOR(api) << 8);
    out.shaderModel = spirvVersionFor(api);
    out.waveOps = hasWaveOps(facts);
    // Without wave support the lane counts stay as they were, and adapterReportLines leaves them
    // out.
    if (out.waveOps) {
        out.waveLaneMin = facts.subgroupSizeMin;
        out.waveLaneMax = facts.subgroupSizeMax;
    }
    out.native16Bit = facts.shaderFloat16 && facts.shaderInt16;
    out.typedUavLoads = facts.storageImageReadWithoutFormat;
    fillTiers(facts, out);
    out.enhancedBarriers = facts.synchronization2;
    out.gpuUploadHeap = hasLargeHostVisibleLocalMemory(facts.memory);
    out.typedAtomics64 = facts.imageInt64Atomics;
    out.uma = facts.properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU ||
              facts.properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    // The null test comes first, so the instance is only dereferenced when the caller passed one.
    out.tearing = presentInstance != nullptr && immediatePresentSupported(*presentInstance, device);
    queryMemoryBudget(out);
}

bool probeAdapter(const AdapterInfo& adapter, AdapterReport& out) {
    // Clears what an earlier probe left in `out`. `adapter` must not refer to out.info, because
    // this line would empty it before it is copied.
    out = AdapterReport{};
    out.info = adapter;
    const AdapterHandle& handle = adapter.adapter;
    if (handle.instance == nullptr || handle.device == VK_NULL_HANDLE) {
        return false;
    }
    GpuDeviceFacts facts;
    readDeviceFacts(*handle.instance, handle.device, facts);
    probeFeatures(facts, handle.instance.get(), handle.device, adapter, out);
    return true;
}

void queryMemoryBudget(AdapterReport& report) {
    const AdapterHandle& handle = report.info.adapter;
    // A report without a device handle keeps its old memory fields.
    if (handle.instance == nullptr || handle.device == VK_NULL_HANDLE) {
        return;
    }
    const VulkanFunctions& fn = handle.instance->fn;
    GpuDeviceFacts facts;
    readDeviceFacts(*handle.instance, handle.device, facts);
    // Summed in locals and assigned at the end, so a repeated refresh replaces the old figures
    // instead of adding to them.
    uint64_t local = 0, usage = 0, nonLocal = 0;
    // Without the budget extension no budget is known: the fields stay 0,
    // which the budget choice reads as "no budget". (A heap's size is not a
    // budget: on a software device it is the machine's whole memory.)
    if (hasExtension(facts, VK_EXT_MEMORY_BUDGET_EXTENSION_NAME)) {
        VkPhysicalDeviceMemoryBudgetPropertiesEXT budget{
            VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_BUDGET_PROPERTIES_EXT};
        VkPhysicalDeviceMemoryProperties2 memory{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_PROPERTIES_2};
        // The budget structure is filled through this chain by the call below. Its arrays use the
        // same heap index as memoryHeaps, which lets the loop sort budgets by heap flags.
        memory.pNext = &budget;
        fn.vkGetPhysicalDeviceMemoryProperties2(handle.device, &memory);
        for (uint32_t i = 0; i < memory.memoryProperties.memoryHeapCount; ++i) {
            const VkMemoryHeap& heap = memory.memoryProperties.memoryHeaps[i];
            if ((heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0) {
                local += budget.heapBudget[i];
                // Usage is summed for device-local heaps only; the others contribute just their
                // budget.
                usage += budget.heapUsage[i];
            } else {
                nonLocal += budget.heapBudget[i];
            }
        }
    }
    report.localBudget = local;
    report.localUsage = usage;
    report.nonLocalBudget = nonLocal;
}

std::wstring featureLevelText(uint32_t featureLevel) {
    // The default level 0xB000 reads 11_0: 0xB is 11, and the next four bits are 0.
    return formatWide(L"%d_%d", static_cast<int>(featureLevel >> 12),
                      static_cast<int>((featureLevel >> 8) & 0xF));
}

std::wstring shaderModelText(uint32_t shaderModel) {
    // 0x16 reads 1.6.
    return formatWide(L"%d.%d", static_cast<int>(shaderModel >> 4), static_cast<int>(shaderModel & 0xF));
}

std::wstring tierText(int tier) {
    // 0 gives "not supported", 2 gives "tier 2" and 10 gives "tier 1.0", matching the two scales
    // that fillTiers writes.
    if (tier == 0) {
        return L"not supported";
    }
    if (tier < 10) {
        return formatWide(L"tier %d", tier);
    }
    return formatWide(L"tier %d.%d", tier / 10, tier % 10);
}

std::wstring yesNo(bool value) {
    return value ? L"yes" : L"no";
}

std::vector<std::pair<std::wstring, std::wstring>> adapterReportLines(const AdapterReport& r) {
    const AdapterInfo& a = r.info;
    // The lane numbers are formatted only when waveOps is set, since they carry no meaning without
    // it.
    const std::wstring waves = r.waveOps ? formatWide(L"yes, %u-%u lanes, %u lanes total", r.waveLaneMin,
                                                      r.waveLaneMax, r.totalLanes)
                                         : L"no";
    auto tier = [](uint32_t value) { return tierText(static_cast<int>(value)); };
    return {
        {L"Adapter", a.name + L" (" + vendorName(a) + L")"},
        {L"Device ID", toWide(formatGpuKey(a))},
        {L"Driver", formatDriverVersion(a)},
        {L"Dedicated video memory", megabytes(a.dedicatedVideoMemory)},
        {L"Memory budget (local)", megabytes(r.localBudget) + L" (in use " + megabytes(r.localUsage) + L")"},
        {L"Feature level", featureLevelText(r.featureLevel)},
        {L"Shader model", shaderModelText(r.shaderModel)},
        {L"Wave intrinsics", waves},
        {L"Native 16-bit shader math", yesNo(r.native16Bit)},
        {L"Resource binding", tier(r.resourceBindingTier)},
        {L"Typed UAV loads (extra formats)", yesNo(r.typedUavLoads)},
        {L"Mesh shaders", tier(r.meshShaderTier)},
        {L"Work graphs", tier(r.workGraphsTier)},
        {L"Variable-rate shading", tier(r.vrsTier)},
        {L"Ray tracing (DXR)", raytracingText(r.raytracingTier)},
        {L"Sampler feedback", tier(r.samplerFeedbackTier)},
        {L"Enhanced barriers", yesNo(r.enhancedBarriers)},
        {L"GPU upload heaps (ReBAR)", yesNo(r.gpuUploadHeap)},
        {L"64-bit typed atomics", yesNo(r.typedAtomics64)},
        {L"Unified memory (integrated GPU)", yesNo(r.uma)},
        {L"Tearing presentation (uncapped)", yesNo(r.tearing)},
    };
}

JsonValue adapterJson(const AdapterReport& r) {
    const AdapterInfo& a = r.info;
    // JSON numbers are doubles here, which hold integers exactly up to 2^53. Memory sizes are
    // shifted to MB first, and tiers are stored raw, so 11 stays 11 and not "tier 1.1".
    auto number = [](uint64_t value) { return JsonValue(static_cast<double>(value)); };
    JsonValue json = JsonValue::makeObject();
    json.set("name", toNarrow(a.name));
    json.set("vendor", toNarrow(vendorName(a)));
    json.set("key", formatGpuKey(a));
    json.set("driver", toNarrow(formatDriverVersion(a)));
    json.set("dedicatedVideoMB", number(a.dedicatedVideoMemory >> 20));
    json.set("software", a.isSoftware);
    json.set("featureLevel", toNarrow(featureLevelText(r.featureLevel)));
    json.set("shaderModel", toNarrow(shaderModelText(r.shaderModel)));
    json.set("waveOps", r.waveOps);
    json.set("waveLaneMin", number(r.waveLaneMin));
    json.set("waveLaneMax", number(r.waveLaneMax));
    json.set("totalLanes", number(r.totalLanes));
    json.set("native16Bit", r.native16Bit);
    json.set("resourceBindingTier", number(r.resourceBindingTier));
    json.set("meshShaderTier", number(r.meshShaderTier));
    json.set("workGraphsTier", number(r.workGraphsTier));
    json.set("vrsTier", number(r.vrsTier));
    json.set("raytracingTier", number(r.raytracingTier));
    json.set("samplerFeedbackTier", number(r.samplerFeedbackTier));
    json.set("enhancedBarriers", r.enhancedBarriers);
    json.set("gpuUploadHeap", r.gpuUploadHeap);
    json.set("uma", r.uma);
    json.set("tearing", r.tearing);
    json.set("localBudgetMB", number(r.localBudget >> 20));
    return json;
}

} // namespace vl
