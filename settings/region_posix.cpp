#include "settings/settings.h"

namespace vl {

// There is no region database natively: the fallback location applies.
int32_t regionCoordinate(RegionCoordinate kind, int32_t fallback) {
    return regionCoordinateFromText(nullptr, kind, fallback);
}

} // namespace vl
