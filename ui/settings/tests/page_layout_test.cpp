/*
 * Checks the settings page layout as plain geometry: fixedPitch supplies the text sizes, so
 * heights, columns and ids come out as exact numbers without a window. page() lays out one page at
 * the size of the tab's display area, and the tests then find controls by id and rows by setting
 * key. Within a row, ids count up from settingBaseId: the value control is base + 1, and a
 * companion such as an up-down or value text is base + 2. The lookups return pointers into the
 * layout they are given, so that layout must outlive them.
 */
#include "ui/settings/page_layout.h"

#include "resources/resource_ids.h"
#include "ui/settings/adapter_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vl {
namespace {

// A font of 4 dialog units per character and 8 per line, wrapping anywhere.
TextMeasure fixedPitch() {
    // Both measures depend on the text and width alone, so results do not vary with installed
    // fonts. 25 characters are 100 units wide; in a width of 40 they take three lines of 10, a
    // height of 24.
    TextMeasure m;
    m.width = [](const std::wstring& text) { return static_cast<int32_t>(text.size()) * 4; };
    m.height = [](const std::wstring& text, int32_t width) {
        if (text.empty()) {
            return 0;
        }
        // At least one character per line, so a width below 4 does not divide by zero. Adding
        // perLine - 1 rounds the line count up.
        const int32_t perLine = std::max(1, width / 4);
        return 8 * ((static_cast<int32_t>(text.size()) + perLine - 1) / perLine);
    };
    return m;
}

// About the display area of the dialog's tab control.
constexpr int32_t kWidth = 440;
constexpr int32_t kHeight = 252;

const std::vector<std::wstring> kAdapters = adapterChoiceNames({L"Test GPU"});

PageLayout page(int32_t index) {
    return layoutSettingsPage(index, kWidth, kHeight, fixedPitch(), kAdapters);
}

const PageControl* controlWithId(const PageLayout& layout, int32_t id) {
    for (const PageControl& c : layout.controls) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// Returns null when the page has no row for the key, which lets a test prove that a setting is
// absent.
const RowBinding* bindingOf(const PageLayout& layout, const char* key) {
    for (const RowBinding& b : layout.bindings) {
        if (b.descriptor->key == key) {
            return &b;
        }
    }
    return nullptr;
}

TEST(PageLayout, AdapterHeadsThePerformancePage) {
    const PageLayout performance = page(1);
    ASSERT_FALSE(performance.bindings.empty());
    EXPECT_EQ(performance.bindings.front().descriptor->key, "Adapter");
    EXPECT_EQ(performance.bindings.front().kind, BindingKind::AdapterList);
    EXPECT_EQ(performance.bindings[1].descriptor->key, "FrameRate");
    const PageControl* list = controlWithId(performance, settingBaseId(*findSetting("Adapter")) + 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->y, 6);
    for (int32_t p = 0; p < 10; ++p) {
        EXPECT_EQ(bindingOf(page(p), "AsyncCompute"), nullptr);
    }
}

// Pairs each key with the control its row should use. numeric and upDown are compared only for
// edit fields; elsewhere in the table they are just filled with false.
TEST(PageLayout, RowKindsFollowTheKeyAndRange) {
    struct Case {
        const char* key;
        BindingKind kind;
        bool numeric;
        bool upDown;
    };
    const Case cases[] = {
        {"WindDirection", BindingKind::Trackbar, false, false},
        {"Exposure", BindingKind::Trackbar, false, false},
        {"Seed", BindingKind::EditField, true, true},
        {"WorkerThreads", BindingKind::EditField, true, true},
        {"MaxParticlesK", BindingKind::EditField, true, true},
        {"Latitude", BindingKind::EditField, false, false},
        {"HdrPeakNits", BindingKind::EditField, true, true},
        {"Palette", BindingKind::ChoiceList, false, false},
        {"Sound", BindingKind::CheckBox, false, false},
    };
    for (const Case& c : cases) {
        const SettingDescriptor& d = *findSetting(c.key);
        EXPECT_EQ(bindingKindFor(d), c.kind) << c.key;
        const PageLayout layout = page(d.page);
        const int32_t base = settingBaseId(d);
        if (c.kind == BindingKind::EditField) {
            const PageControl* edit = controlWithId(layout, base + 1);
            ASSERT_NE(edit, nullptr) << c.key;
            EXPECT_EQ(edit->kind, PageControlKind::Edit);
            EXPECT_EQ(edit->numeric, c.numeric) << c.key;
            EXPECT_EQ(controlWithId(layout, base + 2) != nullptr, c.upDown) << c.key;
        }
        if (c.kind == BindingKind::Trackbar) {
            EXPECT_EQ(controlWithId(layout, base + 1)->kind, PageControlKind::Trackbar);
            EXPECT_EQ(controlWithId(layout, base + 2)->kind, PageControlKind::ValueText);
        }
    }
}

// A one-line check box is 10 high and takes 13 with the gap of 3 below it. In a width of 120 the
// same label wraps, and the returned height must grow with the box.
TEST(PageLayout, CheckBoxWrapsWhenItsLabelNeedsTwoLines) {
    const SettingDescriptor& d = *findSetting("GroundEffects"); // a long label
    PageLayout wide;
    const int32_t wideHeight = addSettingRow(&wide, d, 6, 6, 400, false, fixedPitch(), kAdapters);
    EXPECT_FALSE(wide.controls.front().multiline);
    EXPECT_EQ(wide.controls.front().height, 10);
    EXPECT_EQ(wideHeight, 13);

    PageLayout narrow;
    const int32_t narrowHeight = addSettingRow(&narrow, d, 6, 6, 120, false, fixedPitch(), kAdapters);
    EXPECT_TRUE(narrow.controls.front().multiline);
    EXPECT_GT(narrow.controls.front().height, 10);
    EXPECT_EQ(narrowHeight, narrow.controls.front().height + 3);
    ASSERT_EQ(narrow.bindings.size(), 1u);
    EXPECT_EQ(narrow.bindings[0].baseId, settingBaseId(d));

    // Measuring only adds nothing.
    EXPECT_EQ(addSettingRow(nullptr, d, 6, 6, 120, false, fixedPitch(), kAdapters), narrowHeight);
}

TEST(PageLayout, HelpGoesBelowTheRowExceptOnPerTypeRows) {
    const SettingDescriptor& quality = *findSetting("Quality");
    PageLayout layout;
    const int32_t height = addSettingRow(&layout, quality, 6, 6, 200, false, fixedPitch(), kAdapters);
    // Help texts have no id of their own, so this one is found by position, as the last control
    // added.
    const PageControl& help = layout.controls.back();
    EXPECT_EQ(help.kind, PageControlKind::HelpText);
    EXPECT_EQ(help.id, VL_IDC_STATIC_TEXT);
    // Counted from the row's top at 6: the distance down to the help, 1, the help's own height and
    // a gap of 3. Help at y 30 with a height of 16 would give 24 + 1 + 16 + 3 = 44.
    EXPECT_EQ(height, help.y - 6 + 1 + help.height + 3);

    const SettingDescriptor& weight = *findSetting("Type.Chrysanthemum.Weight");
    PageLayout perType;
    addSettingRow(&perType, weight, 6, 6, 200, true, fixedPitch(), kAdapters);
    for (const PageControl& c : perType.controls) {
        EXPECT_NE(c.kind, PageControlKind::HelpText);
    }
}

// The description ends 6 above the page's lower edge, at 246. If it is 16 high it starts at 230,
// which puts the line at 225 and leaves the rows an availableHeight of 222.
TEST(PageLayout, DescriptionSitsAtTheBottomAboveAnEtchedLine) {
    for (int32_t p = 0; p < 10; ++p) {
        const PageLayout layout = page(p);
        const PageControl* description = controlWithId(layout, VL_IDC_PAGE_DESCRIPTION);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->y + description->height, kHeight - 6) << p;
        const PageControl& separator = layout.controls.front();
        EXPECT_EQ(separator.kind, PageControlKind::Separator);
        EXPECT_EQ(separator.y, description->y - 5);
        EXPECT_EQ(layout.availableHeight, description->y - 8);
    }
}

// The split is the number of rows in the first column. Four rows of 10 divide into 20 and 20; with
// 30, 10, 10, 10 the first row alone balances the other three. A single row cannot be balanced,
// and 0 is expected.
TEST(PageLayout, ColumnsBalanceOnlyWhenOneColumnIsTooTall) {
    EXPECT_EQ(balancedColumnSplit({10, 10, 10, 10}), 2u);
    EXPECT_EQ(balancedColumnSplit({30, 10, 10, 10}), 1u);
    EXPECT_EQ(balancedColumnSplit({}), 0u);
    EXPECT_EQ(balancedColumnSplit({5}), 0u);

    // The Sound page's four rows fit into half the height: one column.
    const PageLayout sound = page(8);
    for (const RowBinding& b : sound.bindings) {
        EXPECT_LE(controlWithId(sound, b.baseId + 1)->x, 6) << b.descriptor->key;
    }
    // The Fireworks page needs both.
    const PageLayout fireworks = page(2);
    // 208 for a width of 440, so the second column starts at 208 + 18 = 226. The threshold below
    // is 3 less, for controls that stand slightly left of their column.
    const int32_t columnWidth = (kWidth - 24) / 2;
    bool second = false;
    for (const RowBinding& b : fireworks.bindings) {
        const PageControl* value = controlWithId(fireworks, b.baseId + 1);
        second = second || value->x >= columnWidth + 18 - 3;
    }
    EXPECT_TRUE(second);
}

TEST(PageLayout, ControlsStayInsideThePageAndIdsAreUnique) {
    for (int32_t p = 0; p < 10; ++p) {
        const PageLayout layout = page(p);
        // Started afresh for each page, so an id may recur on another page but not within one.
        std::set<int32_t> ids;
        for (const PageControl& c : layout.controls) {
            if (c.kind != PageControlKind::UpDown) {
                EXPECT_LE(c.x + c.width, kWidth) << p << " " << c.id;
                EXPECT_GE(c.x, -3) << p << " " << c.id;
            }
            if (c.id != VL_IDC_STATIC_TEXT) {
                EXPECT_TRUE(ids.insert(c.id).second) << "page " << p << " id " << c.id;
            }
        }
    }
}

// The set spans all pages, so a setting bound twice, even on different pages, fails at the insert.
// Comparing the sizes afterwards finds settings without a row.
TEST(PageLayout, EverySettingOfAPageGetsOneBinding) {
    std::set<const SettingDescriptor*> bound;
    for (int32_t p = 0; p < 10; ++p) {
        // The loop's reference to the bindings member keeps the temporary layout alive until the
        // loop ends.
        for (const RowBinding& b : page(p).bindings) {
            EXPECT_TRUE(bound.insert(b.descriptor).second) << b.descriptor->key;
            EXPECT_EQ(b.page, p);
            EXPECT_EQ(b.perType, p == 3);
        }
    }
    size_t expected = 0;
    for (const SettingDescriptor& d : settingsSchema()) {
        // Settings with a typeIndex of 0 or more are left out, since page 3 has one set of rows
        // for the selected type and not a set for each type.
        expected += d.page < 10 && d.typeIndex < 0 ? 1 : 0;
    }
    EXPECT_EQ(bound.size(), expected + 5); // plus the five per-type rows
}

// With d = 208, the list is 220 wide and the group box starts at 234. The rows use the
// Type.Chrysanthemum descriptors whichever type is selected.
TEST(PageLayout, FireworkTypesPageHasTheListAndTheSelectedEffectPanel) {
    const PageLayout types = page(3);
    const int32_t d = (kWidth - 24) / 2;
    const int32_t b = types.availableHeight;
    const PageControl* list = controlWithId(types, VL_IDC_TYPE_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width, d + 12);
    EXPECT_EQ(list->height, b - 24);
    EXPECT_EQ(controlWithId(types, VL_IDC_TYPES_ALL_OFF)->x, 66);
    EXPECT_EQ(controlWithId(types, VL_IDC_SELECTED_TYPE_GROUP)->x, d + 26);
    ASSERT_EQ(types.bindings.size(), 5u);
    const char* fields[] = {"Weight", "Size", "Density", "Duration", "Speed"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(types.bindings[i].descriptor->key, std::string("Type.Chrysanthemum.") + fields[i]);
        EXPECT_TRUE(types.bindings[i].perType);
    }
    const PageControl* reset = controlWithId(types, VL_IDC_RESET_TYPE);
    ASSERT_NE(reset, nullptr);
    EXPECT_LE(reset->y, b - 18);
}

TEST(PageLayout, ButtonsStandBelowAColumnAboveTheDescription) {
    const int32_t columnWidth = (kWidth - 24) / 2;
    for (const auto& [index, id] :
         {std::pair{7, VL_IDC_USE_LOCATION}, std::pair{9, VL_IDC_SCREEN_SAVER_SETTINGS}}) {
        // A height of 320 gives both pages enough room. The assertion guards that, because the
        // checks below hold only for a page that does not overflow.
        const PageLayout layout = layoutSettingsPage(index, kWidth, 320, fixedPitch(), kAdapters);
        ASSERT_FALSE(pageOverflows(layout)) << index;
        const PageControl* button = controlWithId(layout, id);
        ASSERT_NE(button, nullptr);
        const bool firstColumn = button->x == 6;
        EXPECT_TRUE(firstColumn || button->x == columnWidth + 18);
        EXPECT_LE(button->y + button->height, layout.availableHeight) << index;
        EXPECT_LE(button->y + button->height, layout.contentHeight);
        for (const PageControl& c : layout.controls) {
            if (c.id != id && (c.x < columnWidth) == firstColumn && c.kind != PageControlKind::Separator &&
                c.kind != PageControlKind::Description && c.kind != PageControlKind::UpDown) {
                // For a combo box, c.height is not the height seen on the page, so 12 is used for
                // its closed field.
                const int32_t height = c.kind == PageControlKind::ComboBox ? 12 : c.height; // closed list
                EXPECT_LE(c.y + height, button->y) << index << " " << c.id;
            }
        }
    }
    // Whenever a page is not reported as overflowing, its button clears the description.
    for (int32_t height = 180; height <= 360; ++height) {
        const PageLayout layout = layoutSettingsPage(7, kWidth, height, fixedPitch(), kAdapters);
        const PageControl* button = controlWithId(layout, VL_IDC_USE_LOCATION);
        if (!pageOverflows(layout)) {
            EXPECT_LE(button->y + button->height, layout.availableHeight) << height;
        }
    }
    EXPECT_EQ(controlWithId(page(7), VL_IDC_USE_LOCATION)->text, L"Use this computer's &location");
    EXPECT_EQ(controlWithId(page(8), VL_IDC_USE_LOCATION), nullptr);
}

TEST(PageLayout, ALongDescriptionLeavesLessRoomAndCanOverflow) {
    const PageLayout roomy = layoutSettingsPage(7, kWidth, kHeight, fixedPitch(), kAdapters);
    TextMeasure tall = fixedPitch();
    // A copy taken before the assignment: if the new function called tall.height, it would call
    // itself without end.
    const auto base = tall.height;
    tall.height = [base](const std::wstring& text, int32_t width) { return base(text, width) * 3; };
    const PageLayout cramped = layoutSettingsPage(7, kWidth, kHeight, tall, kAdapters);
    EXPECT_LT(cramped.availableHeight, roomy.availableHeight);
    EXPECT_TRUE(pageOverflows(cramped));
}

} // namespace
} // namespace vl
