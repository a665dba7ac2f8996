/*
 * Loads the user's settings by passing the call on to loadSettings.
 */
#include "bench/batch_settings.h"

#include "settings/registry.h"

namespace vl {

Settings loadUserSettings() {
    return loadSettings();
}

} // namespace vl
