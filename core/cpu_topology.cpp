/*
 * Derives core, group, cache and NUMA counts from a buffer of variable-length records. walkRecords
 * steps through the buffer and readRecord hands each record to a reader, which adds to a shared
 * Walk. The totals come after the walk because they need all records, whatever their order.
 * countLogicalProcessors must run before classifyCores, which uses the physical core count it
 * sets. Counts that the records do not supply fall back to at least one.
 */
#include "core/cpu_topology.h"

#include "core/cpu_topology_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>

namespace vl {
namespace {

using namespace records;

// One record of the buffer; reads outside the record yield nothing.
struct Record {
    // Points into the caller's buffer and owns nothing.
    const uint8_t* data;
    size_t size;

    template <typename T> bool read(size_t offset, T& value) const {
        // The offset is compared first so that the subtraction cannot wrap. A failed read leaves
        // `value` as it was, and memcpy allows fields at any alignment.
        if (offset > size || size - offset < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, data + offset, sizeof(T));
        return true;
    }
};

// Held back until the walk ends, since the cores that share a cache may be listed after it.
struct Level2Cache {
    int32_t group = 0;
    uint64_t mask = 0;
    uint32_t size = 0;
};

struct Walk {
    CpuTopology topology;
    // A set, so that a node named by several records counts once.
    std::set<uint32_t> nodes;
    std::vector<Level2Cache> level2;
    bool sawGroups = false;
};

void readCore(const Record& r, Walk& walk) {
    uint64_t mask = 0;
    uint16_t group = 0;
    uint8_t efficiencyClass = 0;
    if (!r.read(kCoreEfficiencyClass, efficiencyClass) || !r.read(kCoreGroupMask, mask) ||
        !r.read(kCoreGroupMask + 8, group)) {
        return; // too short to name its processors
    }
    // Each set bit in the mask is one logical processor: 0b11 gives 2. An empty mask still counts
    // as 1.
    walk.topology.cores.push_back({group, mask, efficiencyClass, std::max(1, std::popcount(mask))});
}

void readNumaNode(const Record& r, Walk& walk) {
    uint32_t node = 0;
    if (r.read(kNumaNodeNumber, node)) {
        walk.nodes.insert(node);
    }
}

void readCache(const Record& r, Walk& walk) {
    uint8_t level = 0;
    uint32_t size = 0;
    uint32_t type = 0;
    if (!r.read(kCacheLevel, level) || !r.read(kCacheSize, size) || !r.read(kCacheTypeOffset, type)) {
        return;
    }
    if (level == 2) {
        Level2Cache cache;
        uint16_t group = 0;
        // If the record is too short for these fields they stay 0. An empty mask matches no core,
        // and the cache's whole size then counts as one core's share.
        r.read(kCacheGroupMask, cache.mask);
        r.read(kCacheGroupMask + 8, group);
        cache.group = group;
        cache.size = size;
        walk.level2.push_back(cache);
    } else if (level == 3 && (type & ~uint32_t{kCacheData}) == 0) {
        // Reached only when the type has no bits outside kCacheData; level 3 caches of other types
        // are left out of both totals.
        ++walk.topology.l3CacheCount;
        walk.topology.l3TotalBytes += size;
    }
}

void readGroups(const Record& r, Walk& walk) {
    uint16_t active = 0;
    if (!r.read(kGroupActiveCount, active)) {
        return;
    }
    CpuTopology& t = walk.topology;
    walk.sawGroups = true;
    // A later group record replaces the earlier one instead of adding to it.
    t.groupProcessorCounts.clear();
    t.groupMasks.clear();
    for (size_t i = 0; i < active; ++i) {
        const size_t entry = kGroupInfo + i * kGroupInfoSize;
        uint8_t count = 0;
        uint64_t mask = 0;
        if (!r.read(entry + kGroupInfoActiveCount, count) || !r.read(entry + kGroupInfoActiveMask, mask)) {
            break; // the entries the record holds are all there is
        }
        t.groupProcessorCounts.push_back(count);
        t.groupMasks.push_back(mask);
    }
    // A record that claims more groups than it holds counts the ones it holds.
    t.processorGroups = std::max<int32_t>(1, static_cast<int32_t>(t.groupMasks.size()));
}

void readRecord(uint32_t relation, const Record& r, Walk& walk) {
    switch (relation) {
    case kProcessorCore:
        readCore(r, walk);
        break;
    case kNumaNode:
    case kNumaNodeEx:
        readNumaNode(r, walk);
        break;
    case kCache:
        readCache(r, walk);
        break;
    case kGroup:
        readGroups(r, walk);
        break;
    default:
        break;
    }
}

// Visits records while each one is at least a header long and lies inside the buffer.
void walkRecords(const uint8_t* data, size_t length, Walk& walk) {
    size_t offset = 0;
    while (length - offset >= kHeaderSize) {
        uint32_t relation = 0;
        uint32_t size = 0;
        std::memcpy(&relation, data + offset, 4);
        std::memcpy(&size, data + offset + 4, 4);
        // A size below the header could stop the walk from advancing, and one beyond the buffer
        // would make `length - offset` wrap on the next round.
        if (size < kHeaderSize || size > length - offset) {
            return;
        }
        readRecord(relation, Record{data + offset, size}, walk);
        offset += size;
    }
}

// Shifting a 64-bit value by 64 is undefined, so a full group is handled apart. A count of 8 gives
// 0xFF.
uint64_t lowBits(int32_t count) {
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

void countLogicalProcessors(Walk& walk) {
    CpuTopology& t = walk.topology;
    t.physicalCores = std::max<int32_t>(1, static_cast<int32_t>(t.cores.size()));
    int64_t sum = 0;
    for (int32_t count : t.groupProcessorCounts) {
        sum += count;
    }
    // Group records are the first source; the cores' own counts serve when those give nothing. The
    // sum is 64-bit and clamped so that large counts cannot overflow the result.
    if (sum == 0) {
        for (const CoreInfo& core : t.cores) {
            sum += core.logicalCount;
        }
    }
    t.logicalProcessors = static_cast<int32_t>(std::clamp<int64_t>(sum, 1, INT32_MAX));
    // Without a group record, one group is made up to hold all processors: eight cores with two
    // each give a count of 16 and the mask 0xFFFF.
    if (!walk.sawGroups) {
        t.groupProcessorCounts = {t.logicalProcessors};
        t.groupMasks = {lowBits(t.logicalProcessors)};
    }
}

void classifyCores(CpuTopology& t) {
    t.hybrid = false;
    t.performanceCores = t.physicalCores;
    t.efficiencyCores = 0;
    // An empty list has no lowest or highest element to dereference below.
    if (t.cores.empty()) {
        return;
    }
    const auto [lowest, highest] =
        std::minmax_element(t.cores.begin(), t.cores.end(), [](const CoreInfo& a, const CoreInfo& b) {
            return a.efficiencyClass < b.efficiencyClass;
        });
    if (lowest->efficiencyClass == highest->efficiencyClass) {
        return;
    }
    // A higher class means a faster core. Eight cores of class 1 and sixteen of class 0 give 8
    // performance and 16 efficiency cores; with three classes, only the highest counts as
    // performance.
    const int32_t fastest = highest->efficiencyClass;
    t.hybrid = true;
    t.performanceCores = static_cast<int32_t>(std::count_if(
        t.cores.begin(), t.cores.end(), [&](const CoreInfo& c) { return c.efficiencyClass == fastest; }));
    t.efficiencyCores = t.physicalCores - t.performanceCores;
}

// Divides each level 2 cache by the number of cores using it and keeps the largest share. A 2 MiB
// cache shared by four cores gives 512 KiB, so a 1 MiB cache private to one core wins.
uint64_t largestLevel2Share(const Walk& walk) {
    uint64_t largest = 0;
    for (const Level2Cache& cache : walk.level2) {
        const auto sharing =
            std::count_if(walk.topology.cores.begin(), walk.topology.cores.end(), [&](const CoreInfo& c) {
                // Masks are relative to their group, so the same bit in another group is a
                // different processor.
                return c.group == cache.group && (c.mask & cache.mask) != 0;
            });
        largest = std::max<uint64_t>(largest, cache.size / std::max<uint64_t>(1, sharing));
    }
    return largest;
}

} // namespace

CpuTopology topologyFromRecords(const uint8_t* data, size_t length) {
    Walk walk;
    // A null buffer skips the walk, and the steps below then describe a single core with one
    // logical processor.
    if (data != nullptr) {
        walkRecords(data, length, walk);
    }
    countLogicalProcessors(walk);
    walk.topology.numaNodes = std::max<int32_t>(1, static_cast<int32_t>(walk.nodes.size()));
    classifyCores(walk.topology);
    walk.topology.l2BytesPerCore = largestLevel2Share(walk);
    return walk.topology;
}

// Treats each logical processor as a core of its own in a single group. A count below 1 becomes 1,
// while the mask is stored as given.
CpuTopology fallbackTopology(int32_t processorCount, uint64_t activeMask) {
    CpuTopology t;
    const int32_t n = std::max(1, processorCount);
    t.logicalProcessors = n;
    t.physicalCores = n;
    t.performanceCores = n;
    t.groupProcessorCounts = {n};
    t.groupMasks = {activeMask};
    return t;
}

const CpuTopology& cpuTopology() {
    // Queried once, on the first call; later changes to the system's processors are not seen.
    static const CpuTopology topology = queryCpuTopology();
    return topology;
}

} // namespace vl
