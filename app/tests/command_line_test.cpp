#include "app/command_line.h"

#include <ctime>
#include <gtest/gtest.h>

namespace vl {
namespace {

using Args = std::vector<std::wstring>;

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

TEST(CommandLine, FirstArgumentDecidesTheMode) {
    const struct {
        Args args;
        LaunchMode mode;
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

TEST(CommandLine, HandleConsumptionLeavesOptionsAlone) {
    const LaunchOptions c = parseCommandLine({L"/c", L"overlay"});
    EXPECT_EQ(c.parentWindow, 0u);
    EXPECT_TRUE(c.overlay);
    const LaunchOptions p = parseCommandLine({L"/p", L"77", L"/hdr"});
    EXPECT_EQ(p.parentWindow, 77u);
    EXPECT_TRUE(p.hdr);
}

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

TEST(CommandLine, SkyTimeIsLocalStandardTime) {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 6;
    local.tm_mday = 4;
    local.tm_hour = 21;
    local.tm_min = 30;
    local.tm_isdst = 0;
    const double expected = static_cast<double>(std::mktime(&local));
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04T21:30"}).skyTime, expected);
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04T21:30:59Z"}).skyTime, expected);
    EXPECT_EQ(parseCommandLine({L"/w", L"/skytime:2024-07-04"}).skyTime, 0.0);
}

TEST(CommandLine, SplitOptionRules) {
    std::wstring name, value;
    splitOption(L"/Capture:C:\\a:b", name, value);
    EXPECT_EQ(name, L"capture");
    EXPECT_EQ(value, L"C:\\a:b");
    splitOption(L"--x", name, value);
    EXPECT_EQ(name, L"-x");
    EXPECT_EQ(value, L"");
    EXPECT_EQ(findFirstOfX(L"12X3"), std::optional<size_t>(2));
    EXPECT_EQ(findFirstOfX(L"123"), std::nullopt);
}

} // namespace
} // namespace vl
