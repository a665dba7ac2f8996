/*
 * Sets or clears one environment variable on either platform, with a scope guard that puts the
 * earlier state back.
 */
#include "show/tests/test_environment.h"

#include <cstdlib>

namespace vl {

void setTestEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        // Copied before the change below, since the pointer from getenv may not survive it.
        previous_ = old;
    }
    setTestEnvironment(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    setTestEnvironment(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

} // namespace vl
