// The three catalogue readers on any bytes: a file they accept converts
// every record it counts, and no reader touches a byte past the end.

#include "fuzz/fuzz_check.h"
#include "sky/catalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that reading past it is seen.
    std::vector<uint8_t> bytes(data, data + size);
    const std::span<const uint8_t> file(bytes.data(), bytes.size());
    uint32_t counted = 0;
    if (size >= vl::kCatalogueHeaderSize) {
        std::memcpy(&counted, bytes.data() + 8, sizeof counted);
    }
    if (const auto stars = vl::readStars(file)) {
        VL_FUZZ_CHECK(stars->size() == counted);
    }
    if (const auto segments = vl::readSegments(file)) {
        VL_FUZZ_CHECK(segments->size() == counted);
    }
    if (const auto objects = vl::readMessierObjects(file)) {
        VL_FUZZ_CHECK(objects->size() == counted);
    }
    return 0;
}
