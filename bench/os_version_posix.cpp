/*
 * Reports zeros as the version without asking the system.
 */
#include "bench/hardware_info.h"

namespace vl {

OsVersion systemVersion() {
    return {};
}

} // namespace vl
