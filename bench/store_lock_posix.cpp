#include "bench/store_lock.h"

#include "core/text.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vl {

// flock locks belong to the open file, so two opens in one process exclude
// each other as two processes do. The lock file itself stays: removing it
// would let a later opener lock a different file than a waiting one.
bool StoreLock::acquire(const std::wstring& lockPath, uint32_t timeoutMs) {
    release();
    const int fd = ::open(toNarrow(lockPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            handle_ = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void StoreLock::release() {
    if (handle_ != kNone) {
        ::close(static_cast<int>(handle_)); // closing drops the lock
        handle_ = kNone;
    }
}

StoreLock::~StoreLock() {
    release();
}

} // namespace vl
