/*
 * Pins down the settings schema: the place and content of chosen descriptors, rules that hold
 * across the whole list, the link from each key to its field, lookup by name, and clamping. Many
 * tests address descriptors by position, so inserting or moving a key breaks them even when its
 * content is right. The per-type block starts at 28 and holds six keys for each of the 33 types,
 * which puts the first key after it at 226.
 */
#include "settings/firework_types.h"
#include "settings/schema.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>

namespace vl {
namespace {

// Returns a reference into the schema itself, not a copy, so that the lookup test can compare
// addresses.
const SettingDescriptor& at(size_t index) {
    return settingsSchema().at(index);
}

TEST(Schema, DescriptorsAtKnownPositions) {
    // The six numbers in a row are page, minimum, maximum, default, typeIndex and decimals.
    // Per-type positions follow 28 + 6 * type + offset: Weight of type 1 is 28 + 6 + 1 = 35, and
    // Size of type 4 is 28 + 24 + 2 = 54. Bounds are in fixed-point units, so ZoomOut with one
    // decimal runs from 1.0 to 2.0.
    const struct {
        size_t index;
        const char* key;
        SettingKind kind;
        int32_t page, minimum, maximum, defaultValue, typeIndex, decimals;
        const wchar_t* unit;
        const wchar_t* label;
    } cases[] = {
        {0, "Quality", SettingKind::Choice, 0, 0, 5, 0, -1, 0, L"", L"Visual quality"},
        {8, "WorkerThreads", SettingKind::Int, 1, 1, 256, 8, -1, 0, L"threads",
         L"Custom worker-thread limit"},
        {11, "AsyncCompute", SettingKind::Choice, 10, 0, 2, 0, -1, 0, L"", L"Asynchronous compute"},
        {26, "GroundEffects", SettingKind::Bool, 2, 0, 1, 0, -1, 0, L"",
         L"Ground effects (mines, fans, candles, waterfalls)"},
        {27, "Seed", SettingKind::Int, 2, 0, 2147483647, 0, -1, 0, L"",
         L"Random seed (0 = a new show every time)"},
        {28, "Type.Chrysanthemum.Enabled", SettingKind::Bool, 3, 0, 1, 1, 0, 0, L"", L"Enabled"},
        {35, "Type.Peony.Weight", SettingKind::Int, 3, 0, 300, 100, 1, 0, L"%", L"Frequency"},
        {54, "Type.WeepingWillow.Size", SettingKind::Int, 3, 25, 250, 100, 4, 0, L"%", L"Size"},
        {220, "Type.Waterfall.Enabled", SettingKind::Bool, 3, 0, 1, 0, 32, 0, L"", L"Enabled"},
        {223, "Type.Waterfall.Density", SettingKind::Int, 3, 25, 250, 100, 32, 0, L"%", L"Star density"},
        {224, "Type.Waterfall.Duration", SettingKind::Int, 3, 50, 200, 100, 32, 0, L"%", L"Burn time"},
        {225, "Type.Waterfall.Speed", SettingKind::Int, 3, 50, 150, 100, 32, 0, L"%", L"Break speed"},
        {226, "FxTrails", SettingKind::Bool, 4, 0, 1, 1, -1, 0, L"", L"Spark trails"},
        {249, "Exposure", SettingKind::Int, 5, -30, 30, 0, -1, 0, L"EV/10", L"Exposure"},
        {254, "ZoomOut", SettingKind::Int, 6, 10, 20, 10, -1, 1, L"x", L"Zoom out (true size)"},
        {257, "Latitude", SettingKind::Int, 7, -900000, 900000, defaultLatitude(), -1, 4, L"\u00B0",
         L"Latitude (north positive)"},
        {258, "Longitude", SettingKind::Int, 7, -1800000, 1800000, defaultLongitude(), -1, 4, L"\u00B0",
         L"Longitude (east positive)"},
        {261, "LimitingMagnitude", SettingKind::Int, 7, 20, 80, 70, -1, 1, L"",
         L"Faintest stars (magnitude)"},
        {262, "SkyStarBrightness", SettingKind::Int, 7, 25, 800, 100, -1, 0, L"%",
         L"Star brightness (100% = normal)"},
        {270, "Fov", SettingKind::Int, 6, 18, 70, 30, -1, 0, L"\u00B0", L"Vertical field of view (manual)"},
        {272, "ToneMapper", SettingKind::Choice, 5, 0, 2, 0, -1, 0, L"", L"Tone mapping"},
        {280, "MouseThreshold", SettingKind::Int, 9, 1, 200, 12, -1, 0, L"px",
         L"Mouse movement that ends the screensaver"},
        {282, "Logging", SettingKind::Bool, 9, 0, 1, 0, -1, 0, L"", L"Write a diagnostic log"},
        {283, "Adapter", SettingKind::String, 1, 0, 1, 0, -1, 0, L"", L"Graphics adapter"},
    };
    // A wrong count ends the test here, as the positions below would then mean nothing.
    ASSERT_EQ(settingsSchema().size(), 284u);
    for (const auto& c : cases) {
        const SettingDescriptor& d = at(c.index);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d.key, c.key);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.page, c.page);
        EXPECT_EQ(d.minimum, c.minimum);
        EXPECT_EQ(d.maximum, c.maximum);
        EXPECT_EQ(d.defaultValue, c.defaultValue);
        EXPECT_EQ(d.typeIndex, c.typeIndex);
        EXPECT_EQ(d.decimals, c.decimals);
        EXPECT_EQ(d.unit, c.unit);
        EXPECT_EQ(d.label, c.label);
    }
}

TEST(Schema, ChoicesAndHelpTexts) {
    EXPECT_EQ(at(3).choices.size(), 9u);
    EXPECT_EQ(at(3).choices[8], L"Unlimited");
    EXPECT_EQ(at(23).choices[4], L"Red, white and blue");
    EXPECT_EQ(at(260).choices[1], L"Now (always dark, as if there were no Sun)");
    EXPECT_EQ(at(20).help, L"0\u00B0 blows away from you, 90\u00B0 to the right, 270\u00B0 to the left.");
    EXPECT_EQ(at(261).help, L"6.5 is a dark country sky, 4 a suburb, 2.5 a city; 8 shows ~43,000 stars.");
    // The size is tested first in the same expression, so entry 5 is read only when it exists.
    EXPECT_TRUE(at(0).choices.size() == 6 && at(0).choices[5] == L"Maximum");
    EXPECT_TRUE(at(29).help.empty());
    EXPECT_TRUE(at(283).help.empty());
}

TEST(Schema, EveryDescriptorIsConsistent) {
    const Settings defaults;
    std::set<std::string> lowerKeys;
    for (const SettingDescriptor& d : settingsSchema()) {
        SCOPED_TRACE(d.key);
        std::string lower = d.key;
        for (char& c : lower) {
            // tolower is undefined for negative values other than EOF, which a plain char may
            // hold, hence the unsigned step.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Lookup ignores case, so two keys that differ only in case would be ambiguous; comparing
        // lowered keys catches that.
        EXPECT_TRUE(lowerKeys.insert(lower).second) << "duplicate key";
        EXPECT_FALSE(d.label.empty());
        if (d.kind == SettingKind::String) {
            EXPECT_NE(d.stringAccessor, nullptr);
            continue;
        }
        ASSERT_NE(d.intAccessor, nullptr);
        if (d.kind == SettingKind::Choice) {
            EXPECT_EQ(d.minimum, 0);
            // A choice is stored as an index, so six entries must give a maximum of 5.
            EXPECT_EQ(d.maximum, static_cast<int32_t>(d.choices.size()) - 1);
        } else {
            EXPECT_TRUE(d.choices.empty());
        }
        if (d.kind == SettingKind::Bool) {
            EXPECT_EQ(d.minimum, 0);
            EXPECT_EQ(d.maximum, 1);
        }
        EXPECT_GE(d.defaultValue, d.minimum);
        EXPECT_LE(d.defaultValue, d.maximum);
        // The default stands both in the descriptor and in a fresh Settings; a change to one
        // without the other fails here.
        EXPECT_EQ(d.defaultValue, settingInt(d, defaults));
        // rfind with position 0 can match only at the start, so this is a prefix test. Both
        // directions are checked: a type key needs an index, and other keys must have a negative
        // one.
        EXPECT_EQ(d.typeIndex >= 0, d.key.rfind("Type.", 0) == 0);
        EXPECT_TRUE(d.page >= 0 && d.page <= kHiddenSettingsPage);
    }
}

// A mis-wired accessor (two keys on one field) shows as a value overwritten
// by a later key; with 283 integer keys for 283 integer fields, it also shows
// that every field is reached.
TEST(Schema, EveryIntegerKeyReachesItsOwnField) {
    Settings s;
    const auto& schema = settingsSchema();
    for (size_t i = 0; i < schema.size(); ++i) {
        if (schema[i].kind != SettingKind::String) {
            // Each field gets a value unique to its position and far from its default. Reading
            // back has to wait for a second loop: if keys 5 and 9 shared a field, key 5 would read
            // 100005 right after its own write and 100009 only after the later one.
            settingInt(schema[i], s) = 100000 + static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < schema.size(); ++i) {
        if (schema[i].kind != SettingKind::String) {
            EXPECT_EQ(settingInt(schema[i], s), 100000 + static_cast<int32_t>(i)) << schema[i].key;
        }
    }
    // Agreement between writing and reading would not notice two swapped accessors, so a few
    // fields are also checked by name. Speed of type 32 sits at 28 + 192 + 5 = 225.
    EXPECT_EQ(s.Quality, 100000);
    EXPECT_EQ(s.types[1].Weight, 100035);
    EXPECT_EQ(s.types[32].Speed, 100225);
    EXPECT_EQ(s.Logging, 100282);
    settingText(at(283), s) = L"Card";
    EXPECT_EQ(s.Adapter, L"Card");
}

TEST(Schema, PerTypeKeysFollowTheTypeTable) {
    for (const FireworkType& t : fireworkTypes()) {
        // Enabled is the first of a type's six keys and Speed the last, which gives the bases 28
        // and 33. For type 32 they land on 220 and 225. A type added to the table shifts every
        // later position used in these tests.
        const SettingDescriptor& enabled = at(28 + 6 * static_cast<size_t>(t.index));
        EXPECT_EQ(enabled.key, std::string("Type.") + t.key + ".Enabled");
        EXPECT_EQ(enabled.typeIndex, t.index);
        EXPECT_EQ(at(33 + 6 * static_cast<size_t>(t.index)).key, std::string("Type.") + t.key + ".Speed");
    }
}

TEST(Schema, FindSettingIgnoresCaseOnly) {
    const struct {
        const char* key;
        int index; // -1: not found
    } cases[] = {
        {"Quality", 0},   {"QUALITY", 0}, {"type.waterfall.enabled", 220}, {"adapter", 283}, {"Quality ", -1},
        {" Quality", -1}, {"", -1},       {"Type.Waterfall", -1},          {"Qualit", -1},
    };
    // The near misses show that the whole key must match: surrounding blanks are not trimmed, and
    // neither a shortened key nor a group name such as Type.Waterfall is accepted.
    for (const auto& c : cases) {
        const SettingDescriptor* d = findSetting(c.key);
        if (c.index < 0) {
            EXPECT_EQ(d, nullptr) << c.key;
        } else {
            // Addresses are compared, so the result must point at the schema's own entry.
            EXPECT_EQ(d, &at(static_cast<size_t>(c.index))) << c.key;
        }
    }
    EXPECT_EQ(findSetting("type.waterfall.enabled")->defaultValue, 0);
}

TEST(Schema, ClampCountsAndFixesEachValue) {
    const struct {
        const char* name;
        void (*change)(Settings&);
        void (*check)(const Settings&);
        int32_t changes;
    } cases[] = {
        {"defaults", [](Settings&) {}, [](const Settings&) {}, 0},
        {"bounds are inside",
         [](Settings& s) {
             s.Exposure = -30;
             s.Latitude = -900000;
             s.Seed = 2147483647;
             // 256 characters is the longest adapter name that passes unchanged.
             s.Adapter = std::wstring(256, L'a');
         },
         [](const Settings& s) {
             EXPECT_EQ(s.Exposure, -30);
             EXPECT_EQ(s.Latitude, -900000);
             EXPECT_EQ(s.Adapter.size(), 256u);
         },
         0},
        {"three out of range",
         [](Settings& s) {
             s.Frequency = 5;
             s.Seed = -1;
             // 300 characters are cut to the first 256. The differing tail shows which end is
             // dropped, and the cut counts as one change however many characters go.
             s.Adapter = std::wstring(256, L'a') + std::wstring(44, L'b');
         },
         [](const Settings& s) {
             EXPECT_EQ(s.Frequency, 10);
             EXPECT_EQ(s.Seed, 0);
             EXPECT_EQ(s.Adapter, std::wstring(256, L'a'));
         },
         3},
        {"extremes and types",
         [](Settings& s) {
             // One below the minimum of 10, so an off-by-one in the lower bound would show.
             s.ZoomOut = 9;
             s.Sound = 5;
             // The two ends of the integer range check that the comparison itself does not
             // overflow.
             s.Volume = INT32_MIN;
             s.types[32].Speed = INT32_MAX;
             s.types[0].Weight = -1;
         },
         [](const Settings& s) {
             EXPECT_EQ(s.ZoomOut, 10);
             EXPECT_EQ(s.Sound, 1);
             EXPECT_EQ(s.Volume, 0);
             EXPECT_EQ(s.types[32].Speed, 150);
             EXPECT_EQ(s.types[0].Weight, 0);
         },
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        c.change(s);
        // The count is of values changed, not of settings visited, so an untouched default record
        // gives 0.
        EXPECT_EQ(clampSettings(s), c.changes);
        c.check(s);
        EXPECT_EQ(clampSettings(s), 0) << "a clamped record stays as it is";
    }
}

} // namespace
} // namespace vl
