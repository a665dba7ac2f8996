/*
 * Checks how parseCommandLine turns a list of arguments into LaunchOptions: the first argument
 * picks the mode and may bring a value or a parent window, and later ones fill in single fields.
 * Tables list accepted and rejected spellings side by side, and each row is parsed afresh, so no
 * row depends on another. The sky time tests depend on the C library's time zone, which belongs to
 * the whole process, so they hold a TimeZone object while they parse. The last test calls the
 * helpers splitOption and findFirstOfX directly.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace vl {
namespace {

using Args = std::vector<std::wstring>;

// These defaults are also what a rejected value leaves behind. timeGiven tells the default time of
// 6 from a 6 that was asked for.
TEST(CommandLine, NoArgumentsIsTheSettingsDialogWithDefaults) {
    const LaunchOptions o = parseCommandLine({});
    EXPECT_EQ(o.mode, LaunchMode::Config);
    EXPECT_EQ(o.parentWindow, 0u);
    EXPECT_EQ(o.time, 6.0);
    EXPECT_FALSE(o.timeGiven);
    EXPECT_EQ(o.every, 2.5);
    EXPECT_EQ(o.from, 0.0);
    EXPECT_EQ(o.seed, 0);
    EXPECT_FALSE(o.fullscreen || o.warp || o.quick || o.overlay || o.hdr);
    EXPECT_TRUE(o.error.empty() && o.path.empty() && o.setLines.empty());
}

// One leading mark is optional and a second is not removed, so "//s" is unknown, and the error
// repeats the option as typed. A parent handle may follow a colon or be the next argument, in
// decimal or hex (0x1F is 31), with spaces around it. Signs, trailing letters, zero and numbers
// beyond 64 bits do not count as handles: /p then fails, while /c opens without a parent.
TEST(CommandLine, FirstArgumentDecidesTheMode) {
    const struct {
        Args args;
        LaunchMode mode;
        // 64 bits wide, because the handle 99999999999 in the table is past the 32-bit limit of
        // 4294967295.
        uint64_t parent;
        const wchar_t* error;
    } cases[] = {
        {{L"/S"}, LaunchMode::Saver, 0, L""},
        {{L"-s"}, LaunchMode::Saver, 0, L""},
        {{L"s"}, LaunchMode::Saver, 0, L""},
        {{L"/s:whatever"}, LaunchMode::Saver, 0, L""},
        {{L"//s"}, LaunchMode::Error, 0, L"Unknown option: //s"},
        {{L"/bogus"}, LaunchMode::Error, 0, L"Unknown option: /bogus"},
        {{L"-Bogus:v:w"}, LaunchMode::Error, 0, L"Unknown option: -Bogus:v:w"},
        {{L"/c:0"}, LaunchMode::Config, 0, L""},
        {{L"/c:1234"}, LaunchMode::Config, 1234, L""},
        {{L"/c", L"1234"}, LaunchMode::Config, 1234, L""},
        {{L"/c:junk"}, LaunchMode::Config, 0, L""},
        {{L"/p"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/p", L"0"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/p", L"-5"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/p:+5"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/p:12ab"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/p", L"0x1F"}, LaunchMode::Preview, 31, L""},
        {{L"/p:  31  "}, LaunchMode::Preview, 31, L""},
        {{L"/l:99999999999"}, LaunchMode::Preview, 99999999999ull, L""},
        {{L"/p:99999999999999999999999"}, LaunchMode::Error, 0, L"/p requires a parent window handle"},
        {{L"/a"}, LaunchMode::ChangePassword, 0, L""},
        {{L"/w"}, LaunchMode::Watch, 0, L""},
        {{L"watch"}, LaunchMode::Watch, 0, L""},
        {{L"/capture"}, LaunchMode::Error, 0, L"/capture requires a file: /capture:out.png"},
        {{L"/captureset"}, LaunchMode::CaptureSet, 0, L""},
        {{L"/benchmarks"}, LaunchMode::Benchmarks, 0, L""},
        {{L"/diagnostics"}, LaunchMode::Diagnostics, 0, L""},
    };
    for (const auto& c : cases) {
        const LaunchOptions o = parseCommandLine(c.args);
        EXPECT_EQ(o.mode, c.mode) << c.args[0].size();
        EXPECT_EQ(o.parentWindow, c.parent);
        EXPECT_EQ(o.error, c.error);
    }
}

// The argument after /c or /p is consumed only when it is a handle. "overlay" is not one, so it is
// still read as an option, and after 77 has been taken /hdr is read as usual.
TEST(CommandLine, HandleConsumptionLeavesOptionsAlone) {
    const LaunchOptions c = parseCommandLine({L"/c", L"overlay"});
    EXPECT_EQ(c.parentWindow, 0u);
    EXPECT_TRUE(c.overlay);
    const LaunchOptions p = parseCommandLine({L"/p", L"77", L"/hdr"});
    EXPECT_EQ(p.parentWindow, 77u);
    EXPECT_TRUE(p.hdr);
}

// Only the first colon separates name and value, which keeps the drive letter in the path. A path
// keeps its case, a benchmark kind is lowered, and a bare /benchmark means "fixed".
TEST(CommandLine, ValuesOfTheFirstArgument) {
    EXPECT_EQ(parseCommandLine({L"/capture:C:\\shots\\a.png"}).path, L"C:\\shots\\a.png");
    EXPECT_EQ(parseCommandLine({L"/diag:C:\\r.txt"}).path, L"C:\\r.txt");
    EXPECT_EQ(parseCommandLine({L"/benchmark"}).benchmarkKind, L"fixed");
    EXPECT_EQ(parseCommandLine({L"/benchmark:QUALITY"}).benchmarkKind, L"quality");
    const LaunchOptions quick = parseCommandLine({L"/benchmark:fixed", L"/quick"});
    EXPECT_EQ(quick.mode, LaunchMode::Benchmark);
    EXPECT_TRUE(quick.quick);
}

TEST(CommandLine, LaterOptions) {
    // The mark may be "/", "-" or absent here too. Scenario and simulation mode are lowered while
    // the path is not, repeated /set lines are all kept in order with a newline after each, and an
    // unknown later option is skipped, unlike an unknown first one.
    const LaunchOptions o = parseCommandLine({L"/w", L"-F", L"/warp", L"quick", L"/scenario:Finale",
                                              L"/simmode:CPU", L"/out:X:\\y", L"/set:A=1", L"/set:A=1",
                                              L"/unknown:5", L"/seed:42", L"/every:0.5", L"/from:3"});
    EXPECT_TRUE(o.fullscreen && o.warp && o.quick);
    EXPECT_EQ(o.scenario, L"finale");
    EXPECT_EQ(o.simMode, L"cpu");
    EXPECT_EQ(o.path, L"X:\\y");
    EXPECT_EQ(o.setLines, L"A=1\nA=1\n");
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.every, 0.5);
    EXPECT_EQ(o.from, 3.0);
}

// Each row lists the fields after parsing, so a rejected value shows as the defaults 0, 6, 0, 0,
// 0. A seed must be a whole number up to 2147483647, so 12x is refused, whereas a time may have
// trailing text: 7s gives 7. Times run from 0 to just under 36000. One side of a size out of range
// drops both: 15x100 leaves 0 and 0.
TEST(CommandLine, RejectedValuesKeepTheField) {
    const struct {
        const wchar_t* option;
        int32_t seed;
        double time;
        int32_t width, height;
        float physical;
    } cases[] = {
        {L"/seed:-1", 0, 6, 0, 0, 0},
        {L"/seed:12x", 0, 6, 0, 0, 0},
        {L"/seed:", 0, 6, 0, 0, 0},
        {L"/seed:2147483648", 0, 6, 0, 0, 0},
        {L"/seed:2147483647", 2147483647, 6, 0, 0, 0},
        {L"/time:36000", 0, 6, 0, 0, 0},
        {L"/time:35999.5", 0, 35999.5, 0, 0, 0},
        {L"/time:7s", 0, 7, 0, 0, 0},
        {L"/time:-1", 0, 6, 0, 0, 0},
        {L"/time:0", 0, 0, 0, 0, 0},
        {L"/time:nan", 0, 6, 0, 0, 0},
        {L"/time:abc", 0, 6, 0, 0, 0},
        {L"/time:11e9223372036854775807", 0, 6, 0, 0, 0}, // infinite, as wcstod reads it
        {L"/time:.1e-9223372036854775808", 0, 0, 0, 0, 0},
        {L"/size:16x16384", 0, 6, 16, 16384, 0},
        {L"/size:15x100", 0, 6, 0, 0, 0},
        {L"/size:100", 0, 6, 0, 0, 0},
        {L"/size:100x", 0, 6, 0, 0, 0},
        {L"/physical:600X340", 0, 6, 0, 0, 600},
        {L"/physical:600x19", 0, 6, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const LaunchOptions o = parseCommandLine({L"/w", c.option});
        EXPECT_EQ(o.seed, c.seed) << c.option;
        EXPECT_EQ(o.time, c.time) << c.option;
        // Only a time that was taken counts as given (the capture then keeps it as it is).
        EXPECT_EQ(o.timeGiven, std::wstring(c.option).rfind(L"/time:", 0) == 0 && c.time != 6) << c.option;
        EXPECT_EQ(o.width, c.width) << c.option;
        EXPECT_EQ(o.height, c.height) << c.option;
        EXPECT_EQ(o.physicalWidth, c.physical) << c.option;
    }
}

// Sets the C library's time zone for one test and restores it afterwards.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        // An absent variable and an empty one are told apart, so that the destructor can remove
        // what was not there before.
        had_ = old != nullptr;
        // Copied into a string, because the pointer from getenv may no longer hold once the
        // variable is changed.
        old_ = had_ ? old : "";
        set(zone);
    }
    ~TimeZone() { set(had_ ? old_.c_str() : nullptr); }

  private:
    static void set(const char* zone) {
#ifdef _WIN32
        // On Windows an empty value removes the variable, so this one call both sets and clears
        // it.
        _putenv_s("TZ", zone != nullptr ? zone : "");
        // The C library goes on using the old zone until it is told to read TZ again.
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }
    bool had_ = false;
    std::string old_;
};

TEST(CommandLine, SkyTimeIsTheLocalClockWithSummerTime) {
    // London: GMT in winter, BST (GMT + 1 h) from late March to late October.
#ifdef _WIN32
    const TimeZone zone("GMT0BST");
#else
    // The rules are the last Sunday of March at 01:00 and the last Sunday of October at the
    // default hour of 02:00, local time.
    const TimeZone zone("GMT0BST,M3.5.0/1,M10.5.0");
#endif
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04T21:30"}).skyTime, 1720125000.0); // 20:30 UTC
    // Seconds and a trailing Z change nothing: the clock time is still read as local and cut to
    // the minute.
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04T21:30:59Z"}).skyTime, 1720125000.0);
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-01-04T21:30"}).skyTime, 1704403800.0); // 21:30 UTC
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04"}).skyTime, 0.0);
}

TEST(CommandLine, SkyTimeOutsideTheCalendarIsIgnored) {
    // A fixed zone makes the expected values independent of the machine's own setting.
    const TimeZone zone("UTC0");
    // The extreme fields would overflow an int once 1900 or 1 is subtracted for the C calendar
    // structure, so they must be refused beforehand. 1960 is a valid date, but it lies before 1970
    // and would give a negative time.
    for (const wchar_t* option :
         {L"/skytime:-2147483648-07-04T21:30", L"/skytime:2147483647-07-04T21:30",
          L"/skytime:1899-12-31T00:00", L"/skytime:10000-01-01T00:00", L"/skytime:2024--2147483648-04T21:30",
          L"/skytime:2024-07-2147483647T21:30", L"/skytime:2024-07-04T-2147483648:30",
          L"/skytime:2024-07-04T21:2147483647", L"/skytime:1960-01-01T00:00"}) {
        EXPECT_EQ(parseCommandLine({L"/w", option}).skyTime, 0.0) << option;
    }
    // Fields that run over are carried as the C library carries them.
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-02-30T00:00"}).skyTime, 1709251200.0); // 1 March
}

TEST(CommandLine, SplitOptionRules) {
    std::wstring name, value;
    splitOption(L"/Capture:C:\\a:b", name, value);
    EXPECT_EQ(name, L"capture");
    EXPECT_EQ(value, L"C:\\a:b");
    // With no colon the value must come back empty, and here it has to replace the one left by the
    // call before.
    splitOption(L"--x", name, value);
    EXPECT_EQ(name, L"-x");
    EXPECT_EQ(value, L"");
    // The result is a zero-based index, and a text without an x gives no value rather than a
    // special number.
    EXPECT_EQ(findFirstOfX(L"12X3"), std::optional<size_t>(2));
    EXPECT_EQ(findFirstOfX(L"123"), std::nullopt);
}

} // namespace
} // namespace vl
