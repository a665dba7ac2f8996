/*
 * Turns raw identification registers into a CpuInfo and decides from it whether AVX2 code may run.
 * decodeCpuInfo gets the registers through the two reader functions it is given, and cpuInfo keeps
 * one decoded result for the process. The environment variable is not kept: useSimdPath and
 * cpuFeatureReport look at it when they are called. Both decide through simdPathAllowed, so the
 * report names the path by the same rule the code follows.
 */
#include "core/cpu_info.h"

#include "core/os.h"

#include <cstring>

namespace vl {
namespace {

bool bit(uint32_t value, int index) {
    return ((value >> index) & 1u) != 0;
}

// Copies each register's four bytes in memory order, which on a little-endian processor puts the
// lowest byte first, as CPUID packs its text.
std::string registerText(std::initializer_list<uint32_t> words) {
    std::string text;
    for (uint32_t word : words) {
        char bytes[4];
        std::memcpy(bytes, &word, 4);
        text.append(bytes, 4);
    }
    return text;
}

// Cuts at the first NUL, then strips spaces at both ends; text of spaces alone gives an empty
// string.
std::string trimmedBrand(const std::string& raw) {
    const std::string text = raw.substr(0, raw.find('\0'));
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return std::string();
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

void decodeLeaf1(const CpuIdRegisters& r, CpuInfo& info) {
    info.sse2 = bit(r.edx, 26);
    info.sse3 = bit(r.ecx, 0);
    info.ssse3 = bit(r.ecx, 9);
    info.fma = bit(r.ecx, 12);
    info.sse41 = bit(r.ecx, 19);
    info.sse42 = bit(r.ecx, 20);
    info.popcnt = bit(r.ecx, 23);
    info.avx = bit(r.ecx, 28);
    info.f16c = bit(r.ecx, 29);
}

void decodeLeaf7(const CpuIdRegisters& r, CpuInfo& info) {
    info.bmi1 = bit(r.ebx, 3);
    info.avx2 = bit(r.ebx, 5);
    info.bmi2 = bit(r.ebx, 8);
    info.avx512f = bit(r.ebx, 16);
    info.avx512dq = bit(r.ebx, 17);
    info.avx512bw = bit(r.ebx, 30);
    info.avx512vl = bit(r.ebx, 31);
}

// AVX needs the system to save both the SSE and the AVX register state (bits 1 and 2); AVX-512
// needs bits 5 to 7 as well. A value of 0x7 therefore allows AVX only, and 0xE7 allows both.
void decodeXcr0(uint64_t xcr0, CpuInfo& info) {
    info.osAvx = (xcr0 & 0x6) == 0x6;
    info.osAvx512 = (xcr0 & 0xE6) == 0xE6;
}

std::string readBrand(const CpuIdReader& cpuid) {
    // This leaf returns the highest extended leaf. The brand needs the three leaves up to
    // 0x80000004, which give 16 bytes each, 48 in all.
    if (cpuid(0x80000000u, 0).eax < 0x80000004u) {
        return std::string();
    }
    std::string raw;
    for (uint32_t leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
        const CpuIdRegisters r = cpuid(leaf, 0);
        raw += registerText({r.eax, r.ebx, r.ecx, r.edx});
    }
    return trimmedBrand(raw);
}

bool forceScalarFromEnvironment() {
    return forceScalarRequested(environmentVariable(L"VL_FORCE_SCALAR"));
}

} // namespace

CpuInfo decodeCpuInfo(const CpuIdReader& cpuid, const XcrReader& xgetbv) {
    CpuInfo info;
    const CpuIdRegisters leaf0 = cpuid(0, 0);
    const uint32_t highestLeaf = leaf0.eax;
    // The vendor text is spread over the registers in the order EBX, EDX, ECX.
    info.vendor = registerText({leaf0.ebx, leaf0.edx, leaf0.ecx});
    // Registers of zero give twelve NUL bytes, which this cuts to an empty vendor.
    info.vendor = info.vendor.substr(0, info.vendor.find('\0'));
    if (highestLeaf > 0) {
        const CpuIdRegisters leaf1 = cpuid(1, 0);
        decodeLeaf1(leaf1, info);
        // Without this bit XGETBV raises an invalid-instruction fault, so the reader is not called
        // and both system flags stay false.
        if (bit(leaf1.ecx, 27)) { // OSXSAVE: XGETBV may be executed
            decodeXcr0(xgetbv(), info);
        }
    }
    // A leaf above the highest reported one can return data that belongs to another leaf, which
    // would set false features.
    if (highestLeaf >= 7) {
        decodeLeaf7(cpuid(7, 0), info);
    }
    info.brand = readBrand(cpuid);
    if (info.brand.empty()) {
        info.brand = info.vendor.empty() ? std::string("Unknown CPU") : info.vendor;
    }
    return info;
}

const CpuInfo& cpuInfo() {
    // Initialisation of a local static runs once, and other threads that arrive meanwhile wait for
    // it.
    static const CpuInfo info = queryCpuInfo();
    return info;
}

// Only the exact text "1" counts; an unset or empty variable, "0" and "true" do not.
bool forceScalarRequested(const std::optional<std::wstring>& value) {
    return value && *value == L"1";
}

// The processor's flags alone are not enough: without osAvx the system would not preserve the wide
// registers across a thread switch.
bool simdPathAllowed(const CpuInfo& info, bool forceScalar) {
    return info.avx && info.avx2 && info.fma && info.osAvx && !forceScalar;
}

bool CpuInfo::useSimdPath() const {
    // The environment is only read for a processor that could take the path.
    return simdPathAllowed(*this, false) && !forceScalarFromEnvironment();
}

std::string cpuFeatureReport() {
    return cpuFeatureReportFor(cpuInfo(), forceScalarFromEnvironment());
}

std::string cpuFeatureReportFor(const CpuInfo& info, bool forceScalar) {
    const std::pair<bool, const char*> features[] = {
        {info.sse2, "SSE2"},         {info.sse3, "SSE3"},         {info.ssse3, "SSSE3"},
        {info.sse41, "SSE4.1"},      {info.sse42, "SSE4.2"},      {info.popcnt, "POPCNT"},
        {info.avx, "AVX"},           {info.avx2, "AVX2"},         {info.fma, "FMA"},
        {info.f16c, "F16C"},         {info.bmi1, "BMI1"},         {info.bmi2, "BMI2"},
        {info.avx512f, "AVX512F"},   {info.avx512dq, "AVX512DQ"}, {info.avx512bw, "AVX512BW"},
        {info.avx512vl, "AVX512VL"},
    };
    std::string report = info.brand + " (" + info.vendor + "):";
    for (const auto& [present, name] : features) {
        if (present) {
            report += ' ';
            report += name;
        }
    }
    const bool simd = simdPathAllowed(info, forceScalar);
    // One missing AVX-512 feature, or missing system support, drops the reported path to AVX2.
    if (simd && info.avx512f && info.avx512dq && info.avx512bw && info.avx512vl && info.osAvx512) {
        report += "; SIMD path: AVX-512";
    } else if (simd) {
        report += "; SIMD path: AVX2";
    } else {
        report += "; SIMD path: scalar/SSE2";
    }
    // Appended whenever the variable is in force, even for a processor that could not take the
    // SIMD path anyway.
    if (forceScalar) {
        report += " (VL_FORCE_SCALAR)";
    }
    return report;
}

} // namespace vl
