#pragma once
// A lock between processes (and threads) that rewrite one shared file: held
// on an open lock file beside it, so the system releases it when its holder
// ends, even by a crash. Platform halves.

#include <cstdint>
#include <string>

namespace vl {

class StoreLock {
  public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Tries for up to `timeoutMs`, retrying while another holder has it.
    bool acquire(const std::wstring& lockPath, uint32_t timeoutMs);
    void release();
    bool held() const { return handle_ != kNone; }

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
};

} // namespace vl
