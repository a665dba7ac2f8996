#pragma once
// The thread services the worker pool needs: sleeping on an address until it
// changes, thread names, processor-group affinity and the performance counter.
// Windows implementation in thread_services_win.cpp, POSIX in _posix.cpp.
// Every function may be called from any thread.

#include <atomic>
#include <cstdint>
#include <string>

namespace vl {

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Sleeps while `word` holds `expected`; may return early (spuriously or when woken).
void waitOnWord(const std::atomic<int32_t>& word, int32_t expected);
void wakeOneOnWord(std::atomic<int32_t>& word);
void wakeAllOnWord(std::atomic<int32_t>& word);

// The same on a 64-bit word, for at most `timeoutMs` milliseconds (kWaitForever:
// no limit). Natively the kernel watches only the low 32 bits, which change with
// every count held in them.
void waitOnWide(const std::atomic<uint64_t>& word, uint64_t expected, uint32_t timeoutMs);
void wakeAllOnWide(std::atomic<uint64_t>& word);

// Names the calling thread (ASCII, at most 15 characters are kept natively).
void nameCurrentThread(const std::string& name);
// Runs the calling thread on the processors of `mask` in processor group `group`.
void setCurrentThreadGroupAffinity(int32_t group, uint64_t mask);

uint64_t performanceCounter();
uint64_t performanceFrequency();

// The processor's spin-wait hint.
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace vl
