// The settings text import on any text: the record comes back clamped, and
// its export imports to the same record without a problem.

#include "fuzz/fuzz_check.h"
#include "settings/schema.h"
#include "settings/settings_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int32_t problems = -1;
    const vl::Settings imported = vl::importSettingsText(text, &problems);
    VL_FUZZ_CHECK(problems >= 0);
    vl::Settings clamped = imported;
    VL_FUZZ_CHECK(vl::clampSettings(clamped) == 0);
    int32_t roundTripProblems = -1;
    VL_FUZZ_CHECK(vl::importSettingsText(vl::exportSettingsText(imported), &roundTripProblems) == imported);
    VL_FUZZ_CHECK(roundTripProblems == 0);
    return 0;
}
