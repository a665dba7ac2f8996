/*
 * Starts a helper program with posix_spawn and keeps its process id in handle_ until its end has
 * been collected. kill and wait both reset handle_ after waitpid has reaped the child, because the
 * system may then give the id to another process.
 */
#include "core/tests/child_process.h"

#include "core/folders.h"
#include "core/text.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vl::test {

ChildProcess::~ChildProcess() {
    kill();
}

bool ChildProcess::start(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    const std::wstring self = modulePath();
    // The directory is cut after its last slash; with no slash, npos + 1 wraps to 0 and the prefix
    // is empty.
    const std::string path = toNarrow(self.substr(0, self.find_last_of(L'/') + 1) + program);
    std::vector<std::string> words = {path};
    for (const std::wstring& argument : arguments) {
        words.push_back(toNarrow(argument));
    }
    // argv points into the strings of words, so it is filled only when words has stopped growing.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    handle_ = pid;
    return true;
}

void ChildProcess::kill() {
    if (handle_ == kNone) {
        return;
    }
    ::kill(static_cast<pid_t>(handle_), SIGKILL);
    int status = 0;
    // A signal can interrupt the wait; without the retry the killed child could stay behind as a
    // zombie.
    while (waitpid(static_cast<pid_t>(handle_), &status, 0) < 0 && errno == EINTR) {
    }
    handle_ = kNone;
}

int ChildProcess::wait(uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (handle_ != kNone) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(handle_), &status, WNOHANG);
        if (done == static_cast<pid_t>(handle_)) {
            handle_ = kNone;
            // Death by signal is told apart from a normal exit as a shell does it: SIGKILL, signal
            // 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // The deadline is tested after the poll, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

} // namespace vl::test
