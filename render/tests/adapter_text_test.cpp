/*
 * Checks the texts made from adapter records, the choice of an adapter by name, and the rows and
 * JSON members of the adapter report. Two small helpers build records with just the fields a test
 * needs, leaving the others at their defaults, which the report test then relies on. Most tests
 * run a table of inputs and exact expected texts through one function, so a changed digit count,
 * letter case or order shows up as a failure. No test here needs a graphics device.
 */
#include "render/adapter_report.h"
#include "render/adapters.h"

#include "core/text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Sets the four ids only. Name, driver version and memory keep their defaults, so the tests that
// need them set them afterwards.
AdapterInfo adapterWithIds(uint32_t vendor, uint32_t device, uint32_t subSys, uint32_t revision) {
    AdapterInfo a;
    a.vendorId = vendor;
    a.deviceId = device;
    a.subSysId = subSys;
    a.revision = revision;
    return a;
}

// The key is lower-case hex padded to at least 4, 4, 8 and 2 digits. The widths are minimums:
// revision 0x1FF gives three digits and vendor 0x10005 five, with nothing cut off.
TEST(AdapterTexts, GpuKey) {
    const struct {
        AdapterInfo adapter;
        const char* key;
    } cases[] = {
        {adapterWithIds(0x10DE, 0x2684, 0x10DE, 0xA1), "10de:2684:000010de:a1"},
        {adapterWithIds(0, 0, 0, 0), "0000:0000:00000000:00"},
        {adapterWithIds(0x10005, 0, 0, 0), "10005:0000:00000000:00"}, // wider values print in full
        {adapterWithIds(0x8086, 0xABCD, 0xFFFFFFFF, 0x1FF), "8086:abcd:ffffffff:1ff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGpuKey(c.adapter), c.key);
    }
}

// The version packs four 16-bit numbers, the first in the highest bits. The all-ones case shows
// that no field loses its top bit or spills into its neighbour.
TEST(AdapterTexts, DriverVersion) {
    const struct {
        uint64_t version;
        const wchar_t* text;
    } cases[] = {
        {(31ull << 48) | (14ull << 32) | (5ull << 16) | 7210, L"31.14.5.7210"},
        {0, L"0.0.0.0"},
        {0xFFFFFFFFFFFFFFFFull, L"65535.65535.65535.65535"},
    };
    for (const auto& c : cases) {
        AdapterInfo a;
        a.driverVersion = c.version;
        EXPECT_EQ(formatDriverVersion(a), c.text);
    }
}

TEST(AdapterTexts, DriverVersionFromVulkan) {
    // The vendor id decides how the 32-bit Vulkan number is split; the result is repacked into the
    // four 16-bit fields that formatDriverVersion prints.
    AdapterInfo a;
    // NVIDIA 535.98.0.0 in its 10.8.8.6 layout.
    a.driverVersion = driverVersionFromVulkan(0x10DE, (535u << 22) | (98u << 14));
    EXPECT_EQ(formatDriverVersion(a), L"535.98.0.0");
    // Here the standard Vulkan layout applies: major, minor and patch become the first three
    // fields and the fourth stays 0.
    a.driverVersion = driverVersionFromVulkan(0x10005, VK_MAKE_API_VERSION(0, 22, 3, 6));
    EXPECT_EQ(formatDriverVersion(a), L"22.3.6.0");
    // A bare 1 sits in the lowest bits, which belong to the patch number, so it shows in the third
    // field and not the last.
    a.driverVersion = driverVersionFromVulkan(0x10005, 1);
    EXPECT_EQ(formatDriverVersion(a), L"0.0.1.0");
}

// Two ids may share one name, and an id without a name is printed in upper-case hex, so an
// unlisted vendor can still be told apart.
TEST(AdapterTexts, VendorNames) {
    const struct {
        uint32_t vendor;
        const wchar_t* name;
    } cases[] = {
        {0x1002, L"AMD"},   {0x1022, L"AMD"},           {0x10DE, L"NVIDIA"},
        {0x13B5, L"ARM"},   {0x1414, L"Microsoft"},     {0x5143, L"Qualcomm"},
        {0x8086, L"Intel"}, {0x1AB8, L"vendor 0x1AB8"}, {0x10005, L"vendor 0x10005"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vendorName(adapterWithIds(c.vendor, 0, 0, 0)), c.name) << c.vendor;
    }
}

// The device id serves as a label: it tells which record was picked when two have the same name.
AdapterInfo named(const wchar_t* name, bool capable, uint32_t deviceId) {
    AdapterInfo a;
    a.name = name;
    a.d3d12Capable = capable;
    a.deviceId = deviceId;
    return a;
}

// A request is met only by an exact match that is also capable; anything else falls back to the
// first capable record. That is device 2 here, because device 1 leads the list but is not capable.
TEST(AdapterSelection, Rules) {
    const std::vector<AdapterInfo> list = {named(L"Old GPU", false, 1), named(L"Fast GPU", true, 2),
                                           named(L"Fast GPU", true, 3), named(L"Other GPU", true, 4)};
    const struct {
        const wchar_t* requested;
        uint32_t expectedDevice;
    } cases[] = {
        {L"", 2},           // no name: the first capable
        {L"Other GPU", 4},  // exact name
        {L"Fast GPU", 2},   // two of that name: the first in order
        {L"fast gpu", 2},   // letter case matters
        {L"Other GPU ", 2}, // no trimming
        {L"Old GPU", 2},    // named but not capable
        {L"Missing", 2},
    };
    for (const auto& c : cases) {
        // A fresh record for each case, so that a result left from the case before cannot pass for
        // this one.
        AdapterInfo out;
        ASSERT_TRUE(selectFromList(list, c.requested, out)) << toNarrow(c.requested);
        EXPECT_EQ(out.deviceId, c.expectedDevice) << toNarrow(c.requested);
    }
}

// The record starts with recognisable values and goes through both failing calls, one with only an
// incapable adapter of the requested name and one with an empty list. The caller's earlier choice
// must survive both.
TEST(AdapterSelection, NoCapableAdapterLeavesTheRecordAlone) {
    AdapterInfo out = named(L"kept", false, 9);
    EXPECT_FALSE(selectFromList({named(L"A", false, 1)}, L"A", out));
    EXPECT_FALSE(selectFromList({}, L"", out));
    EXPECT_EQ(out.name, L"kept");
    EXPECT_EQ(out.deviceId, 9u);
}

// Two encodings share one int: values below 10 are whole tiers, and from 10 on the last digit is
// the minor number. So 9 is "tier 9" but 90 is "tier 9.0", and 100 splits into 10 and 0.
TEST(AdapterReportTexts, Tiers) {
    const struct {
        int tier;
        const wchar_t* text;
    } cases[] = {{0, L"not supported"}, {1, L"tier 1"},    {9, L"tier 9"},     {10, L"tier 1.0"},
                 {11, L"tier 1.1"},     {90, L"tier 9.0"}, {100, L"tier 10.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(tierText(c.tier), c.text) << c.tier;
    }
}

TEST(AdapterReportTexts, DefaultReportRows) {
    AdapterReport report;
    report.info = adapterWithIds(0x10DE, 0x2684, 0x10DE, 0xA1);
    report.info.name = L"Card";
    report.info.dedicatedVideoMemory = 3ull << 30;
    // The 5 extra bytes check that the budget is shown in whole megabytes: 2 GiB and 5 bytes still
    // read 2048 MB.
    report.localBudget = (2ull << 30) + 5;
    report.localUsage = 300ull << 20;
    report.raytracingTier = 11;
    const auto lines = adapterReportLines(report);
    // Must stop the test on a mismatch, since the loop below uses the number of lines to index
    // `expected`.
    ASSERT_EQ(lines.size(), 21u);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"Adapter", L"Card (NVIDIA)"},
        {L"Device ID", L"10de:2684:000010de:a1"},
        {L"Driver", L"0.0.0.0"},
        {L"Dedicated video memory", L"3072 MB"},
        {L"Memory budget (local)", L"2048 MB (in use 300 MB)"},
        {L"Feature level", L"11_0"},
        {L"Shader model", L"5.1"},
        {L"Wave intrinsics", L"no"},
        {L"Native 16-bit shader math", L"no"},
        {L"Resource binding", L"not supported"},
        {L"Typed UAV loads (extra formats)", L"no"},
        {L"Mesh shaders", L"not supported"},
        {L"Work graphs", L"not supported"},
        {L"Variable-rate shading", L"not supported"},
        {L"Ray tracing (DXR)", L"tier 1.1"},
        {L"Sampler feedback", L"not supported"},
        {L"Enhanced barriers", L"no"},
        {L"GPU upload heaps (ReBAR)", L"no"},
        {L"64-bit typed atomics", L"no"},
        {L"Unified memory (integrated GPU)", L"no"},
        {L"Tearing presentation (uncapped)", L"no"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << i;
        EXPECT_EQ(lines[i].second, expected[i].second) << i;
    }
    // With wave operations on, row 7 changes from "no" to the lane range and total. A total of 0
    // is printed as it is, not left out.
    report.waveOps = true;
    report.waveLaneMin = 8;
    report.waveLaneMax = 64;
    report.totalLanes = 0;
    EXPECT_EQ(adapterReportLines(report)[7].second, L"yes, 8-64 lanes, 0 lanes total");
}

// The members are compared by position as well as by name, so adding or moving one in adapterJson
// means changing this list too.
TEST(AdapterReportTexts, JsonMembersInOrder) {
    AdapterReport report;
    report.info.name = L"llvmpipe";
    report.info.vendorId = 0x10005;
    report.info.isSoftware = true;
    // Both versions are packed in hex digits: 0x1300 reads as "1_3" and 0x16 as "1.6".
    report.featureLevel = 0x1300;
    report.shaderModel = 0x16;
    report.raytracingTier = 11;
    report.localBudget = 5ull << 20;
    const JsonValue json = adapterJson(report);
    const char* order[] = {"name",
                           "vendor",
                           "key",
                           "driver",
                           "dedicatedVideoMB",
                           "software",
                           "featureLevel",
                           "shaderModel",
                           "waveOps",
                           "waveLaneMin",
                           "waveLaneMax",
                           "totalLanes",
                           "native16Bit",
                           "resourceBindingTier",
                           "meshShaderTier",
                           "workGraphsTier",
                           "vrsTier",
                           "raytracingTier",
                           "samplerFeedbackTier",
                           "enhancedBarriers",
                           "gpuUploadHeap",
                           "uma",
                           "tearing",
                           "localBudgetMB"};
    // Stops here if the counts differ, before members are read by index.
    ASSERT_EQ(json.members.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(json.members[i].first, order[i]);
    }
    // The kind is checked first, so that a flag written as text or as a number would fail too.
    EXPECT_EQ(json.member("software").kind, JsonKind::Bool);
    EXPECT_TRUE(json.member("software").boolValue);
    EXPECT_EQ(json.member("vendor").text, "vendor 0x10005");
    EXPECT_EQ(json.member("featureLevel").text, "1_3");
    EXPECT_EQ(json.member("shaderModel").text, "1.6");
    // The JSON keeps the tier as its raw number, 11, where the text report shows "tier 1.1".
    EXPECT_EQ(json.member("raytracingTier").number, 11.0);
    // Given in bytes above and in megabytes here: 5 << 20 bytes are 5.
    EXPECT_EQ(json.member("localBudgetMB").number, 5.0);
}

} // namespace
} // namespace vl
