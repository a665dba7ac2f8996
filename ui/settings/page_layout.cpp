/*
 * Turns the descriptors of one settings page into a flat list of positioned controls, plus the
 * bindings that tie each row back to its setting. layoutSettingsPage places the description first,
 * because the room left above it decides how the rows are divided, then hands over to either the
 * generic row layout or the firework-types layout. Both build their rows through addSettingRow,
 * which picks a row builder by binding kind and gets back the height used, so callers can stack
 * rows by adding heights. The generic layout runs the same builders twice, first without a layout
 * to measure and then with one to place. Nothing here touches a window: text sizes come in through
 * TextMeasure.
 */
#include "ui/settings/page_layout.h"

#include "resources/resource_ids.h"
#include "settings/firework_types.h"
#include "ui/settings/adapter_names.h"
#include "ui/settings/config_options.h"
#include "ui/settings/settings_pages.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace vl {
namespace {

// Dropping the control when there is no layout lets a row builder run the same code for measuring
// and for placing, so the two passes cannot disagree about a row's height.
void addControl(PageLayout* layout, PageControl control) {
    if (layout != nullptr) {
        layout->controls.push_back(std::move(control));
    }
}

// Leaves multiline and numeric at their false defaults; callers that need them set them on the
// result before adding it.
PageControl control(PageControlKind kind, int32_t id, std::wstring text, int32_t x, int32_t y, int32_t width,
                    int32_t height) {
    PageControl c;
    c.kind = kind;
    c.id = id;
    c.text = std::move(text);
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return c;
}

// Keys listed here get an edit field however small their range is. The match is exact and
// case-sensitive, and it compares text rather than pointers because one side is a std::string.
bool alwaysAnEditField(const std::string& key) {
    static const std::array<const char*, 6> kKeys = {"Seed",          "MaxParticlesK", "HdrPeakNits",
                                                     "WorkerThreads", "Latitude",      "Longitude"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

// Rows beside a short label are 18 high; a wrapped label makes them taller.
int32_t sideBySideRowHeight(int32_t labelHeight) {
    // Both branches meet at 18: a label 12 high gives 18, one 13 high gives 19.
    return labelHeight + 2 < 15 ? 18 : labelHeight + 6;
}

// The label is measured 14 narrower than the row to leave room for the box itself. One line gives
// a control 10 high and a row of 13; anything taller is flagged multiline so that the label can
// wrap.
int32_t checkBoxRow(PageLayout* layout, const SettingDescriptor& d, int32_t baseId, int32_t x, int32_t y,
                    int32_t width, const TextMeasure& measure) {
    const int32_t height = std::max(10, measure.height(d.label, width - 14));
    PageControl box = control(PageControlKind::CheckBox, baseId + 1, d.label, x, y, width, height);
    box.multiline = height > 10;
    addControl(layout, std::move(box));
    return height + 3;
}

// Puts the label on its own full-width line with the trackbar and its value below. The trackbar
// ends at x + width - 42, 4 short of the value text, and its bottom is at y + h + 16, so the
// returned h + 19 leaves a gap of 3 before the next row.
int32_t trackbarRow(PageLayout* layout, const SettingDescriptor& d, int32_t baseId, int32_t x, int32_t y,
                    int32_t width, const TextMeasure& measure) {
    const int32_t h = measure.height(d.label, width);
    addControl(layout, control(PageControlKind::Label, baseId, d.label, x, y + 2, width, h));
    addControl(layout, control(PageControlKind::Trackbar, baseId + 1, L"", x - 3, y + h + 2, width - 39, 14));
    addControl(layout,
               control(PageControlKind::ValueText, baseId + 2, L"", x + width - 38, y + h + 5, 38, 9));
    return h + 19;
}

// Right of the label, the edit spans x + width - 90 to x + width - 38 and the unit takes the last
// 36. The unit keeps offset 3 even when no up-down uses offset 2, so ids do not shift between
// settings.
int32_t editRow(PageLayout* layout, const SettingDescriptor& d, int32_t baseId, int32_t x, int32_t y,
                int32_t width, const TextMeasure& measure) {
    const int32_t h = std::max(9, measure.height(d.label, width - 94));
    addControl(layout, control(PageControlKind::Label, baseId, d.label, x, y + 2, width - 94, h));
    PageControl edit = control(PageControlKind::Edit, baseId + 1, L"", x + width - 90, y, 52, 12);
    // A setting with decimals needs a decimal separator, which a digits-only field would refuse.
    // The same test decides whether the row gets an up-down.
    edit.numeric = d.decimals == 0;
    addControl(layout, std::move(edit));
    if (d.decimals == 0) {
        addControl(layout, control(PageControlKind::UpDown, baseId + 2, L"", 0, 0, 10, 12));
    }
    addControl(layout, control(PageControlKind::UnitText, baseId + 3, d.unit, x + width - 36, y + 2, 36, 9));
    return sideBySideRowHeight(h);
}

// Gives 0 for a setting without choices. For a String setting the automatic entry is counted too,
// so the result covers the list even when there are no adapter names.
int32_t widestListEntry(const SettingDescriptor& d, const TextMeasure& measure,
                        const std::vector<std::wstring>& adapterNames) {
    int32_t widest = 0;
    if (d.kind == SettingKind::String) {
        widest = measure.width(kAutomaticAdapterText);
        for (const std::wstring& name : adapterNames) {
            widest = std::max(widest, measure.width(name));
        }
    } else {
        for (const std::wstring& choice : d.choices) {
            widest = std::max(widest, measure.width(choice));
        }
    }
    return widest;
}

int32_t listRow(PageLayout* layout, const SettingDescriptor& d, int32_t baseId, int32_t x, int32_t y,
                int32_t width, const TextMeasure& measure, const std::vector<std::wstring>& adapterNames) {
    // The list goes beside the label only if its widest entry plus 16 fits in what remains after
    // 88. In a row 200 wide, 112 remain: an entry 96 wide still fits, one 97 wide moves the list
    // below the label.
    if (width - 88 < widestListEntry(d, measure, adapterNames) + 16) {
        const int32_t h = measure.height(d.label, width);
        addControl(layout, control(PageControlKind::Label, baseId, d.label, x, y + 1, width, h));
        // The 160 is not part of the row height: on Windows the height given to a drop-down combo
        // box includes its opened list. The row counts only 18 from the combo's top.
        addControl(layout, control(PageControlKind::ComboBox, baseId + 1, L"", x, y + h + 2, width, 160));
        return h + 20;
    }
    const int32_t h = std::max(9, measure.height(d.label, 84));
    addControl(layout, control(PageControlKind::Label, baseId, d.label, x, y + 2, 84, h));
    addControl(layout, control(PageControlKind::ComboBox, baseId + 1, L"", x + 88, y, width - 88, 160));
    return sideBySideRowHeight(h);
}

// Remembers every measured height, so placing a row after measuring it costs
// no second measurement of the same text.
TextMeasure memoizedMeasure(const TextMeasure& measure,
                            std::map<std::pair<std::wstring, int32_t>, int32_t>& heights) {
    TextMeasure memo;
    memo.width = measure.width;
    // Captures both arguments by reference, so the original measure and the map must outlive the
    // returned object. The width is part of the key because the same text wraps differently in a
    // label column and in a full row.
    memo.height = [&measure, &heights](const std::wstring& text, int32_t width) {
        const auto key = std::make_pair(text, width);
        const auto found = heights.find(key);
        if (found != heights.end()) {
            return found->second;
        }
        const int32_t height = measure.height(text, width);
        heights.emplace(key, height);
        return height;
    };
    return memo;
}

// This page's descriptors that are not per-type, in schema order with the
// String setting moved to the front.
std::vector<const SettingDescriptor*> pageDescriptors(int32_t page) {
    std::vector<const SettingDescriptor*> rows;
    for (const SettingDescriptor& d : settingsSchema()) {
        if (d.page == page && d.typeIndex < 0) {
            rows.push_back(&d);
        }
    }
    // Stable, so the remaining settings keep their schema order behind the String one.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const SettingDescriptor* d) { return d->kind == SettingKind::String; });
    return rows;
}

// The button some pages add under their first column: its id and text.
struct PageButton {
    int32_t id = 0;
    // Null means the page has no button; layoutRowPage tests this and not the id.
    const wchar_t* text = nullptr;
};

PageButton pageButton(int32_t page) {
    if (page == kNightSkyPage) {
        return {VL_IDC_USE_LOCATION, L"Use this computer's &location"};
    }
    if (page == kScreensaverPage) {
        return {VL_IDC_SCREEN_SAVER_SETTINGS, L"Windows screen sa&ver settings\u2026"};
    }
    return {};
}

// Room a page button takes below a column: a gap and its height.
constexpr int32_t kPageButtonRoom = 6 + 14;

void layoutRowPage(PageLayout& layout, const TextMeasure& measure,
                   const std::vector<std::wstring>& adapterNames) {
    const int32_t available = layout.availableHeight;
    // The 24 is a margin of 6 on each side and a gap of 12 between the columns. A page 300 wide
    // gets columns of 138, at x = 6 and x = 156.
    const int32_t columnWidth = (layout.width - 24) / 2;
    const std::vector<const SettingDescriptor*> rows = pageDescriptors(layout.page);
    std::vector<int32_t> heights;
    int32_t total = 0;
    for (const SettingDescriptor* d : rows) {
        // Must use the same width and perType value as the placing call below, since these heights
        // position the rows and choose the split.
        heights.push_back(addSettingRow(nullptr, *d, 0, 0, columnWidth, false, measure, adapterNames));
        total += heights.back();
    }
    // Rows that fill no more than half the room stay in one column. With 206 available, a total of
    // 100 stays whole and 101 is split.
    const size_t split = total <= (available - 6) / 2 ? rows.size() : balancedColumnSplit(heights);
    int32_t y = 6;
    int32_t firstBottom = 6;
    int32_t secondBottom = 6;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A split of 0 means that no division helps, as with one tall row, so everything goes in
        // the first column instead of leaving it empty.
        const bool first = i < split || split == 0;
        if (i == split && !first) {
            y = 6;
        }
        addSettingRow(&layout, *rows[i], first ? 6 : columnWidth + 18, y, columnWidth, false, measure,
                      adapterNames);
        y += heights[i];
        (first ? firstBottom : secondBottom) = y;
    }
    const PageButton button = pageButton(layout.page);
    if (button.text != nullptr) {
        // Below the first column, unless only the second has room for it:
        // placed after the rows without a look at the room left, it would
        // cover the page description.
        const bool twoColumns = split > 0 && split < rows.size();
        // If neither column has room, the button stays in the first one, and contentHeight then
        // exceeds the available height, which pageOverflows reports.
        const bool second = twoColumns && firstBottom + kPageButtonRoom > available &&
                            secondBottom + kPageButtonRoom <= available;
        // A reference, so that the room taken by the button is counted in contentHeight.
        int32_t& bottom = second ? secondBottom : firstBottom;
        layout.controls.push_back(control(PageControlKind::Button, button.id, button.text,
                                          second ? columnWidth + 18 : 6, bottom + 6, 130, 14));
        bottom += kPageButtonRoom;
    }
    layout.contentHeight = std::max(firstBottom, secondBottom);
}

// Fixed positions apart from the rows on the right. At a width of 300, d is 138: the list spans 6
// to 156, the group box 164 to 294, and the panel inside it 172 to 286.
void layoutTypesPage(PageLayout& layout, const TextMeasure& measure,
                     const std::vector<std::wstring>& adapterNames) {
    const int32_t w = layout.width;
    const int32_t b = layout.availableHeight;
    const int32_t d = (w - 24) / 2;
    layout.controls.push_back(
        control(PageControlKind::TypeList, VL_IDC_TYPE_LIST, L"", 6, 6, d + 12, b - 24));
    layout.controls.push_back(
        control(PageControlKind::Button, VL_IDC_TYPES_ALL_ON, L"All o&n", 6, b - 14, 56, 14));
    layout.controls.push_back(
        control(PageControlKind::Button, VL_IDC_TYPES_ALL_OFF, L"All o&ff", 66, b - 14, 56, 14));
    layout.controls.push_back(control(PageControlKind::GroupBox, VL_IDC_SELECTED_TYPE_GROUP,
                                      L"Selected effect", d + 26, 3, w - d - 32, b - 3));
    const int32_t panelX = d + 34;
    const int32_t panelWidth = w - d - 48;
    layout.controls.push_back(
        control(PageControlKind::Text, VL_IDC_SELECTED_TYPE_NAME, L"", panelX, 16, panelWidth, 10));
    layout.controls.push_back(
        control(PageControlKind::Text, VL_IDC_SELECTED_TYPE_DESCRIPTION, L"", panelX, 28, panelWidth, 33));
    int32_t y = 65;
    // The first type's descriptors supply the labels and ranges for whichever type is selected.
    // Their bindings are marked perType, which also leaves out the help texts.
    const std::string prefix = std::string("Type.") + fireworkTypes()[0].key + ".";
    for (const char* field : {"Weight", "Size", "Density", "Duration", "Speed"}) {
        const SettingDescriptor* descriptor = findSetting(prefix + field);
        if (descriptor != nullptr) {
            y += addSettingRow(&layout, *descriptor, panelX, y, panelWidth, true, measure, adapterNames);
        }
    }
    // Follows the last row but starts no lower than b - 18, so its bottom stays at least 4 above
    // the bottom of the group box.
    layout.controls.push_back(control(PageControlKind::Button, VL_IDC_RESET_TYPE, L"&Reset type", panelX,
                                      std::min(b - 18, y + 2), 60, 14));
}

} // namespace

// The descriptor must be an element of the schema vector itself, because its index comes from
// pointer subtraction; a copy would give a meaningless id. The step of 4 matches the largest
// offset a row uses, 3, so neighbouring rows never share an id.
int32_t settingBaseId(const SettingDescriptor& descriptor) {
    const std::vector<SettingDescriptor>& schema = settingsSchema();
    return VL_IDC_SETTING_ROW_BASE + 4 * static_cast<int32_t>(&descriptor - schema.data());
}

BindingKind bindingKindFor(const SettingDescriptor& d) {
    switch (d.kind) {
    case SettingKind::Bool:
        return BindingKind::CheckBox;
    case SettingKind::Choice:
        return BindingKind::ChoiceList;
    case SettingKind::String:
        return BindingKind::AdapterList;
    case SettingKind::Int:
        break;
    }
    // Widened first, since the distance between two int32_t limits can overflow 32 bits. A span of
    // exactly 1000 still gets a trackbar, 1001 an edit field.
    const int64_t span = static_cast<int64_t>(d.maximum) - d.minimum;
    return alwaysAnEditField(d.key) || span > 1000 ? BindingKind::EditField : BindingKind::Trackbar;
}

int32_t addSettingRow(PageLayout* layout, const SettingDescriptor& d, int32_t x, int32_t y, int32_t width,
                      bool perType, const TextMeasure& measure,
                      const std::vector<std::wstring>& adapterNames) {
    const int32_t baseId = settingBaseId(d);
    const BindingKind kind = bindingKindFor(d);
    int32_t height = 0;
    switch (kind) {
    case BindingKind::CheckBox:
        height = checkBoxRow(layout, d, baseId, x, y, width, measure);
        break;
    case BindingKind::Trackbar:
        height = trackbarRow(layout, d, baseId, x, y, width, measure);
        break;
    case BindingKind::EditField:
        height = editRow(layout, d, baseId, x, y, width, measure);
        break;
    case BindingKind::ChoiceList:
    case BindingKind::AdapterList:
        height = listRow(layout, d, baseId, x, y, width, measure, adapterNames);
        break;
    }
    if (layout != nullptr) {
        // Stores the descriptor's address, so the schema must outlive the layout. Measuring passes
        // add no binding, which keeps it at one per placed row.
        layout->bindings.push_back(RowBinding{&d, kind, layout->page, baseId, perType});
    }
    // Help starts 1 above the row's end, using part of the gap already there. A one-line check box
    // row of 13 with help 8 high puts the help at y + 12 and returns 24.
    if (!d.help.empty() && !perType) {
        const int32_t v = measure.height(d.help, width);
        addControl(layout, control(PageControlKind::HelpText, VL_IDC_STATIC_TEXT, d.help, x, y + height - 1,
                                   width, v));
        height += v + 3;
    }
    return height;
}

// Needs the layout's width and height set beforehand. For a height of 200 and a text 16 high, the
// text spans 178 to 194, the separator sits at 173 and 170 is returned, 3 above the line.
int32_t addPageDescription(PageLayout& layout, const std::wstring& description, const TextMeasure& measure) {
    const int32_t w = layout.width - 12;
    const int32_t d = measure.height(description, w);
    const int32_t b = layout.height - d;
    layout.controls.push_back(control(PageControlKind::Separator, VL_IDC_STATIC_TEXT, L"", 6, b - 11, w, 1));
    layout.controls.push_back(
        control(PageControlKind::Description, VL_IDC_PAGE_DESCRIPTION, description, 6, b - 6, w, d));
    return b - 14;
}

// Tries each split while keeping a running sum of the rows before it. For 30, 20, 40 the taller
// column is 90, 60, 50, 90 at splits 0 to 3, so it returns 2. Empty input returns 0.
size_t balancedColumnSplit(const std::vector<int32_t>& heights) {
    int64_t total = 0;
    for (const int32_t h : heights) {
        total += h;
    }
    size_t best = 0;
    int64_t bestTaller = total;
    int64_t before = 0;
    for (size_t i = 0; i <= heights.size(); ++i) {
        const int64_t taller = std::max(before, total - before);
        // Strictly less, so a tie keeps the earlier split, and 0 remains when no split beats a
        // single column.
        if (taller < bestTaller) {
            bestTaller = taller;
            best = i;
        }
        if (i < heights.size()) {
            before += heights[i];
        }
    }
    return best;
}

PageLayout layoutSettingsPage(int32_t page, int32_t width, int32_t height, const TextMeasure& measure,
                              const std::vector<std::wstring>& adapterNames) {
    // Declared before the memo that refers to it and shared by the description and all rows of
    // this call. It is dropped on return, so a later font change cannot meet stale heights.
    std::map<std::pair<std::wstring, int32_t>, int32_t> heights;
    const TextMeasure memo = memoizedMeasure(measure, heights);
    PageLayout layout;
    layout.page = page;
    layout.width = width;
    layout.height = height;
    // Must come before either page layout runs, as both read availableHeight.
    layout.availableHeight =
        addPageDescription(layout, settingsPages()[static_cast<size_t>(pageOrFirst(page))].description, memo);
    if (page == kFireworkTypesPage) {
        layoutTypesPage(layout, memo, adapterNames);
    } else {
        layoutRowPage(layout, memo, adapterNames);
    }
    return layout;
}

} // namespace vl
