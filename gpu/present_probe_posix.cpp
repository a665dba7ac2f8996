#include "gpu/present_probe.h"

namespace vl {

// The native build has no windows to present to.
bool immediatePresentSupported(const GpuInstance&, VkPhysicalDevice) {
    return false;
}

} // namespace vl
