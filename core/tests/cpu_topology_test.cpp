/*
 * Feeds hand-built byte buffers of processor records to topologyFromRecords and checks the counts,
 * masks and cache sizes that come out. A buffer is put together with the append helpers: addCores
 * lays down the core records, a test adds group, cache or node records behind them, and walk hands
 * the bytes over. One test damages finished buffers in place to check where reading stops. The
 * last two tests use no buffer: one checks fallbackTopology, the other the relations that must
 * hold in the shared result of cpuTopology on any machine.
 */
#include "core/cpu_topology.h"

#include "core/cpu_topology_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace vl {
namespace {

using namespace records;
using Buffer = std::vector<uint8_t>;

CpuTopology walk(const Buffer& b) {
    return topologyFromRecords(b.data(), b.size());
}

// `count` cores of `threads` logical processors each, numbered from `firstCpu`.
void addCores(Buffer& b, int count, int threads, uint8_t efficiencyClass, int firstCpu = 0) {
    for (int i = 0; i < count; ++i) {
        const int cpu = firstCpu + i * threads;
        // With 2 threads, core 7 starts at cpu 14 and gets 3 << 14 = 0xC000; with 1 thread, cpu 65
        // becomes bit 1 of group 1. `threads` must stay below 64 for the shift to be defined, and
        // a core must not straddle a multiple of 64, or its upper bits would be lost.
        const uint64_t mask = ((uint64_t{1} << threads) - 1) << (cpu % 64);
        appendCore(b, static_cast<uint16_t>(cpu / 64), mask, efficiencyClass);
    }
}

TEST(CpuTopology, CoresClassesAndGroups) {
    struct Case {
        const char* name;
        int fastCores, slowCores, threads;
        bool groupRecord;
        int32_t logical, performance, efficiency;
        bool hybrid;
    };
    const Case cases[] = {
        {"one class, two threads per core", 8, 0, 2, true, 16, 8, 0, false},
        {"8 fast and 8 slow cores", 8, 8, 1, true, 16, 8, 8, true},
        {"no group record: logical from the cores", 4, 0, 2, false, 8, 4, 0, false},
    };
    for (const Case& c : cases) {
        Buffer b;
        addCores(b, c.fastCores, c.threads, 1);
        // Slow cores are numbered after the fast ones, so no two masks overlap. With slowCores 0
        // this adds nothing and leaves a single class, which must count wholly as performance
        // cores and not as hybrid.
        addCores(b, c.slowCores, c.threads, 0, c.fastCores * c.threads);
        const int logical = (c.fastCores + c.slowCores) * c.threads;
        if (c.groupRecord) {
            // 16 processors give the mask 0xFFFF. The shift is defined only for fewer than 64
            // processors, so a larger case needs its mask written another way.
            appendGroups(b, {{static_cast<uint8_t>(logical), (uint64_t{1} << logical) - 1}});
        }
        const CpuTopology t = walk(b);
        EXPECT_EQ(t.physicalCores, c.fastCores + c.slowCores) << c.name;
        EXPECT_EQ(t.logicalProcessors, c.logical) << c.name;
        EXPECT_EQ(t.performanceCores, c.performance) << c.name;
        EXPECT_EQ(t.efficiencyCores, c.efficiency) << c.name;
        EXPECT_EQ(t.hybrid, c.hybrid) << c.name;
        EXPECT_EQ(t.processorGroups, 1) << c.name;
        // The mask is the same with or without a group record: 4 cores of 2 threads give 8
        // processors and 0xFF.
        EXPECT_EQ(t.groupMasks, std::vector<uint64_t>{(uint64_t{1} << logical) - 1}) << c.name;
        ASSERT_EQ(t.cores.size(), size_t(c.fastCores + c.slowCores)) << c.name;
        EXPECT_EQ(t.cores[0].logicalCount, c.threads) << c.name;
    }
}

TEST(CpuTopology, SixtyFourOrMoreProcessorsWithoutGroupRecordGetAFullMask) {
    Buffer b;
    addCores(b, 70, 1, 0);
    const CpuTopology t = walk(b);
    EXPECT_EQ(t.logicalProcessors, 70);
    // A mask for 70 processors cannot be made by shifting 1 by 70, so the count has to be capped
    // at a full 64 bits. The core records keep their own group all the same: cpu 65 is in group 65
    // / 64 = 1.
    EXPECT_EQ(t.groupMasks, std::vector<uint64_t>{~uint64_t{0}});
    EXPECT_EQ(t.cores[65].group, 1);
}

TEST(CpuTopology, TwoProcessorGroups) {
    Buffer b;
    addCores(b, 96, 1, 0);
    // These masks match the 96 core records: cpus 0 to 63 fill group 0, and 64 to 95 are bits 0 to
    // 31 of group 1.
    appendGroups(b, {{64, ~uint64_t{0}}, {32, 0xFFFFFFFFull}});
    const CpuTopology t = walk(b);
    EXPECT_EQ(t.processorGroups, 2);
    EXPECT_EQ(t.logicalProcessors, 96);
    EXPECT_EQ(t.groupProcessorCounts, (std::vector<int32_t>{64, 32}));
    EXPECT_EQ(t.groupMasks, (std::vector<uint64_t>{~uint64_t{0}, 0xFFFFFFFFull}));
}

TEST(CpuTopology, CacheSharesAndLevelThreeCount) {
    Buffer b;
    addCores(b, 8, 1, 0);
    appendCache(b, 2, kCacheUnified, 2u << 20, 0, 0x0F); // one cluster of four cores
    appendCache(b, 2, kCacheUnified, 2u << 20, 0, 0x10); // private to core 4
    appendCache(b, 2, kCacheUnified, 4u << 20, 1, 0xFF); // another group: no core shares it
    appendCache(b, 3, kCacheUnified, 16u << 20, 0, 0xFF);
    appendCache(b, 3, kCacheData, 8u << 20, 0, 0xFF);
    appendCache(b, 3, kCacheInstruction, 1u << 20, 0, 0xFF);
    appendCache(b, 3, kCacheTrace, 1u << 20, 0, 0xFF);
    const CpuTopology t = walk(b);
    // A cache is divided by the number of cores under its mask in its own group: 2 MiB / 4 = 512
    // KiB for the cluster and 2 MiB for core 4. The group 1 cache has no core to divide by, so it
    // counts undivided and gives the expected 4 MiB.
    EXPECT_EQ(t.l2BytesPerCore, uint64_t{4} << 20);
    // Unified and data caches count, 16 + 8 = 24 MiB; the instruction and trace caches add neither
    // to the number nor to the bytes.
    EXPECT_EQ(t.l3CacheCount, 2);
    EXPECT_EQ(t.l3TotalBytes, uint64_t{24} << 20);

    Buffer cluster;
    addCores(cluster, 4, 1, 0);
    appendCache(cluster, 2, kCacheUnified, 2u << 20, 0, 0x0F);
    EXPECT_EQ(walk(cluster).l2BytesPerCore, uint64_t{512} << 10);
}

TEST(CpuTopology, NumaNodesAreCountedOnce) {
    Buffer b;
    addCores(b, 2, 1, 0);
    appendNumaNode(b, 0);
    appendNumaNode(b, 3);
    // Node 3 appears in both record kinds, so distinct node numbers have to be counted. Numbers
    // may have gaps: 0 and 3 make two nodes, not four.
    appendNumaNode(b, 3, kNumaNodeEx);
    appendNumaNode(b, 0, kProcessorPackage); // not a node record
    EXPECT_EQ(walk(b).numaNodes, 2);
}

// Overwrites the 32-bit size field, which lies 4 bytes into a record. The caller must make sure
// that the record's first 8 bytes are inside the buffer.
void setSize(Buffer& b, size_t recordOffset, uint32_t size) {
    std::memcpy(b.data() + recordOffset + 4, &size, 4);
}

TEST(CpuTopology, BrokenRecordsEndTheWalk) {
    Buffer twoCores;
    addCores(twoCores, 2, 1, 0);
    // Both records have the same length, so half the buffer is the offset of the second record and
    // also its correct size. The cases below use it in both senses.
    const size_t second = twoCores.size() / 2;
    struct Case {
        const char* name;
        uint32_t secondSize;
        size_t cut; // bytes removed from the end
        int32_t cores;
    };
    // In each case the first core is intact and must still be counted. A size of 0 would never
    // move the walk forward, 7 is less than the 8 header bytes, and a bare header of 8 has no room
    // for the core data.
    const Case cases[] = {
        {"size 0", 0, 0, 1},
        {"shorter than its header", 7, 0, 1},
        {"runs past the buffer", static_cast<uint32_t>(second + 1), 0, 1},
        {"cut in the middle", static_cast<uint32_t>(second), 5, 1},
        {"header only", 8, 0, 1},
    };
    for (const Case& c : cases) {
        Buffer b = twoCores;
        setSize(b, second, c.secondSize);
        b.resize(b.size() - c.cut);
        const CpuTopology t = walk(b);
        EXPECT_EQ(t.physicalCores, c.cores) << c.name;
        EXPECT_EQ(t.logicalProcessors, 1) << c.name;
    }
    // A group record that claims more groups than it holds reads only those it holds.
    Buffer groups;
    appendGroups(groups, {{4, 0xF}});
    const uint16_t claimed = 40;
    // The group record is the first in the buffer, so its field offset is also the buffer offset.
    std::memcpy(groups.data() + kGroupActiveCount, &claimed, 2);
    EXPECT_EQ(walk(groups).groupProcessorCounts, std::vector<int32_t>{4});
    EXPECT_EQ(walk(groups).processorGroups, 1);
    // A null pointer is refused even with a nonzero size, and the result still reports one
    // processor.
    EXPECT_EQ(topologyFromRecords(nullptr, 100).logicalProcessors, 1);
}

TEST(CpuTopology, FallbackIsOneGroupOfEqualCores) {
    const CpuTopology t = fallbackTopology(6, 0x3F);
    EXPECT_EQ(t.logicalProcessors, 6);
    EXPECT_EQ(t.physicalCores, 6);
    EXPECT_EQ(t.performanceCores, 6);
    EXPECT_EQ(t.efficiencyCores, 0);
    EXPECT_EQ(t.processorGroups, 1);
    EXPECT_EQ(t.numaNodes, 1);
    EXPECT_EQ(t.l3CacheCount, 0);
    EXPECT_EQ(t.groupMasks, std::vector<uint64_t>{0x3F});
    // A count of zero is raised to one, so callers can divide by it or size a thread pool from it.
    EXPECT_EQ(fallbackTopology(0, 0).logicalProcessors, 1);
}

TEST(CpuTopology, ThisMachineIsConsistent) {
    const CpuTopology& t = cpuTopology();
    EXPECT_GE(t.physicalCores, 1);
    EXPECT_LE(t.physicalCores, t.logicalProcessors);
    // Every logical processor belongs to exactly one group, so the group counts must add up to the
    // total.
    EXPECT_EQ(std::accumulate(t.groupProcessorCounts.begin(), t.groupProcessorCounts.end(), 0),
              t.logicalProcessors);
    EXPECT_EQ(t.performanceCores + t.efficiencyCores, t.physicalCores);
    EXPECT_GT(t.totalMemory, 0u);
    EXPECT_LE(t.availableMemory, t.totalMemory);
    // Repeated calls return the same object, so a reference to it can be kept.
    EXPECT_EQ(&cpuTopology(), &t);
}

} // namespace
} // namespace vl
