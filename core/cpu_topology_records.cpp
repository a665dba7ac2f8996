/*
 * Builds processor-information records byte by byte at the end of a caller's buffer. Each writer
 * first grows the buffer by one zero-filled record with its header, then places fields at fixed
 * offsets from that record's start, so whatever it doesn't set reads as zero. Positions are kept
 * as offsets because growing the vector may move its storage. Nothing is shared between calls
 * except the buffer.
 */
#include "core/cpu_topology_records.h"

#include <cstring>

namespace vl::records {
namespace {

// The type T decides how many bytes are written, so callers name it explicitly. The buffer must
// already cover offset plus that size. memcpy keeps the write valid at any alignment.
template <typename T> void put(std::vector<uint8_t>& buffer, size_t offset, T value) {
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

// Appends a zeroed record of `size` bytes with its header; returns its offset.
size_t startRecord(std::vector<uint8_t>& buffer, Relation relation, size_t size) {
    const size_t start = buffer.size();
    buffer.resize(start + size, 0);
    put<uint32_t>(buffer, start, relation);
    // The size includes the header, so a reader reaches the next record by adding it to this
    // record's start.
    put<uint32_t>(buffer, start + 4, static_cast<uint32_t>(size));
    return start;
}

// Fills 10 of the affinity's 16 bytes; the rest stay zero.
void putGroupAffinity(std::vector<uint8_t>& buffer, size_t offset, uint16_t group, uint64_t mask) {
    put<uint64_t>(buffer, offset, mask);
    put<uint16_t>(buffer, offset + 8, group);
}

} // namespace

void appendCore(std::vector<uint8_t>& buffer, uint16_t group, uint64_t mask, uint8_t efficiencyClass) {
    const size_t at = startRecord(buffer, kProcessorCore, kCoreGroupMask + kGroupAffinitySize);
    put<uint8_t>(buffer, at + kCoreEfficiencyClass, efficiencyClass);
    // The count must match the single affinity written below; the record, 32 + 16 = 48 bytes, has
    // room for just one.
    put<uint16_t>(buffer, at + kCoreGroupCount, 1);
    putGroupAffinity(buffer, at + kCoreGroupMask, group, mask);
}

void appendNumaNode(std::vector<uint8_t>& buffer, uint32_t nodeNumber, Relation relation) {
    // Space for the group affinity is reserved but left zero; only the node number is set.
    const size_t at = startRecord(buffer, relation, kNumaGroupMask + kGroupAffinitySize);
    put<uint32_t>(buffer, at + kNumaNodeNumber, nodeNumber);
}

void appendCache(std::vector<uint8_t>& buffer, uint8_t level, CacheType type, uint32_t sizeBytes,
                 uint16_t group, uint64_t mask) {
    const size_t at = startRecord(buffer, kCache, kCacheGroupMask + kGroupAffinitySize);
    put<uint8_t>(buffer, at + kCacheLevel, level);
    put<uint32_t>(buffer, at + kCacheSize, sizeBytes);
    put<uint32_t>(buffer, at + kCacheTypeOffset, type);
    putGroupAffinity(buffer, at + kCacheGroupMask, group, mask);
}

void appendGroups(std::vector<uint8_t>& buffer, const std::vector<GroupEntry>& groups) {
    // Two groups take 32 + 2 * 48 = 128 bytes. The second entry then starts at 80 and its mask at
    // 120.
    const size_t at = startRecord(buffer, kGroup, kGroupInfo + groups.size() * kGroupInfoSize);
    put<uint16_t>(buffer, at + 8, static_cast<uint16_t>(groups.size()));
    put<uint16_t>(buffer, at + kGroupActiveCount, static_cast<uint16_t>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i) {
        const size_t entry = at + kGroupInfo + i * kGroupInfoSize;
        put<uint8_t>(buffer, entry, groups[i].activeProcessors);
        put<uint8_t>(buffer, entry + kGroupInfoActiveCount, groups[i].activeProcessors);
        put<uint64_t>(buffer, entry + kGroupInfoActiveMask, groups[i].activeMask);
    }
}

} // namespace vl::records
