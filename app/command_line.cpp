/*
 * Reads the launch arguments into one LaunchOptions record. The first argument alone picks the
 * mode and may take the following one as a window handle; the rest are applied in order as
 * options. A bad first argument ends parsing with the Error mode and a message, while a bad or
 * unknown later option is skipped and leaves the earlier value in place. The number readers share
 * one pattern: parse into a local, check it, and write the result only on success.
 */
#include "app/command_line.h"

#include "core/c_number.h"
#include "core/text.h"

#include <cerrno>
#include <ctime>
#include <cwchar>
#include <cwctype>

namespace vl {
namespace {

// Blank text gives an empty string: the first loop runs to the end, and the second stops where the
// first did.
std::wstring trimmed(const std::wstring& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::iswspace(static_cast<wint_t>(text[first]))) {
        ++first;
    }
    while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

// A show time in seconds: the leading number, 0 <= t < 36000 (NaN refused).
// False when the value was not taken.
bool readSeconds(const std::wstring& value, double& out) {
    double seconds = 0.0;
    if (scanCNumber(toNarrow(value), seconds) == 0) {
        return false;
    }
    if (seconds >= 0.0 && seconds < 36000.0) {
        out = seconds;
        return true;
    }
    return false;
}

// Keeps the old seed unless the whole value is a decimal number from 0 to INT32_MAX; "12a" stops
// the scan at the "a" and is refused.
void readSeed(const std::wstring& value, int32_t& out) {
    if (value.empty()) {
        return;
    }
    // wcstol sets errno on overflow but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    wchar_t* end = nullptr;
    const long number = std::wcstol(value.c_str(), &end, 10);
    if (errno == 0 && end == value.c_str() + value.size() && number >= 0 && number <= INT32_MAX) {
        out = static_cast<int32_t>(number);
    }
}

// Years the C library's calendar handles everywhere; the other fields may run
// over (2024-02-30 is the first of March) but stay far from overflowing.
constexpr int kFirstSkyYear = 1900;
constexpr int kLastSkyYear = 9999;
constexpr int kSkyFieldLimit = 1000000;

bool isSaneSkyTime(int year, int month, int day, int hour, int minute) {
    // Both bounds are exclusive, and negative fields pass, since mktime normalises them.
    const auto small = [](int field) { return field > -kSkyFieldLimit && field < kSkyFieldLimit; };
    return year >= kFirstSkyYear && year <= kLastSkyYear && small(month) && small(day) && small(hour) &&
           small(minute);
}

void readSkyTime(const std::wstring& value, double& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // All five fields have to convert: "2024-07-01" yields three and leaves the sky time as it
    // was.
    if (std::swscanf(value.c_str(), L"%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute) != 5 ||
        !isSaneSkyTime(year, month, day, hour, minute)) {
        return;
    }
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, so July 2024 becomes 124 and 6.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    // The clock on the wall at that date: the C library knows whether summer
    // time applies there.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // mktime returns -1 on failure, and 0 already means no fixed sky time, so neither is stored;
    // nor is a moment before 1970.
    if (seconds > 0) {
        out = static_cast<double>(seconds);
    }
}

// "<a>x<b>" with both numbers within [min, max].
bool readPair(const std::wstring& value, int32_t min, int32_t max, int32_t& first, int32_t& second) {
    const std::optional<size_t> x = findFirstOfX(value);
    if (!x) {
        return false;
    }
    // "1920x1080" splits at index 4 into 1920 and 1080. Parsing into locals keeps the caller's
    // first number intact when the second is bad.
    int32_t a = 0, b = 0;
    if (!parseBoundedInt(value.substr(0, *x), min, max, a) ||
        !parseBoundedInt(value.substr(*x + 1), min, max, b)) {
        return false;
    }
    first = a;
    second = b;
    return true;
}

// Names without a branch here are ignored. A repeated option overwrites the earlier value, except
// for "set", whose lines add up in the order given.
void applyLaterOption(const std::wstring& name, const std::wstring& value, LaunchOptions& options) {
    if (name == L"fullscreen" || name == L"f") {
        options.fullscreen = true;
    } else if (name == L"warp") {
        options.warp = true;
    } else if (name == L"quick") {
        options.quick = true;
    } else if (name == L"overlay") {
        options.overlay = true;
    } else if (name == L"hdr") {
        options.hdr = true;
    } else if (name == L"scenario") {
        options.scenario = toLowerMove(value);
    } else if (name == L"simmode") {
        options.simMode = toLowerMove(value);
    } else if (name == L"out") {
        options.path = value;
    } else if (name == L"seed") {
        readSeed(value, options.seed);
    } else if (name == L"set") {
        options.setLines += value + L"\n";
    } else if (name == L"every") {
        readSeconds(value, options.every);
    } else if (name == L"from") {
        readSeconds(value, options.from);
    } else if (name == L"time") {
        // The "or" keeps an earlier valid time marked as given when a later one is malformed; the
        // time itself is then unchanged too.
        options.timeGiven = readSeconds(value, options.time) || options.timeGiven;
    } else if (name == L"skytime") {
        readSkyTime(value, options.skyTime);
    } else if (name == L"physical") {
        int32_t width = 0, height = 0;
        // Both numbers have to be present and in range although just the width is kept: "600x340"
        // stores 600, while "600" alone stores nothing.
        if (readPair(value, 20, 20000, width, height)) {
            options.physicalWidth = static_cast<float>(width);
        }
    } else if (name == L"size") {
        int32_t width = 0, height = 0;
        if (readPair(value, 16, 16384, width, height)) {
            options.width = width;
            options.height = height;
        }
    }
}

// Replaces a mode that may already have been set, so callers have to stop parsing afterwards.
void fail(LaunchOptions& options, std::wstring message) {
    options.mode = LaunchMode::Error;
    options.error = std::move(message);
}

// A window handle from the option's value, else from the next argument
// (consumed only when it is a handle). Returns the arguments consumed beyond the first.
size_t readHandle(const std::vector<std::wstring>& arguments, const std::wstring& value, uint64_t& handle) {
    if (!value.empty()) {
        // The result is not needed: a malformed value leaves the handle at 0, which /p then
        // refuses and /c treats as no parent. The next argument is not tried in that case.
        parseWindowHandle(value, handle);
        return 0;
    }
    // In "/c /seed:7" the second argument is no handle, so it is left to be read as an option.
    if (arguments.size() > 1 && parseWindowHandle(arguments[1], handle)) {
        return 1;
    }
    return 0;
}

// Decides the mode from the first argument; returns false on an error.
bool readFirstArgument(const std::vector<std::wstring>& arguments, LaunchOptions& options, size_t& next) {
    std::wstring name, value;
    splitOption(arguments[0], name, value);
    next = 1;
    if (name == L"s") {
        options.mode = LaunchMode::Saver;
    } else if (name == L"c") {
        options.mode = LaunchMode::Config;
        next += readHandle(arguments, value, options.parentWindow);
    } else if (name == L"p" || name == L"l") {
        options.mode = LaunchMode::Preview;
        next += readHandle(arguments, value, options.parentWindow);
        // Zero can stand for "no handle" because parseWindowHandle refuses it.
        if (options.parentWindow == 0) {
            fail(options, L"/p requires a parent window handle");
            return false;
        }
    } else if (name == L"a") {
        options.mode = LaunchMode::ChangePassword;
    } else if (name == L"w" || name == L"watch") {
        options.mode = LaunchMode::Watch;
    } else if (name == L"capture") {
        options.mode = LaunchMode::Capture;
        options.path = value;
        if (value.empty()) {
            fail(options, L"/capture requires a file: /capture:out.png");
            return false;
        }
    } else if (name == L"captureset") {
        options.mode = LaunchMode::CaptureSet;
        options.path = value;
    } else if (name == L"benchmarks") {
        options.mode = LaunchMode::Benchmarks;
    } else if (name == L"benchmark") {
        options.mode = LaunchMode::Benchmark;
        options.benchmarkKind = value.empty() ? std::wstring(L"fixed") : toLowerMove(value);
    } else if (name == L"diag" || name == L"diagnostics") {
        options.mode = LaunchMode::Diagnostics;
        options.path = value;
    } else {
        fail(options, L"Unknown option: " + arguments[0]);
        return false;
    }
    return true;
}

} // namespace

// Later colons stay in the value, so "/capture:C:\a.png" gives "capture" and "C:\a.png". Without a
// colon the value is empty, the same as for a trailing colon.
void splitOption(const std::wstring& argument, std::wstring& name, std::wstring& value) {
    const size_t start = (!argument.empty() && (argument[0] == L'/' || argument[0] == L'-')) ? 1 : 0;
    const size_t colon = argument.find(L':', start);
    name =
        toLowerMove(argument.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start));
    value = colon == std::wstring::npos ? std::wstring() : argument.substr(colon + 1);
}

std::wstring toLowerMove(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return text;
}

// Accepts the text only if the number fills it to the end, so "12px" is refused; both limits are
// inclusive, and `out` is untouched on failure.
bool parseBoundedInt(const std::wstring& text, int32_t min, int32_t max, int32_t& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < min || value > max) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool parseWindowHandle(const std::wstring& text, uint64_t& out) {
    const std::wstring digits = trimmed(text);
    // wcstoull accepts a minus sign and wraps the result into a huge positive number, so signs are
    // refused first.
    if (digits.empty() || digits[0] == L'-' || digits[0] == L'+') {
        return false;
    }
    // A bare "0x" is too short to count as hexadecimal; read as decimal it stops at the "x" and is
    // refused. Forcing base 10 otherwise makes "010" ten, not octal eight.
    const bool hex = digits.size() >= 3 && digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X');
    errno = 0;
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(digits.c_str(), &end, hex ? 16 : 10);
    if (errno == ERANGE || end == digits.c_str() || end != digits.c_str() + digits.size() || value == 0) {
        return false;
    }
    out = value;
    return true;
}

std::optional<size_t> findFirstOfX(const std::wstring& text) {
    const size_t at = text.find_first_of(L"xX");
    return at == std::wstring::npos ? std::nullopt : std::optional<size_t>(at);
}

// No arguments leave the defaults, which open the settings. For "/p 0x1A2B /seed:7" the handle is
// consumed with the first argument, `next` becomes 2 and the loop starts at the seed.
LaunchOptions parseCommandLine(const std::vector<std::wstring>& arguments) {
    LaunchOptions options;
    if (arguments.empty()) {
        return options;
    }
    size_t next = 1;
    if (!readFirstArgument(arguments, options, next)) {
        return options;
    }
    for (size_t i = next; i < arguments.size(); ++i) {
        std::wstring name, value;
        splitOption(arguments[i], name, value);
        applyLaterOption(name, value, options);
    }
    return options;
}

} // namespace vl
