#pragma once
// Which settings have an effect given the others: a row whose setting does
// nothing (the worker-thread limit without the custom CPU mode, the night-sky
// rows without the real sky, ...) is shown disabled. Portable; any thread.

#include "settings/settings.h"

#include <span>
#include <string_view>

namespace vl {

struct EnableRule {
    const char* key;
    bool (*enabled)(const Settings& settings);
};

// The rules in table order; a key not listed is always enabled.
std::span<const EnableRule> enableRules();

// True unless a rule for `key` (exact match) says otherwise.
bool settingEnabled(std::string_view key, const Settings& settings);

} // namespace vl
