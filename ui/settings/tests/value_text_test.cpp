/*
 * Pins down the exact wording and rounding that the value text functions produce. The first two
 * tests look up real descriptors by key through setting(), so they depend on the schema's labels,
 * units, ranges and defaults as well as on the formatting code. The other two pass plain numbers
 * and strings and need no descriptor.
 */
#include "ui/settings/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vl {
namespace {

const SettingDescriptor& setting(const char* key) {
    const SettingDescriptor* d = findSetting(key);
    EXPECT_NE(d, nullptr) << key;
    return *d;
}

// Stored values are integers, often scaled: LimitingMagnitude 70 reads as 7.0 and Latitude 400000
// as 40.0000 degrees. A zero alone does not give "Automatic"; MaxFireworks shows it, while
// Intensity and HdrPeakNits print the number.
TEST(ValueText, FormsFollowTheUnitAndDecimals) {
    struct Case {
        const char* key;
        int32_t value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"MaxParticlesK", 0, L"Automatic"},
        {"MaxParticlesK", 16000, L"16000 thousand"},
        {"RenderScale", 0, L"Automatic"},
        {"RenderScale", 60, L"60%"},
        {"HdrPeakNits", 0, L"0 nits"},
        {"Exposure", -5, L"-0.5 EV"},
        {"Exposure", 0, L"+0.0 EV"},
        {"Exposure", 30, L"+3.0 EV"},
        {"Latitude", 400000, L"40.0000\u00B0"},
        {"Longitude", -13000, L"-1.3000\u00B0"},
        {"ZoomOut", 10, L"1.0x"},
        {"LimitingMagnitude", 70, L"7.0"},
        {"WindDirection", 270, L"270\u00B0"},
        {"WorkerThreads", 8, L"8 threads"},
        {"MouseThreshold", 12, L"12 px"},
        {"Intensity", 60, L"60"},
        {"MaxFireworks", 0, L"Automatic"},
        {"Intensity", 0, L"0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatSettingValue(setting(c.key), c.value), c.text) << c.key << " " << c.value;
    }
}

// Covers one line and two line tooltips. A type's Enabled row has no help line, so its default
// stands alone without a leading line break, whereas its Size row gets a text shared by the types.
TEST(ValueText, TooltipsJoinHelpAndRange) {
    EXPECT_EQ(settingTooltipText(setting("Frequency")), L"Range: 10% to 300%. Default: 100%.");
    EXPECT_EQ(settingTooltipText(setting("MaxParticlesK")),
              L"Range: Automatic to 16000 thousand. Default: Automatic.");
    EXPECT_EQ(settingTooltipText(setting("GroundEffects")), L"Default: off.");
    EXPECT_EQ(
        settingTooltipText(setting("Quality")),
        L"Automatic picks the highest quality the calibrated hardware sustains.\r\nDefault: Automatic.");
    EXPECT_EQ(settingTooltipText(setting("Type.Peony.Size")),
              L"Burst diameter relative to the effect's normal size.\r\nRange: 25% to 250%. Default: 100%.");
    EXPECT_EQ(settingTooltipText(setting("Type.Peony.Enabled")), L"Default: on.");
    EXPECT_EQ(settingTooltipText(setting("Type.Waterfall.Enabled")), L"Default: off.");
    EXPECT_EQ(settingTooltipText(setting("Adapter")),
              L"Automatic uses the fastest Vulkan graphics adapter. A chosen adapter is remembered by name.");
}

TEST(ValueText, EditTextsReadAsFixedPointNumbers) {
    struct Case {
        const wchar_t* text;
        int32_t decimals;
        std::optional<int32_t> value;
    };
    // With one decimal, 1.25 scales to 12.5 and rounds away from zero to 13, and -1.25 likewise to
    // -13. Numbers too large for int32 stop at its limits instead of being rejected, and trailing
    // letters as in 51.5N are ignored.
    const Case cases[] = {
        {L"51.5N", 4, 515000},
        {L"51.48", 4, 514800},
        {L"-0.12750", 4, -1275},
        {L"  7", 0, 7},
        {L"-", 0, std::nullopt},
        {L"-", 4, std::nullopt},
        {L"", 0, std::nullopt},
        {L"9999999999", 0, 2147483647},
        {L"-9999999999", 0, std::numeric_limits<int32_t>::min()},
        {L"20000", 0, 20000},
        {L"1.25", 1, 13},
        {L"-1.25", 1, -13},
        {L"1e300", 4, 2147483647},
        {L"nan", 4, std::nullopt},
        {L"12abc", 0, 12},
    };
    // The text is streamed so that a failure names its row.
    for (const Case& c : cases) {
        EXPECT_EQ(readEditValue(c.text, c.decimals), c.value) << c.text;
    }
}

TEST(ValueText, LocationAndFrequencyTexts) {
    // 51.50072 scales to 515007.2, which rounds to 515007.
    EXPECT_EQ(locationSettingValue(51.50072), 515007);
    EXPECT_EQ(locationSettingValue(-0.12750), -1275);
    EXPECT_EQ(locationSettingValue(std::nan("")), std::nullopt);
    EXPECT_EQ(typeFrequencyText(140), L"140%");
    EXPECT_EQ(typeFrequencyText(0), L"0% (never)");
    EXPECT_EQ(powerOfTen(2), 100.0);
    EXPECT_EQ(powerOfTen(4), 10000.0);
}

} // namespace
} // namespace vl
