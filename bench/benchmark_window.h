#pragma once
// The full-screen window of a benchmark run as the runners see it, the
// process-wide cancel request that its window procedure raises (Esc or a
// close request), and the message pump the runners call between frames.
// Main thread.

#include <atomic>
#include <cstdint>

namespace vl {

struct BenchmarkWindow {
    void* window = nullptr; // HWND
    int32_t left = 0;       // monitor rectangle, desktop pixels
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    void* monitor = nullptr; // HMONITOR
    int32_t refreshHz = 60;
};

// Cleared by the entry before the window exists; set by the window procedure.
extern std::atomic<bool> benchmarkCancelled;

// Dispatches every message waiting in this thread's queue; never waits.
void pumpMessages();

// Destroys the window when there is one and clears the handle.
void destroyWindowHandle(void*& handle);

} // namespace vl
