#pragma once
// The variable-length processor-information records that the topology walker
// reads: the layout of the system's extended logical-processor information on
// 64-bit Windows (little-endian), so the Windows buffer is walked as it comes.
// Every record starts with a 4-byte relation and a 4-byte size (whole record).
// The native build writes records of the same layout from its own sources.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl::records {

enum Relation : uint32_t {
    kProcessorCore = 0,
    kNumaNode = 1,
    kCache = 2,
    kProcessorPackage = 3,
    kGroup = 4,
    kProcessorDie = 5,
    kNumaNodeEx = 6,
    kProcessorModule = 7,
};

enum CacheType : uint32_t { kCacheUnified = 0, kCacheInstruction = 1, kCacheData = 2, kCacheTrace = 3 };

constexpr size_t kHeaderSize = 8;
// A group affinity: 8-byte mask, then the 2-byte group number (16 bytes in all).
constexpr size_t kGroupAffinitySize = 16;
// Processor core: efficiency class byte; first group affinity.
constexpr size_t kCoreEfficiencyClass = 9;
constexpr size_t kCoreGroupCount = 30;
constexpr size_t kCoreGroupMask = 32;
// NUMA node: 4-byte node number.
constexpr size_t kNumaNodeNumber = 8;
constexpr size_t kNumaGroupMask = 32;
// Cache: level byte, 4-byte size, 4-byte type, first group affinity.
constexpr size_t kCacheLevel = 8;
constexpr size_t kCacheSize = 12;
constexpr size_t kCacheTypeOffset = 16;
constexpr size_t kCacheGroupMask = 40;
// Group: 2-byte active group count, then 48-byte group entries from offset 32,
// each with its active processor count at +1 and its active mask at +40.
constexpr size_t kGroupActiveCount = 10;
constexpr size_t kGroupInfo = 32;
constexpr size_t kGroupInfoSize = 48;
constexpr size_t kGroupInfoActiveCount = 1;
constexpr size_t kGroupInfoActiveMask = 40;

struct GroupEntry {
    uint8_t activeProcessors = 0;
    uint64_t activeMask = 0;
};

// Writers of one record each, appended to `buffer`.
void appendCore(std::vector<uint8_t>& buffer, uint16_t group, uint64_t mask, uint8_t efficiencyClass);
void appendNumaNode(std::vector<uint8_t>& buffer, uint32_t nodeNumber, Relation relation = kNumaNode);
void appendCache(std::vector<uint8_t>& buffer, uint8_t level, CacheType type, uint32_t sizeBytes,
                 uint16_t group, uint64_t mask);
void appendGroups(std::vector<uint8_t>& buffer, const std::vector<GroupEntry>& groups);

} // namespace vl::records
