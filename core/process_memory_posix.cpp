/*
 * Reads the process's page counts from the proc file system and converts the data pages to bytes.
 */
#include "core/process_memory.h"

#include <cstdio>
#include <unistd.h>

namespace vl {

uint64_t processPrivateBytes() {
    // The data segment of /proc/self/statm, in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    const int read =
        std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library, &data);
    std::fclose(file);
    // The wanted count is the sixth field, so a shorter read gives 0; 1000 pages of 4096 bytes
    // give 4096000.
    return read == 6 ? data * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace vl
