/*
 * Implements the thread services with the Windows address waits, thread descriptions, group
 * affinity and performance counter. Waits on both word sizes share one helper that passes the
 * operand size on, so here a 64-bit word is compared whole.
 */
#include "core/thread_services.h"

#include "core/text.h"

#include <windows.h>

namespace vl {
namespace {

void waitOnAddress(const void* address, const void* expected, SIZE_T size, DWORD timeoutMs) {
    // The expected value goes by pointer and must stay alive during the wait; the callers pass
    // their own parameter. The thread sleeps only while the `size` bytes at both addresses are
    // equal.
    WaitOnAddress(const_cast<void*>(address), const_cast<void*>(expected), size, timeoutMs);
}

// SetThreadDescription is missing from older headers and systems: looked up once.
using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);

SetThreadDescriptionFunction setThreadDescription() {
    // The static is initialised once even when threads race here, and stays null if the export is
    // missing, in which case threads go unnamed.
    static const SetThreadDescriptionFunction function = reinterpret_cast<SetThreadDescriptionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    return function;
}

} // namespace

void waitOnWord(const std::atomic<int32_t>& word, int32_t expected) {
    waitOnAddress(&word, &expected, sizeof expected, INFINITE);
}
void wakeOneOnWord(std::atomic<int32_t>& word) {
    WakeByAddressSingle(&word);
}
void wakeAllOnWord(std::atomic<int32_t>& word) {
    WakeByAddressAll(&word);
}

void waitOnWide(const std::atomic<uint64_t>& word, uint64_t expected, uint32_t timeoutMs) {
    waitOnAddress(&word, &expected, sizeof expected, timeoutMs == kWaitForever ? INFINITE : timeoutMs);
}
void wakeAllOnWide(std::atomic<uint64_t>& word) {
    WakeByAddressAll(&word);
}

void nameCurrentThread(const std::string& name) {
    if (const SetThreadDescriptionFunction function = setThreadDescription()) {
        // The temporary wide string lives until the call returns.
        function(GetCurrentThread(), toWide(name).c_str());
    }
}

void setCurrentThreadGroupAffinity(int32_t group, uint64_t mask) {
    // Zeroed because the structure's reserved fields must be zero for the call to succeed.
    GROUP_AFFINITY affinity{};
    affinity.Group = static_cast<WORD>(group);
    affinity.Mask = static_cast<KAFFINITY>(mask);
    SetThreadGroupAffinity(GetCurrentThread(), &affinity, nullptr);
}

uint64_t performanceCounter() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    // Raw ticks; they become time only when divided by performanceFrequency().
    return static_cast<uint64_t>(value.QuadPart);
}

uint64_t performanceFrequency() {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return static_cast<uint64_t>(value.QuadPart);
}

} // namespace vl
