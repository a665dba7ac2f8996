#include "bench/benchmark_window.h"

namespace vl {

std::atomic<bool> benchmarkCancelled{false};

// Without a window system there is no queue to drain and no window to close.
void pumpMessages() {}

void destroyWindowHandle(void*& handle) {
    handle = nullptr;
}

} // namespace vl
