#include "core/os.h"

#include "core/text.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace vl {

LocalClock localClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
            static_cast<unsigned>(local.tm_sec), static_cast<unsigned>(now.tv_nsec / 1000000)};
}

unsigned long currentThreadId() {
    return static_cast<unsigned long>(syscall(SYS_gettid));
}

uint32_t currentProcessId() {
    return static_cast<uint32_t>(getpid());
}

// kill() with signal 0 only asks; ids that do not fit a positive pid_t would
// name process groups instead, so they never count as running.
bool processIsRunning(uint32_t processId) {
    if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) {
        return false;
    }
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

void debugOutput(const std::wstring&) {}

std::optional<std::wstring> environmentVariable(const wchar_t* name) {
    const char* value = std::getenv(toNarrow(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return toWide(value);
}

wchar_t pathSeparator() {
    return L'/';
}

} // namespace vl
