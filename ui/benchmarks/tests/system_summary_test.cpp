/*
 * Checks how facts about the graphics card, processor, memory and displays become the summary
 * lines of the window header and the key that identifies a card. The facts are filled in by hand,
 * so no hardware is queried. The last test joins the two steps: an adapter is chosen from a list,
 * and the outcome, which may be no adapter, goes into the summary.
 */
#include "ui/benchmarks/system_summary.h"

#include "core/text.h"
#include "render/adapters.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// An adapter with fixed ids and driver version; just the vendor and the memory vary between
// callers.
SummaryAdapter adapter(uint32_t vendor, uint64_t memory) {
    SummaryAdapter a;
    a.name = L"Card";
    a.vendorId = vendor;
    a.deviceId = 0x2684;
    a.subSysId = 0x16f310de;
    a.revision = 0xa1;
    a.dedicatedVideoMemory = memory;
    a.driverVersion[0] = 31;
    a.driverVersion[1] = 0;
    a.driverVersion[2] = 15;
    a.driverVersion[3] = 5222;
    return a;
}

TEST(Summary, GraphicsLineAndKey) {
    SystemFacts facts;
    facts.adapter = adapter(0x10DE, 24ull << 30);
    const SystemSummary summary = buildSystemSummary(facts);
    // The key joins vendor, device, subsystem and revision in lowercase hex, so 0x10DE appears as
    // 10de. Stored records are matched by this text, so a change of format would separate a card
    // from its earlier results.
    EXPECT_EQ(summary.gpuKey, "10de:2684:16f310de:a1");
    EXPECT_EQ(summary.gpuName, L"Card");
    EXPECT_EQ(summary.gpuLine,
              L"Card  \u00b7  24 GB video memory  \u00b7  driver 31.0.15.5222  \u00b7  NVIDIA");
    // The flag adds a last part to the line, and memory below 1 GB switches to MB: 512 << 20 bytes
    // is 512 MB.
    facts.adapter->isSoftware = true;
    facts.adapter->dedicatedVideoMemory = 512ull << 20;
    EXPECT_EQ(buildSystemSummary(facts).gpuLine,
              L"Card  \u00b7  512 MB video memory  \u00b7  driver 31.0.15.5222  "
              L"\u00b7  NVIDIA  \u00b7  software renderer");
}

TEST(Summary, VendorNamesAndMemory) {
    const std::pair<uint32_t, const wchar_t*> vendors[] = {
        {0x1002, L"AMD"},       {0x1022, L"AMD"},      {0x10DE, L"NVIDIA"}, {0x13B5, L"ARM"},
        {0x1414, L"Microsoft"}, {0x5143, L"Qualcomm"}, {0x8086, L"Intel"},  {0x1234, L"vendor 0x1234"}};
    for (const auto& [id, name] : vendors) {
        EXPECT_EQ(gpuVendorName(id), name);
    }
    // One byte short of 1 GB is cut down to 1023 MB; rounding would print the odd "1024 MB".
    EXPECT_EQ(videoMemoryText((1ull << 30) - 1), L"1023 MB");
    EXPECT_EQ(videoMemoryText(1ull << 30), L"1 GB");
    EXPECT_EQ(videoMemoryText(1536ull << 20), L"2 GB"); // 1.5 rounds to even
}

TEST(Summary, WithoutAdapterOrDisplays) {
    SystemFacts facts;
    // Cores, threads and memory are still shown when the processor has no name; just the missing
    // part is replaced.
    facts.physicalCores = 8;
    facts.logicalProcessors = 16;
    facts.totalMemory = 32ull << 30;
    const SystemSummary summary = buildSystemSummary(facts);
    EXPECT_TRUE(summary.gpuKey.empty());
    EXPECT_EQ(summary.gpuLine, L"No Vulkan graphics card found");
    EXPECT_EQ(summary.cpuLine, L"Unknown processor  \u00b7  8 cores / 16 threads  \u00b7  32 GB RAM");
    EXPECT_EQ(summary.displayLine, L"Unknown display");
}

TEST(Summary, DisplayLineNamesTheLastPrimary) {
    SystemFacts facts;
    // A single display gets no "primary of" ending, even though its primary flag, the last field,
    // is false.
    facts.displays = {{1920, 1080, 60, false, false}};
    EXPECT_EQ(buildSystemSummary(facts).displayLine, L"1920 \u00d7 1080  \u00b7  60 Hz  \u00b7  HDR off");
    // Two displays are flagged as primary, and the later one is named while all three are counted.
    facts.displays = {
        {1920, 1080, 60, false, false}, {3840, 2160, 144, true, true}, {1280, 720, 50, false, true}};
    EXPECT_EQ(buildSystemSummary(facts).displayLine,
              L"1280 \u00d7 720  \u00b7  50 Hz  \u00b7  HDR off  \u00b7  primary of 3 displays");
    // Dropping the third display leaves the 3840 x 2160 one as the last primary, and its HDR flag
    // now turns the text to "HDR on".
    facts.displays.resize(2);
    EXPECT_EQ(buildSystemSummary(facts).displayLine,
              L"3840 \u00d7 2160  \u00b7  144 Hz  \u00b7  HDR on  \u00b7  primary of 2 displays");
}

TEST(Summary, TheHeaderNamesOnlyAnAdapterThatCanRunTheRenderer) {
    auto info = [](const wchar_t* name, bool capable) {
        AdapterInfo a;
        a.name = name;
        a.d3d12Capable = capable;
        return a;
    };
    const std::vector<AdapterInfo> adapters = {info(L"Old Card", false), info(L"Good Card", true),
                                               info(L"Other Card", true)};
    struct Case {
        const wchar_t* preferred;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"", L"Good Card"},            // the first that can run it, not the first listed
        {L"Old Card", L"Good Card"},    // a chosen adapter that cannot run it is passed over
        {L"Other Card", L"Other Card"}, // a chosen capable one is taken
    };
    for (const Case& c : cases) {
        const auto chosen = summaryAdapterFrom(adapters, c.preferred);
        // Stops the test before the optional is dereferenced empty.
        ASSERT_TRUE(chosen.has_value()) << toNarrow(c.preferred);
        EXPECT_EQ(chosen->name, c.shown);
    }
    EXPECT_FALSE(summaryAdapterFrom({info(L"Old Card", false)}, L"").has_value());
    SystemFacts facts;
    // With no capable adapter the optional stays empty, so the header reads as on a machine
    // without a graphics card and the key is empty too.
    facts.adapter = summaryAdapterFrom({info(L"Old Card", false)}, L"");
    EXPECT_EQ(buildSystemSummary(facts).gpuLine, L"No Vulkan graphics card found");
    EXPECT_EQ(buildSystemSummary(facts).gpuKey, "");
}

} // namespace
} // namespace vl
