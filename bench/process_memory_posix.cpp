/*
 * Reads the process's memory use from the proc file system, giving 0 when that fails.
 */
#include "bench/benchmark_engine.h"

#include <cstdio>
#include <unistd.h>

namespace vl {

// The data segment of /proc/self/statm stands for the private memory.
uint64_t processPrivateBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    const int read =
        std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library, &data);
    std::fclose(file);
    const long page = sysconf(_SC_PAGESIZE);
    // The file counts pages, so 2560 pages of 4096 bytes give 10485760 bytes.
    return read == 6 && page > 0 ? data * static_cast<uint64_t>(page) : 0;
}

} // namespace vl
