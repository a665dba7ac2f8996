// The JSON reader on any text: what it accepts is written and read back to
// the same document, and a failed read leaves the value alone.

#include "core/json.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vl::JsonValue value(int32_t{7});
    std::string error;
    if (!vl::JsonValue::parse(text, value, &error)) {
        VL_FUZZ_CHECK(value.kind == vl::JsonKind::Number && value.number == 7.0);
        VL_FUZZ_CHECK(error.find(" at offset ") != std::string::npos);
        return 0;
    }
    // Numbers are written with nine digits, and a number that thereby became
    // whole is written without an exponent the next time; from the second
    // writing on, reading and writing changes nothing.
    vl::JsonValue once;
    VL_FUZZ_CHECK(vl::JsonValue::parse(value.dump(), once, &error));
    const std::string written = once.dump();
    vl::JsonValue again;
    VL_FUZZ_CHECK(vl::JsonValue::parse(written, again, &error));
    VL_FUZZ_CHECK(again.dump() == written);
    std::string compact;
    again.write(compact, 0, 0);
    vl::JsonValue fromCompact;
    VL_FUZZ_CHECK(vl::JsonValue::parse(compact, fromCompact, &error));
    VL_FUZZ_CHECK(fromCompact.dump() == written);
    // Copies of a part into the whole must not touch freed memory.
    if (!value.members.empty()) {
        value = value.members.back().second;
    } else if (!value.elements.empty()) {
        value = value.elements.front();
    }
    return 0;
}
