// The EDID parser on any block, for a mode size taken from the input: an
// accepted size is always a plausible one, and a refused block leaves the
// output alone.

#include "core/monitor_size.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int widthPx = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int heightPx = static_cast<int16_t>(data[2] | (data[3] << 8));
    const std::vector<uint8_t> edid(data + 4, data + size);
    vl::MonitorPhysicalSize out;
    out.monitorName = L"untouched";
    if (vl::parseEdid(edid.data(), edid.size(), widthPx, heightPx, out)) {
        VL_FUZZ_CHECK(vl::isPlausibleSize(out.widthMm, out.heightMm, widthPx, heightPx));
        VL_FUZZ_CHECK(out.monitorName.size() <= 4 * 13);
    } else {
        VL_FUZZ_CHECK(out.monitorName == L"untouched" && out.widthMm == 0.0f);
    }
    return 0;
}
