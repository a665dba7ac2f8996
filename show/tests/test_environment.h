#pragma once
// Sets or clears an environment variable for the duration of a test.

#include <optional>
#include <string>

namespace vl {

void setTestEnvironment(const char* name, const char* value); // null value clears

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace vl
