/*
 * Fetches the processor records from Windows and hands them unchanged to the shared walker, then
 * adds the memory figures from a separate call. When the records can't be read, a simpler system
 * query supplies a processor count and mask for the fallback topology. Compile-time checks tie the
 * walker's offsets to the SDK's structures, so a mismatch stops the build instead of misreading
 * records.
 */
#include "core/cpu_topology.h"

#include "core/cpu_topology_records.h"

#include <cstddef>
#include <vector>
#include <windows.h>

namespace vl {
namespace {

// The walker reads the system's records by these offsets.
using Ex = SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX;
static_assert(offsetof(Ex, Processor) == records::kHeaderSize);
static_assert(offsetof(Ex, Processor.GroupCount) == records::kCoreGroupCount);
static_assert(offsetof(Ex, Processor.GroupMask) == records::kCoreGroupMask);
static_assert(offsetof(Ex, NumaNode.NodeNumber) == records::kNumaNodeNumber);
static_assert(offsetof(Ex, Cache.Level) == records::kCacheLevel);
static_assert(offsetof(Ex, Cache.CacheSize) == records::kCacheSize);
static_assert(offsetof(Ex, Cache.Type) == records::kCacheTypeOffset);
static_assert(offsetof(Ex, Cache.GroupMask) == records::kCacheGroupMask);
static_assert(offsetof(Ex, Group.ActiveGroupCount) == records::kGroupActiveCount);
static_assert(offsetof(Ex, Group.GroupInfo) == records::kGroupInfo);
// The walker steps from one group entry to the next by this size.
static_assert(sizeof(PROCESSOR_GROUP_INFO) == records::kGroupInfoSize);
static_assert(offsetof(PROCESSOR_GROUP_INFO, ActiveProcessorMask) == records::kGroupInfoActiveMask);
// The mask is pointer-sized, so the group number sits at offset 8 only in a 64-bit build; a 32-bit
// build stops here.
static_assert(offsetof(GROUP_AFFINITY, Group) == 8 && sizeof(GROUP_AFFINITY) == records::kGroupAffinitySize);

bool readProcessorRecords(std::vector<uint8_t>& buffer) {
    DWORD length = 0;
    // With no buffer this call is expected to fail, but it stores the required byte count in
    // length; that is why its result is ignored.
    GetLogicalProcessorInformationEx(RelationAll, nullptr, &length);
    if (length == 0) {
        return false;
    }
    buffer.resize(length);
    auto* first = reinterpret_cast<Ex*>(buffer.data());
    // If the required size has grown since the first call, this fails and the caller uses the
    // fallback.
    if (!GetLogicalProcessorInformationEx(RelationAll, first, &length)) {
        return false;
    }
    // length now holds the bytes actually returned, so the walk ends at the last record.
    buffer.resize(length);
    return true;
}

} // namespace

CpuTopology queryCpuTopology() {
    std::vector<uint8_t> buffer;
    CpuTopology topology;
    if (readProcessorRecords(buffer)) {
        topology = topologyFromRecords(buffer.data(), buffer.size());
    } else {
        SYSTEM_INFO info{};
        GetNativeSystemInfo(&info);
        topology = fallbackTopology(static_cast<int32_t>(info.dwNumberOfProcessors),
                                    static_cast<uint64_t>(info.dwActiveProcessorMask));
    }
    MEMORYSTATUSEX memory{};
    // Windows requires the structure's size to be set before the call, which fails otherwise.
    memory.dwLength = sizeof memory;
    // On failure the memory fields keep the values already in the topology.
    if (GlobalMemoryStatusEx(&memory)) {
        topology.totalMemory = memory.ullTotalPhys;
        topology.availableMemory = memory.ullAvailPhys;
    }
    return topology;
}

} // namespace vl
