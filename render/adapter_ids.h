#pragma once
// Facts Vulkan does not give about an adapter, looked up by LUID in the
// platform's own adapter list (DXGI on Windows; nothing natively).

#include <cstdint>

namespace vl {

struct PlatformAdapterIds {
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    uint64_t driverVersion = 0; // 0 when it cannot be read
};

// False when no platform adapter has this LUID.
bool platformAdapterIds(uint64_t luid, PlatformAdapterIds& out);

} // namespace vl
