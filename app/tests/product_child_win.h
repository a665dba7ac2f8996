#pragma once
// Runs velarion.scr (beside the test executable) as a child process, the way
// Windows and users start it, with standard output and error on one pipe.

#include <functional>
#include <string>
#include <windows.h>

namespace vl::test {

struct ProductRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output; // standard output and standard error together
};

std::wstring productPath();

// `whileRunning` is called every 50 ms with the child's process id until it
// returns false. A child still running after `maxWaits` such slices is
// terminated with exit code 99.
ProductRun runProduct(const std::wstring& arguments, const std::function<bool(DWORD)>& whileRunning,
                      int maxWaits);

} // namespace vl::test
