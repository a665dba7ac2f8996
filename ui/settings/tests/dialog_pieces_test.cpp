/*
 * Tests the parts of the dialog that need no window: which settings are enabled, the in-memory
 * dialog template, the adapter list, tooltip placement, message texts and the command line for
 * starting the program again. Each test calls plain functions or builds a value and checks the
 * result.
 */
#include "settings/schema.h"
#include "ui/settings/adapter_names.h"
#include "ui/settings/dialog_messages.h"
#include "ui/settings/dialog_template.h"
#include "ui/settings/enable_rules.h"
#include "ui/settings/launch_command.h"
#include "ui/settings/tooltip_place.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(EnableRules, SettingsWithoutEffectAreDisabled) {
    // The first checks in each group rest on the defaults of a fresh record, so changing a default
    // can fail this test without any rule having changed.
    Settings s;
    EXPECT_FALSE(settingEnabled("WorkerThreads", s));
    s.CpuMode = 3;
    EXPECT_TRUE(settingEnabled("WorkerThreads", s));

    Settings sky;
    EXPECT_TRUE(settingEnabled("Stars", sky));
    EXPECT_FALSE(settingEnabled("StarDensity", sky)); // the real sky draws its own stars
    sky.RealSky = 0;
    EXPECT_TRUE(settingEnabled("StarDensity", sky));
    EXPECT_FALSE(settingEnabled("Latitude", sky));
    EXPECT_FALSE(settingEnabled("SkyMessier", sky));
    // RealSky is still 0 here, so it is the missing background alone that now disables the stars
    // and their density.
    sky.Background = 0;
    EXPECT_FALSE(settingEnabled("Stars", sky));
    EXPECT_FALSE(settingEnabled("StarDensity", sky));

    Settings hdr;
    // Both 0 and 2 leave the peak brightness editable; only choice 1 switches it off.
    for (int32_t choice : {0, 2}) {
        hdr.Hdr = choice;
        EXPECT_TRUE(settingEnabled("HdrPeakNits", hdr));
    }
    hdr.Hdr = 1;
    EXPECT_FALSE(settingEnabled("HdrPeakNits", hdr));

    Settings view;
    EXPECT_TRUE(settingEnabled("ZoomOut", view));
    EXPECT_FALSE(settingEnabled("Fov", view));
    view.FovMode = 1;
    EXPECT_FALSE(settingEnabled("ZoomOut", view));
    EXPECT_TRUE(settingEnabled("Fov", view));

    Settings sound;
    EXPECT_FALSE(settingEnabled("Volume", sound));
    sound.Sound = 1;
    EXPECT_TRUE(settingEnabled("CrackleSound", sound));
    EXPECT_TRUE(settingEnabled("Quality", sound));            // no rule
    EXPECT_TRUE(settingEnabled("workerthreads", Settings())); // keys match exactly
}

TEST(EnableRules, EveryRuleNamesASetting) {
    // The count has to be raised along with each new rule. The loop below catches a misspelt key,
    // which would otherwise match no setting and have no effect.
    EXPECT_EQ(enableRules().size(), 22u);
    for (const EnableRule& rule : enableRules()) {
        EXPECT_NE(findSetting(rule.key), nullptr) << rule.key;
    }
}

TEST(DialogTemplate, ItemsStartOnFourByteBoundariesAndAreCounted) {
    DialogTemplate t;
    t.addHeader(0x40000000u, 300, 200);
    // An extended dialog template starts with version 1 and the signature 0xFFFF.
    EXPECT_EQ(t.words[0], 1);
    EXPECT_EQ(t.words[1], 0xFFFF);
    // The item count is followed by x, y, width and height, one word each, so the size sits 3 and
    // 4 words after it.
    EXPECT_EQ(t.words[t.itemCountPosition + 3], 300);
    EXPECT_EQ(t.words[t.itemCountPosition + 4], 200);
    const std::vector<std::pair<std::wstring, std::wstring>> items = {
        {L"Static", L"a"}, {L"Button", L"&Reset type"}, {L"Edit", L""}};
    for (const auto& [cls, text] : items) {
        const size_t before = t.words.size();
        t.addItem(cls, text, -1, 0x1u, 1, 2, 3, 4, 0);
        // Words have 16 bits, so a four byte boundary is an even index: after 7 words the item
        // starts at 8, after 8 words at 8 too.
        const size_t start = before + (before % 2);
        EXPECT_EQ(start % 2, 0u);
        // Help id and extended style take two words each, which puts the style at words 4 and 5,
        // low word first. Four words of position and size follow, so the id begins at word 10.
        const uint32_t style = t.words[start + 4] | (static_cast<uint32_t>(t.words[start + 5]) << 16);
        EXPECT_EQ(style, 0x1u | DialogTemplate::childVisibleStyle);
        EXPECT_EQ(t.words[start + 10], 0xFFFF); // id -1, low word
        EXPECT_EQ(t.words.back(), 0);           // no creation data
    }
    EXPECT_EQ(t.itemCount(), 3);
}

TEST(AdapterNames, AutomaticFirstEachNameOnceAndMissingNamesAppended) {
    // The repeated names and the empty one are dropped, and an empty entry standing for the
    // automatic choice is put in front.
    std::vector<std::wstring> names = adapterChoiceNames({L"A", L"B", L"A", L"", L"B"});
    EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"A", L"B"}));
    bool appended = true;
    EXPECT_EQ(adapterChoiceIndex(names, L"", appended), 0u);
    EXPECT_FALSE(appended);
    EXPECT_EQ(adapterChoiceIndex(names, L"B", appended), 2u);
    // An unknown name is added to the list itself, at index 3. The second lookup therefore finds
    // it there and no longer reports an addition.
    EXPECT_EQ(adapterChoiceIndex(names, L"Old card", appended), 3u);
    EXPECT_TRUE(appended);
    EXPECT_EQ(adapterChoiceIndex(names, L"Old card", appended), 3u);
    EXPECT_FALSE(appended);
    EXPECT_EQ(adapterChoiceText(L"Old card", true), L"Old card (not found)");
    EXPECT_EQ(adapterChoiceText(L"", false), L"Automatic (fastest GPU)");
}

TEST(TooltipPlace, BelowTheControlInsideTheWorkArea) {
    const PixelRect work{0, 0, 1000, 700};
    struct Case {
        PixelRect control;
        PixelPoint at;
    };
    // The tooltip is 300 by 100 with a gap of 4. Below the first control it starts at 120 + 4 =
    // 124. At x = 900 it would end at 1200, so it moves to 1000 - 300 = 700. In the last row it
    // would end at 670 + 4 + 100 = 774, past 700, so it goes above: 650 - 4 - 100 = 546.
    const Case cases[] = {
        {{100, 100, 200, 120}, {100, 124}}, // below
        {{900, 100, 990, 120}, {700, 124}}, // pulled in from the right
        {{-50, 100, 20, 120}, {0, 124}},    // kept right of the left edge
        {{100, 650, 200, 670}, {100, 546}}, // above when it would leave the bottom
    };
    for (const Case& c : cases) {
        const PixelPoint at = tooltipPosition(c.control, 300, 100, work, 4);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

TEST(DialogMessages, CountsChooseSingularOrPlural) {
    EXPECT_EQ(
        clampedValuesText(1),
        L"1 value was outside its allowed range and was adjusted to the nearest allowed value.\r\n\r\nThe "
        L"adjusted settings have been saved.");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with this.
    EXPECT_EQ(clampedValuesText(3).rfind(L"3 values were outside", 0), 0u);
    EXPECT_NE(importReportText(L"C:\\s.txt", 0).find(L"Every value was within its allowed range."),
              std::wstring::npos);
    EXPECT_NE(
        importReportText(L"C:\\s.txt", 1)
            .find(
                L"1 value was unreadable or outside the allowed range and was adjusted to an allowed value."),
        std::wstring::npos);
    EXPECT_NE(importReportText(L"C:\\s.txt", 4)
                  .find(L"4 values were unreadable or outside the allowed range and were adjusted"),
              std::wstring::npos);
    EXPECT_EQ(importReportText(L"C:\\s.txt", 0).rfind(L"Settings imported from:\r\nC:\\s.txt\r\n\r\n", 0),
              0u);
    EXPECT_EQ(
        locationFailedText(L"no answer within 15 seconds")
            .rfind(L"Windows did not provide a location: no answer within 15 seconds\r\n\r\nTo allow it:", 0),
        0u);
    // The program path is quoted because it may contain spaces; the argument follows outside the
    // quotes.
    EXPECT_EQ(selfCommandLine(L"C:\\Program Files\\v.scr", L"/w"), L"\"C:\\Program Files\\v.scr\" /w");
}

} // namespace
} // namespace vl
