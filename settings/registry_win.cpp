#include "settings/registry.h"

namespace vl {

// Until the settings schema names the stored values, every run starts from
// the defaults.
Settings loadSettings() { return Settings(); }

} // namespace vl
