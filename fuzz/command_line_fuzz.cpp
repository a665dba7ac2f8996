// The command-line parser on any arguments (the input's lines, as UTF-8):
// every field stays within the bounds its option allows, an error always
// comes with its message, and the show times are the numbers the C
// library's wcstod reads from their values.

#include "app/command_line.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

bool isAscii(const std::wstring& text) {
    for (const wchar_t c : text) {
        if (c <= 0 || c >= 0x80) {
            return false;
        }
    }
    return true;
}

// What a time option's value leaves in its field, by wcstod.
double expectedSeconds(const std::wstring& value, double previous) {
    wchar_t* end = nullptr;
    const double seconds = std::wcstod(value.c_str(), &end);
    return end != value.c_str() && seconds >= 0.0 && seconds < 36000.0 ? seconds : previous;
}

void checkShowTimes(const std::vector<std::wstring>& arguments, const vl::LaunchOptions& options) {
    double time = 6.0, every = 2.5, from = 0.0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::wstring name, value;
        vl::splitOption(arguments[i], name, value);
        // wcstod reads only up to a zero character; the oracle needs the
        // value whole, and only ASCII is read the same in every C library.
        if (!isAscii(value)) {
            return;
        }
        if (name == L"time") {
            time = expectedSeconds(value, time);
        } else if (name == L"every") {
            every = expectedSeconds(value, every);
        } else if (name == L"from") {
            from = expectedSeconds(value, from);
        }
    }
    VL_FUZZ_CHECK(options.time == time);
    VL_FUZZ_CHECK(options.every == every);
    VL_FUZZ_CHECK(options.from == from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::wstring> arguments;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        arguments.push_back(vl::toWide(text.substr(start, end - start)));
        start = end + 1;
    }
    const vl::LaunchOptions options = vl::parseCommandLine(arguments);
    VL_FUZZ_CHECK((options.mode == vl::LaunchMode::Error) == !options.error.empty());
    VL_FUZZ_CHECK(options.mode >= vl::LaunchMode::Config && options.mode <= vl::LaunchMode::Error);
    VL_FUZZ_CHECK(options.mode != vl::LaunchMode::Preview || options.parentWindow != 0);
    VL_FUZZ_CHECK(options.seed >= 0);
    VL_FUZZ_CHECK((options.width == 0) == (options.height == 0));
    VL_FUZZ_CHECK(options.width == 0 || (options.width >= 16 && options.width <= 16384 &&
                                         options.height >= 16 && options.height <= 16384));
    VL_FUZZ_CHECK(options.physicalWidth == 0.0f ||
                  (options.physicalWidth >= 20.0f && options.physicalWidth <= 20000.0f));
    VL_FUZZ_CHECK(options.skyTime >= 0.0 && std::isfinite(options.skyTime));
    if (options.mode != vl::LaunchMode::Error) {
        checkShowTimes(arguments, options);
    }
    return 0;
}
