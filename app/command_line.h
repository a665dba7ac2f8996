#pragma once
// The command line: Windows' screensaver arguments (/s, /p, /c, /a) and the
// program's own modes and options, parsed into one LaunchOptions record.
// Portable; the split of the raw command line is Windows-only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

enum class LaunchMode : int32_t {
    Config = 0,
    Saver = 1,
    Preview = 2,
    Watch = 3,
    Capture = 4,
    CaptureSet = 5,
    Benchmarks = 6,
    Benchmark = 7,
    Diagnostics = 8,
    ChangePassword = 9,
    Error = 10,
};

struct LaunchOptions {
    LaunchMode mode = LaunchMode::Config;
    uint64_t parentWindow = 0;
    std::wstring path;
    std::wstring scenario;      // lower-cased
    std::wstring benchmarkKind; // lower-cased; "fixed" when /benchmark has no value
    std::wstring simMode;       // lower-cased
    double time = 6.0;          // show seconds: capture instant or run length
    bool timeGiven = false;     // a valid /time: was given
    int32_t width = 0;
    int32_t height = 0;
    double skyTime = 0.0; // seconds since 1970-01-01; 0 = no fixed sky time
    float physicalWidth = 0.0f;
    double every = 2.5;
    double from = 0.0;
    std::wstring setLines; // settings-text lines, each ended by a line feed
    int32_t seed = 0;
    bool fullscreen = false;
    bool warp = false;
    bool quick = false;
    bool overlay = false;
    bool hdr = false;
    std::wstring error;
};

// The raw command line split with the Windows rules ("x " prefixed, the program
// element dropped); empty for a null or empty line or a failed split.
std::vector<std::wstring> splitCommandLine(const wchar_t* commandLine);

// Strips one leading '/' or '-', splits at the first ':'; the name is lower-cased.
void splitOption(const std::wstring& argument, std::wstring& name, std::wstring& value);
std::wstring toLowerMove(std::wstring text);
bool parseBoundedInt(const std::wstring& text, int32_t min, int32_t max, int32_t& out);
bool parseWindowHandle(const std::wstring& text, uint64_t& out);
std::optional<size_t> findFirstOfX(const std::wstring& text);

LaunchOptions parseCommandLine(const std::vector<std::wstring>& arguments);

} // namespace vl
