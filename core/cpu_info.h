#pragma once
// The processor's vendor, brand and instruction-set features, read once per
// process, and the decision whether the vectorised (AVX2) code paths may run.
// Decoding is separate from the reading of the identification registers, so
// any register values can be decoded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vl {

struct CpuInfo {
    std::string vendor;
    std::string brand;
    bool sse2 = false;
    bool sse3 = false;
    bool ssse3 = false;
    bool sse41 = false;
    bool sse42 = false;
    bool popcnt = false;
    bool avx = false;
    bool avx2 = false;
    bool fma = false;
    bool f16c = false;
    bool bmi1 = false;
    bool bmi2 = false;
    bool avx512f = false;
    bool avx512dq = false;
    bool avx512bw = false;
    bool avx512vl = false;
    bool osAvx = false;
    bool osAvx512 = false;

    // The hardware and the system allow AVX2 code and VL_FORCE_SCALAR is not "1".
    bool useSimdPath() const;
};

struct CpuIdRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// One identification leaf (with its sub-leaf), and the system's XCR0 register.
using CpuIdReader = std::function<CpuIdRegisters(uint32_t leaf, uint32_t subLeaf)>;
using XcrReader = std::function<uint64_t()>;

// Reads only the leaves the processor reports; XCR0 only when the system enabled XSAVE.
CpuInfo decodeCpuInfo(const CpuIdReader& cpuid, const XcrReader& xgetbv);
// decodeCpuInfo over this processor's registers (all false on other architectures).
CpuInfo queryCpuInfo();

// The process-wide record, filled on the first call from any thread.
const CpuInfo& cpuInfo();

// True when VL_FORCE_SCALAR's value (nothing when it is not set) asks for the scalar paths.
bool forceScalarRequested(const std::optional<std::wstring>& value);
bool simdPathAllowed(const CpuInfo& info, bool forceScalar);

// "brand (vendor): SSE2 ... ; SIMD path: ..." for the diagnostics report.
std::string cpuFeatureReport();
std::string cpuFeatureReportFor(const CpuInfo& info, bool forceScalar);

} // namespace vl
