// The native topology: the kernel's processor and cache descriptions are written
// as the same records the Windows query returns and walked by the same code.
#include "core/cpu_topology.h"

#include "core/cpu_topology_records.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vl {
namespace {

// Ends in a slash because callers append file and folder names to it directly.
const std::string kCpuFolder = "/sys/devices/system/cpu/";

// A missing or unreadable file gives an empty string, because getline on a stream that failed to
// open leaves the line empty. Callers rely on that: an empty level ends a cache walk and an empty
// online list selects the fallback topology.
std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "0-3,8,10-11" as processor numbers; an unreadable list is empty.
std::vector<int> parseCpuList(const std::string& text) {
    std::vector<int> cpus;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* rest = nullptr;
        // strtol leaves rest at the first character after the number. For "0-3" that is the dash,
        // so the range runs from 0 to 3; for "8" it is the terminator, so the range is 8 alone.
        const long from = std::strtol(item.c_str(), &rest, 10);
        const long to = (*rest == '-') ? std::strtol(rest + 1, nullptr, 10) : from;
        // The 4096 limit bounds the vector for a huge range and keeps group numbers (cpu / 64) at
        // 63 or below.
        for (long cpu = from; cpu <= to && cpu >= 0 && cpu < 4096; ++cpu) {
            cpus.push_back(static_cast<int>(cpu));
        }
    }
    return cpus;
}

// Processor groups of 64, as Windows forms them.
struct GroupMasks {
    // Ordered by group number, so begin() is the lowest group that has a processor.
    std::map<uint16_t, uint64_t> masks;
    // Processor 70 becomes bit 6 of group 1. The one being shifted must be 64 bits wide, since the
    // shift reaches 63.
    void add(int cpu) { masks[static_cast<uint16_t>(cpu / 64)] |= uint64_t{1} << (cpu % 64); }
};

// "32K" gives 32768 and a number without a suffix counts as bytes. Empty text gives 0. The result
// is 32 bits wide because the record's size field is.
uint32_t parseCacheSize(const std::string& text) {
    char* unit = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &unit, 10);
    const unsigned long scale = (*unit == 'K') ? 1024ul : (*unit == 'M') ? 1024ul * 1024ul : 1ul;
    return static_cast<uint32_t>(value * scale);
}

records::CacheType cacheType(const std::string& text) {
    if (text == "Data") {
        return records::kCacheData;
    }
    // Any other text, an empty one included, counts as unified.
    return text == "Instruction" ? records::kCacheInstruction : records::kCacheUnified;
}

void appendCoreRecords(const std::vector<int>& online, std::vector<uint8_t>& buffer) {
    // Threads of one core read the same sibling list, so they meet under one key and their bits
    // merge. Processors 0 and 4 of package 0, both listing "0,4", share the key "0:0,4" and give
    // the mask 0x11.
    std::map<std::string, GroupMasks> cores;
    for (int cpu : online) {
        const std::string folder = kCpuFolder + "cpu" + std::to_string(cpu) + "/topology/";
        std::string siblings = readLine(folder + "thread_siblings_list");
        cores[readLine(folder + "physical_package_id") + ":" + siblings].add(cpu);
    }
    for (const auto& [key, core] : cores) {
        // begin() is valid because a key exists only once a processor was added to it. The record
        // holds one group affinity, so just the lowest group's mask is written.
        const auto& [group, mask] = *core.masks.begin();
        // Every core gets efficiency class 0 here, so these records draw no distinction between
        // faster and slower cores.
        records::appendCore(buffer, group, mask, 0);
    }
}

void appendCacheRecords(const std::vector<int>& online, std::vector<uint8_t>& buffer) {
    // A shared cache appears under each processor that uses it; this set lets it be recorded once.
    // The type belongs to the key because a core's level 1 data and instruction caches have the
    // same level and sharing list.
    std::set<std::string> seen;
    for (int cpu : online) {
        for (int index = 0; index < 16; ++index) {
            const std::string folder =
                kCpuFolder + "cpu" + std::to_string(cpu) + "/cache/index" + std::to_string(index) + "/";
            const std::string level = readLine(folder + "level");
            // Cache folders are numbered without gaps, so the first one without a level ends this
            // processor's walk.
            if (level.empty()) {
                break;
            }
            const std::string type = readLine(folder + "type");
            const std::string shared = readLine(folder + "shared_cpu_list");
            if (!seen.insert(level + type + shared).second) {
                continue;
            }
            GroupMasks masks;
            for (int sharing : parseCpuList(shared)) {
                masks.add(sharing);
            }
            // An empty sharing list becomes group 0 with mask 0 instead of dereferencing begin()
            // of an empty map. The pair type is spelled out to match the map's element type, which
            // both branches must share.
            const auto [group, mask] =
                masks.masks.empty() ? std::pair<const uint16_t, uint64_t>{0, 0} : *masks.masks.begin();
            records::appendCache(buffer, static_cast<uint8_t>(std::atoi(level.c_str())), cacheType(type),
                                 parseCacheSize(readLine(folder + "size")), group, mask);
        }
    }
}

void appendNodeAndGroupRecords(const std::vector<int>& online, std::vector<uint8_t>& buffer) {
    // Without a readable node list no node record is written.
    for (int node : parseCpuList(readLine("/sys/devices/system/node/online"))) {
        records::appendNumaNode(buffer, static_cast<uint32_t>(node));
    }
    GroupMasks groups;
    for (int cpu : online) {
        groups.add(cpu);
    }
    std::vector<records::GroupEntry> entries;
    for (const auto& [group, mask] : groups.masks) {
        // Processors 0-3 and 64 give the entries {4, 0xF} and {1, 0x1}. A group has at most 64
        // bits set, so the count fits a byte.
        entries.push_back({static_cast<uint8_t>(std::popcount(mask)), mask});
    }
    records::appendGroups(buffer, entries);
}

} // namespace

CpuTopology queryCpuTopology() {
    const std::vector<int> online = parseCpuList(readLine(kCpuFolder + "online"));
    CpuTopology topology;
    if (online.empty()) {
        // sysconf returns -1 on failure; max turns that into one processor.
        const long n = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        // Shifting a 64-bit value by 64 is undefined, so 64 or more processors take the full mask.
        // Eight processors give 0xFF.
        topology = fallbackTopology(static_cast<int32_t>(n), n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
    } else {
        std::vector<uint8_t> buffer;
        appendCoreRecords(online, buffer);
        appendCacheRecords(online, buffer);
        appendNodeAndGroupRecords(online, buffer);
        topology = topologyFromRecords(buffer.data(), buffer.size());
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long available = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // A failed query returns -1, and then both memory fields keep their values. Zero available
    // pages is a valid answer, zero total pages is not.
    if (pages > 0 && available >= 0 && pageSize > 0) {
        topology.totalMemory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
        topology.availableMemory = static_cast<uint64_t>(available) * static_cast<uint64_t>(pageSize);
    }
    return topology;
}

} // namespace vl
