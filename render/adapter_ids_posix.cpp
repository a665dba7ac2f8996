/*
 * Without a platform adapter list, the lookup fails and writes nothing.
 */
#include "render/adapter_ids.h"

namespace vl {

bool platformAdapterIds(uint64_t, PlatformAdapterIds&) {
    return false;
}

} // namespace vl
