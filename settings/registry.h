#pragma once
// Settings storage under the current user's registry key.

#include "settings/settings.h"

namespace vl {

// Reads the stored settings; whatever cannot be read keeps its default. Never
// fails, never logs. Main thread.
Settings loadSettings();

} // namespace vl
