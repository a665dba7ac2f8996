/*
 * Asks Windows for the user's region and passes its latitude or longitude, as text, to the shared
 * parser. Without a region or an answer the parser gets null and the fallback applies.
 */
#include "settings/settings.h"

#include <windows.h>

namespace vl {

int32_t regionCoordinate(RegionCoordinate kind, int32_t fallback) {
    const GEOID region = GetUserGeoID(GEOCLASS_NATION);
    if (region == GEOID_NOT_AVAILABLE) {
        return regionCoordinateFromText(nullptr, kind, fallback);
    }
    wchar_t buffer[64] = {};
    const int length =
        GetGeoInfoW(region, kind == RegionCoordinate::Latitude ? GEO_LATITUDE : GEO_LONGITUDE, buffer, 64, 0);
    if (length < 1) {
        return regionCoordinateFromText(nullptr, kind, fallback);
    }
    const std::wstring text(buffer);
    return regionCoordinateFromText(&text, kind, fallback);
}

} // namespace vl
