#include "core/monitor_size.h"

namespace vl {

// The native build has no display outputs to ask; callers use their fallback.
bool monitorPhysicalSize(const wchar_t*, int, int, MonitorPhysicalSize&) {
    return false;
}

} // namespace vl
