#pragma once
// A helper program run as a child process by a test (platform halves).

#include <cstdint>
#include <string>
#include <vector>

namespace vl::test {

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed.
    ~ChildProcess();

    // Starts `program`, a file beside this test executable (".exe" is added
    // on Windows), with `arguments` (ASCII).
    bool start(const std::wstring& program, const std::vector<std::wstring>& arguments);
    // Ends the child at once, as a crash or a power cut would, and waits
    // until it is gone.
    void kill();
    // Waits up to `timeoutMs` for the child to end: its exit code, or -1
    // when it still runs.
    int wait(uint32_t timeoutMs);
    bool running() const { return handle_ != kNone; }

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone; // a process id natively, a process handle on Windows
};

} // namespace vl::test
