/*
 * Supplies the computed defaults that a new Settings record starts from, and turns region text and
 * frame-rate choices into plain integers.
 */
#include "settings/settings.h"

#include "core/c_number.h"
#include "core/text.h"

#include <cmath>

namespace vl {

void resetTypeParameters(TypeParameterBlock& types) { types.fill(TypeParameters{}); }

TypeParameterBlock defaultTypeParameters() {
    TypeParameterBlock types;
    resetTypeParameters(types);
    types[kWaterfallType].Enabled = 0;
    return types;
}

int32_t regionCoordinateFromText(const std::wstring* text, RegionCoordinate kind, int32_t fallback) {
    if (text == nullptr) {
        return fallback;
    }
    double degrees = 0.0;
    if (scanCNumber(toNarrow(*text), degrees) == 0) {
        return fallback;
    }
    const double bound = kind == RegionCoordinate::Latitude ? 90.0 : 180.0;
    // Negated in-range test, so a NaN, which fails both comparisons, also takes the fallback.
    if (!(degrees >= -bound && degrees <= bound)) {
        return fallback;
    }
    // Rounds instead of truncating: 51.50736 gives 515074, not 515073. The bound above caps the
    // magnitude at 1800000, so the cast cannot overflow.
    return static_cast<int32_t>(std::llround(degrees * 10000.0));
}

int32_t defaultLatitude() {
    static const int32_t latitude = regionCoordinate(RegionCoordinate::Latitude, 400000);
    return latitude;
}

int32_t defaultLongitude() {
    static const int32_t longitude = regionCoordinate(RegionCoordinate::Longitude, -1000000);
    return longitude;
}

int32_t frameRateForChoice(int32_t choice, int32_t refreshRate) {
    switch (choice) {
    case 0:
    // A zero or negative refresh rate gives 60 here, since returning 0 would mean unlimited.
    case 1: return refreshRate > 0 ? refreshRate : 60;
    case 2: return 30;
    case 3: return 60;
    case 4: return 120;
    case 5: return 144;
    case 6: return 165;
    case 7: return 240;
    case 8: return 0;
    default: return 60;
    }
}

} // namespace vl
