/*
 * Tests the decoding of CPUID registers with made-up processors, so the results do not depend on
 * the machine that runs them. Each FakeProcessor maps leaf numbers to registers, and decode hands
 * decodeCpuInfo two callbacks that answer from it and record what was asked. Most cases start from
 * avx2Machine and change a few bits. The last test alone uses the real processor, and it sets an
 * environment variable for the whole process.
 */
#include "core/cpu_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace vl {
namespace {

// A processor described by the registers of each leaf it answers.
struct FakeProcessor {
    std::map<uint32_t, CpuIdRegisters> leaves;
    uint64_t xcr0 = 0;
    // Mutable because decode is const; the two records let a test prove that a leaf or XCR0 was
    // not read.
    mutable std::set<uint32_t> read;
    mutable bool xcrRead = false;

    CpuInfo decode() const {
        return decodeCpuInfo(
            [this](uint32_t leaf, uint32_t) {
                read.insert(leaf);
                const auto found = leaves.find(leaf);
                // A leaf that is not in the map reads as all zeros, so no feature bit is set.
                return found == leaves.end() ? CpuIdRegisters{} : found->second;
            },
            [this] {
                xcrRead = true;
                return xcr0;
            });
    }
};

// Copies four characters in memory order, as a register holds them: on a little-endian machine
// "Genu" becomes 0x756E6547.
uint32_t word(const char* four) {
    uint32_t value = 0;
    std::memcpy(&value, four, 4);
    return value;
}

void setVendor(FakeProcessor& p, uint32_t highestLeaf, const char* twelve) {
    // The fields are eax, ebx, ecx, edx, but the vendor text runs through ebx, edx, ecx. That is
    // why characters 8 to 11 come before characters 4 to 7 here.
    p.leaves[0] = {highestLeaf, word(twelve), word(twelve + 8), word(twelve + 4)};
}

// The 48 brand bytes over leaves 0x80000002..4.
void setBrand(FakeProcessor& p, const std::string& text) {
    char bytes[48] = {};
    // Text beyond 48 bytes is cut, and shorter text leaves zero bytes behind it.
    std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), 48));
    // The first extended leaf reports the highest one in eax, here just enough to cover the three
    // brand leaves.
    p.leaves[0x80000000u] = {0x80000004u, 0, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        const char* b = bytes + i * 16;
        p.leaves[0x80000002u + i] = {word(b), word(b + 4), word(b + 8), word(b + 12)};
    }
}

// Bit 12 is FMA and bit 27 is OSXSAVE; the table of SIMD path cases clears each of them in turn.
constexpr uint32_t kLeaf1EcxAvx2Machine = (1u << 0) | (1u << 9) | (1u << 12) | (1u << 19) | (1u << 20) |
                                          (1u << 23) | (1u << 27) | (1u << 28) | (1u << 29);
constexpr uint32_t kLeaf7EbxAvx2Machine = (1u << 3) | (1u << 5) | (1u << 8);
// Added to the AVX2 bits, these make a processor that offers AVX-512 in hardware; the path also
// needs the system to save the wider registers.
constexpr uint32_t kLeaf7EbxAvx512 = (1u << 16) | (1u << 17) | (1u << 30) | (1u << 31);

FakeProcessor avx2Machine() {
    FakeProcessor p;
    setVendor(p, 0x16, "GenuineIntel");
    p.leaves[1] = {0, 0, kLeaf1EcxAvx2Machine, 1u << 26};
    p.leaves[7] = {0, kLeaf7EbxAvx2Machine, 0, 0};
    // Bits 0 to 2 of XCR0 say that the system saves x87, SSE and AVX state; without bit 2 the AVX2
    // path must stay off.
    p.xcr0 = 0x7;
    // The blanks at both ends are there to be trimmed by the decoder.
    setBrand(p, "  Example(R) Core(TM) i7 CPU @ 3.60GHz   ");
    return p;
}

TEST(CpuInfo, Avx2MachineReportsItsFeaturesAndTheAvx2Path) {
    const CpuInfo info = avx2Machine().decode();
    EXPECT_EQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.brand, "Example(R) Core(TM) i7 CPU @ 3.60GHz");
    EXPECT_TRUE(simdPathAllowed(info, false));
    EXPECT_EQ(
        cpuFeatureReportFor(info, false),
        "Example(R) Core(TM) i7 CPU @ 3.60GHz (GenuineIntel): SSE2 SSE3 SSSE3 SSE4.1 SSE4.2 POPCNT AVX AVX2 "
        "FMA F16C BMI1 BMI2; SIMD path: AVX2");
    // Forcing scalar changes the part after the semicolon, so only that part is compared.
    EXPECT_EQ(cpuFeatureReportFor(info, true).substr(cpuFeatureReportFor(info, true).find(';')),
              "; SIMD path: scalar/SSE2 (VL_FORCE_SCALAR)");
}

TEST(CpuInfo, SimdPathNeedsHardwareAndSystemSupport) {
    struct Case {
        const char* name;
        uint64_t xcr0;
        uint32_t leaf7Ebx;
        uint32_t leaf1EcxCleared;
        const char* path;
    };
    // Each row departs from a working AVX2 machine in one respect. 0x3 drops the AVX state bit,
    // while 0xE7 adds the three AVX-512 state bits to 0x7; without them the path falls back to
    // AVX2 rather than to scalar.
    const Case cases[] = {
        {"AVX2", 0x7, kLeaf7EbxAvx2Machine, 0, "; SIMD path: AVX2"},
        {"AVX state not saved", 0x3, kLeaf7EbxAvx2Machine, 0, "; SIMD path: scalar/SSE2"},
        {"no OSXSAVE", 0x7, kLeaf7EbxAvx2Machine, 1u << 27, "; SIMD path: scalar/SSE2"},
        {"no FMA", 0x7, kLeaf7EbxAvx2Machine, 1u << 12, "; SIMD path: scalar/SSE2"},
        {"AVX-512 in full", 0xE7, kLeaf7EbxAvx2Machine | kLeaf7EbxAvx512, 0, "; SIMD path: AVX-512"},
        {"AVX-512 state not saved", 0x7, kLeaf7EbxAvx2Machine | kLeaf7EbxAvx512, 0, "; SIMD path: AVX2"},
    };
    for (const Case& c : cases) {
        FakeProcessor p = avx2Machine();
        p.xcr0 = c.xcr0;
        p.leaves[7].ebx = c.leaf7Ebx;
        // The named bits are cleared and the rest of leaf 1 stays, so a failure points to that one
        // feature.
        p.leaves[1].ecx &= ~c.leaf1EcxCleared;
        const std::string report = cpuFeatureReportFor(p.decode(), false);
        EXPECT_EQ(report.substr(report.find(';')), c.path) << c.name;
    }
}

TEST(CpuInfo, ReadsOnlyTheLeavesTheProcessorReports) {
    FakeProcessor p = avx2Machine();
    // Leaf 7 stays in the map with its AVX2 bit set, so a decoder that ignored the highest leaf
    // would be caught by both the record and the avx2 flag.
    p.leaves[0].eax = 5;            // leaf 7 is beyond the highest leaf
    p.leaves[1].ecx &= ~(1u << 27); // XGETBV must not be executed
    const CpuInfo info = p.decode();
    EXPECT_FALSE(p.read.count(7));
    EXPECT_FALSE(p.xcrRead);
    EXPECT_FALSE(info.avx2);
    EXPECT_FALSE(info.osAvx);
    EXPECT_TRUE(info.sse42);

    FakeProcessor bare;
    setVendor(bare, 0, "AuthenticAMD");
    // All feature bits are set in a leaf beyond the highest one, 0, so even SSE2 must come out
    // false.
    bare.leaves[1] = {0, 0, ~0u, ~0u};
    EXPECT_FALSE(bare.decode().sse2);
    EXPECT_FALSE(bare.read.count(1));
}

TEST(CpuInfo, BrandFallsBackToVendorThenUnknown) {
    struct Case {
        const char* vendor;
        const char* brand; // null: no brand leaves
        const char* expected;
    };
    // A brand of blanks counts as none and gives way to the vendor. The zero vendor is spelled out
    // to twelve bytes because setVendor copies that many whatever they hold.
    const Case cases[] = {
        {"AuthenticAMD", nullptr, "AuthenticAMD"},
        {"AuthenticAMD", "      ", "AuthenticAMD"},
        {"\0\0\0\0\0\0\0\0\0\0\0\0", nullptr, "Unknown CPU"},
        {"AuthenticAMD", " Example 8-Core Processor", "Example 8-Core Processor"},
    };
    for (const Case& c : cases) {
        FakeProcessor p;
        setVendor(p, 1, c.vendor);
        if (c.brand != nullptr) {
            setBrand(p, c.brand);
        }
        EXPECT_EQ(p.decode().brand, c.expected);
    }
}

TEST(CpuInfo, ForceScalarOnlyForExactlyOne) {
    EXPECT_TRUE(forceScalarRequested(std::wstring(L"1")));
    // Near misses such as a blank beside the 1 or a second digit must not count as a request.
    for (const wchar_t* value : {L"0", L"11", L" 1", L"1 ", L"", L"12345678"}) {
        EXPECT_FALSE(forceScalarRequested(std::wstring(value))) << value;
    }
    // A variable that is not set is a case of its own, apart from the empty text above.
    EXPECT_FALSE(forceScalarRequested(std::nullopt));
}

void setForceScalar(const char* value) {
#ifdef _WIN32
    _putenv_s("VL_FORCE_SCALAR", value);
#else
    setenv("VL_FORCE_SCALAR", value, 1);
#endif
}

// The two reports come from one process with the variable changed in between, so a setting
// remembered from the first call would fail the test. The variable is left at "0" afterwards.
TEST(CpuInfo, ReportNamesTheForceScalarVariable) {
    setForceScalar("1");
    EXPECT_FALSE(cpuInfo().useSimdPath());
    const std::string forced = cpuFeatureReport();
    setForceScalar("0");
    const std::string free = cpuFeatureReport();
    EXPECT_NE(forced.find("; SIMD path: scalar/SSE2 (VL_FORCE_SCALAR)"), std::string::npos) << forced;
    EXPECT_EQ(free.find("VL_FORCE_SCALAR"), std::string::npos) << free;
    // The real processor may lack AVX2, so the path is compared with what simdPathAllowed says of
    // it, not with a fixed answer.
    EXPECT_EQ(cpuInfo().useSimdPath(), simdPathAllowed(cpuInfo(), false));
    EXPECT_FALSE(cpuInfo().brand.empty());
}

} // namespace
} // namespace vl
