#pragma once
// What the renderer's device on an adapter supports, and the adapter's
// current memory budget: printed as label/value rows and stored as JSON.
// The fields keep the names of the report's readers; each holds its Vulkan
// counterpart (see probeFeatures).

#include "core/json.h"
#include "gpu/device_facts.h"
#include "render/adapters.h"

#include <string>
#include <utility>
#include <vector>

namespace vl {

struct AdapterReport {
    AdapterInfo info;
    uint32_t featureLevel = 0xB000; // Vulkan API version as (major << 12) | (minor << 8)
    uint32_t shaderModel = 0x51;    // SPIR-V version as (major << 4) | minor
    bool waveOps = false;           // compute subgroups with ballot and arithmetic
    uint32_t waveLaneMin = 0;
    uint32_t waveLaneMax = 0;
    uint32_t totalLanes = 0; // no Vulkan counterpart: stays 0
    bool native16Bit = false;
    uint32_t resourceBindingTier = 0;
    bool typedUavLoads = false;
    uint32_t meshShaderTier = 0;
    uint32_t samplerFeedbackTier = 0; // no Vulkan counterpart: stays 0
    uint32_t raytracingTier = 0;
    uint32_t vrsTier = 0;
    uint32_t workGraphsTier = 0;
    bool enhancedBarriers = false;
    bool gpuUploadHeap = false;
    bool typedAtomics64 = false;
    bool uma = false;
    bool tearing = false;
    uint64_t localBudget = 0;
    uint64_t localUsage = 0;
    uint64_t nonLocalBudget = 0;
    uint64_t timestampFrequency = 0; // set by the renderer from its queue
};

// Copies `adapter` into `out` and fills every feature field from `facts`
// (the device's), then the memory budget. With `presentInstance` (the
// renderer passes its own) `tearing` says whether a window surface offers the
// immediate present mode; without it `tearing` stays false.
void probeFeatures(const GpuDeviceFacts& facts, const GpuInstance* presentInstance, VkPhysicalDevice device,
                   const AdapterInfo& adapter, AdapterReport& out);

// The same without a device, from the adapter's physical device and its
// instance; false (and `out` holding only `adapter`) when the record has no
// device handle.
bool probeAdapter(const AdapterInfo& adapter, AdapterReport& out);

// Refreshes the three memory fields from the adapter's heaps.
void queryMemoryBudget(AdapterReport& report);

std::vector<std::pair<std::wstring, std::wstring>> adapterReportLines(const AdapterReport& report);
JsonValue adapterJson(const AdapterReport& report);

// "%d_%d" of the level's two digits, "%d.%d" of the model's.
std::wstring featureLevelText(uint32_t featureLevel);
std::wstring shaderModelText(uint32_t shaderModel);
std::wstring tierText(int tier);
std::wstring yesNo(bool value);

} // namespace vl
