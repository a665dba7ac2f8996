#include "bench/batch_settings.h"

namespace vl {

// No registry outside Windows: the defaults stand for the stored settings.
Settings loadUserSettings() {
    return Settings{};
}

} // namespace vl
