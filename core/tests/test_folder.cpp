/*
 * Creates and removes the temporary folders of the tests and accesses files and environment
 * variables directly. A TestFolder owns its directory from constructor to destructor. Its file()
 * only composes a path and creates nothing; the raw read and write functions take such paths.
 */
#include "core/tests/test_folder.h"

#include "core/os.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#endif

namespace vl::test {
namespace fs = std::filesystem;

TestFolder::TestFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process number separates test programs running side by side, the time stamp a reused
    // process number, and the counter two folders made within one clock tick.
    const fs::path folder = fs::temp_directory_path() / ("vl-test-" + std::to_string(currentProcessId()) + "-" +
                                                         std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(folder);
    path_ = folder.wstring();
}

TestFolder::~TestFolder() {
    // With an error code remove_all does not throw on a file system error, which in a destructor
    // would end the program. A folder that cannot be removed stays behind.
    std::error_code ignored;
    fs::remove_all(fs::path(path_), ignored);
}

std::wstring TestFolder::file(const std::wstring& name) const { return path_ + pathSeparator() + name; }

void setEnvironment(const wchar_t* name, const wchar_t* value) {
#ifdef _WIN32
    // A null value removes the variable. The C runtime's own copy, which getenv reads, is not
    // changed.
    SetEnvironmentVariableW(name, value);
#else
    const std::string narrowName(fs::path(name).string());
    if (value == nullptr) {
        unsetenv(narrowName.c_str());
    } else {
        setenv(narrowName.c_str(), fs::path(value).string().c_str(), 1);
    }
#endif
}

void writeRaw(const std::wstring& path, const std::string& bytes) {
    // Binary mode keeps line feeds from being expanded on Windows. The stream closes on return, so
    // the file can be read at once.
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readRaw(const std::wstring& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(fs::path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool exists(const std::wstring& path) { return fs::exists(fs::path(path)); }

std::wstring listFolder(const std::wstring& path) {
    std::wstring names;
    // The order is the one the system reports, and a missing folder throws.
    for (const auto& entry : fs::directory_iterator(fs::path(path))) {
        names += entry.path().filename().wstring() + L";";
    }
    return names;
}

} // namespace vl::test
