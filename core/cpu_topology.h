#pragma once
// The machine's processors and memory: logical processors, cores, performance
// and efficiency cores, processor groups, NUMA nodes, caches, physical memory.
// Filled once per process; read-only afterwards and readable from any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

struct CoreInfo {
    int32_t group = 0;           // processor group of the core's first group mask
    uint64_t mask = 0;           // affinity mask within that group
    int32_t efficiencyClass = 0; // higher is the faster class
    int32_t logicalCount = 1;    // bits set in mask, at least 1
};

struct CpuTopology {
    int32_t logicalProcessors = 1;
    int32_t physicalCores = 1;
    int32_t performanceCores = 1;
    int32_t efficiencyCores = 0;
    int32_t processorGroups = 1;
    int32_t numaNodes = 1;
    int32_t l3CacheCount = 0;
    uint64_t l2BytesPerCore = 0;
    uint64_t l3TotalBytes = 0;
    uint64_t totalMemory = 0;
    uint64_t availableMemory = 0;
    bool hybrid = false;
    std::vector<CoreInfo> cores;
    std::vector<int32_t> groupProcessorCounts;
    std::vector<uint64_t> groupMasks;
};

// The process-wide record, queried on the first call (thread-safe) and never refreshed.
const CpuTopology& cpuTopology();
// Asks the system; never fails (a failed query gives the single-group fallback).
CpuTopology queryCpuTopology();

// The topology described by a buffer of processor-information records (see
// cpu_topology_records.h). A record of size 0, shorter than its header or running
// past the buffer ends the walk; fields a record is too short to hold are not read.
CpuTopology topologyFromRecords(const uint8_t* data, size_t length);
// The topology when no records could be read: n processors, one group, one node.
CpuTopology fallbackTopology(int32_t processorCount, uint64_t activeMask);

} // namespace vl
