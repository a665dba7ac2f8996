/*
 * Checks that settings exported as key=value text come back as the same record, and that edited
 * text is read leniently. Export is compared with a template character by character, then sent
 * through import with random and extreme values. Import is also driven by tables of short texts,
 * each with the value one setting must end up with and the number of problems to report. Problem
 * counters start at -1, which no case expects, so a counter left unwritten fails the test.
 */
#include "settings/settings_text.h"

#include "core/text.h"
#include "settings/schema.h"
#include "settings/tests/default_settings_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace vl {
namespace {

// Replaces only the first match. Without a match the text comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Coordinates are held in ten-thousandths of a degree: 514800 becomes "51.4800".
std::string degreesText(int32_t value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.4f", value / 10000.0);
    return buffer;
}

TEST(SettingsText, DefaultExportIsExact) {
    std::string expected = kDefaultSettingsTextTemplate;
    expected = replaced(expected, "@Latitude@", degreesText(defaultLatitude()));
    expected = replaced(expected, "@Longitude@", degreesText(defaultLongitude()));
    const std::string text = exportSettingsText(Settings());
    EXPECT_EQ(text, expected);
    // Searching backwards from position 0 can match only at the very start, so this pins the
    // header and the first three keys even if the template changes along with the export.
    EXPECT_EQ(text.rfind("# Velarion settings 1.4.2\nQuality=0\nProfile=0\nAdaptiveQuality=1\n", 0), 0u);
}

// The stored integer is the shown number times ten to the power of decimals: 65 with one decimal
// is 6.5. For -5 with four decimals the whole part is 0, so the sign can't be taken from it.
TEST(SettingsText, DecimalSettingForms) {
    const struct {
        int32_t value, decimals;
        const char* text;
    } cases[] = {
        {514800, 4, "51.4800"},
        {-13000, 4, "-1.3000"},
        {10, 1, "1.0"},
        {65, 1, "6.5"},
        {-5, 4, "-0.0005"},
        {900000, 4, "90.0000"},
        {-1800000, 4, "-180.0000"},
        {0, 4, "0.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDecimalSetting(c.value, c.decimals), c.text) << c.value;
    }
}

// Records with every value drawn from its range, and adapter names that the
// line format must carry: line breaks, trailing blanks, backslashes, tabs and
// non-ASCII text.
Settings randomClampedSettings(std::mt19937& random, const std::wstring& adapter) {
    Settings s;
    for (const SettingDescriptor& d : settingsSchema()) {
        if (d.kind != SettingKind::String) {
            // Both bounds are inclusive. Values must stay inside them because import clamps and
            // counts a problem, which would break the round trip.
            std::uniform_int_distribution<int64_t> pick(d.minimum, d.maximum);
            settingInt(d, s) = static_cast<int32_t>(pick(random));
        }
    }
    s.Adapter = adapter;
    return s;
}

TEST(SettingsText, ExportThenImportGivesTheSameRecord) {
    const wchar_t* adapters[] = {
        L"",
        L"Radeon RX 7900 XTX",
        L"two\nlines",
        L"carriage\r\nreturn\r",
        L"trailing blanks  ",
        L"trailing tab\t",
        L"  leading blanks",
        L"C:\\back\\slash\\",
        L"\\n is not a line break",
        L"#=x= \\s",
        L"Gr\u00E4fikkarte \u2713 \u65E5\u672C",
        L" ",
    };
    std::mt19937 random(20261231);
    for (const wchar_t* adapter : adapters) {
        for (int round = 0; round < 4; ++round) {
            const Settings original = randomClampedSettings(random, adapter);
            const std::string text = exportSettingsText(original);
            int32_t problems = -1;
            const Settings back = importSettingsText(text, &problems);
            EXPECT_EQ(problems, 0) << toNarrow(adapter);
            EXPECT_TRUE(back == original) << toNarrow(adapter);
            // An adapter such as "two\nlines" would add one more line break here if its own were
            // not escaped.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 285) << toNarrow(adapter);
        }
    }
    Settings extremes;
    for (const SettingDescriptor& d : settingsSchema()) {
        if (d.kind != SettingKind::String) {
            settingInt(d, extremes) = d.typeIndex % 2 == 0 ? d.minimum : d.maximum;
        }
    }
    int32_t problems = -1;
    EXPECT_TRUE(importSettingsText(exportSettingsText(extremes), &problems) == extremes);
    EXPECT_EQ(problems, 0);
}

TEST(SettingsText, ImportLines) {
    const Settings defaults;
    // Unknown keys, comments and blank lines are skipped without a problem. An unreadable value
    // keeps the default and counts one; an out-of-range value is clamped and counts one.
    // Seed=99999999999 is only clamped, while the far longer negative seed saturates first and is
    // then clamped, so it counts two. Halves round away from zero: 1.25 in tenths is 12.5 and
    // gives 13. A repeated key takes its last value.
    const struct {
        const char* text;
        const char* key;  // the setting to look at
        int64_t expected; // its value after the import
        int32_t problems;
    } cases[] = {
        {"quality=3\r\n", "Quality", 3, 0},
        {"QUALITY=3", "Quality", 3, 0},
        {"Quality = 3", "Quality", 0, 0}, // the key "Quality " is unknown
        {"Quality= 3", "Quality", 3, 0},
        {"Quality=3 \t\r \r", "Quality", 3, 0},
        {"Quality=+3", "Quality", 3, 0},
        {"Quality=3.0", "Quality", 0, 1},
        {"Quality=0x3", "Quality", 0, 1},
        {"Quality=", "Quality", 0, 1},
        {"Quality=-", "Quality", 0, 1},
        {"Quality=9", "Quality", 5, 1},
        {"Sound=5", "Sound", 1, 1},
        {"Latitude=51.48", "Latitude", 514800, 0},
        {"Latitude= 51.48", "Latitude", 514800, 0},
        {"Latitude=51.48N", "Latitude", defaults.Latitude, 1},
        {"Latitude=-90", "Latitude", -900000, 0},
        {"Latitude=91", "Latitude", 900000, 1},
        {"Latitude=1e20", "Latitude", 900000, 2},   // saturated, then clamped north
        {"Latitude=-1e20", "Latitude", -900000, 2}, // saturated, then clamped south
        {"Latitude=nan", "Latitude", defaults.Latitude, 1},
        {"Latitude=-inf", "Latitude", defaults.Latitude, 1},
        {"Latitude=1e999", "Latitude", defaults.Latitude, 1},
        {"Latitude=11e9223372036854775807", "Latitude", defaults.Latitude, 1}, // infinite, as strtod reads it
        {"Latitude=.1e-9223372036854775808", "Latitude", 0, 0},
        {"Longitude=-0.13", "Longitude", -1300, 0},
        {"Longitude=-0.00005", "Longitude", -1, 0}, // half away from zero
        {"ZoomOut=1.25", "ZoomOut", 13, 0},
        {"ZoomOut=1.35", "ZoomOut", 14, 0},
        {"ZoomOut=1", "ZoomOut", 10, 0},
        {"LimitingMagnitude=6.54", "LimitingMagnitude", 65, 0},
        {"Exposure=-12", "Exposure", -12, 0},
        {"Seed=99999999999", "Seed", 2147483647, 1},
        {"Seed=-99999999999999999999999", "Seed", 0, 2},
        {"Intensity=500", "Intensity", 100, 1},
        {"Intensity=abc", "Intensity", 60, 1},
        {"Intensity=12abc", "Intensity", 60, 1},
        {"Type.Peony.Weight=250", "Type.Peony.Weight", 250, 0},
        {"type.waterfall.enabled=1", "Type.Waterfall.Enabled", 1, 0},
        {"Intensity=10\nIntensity=20", "Intensity", 20, 0},
        {"Sound", "Sound", 0, 1},
        {"NoSuchKey=1\nIntensity=7", "Intensity", 7, 0},
        {"# Intensity=7\n\n   \r\n", "Intensity", 60, 0},
        {"=5", "Intensity", 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t problems = -1;
        const Settings s = importSettingsText(c.text, &problems);
        // The lookup result is dereferenced unchecked, so each key in the table has to exist in
        // the schema.
        EXPECT_EQ(settingInt(*findSetting(c.key), s), c.expected);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(SettingsText, ImportStartsFromTheDefaults) {
    int32_t problems = -1;
    EXPECT_TRUE(importSettingsText("", &problems) == Settings());
    EXPECT_EQ(problems, 0);
    // The problem counter is optional. The middle line has no equals sign and sets nothing; the
    // last one is read although no line break ends it.
    const Settings s = importSettingsText("Volume=5\nno line break at the end\nGrain=7");
    Settings expected;
    expected.Volume = 5;
    expected.Grain = 7;
    EXPECT_TRUE(s == expected);
}

TEST(SettingsText, AdapterText) {
    const struct {
        // UTF-8 bytes. The umlaut case is split into two literals because an f straight after \xA4
        // would be read as another hex digit.
        const char* text;
        const wchar_t* adapter;
        int32_t problems;
    } cases[] = {
        {"Adapter=", L"", 0},
        {"Adapter=Radeon = fast", L"Radeon = fast", 0},
        {"Adapter= spaced \r", L" spaced", 0},
        {"Adapter=C:\\Temp\\x", L"C:\\Temp\\x", 0}, // unknown escapes stay as written
        {"Adapter=a\\nb\\\\n\\s", L"a\nb\\n ", 0},
        {"Adapter=Gr\xC3\xA4"
         "fik",
         L"Gr\u00E4fik", 0},
        {"adapter=x\nAdapter=y", L"y", 0},
    };
    // A leading blank stays and a trailing one is cut, which is why a final blank needs the \s
    // escape. In a\nb\\n\s the escapes give a line break, a backslash followed by a plain n, and a
    // blank.
    for (const auto& c : cases) {
        int32_t problems = -1;
        EXPECT_EQ(importSettingsText(c.text, &problems).Adapter, c.adapter) << c.text;
        EXPECT_EQ(problems, c.problems) << c.text;
    }
    int32_t problems = -1;
    // Longer names are cut to 256 characters and counted as one problem instead of being rejected.
    const Settings longName = importSettingsText("Adapter=" + std::string(300, 'x'), &problems);
    EXPECT_EQ(longName.Adapter, std::wstring(256, L'x'));
    EXPECT_EQ(problems, 1);
}

} // namespace
} // namespace vl
