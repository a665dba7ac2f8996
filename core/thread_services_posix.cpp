/*
 * Implements the thread services with Linux futexes, pthread calls and the monotonic clock. Waits
 * on both word sizes go through one 32-bit futex wait, and wakes use the same address, so a waiter
 * and its waker must name the same atomic.
 */
#include "core/thread_services.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vl {
namespace {

// The futex word of an atomic: the atomic itself, or the low half of a 64-bit one.
int* futexWord(const void* address) {
    return static_cast<int*>(const_cast<void*>(address));
}

void futexWait(const void* address, int32_t expected, const timespec* timeout) {
    // The kernel compares the word with `expected` as it queues the thread, so a change made just
    // before the call prevents the sleep. A mismatch, signal, timeout and wake all return alike;
    // the caller must look at the word again.
    syscall(SYS_futex, futexWord(address), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

void futexWake(const void* address, int count) {
    syscall(SYS_futex, futexWord(address), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

// On a big-endian machine the atomic's address would hold the high half, and waits would compare
// the wrong bits.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the low half of a 64-bit word comes first");

} // namespace

void waitOnWord(const std::atomic<int32_t>& word, int32_t expected) {
    futexWait(&word, expected, nullptr);
}
void wakeOneOnWord(std::atomic<int32_t>& word) {
    futexWake(&word, 1);
}
void wakeAllOnWord(std::atomic<int32_t>& word) {
    futexWake(&word, INT_MAX);
}

void waitOnWide(const std::atomic<uint64_t>& word, uint64_t expected, uint32_t timeoutMs) {
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(expected));
    if (timeoutMs == kWaitForever) {
        futexWait(&word, low, nullptr);
        return;
    }
    // The timeout is relative, and nanoseconds must stay below one second: 1500 ms becomes 1 s and
    // 500000000 ns.
    const timespec timeout{static_cast<time_t>(timeoutMs / 1000),
                           static_cast<long>(timeoutMs % 1000) * 1000000L};
    futexWait(&word, low, &timeout);
}

void wakeAllOnWide(std::atomic<uint64_t>& word) {
    futexWake(&word, INT_MAX);
}

void nameCurrentThread(const std::string& name) {
    // Longer names are refused by the call, not shortened, hence the cut.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

// Processors are numbered group by group, 64 to a group, as the topology reports them.
void setCurrentThreadGroupAffinity(int32_t group, uint64_t mask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int bit = 0; bit < 64; ++bit) {
        if ((mask >> bit) & 1u) {
            // Bit 3 of group 1 selects processor 67.
            CPU_SET(group * 64 + bit, &set);
        }
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

uint64_t performanceCounter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds, to match the fixed frequency below.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t performanceFrequency() {
    return 1000000000ull;
}

} // namespace vl
