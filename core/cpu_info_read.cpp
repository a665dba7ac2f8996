// Reads the identification registers of the processor this code runs on.
#include "core/cpu_info.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vl {
namespace {

#if defined(__x86_64__) || defined(__i386__)
CpuIdRegisters hardwareCpuId(uint32_t leaf, uint32_t subLeaf) {
    CpuIdRegisters r;
    __cpuid_count(leaf, subLeaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

uint64_t hardwareXcr0() {
    uint32_t low = 0;
    uint32_t high = 0;
    // ECX = 0 selects XCR0, and the result comes back split over EDX and EAX. The caller must have
    // checked OSXSAVE first.
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}
#else
// Zeros report no leaves, so decodeCpuInfo leaves the features false and names the brand "Unknown
// CPU".
CpuIdRegisters hardwareCpuId(uint32_t, uint32_t) {
    return {};
}
uint64_t hardwareXcr0() {
    return 0;
}
#endif

} // namespace

CpuInfo queryCpuInfo() {
    return decodeCpuInfo(hardwareCpuId, hardwareXcr0);
}

} // namespace vl
