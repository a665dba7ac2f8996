// The locale-independent number scanner against the C library's strtod in
// the C locale: the same bytes consumed and the same value.

#include "core/c_number.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // strtod stops at a zero byte; the scanner is given the same text.
    const std::string untilZero = text.substr(0, std::strlen(text.c_str()));
    double scanned = 42.0;
    const size_t consumed = vl::scanCNumber(untilZero, scanned);
    char* end = nullptr;
    const double expected = std::strtod(untilZero.c_str(), &end);
    const size_t expectedConsumed = static_cast<size_t>(end - untilZero.c_str());
    VL_FUZZ_CHECK(consumed == expectedConsumed);
    if (consumed == 0) {
        VL_FUZZ_CHECK(scanned == 42.0);
    } else if (std::isnan(expected)) {
        VL_FUZZ_CHECK(std::isnan(scanned));
    } else {
        VL_FUZZ_CHECK(std::memcmp(&scanned, &expected, sizeof scanned) == 0);
    }
    return 0;
}
