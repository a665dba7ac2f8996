#pragma once
// Test helpers: a fresh folder per test, removed afterwards, and setting an
// environment variable the way the product reads it.

#include <string>

namespace vl::test {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::wstring& path() const { return path_; }
    // path() + separator + name
    std::wstring file(const std::wstring& name) const;

private:
    std::wstring path_;
};

// Sets (or, with nullptr, removes) a variable of this process's environment.
void setEnvironment(const wchar_t* name, const wchar_t* value);

// Writes bytes with the standard library, bypassing the code under test.
void writeRaw(const std::wstring& path, const std::string& bytes);
std::string readRaw(const std::wstring& path);
bool exists(const std::wstring& path);
// Names of the entries of a folder.
std::wstring listFolder(const std::wstring& path);

} // namespace vl::test
