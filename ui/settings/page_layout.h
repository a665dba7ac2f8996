#pragma once
// The layout of the generated settings pages, in dialog units: one row of
// controls per schema setting of a page, the page description at the bottom,
// the rows balanced into two columns, and the fixed layout of the
// firework-types page. The text measures come from the caller (the dialog's
// font on Windows), so the arithmetic is portable and testable.

#include "settings/schema.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl {

enum class BindingKind : int32_t {
    CheckBox = 0,
    ChoiceList = 1,
    Trackbar = 2,
    EditField = 3,
    AdapterList = 4
};

enum class PageControlKind {
    CheckBox,
    Label,
    Trackbar,
    ValueText, // the trackbar's value
    Edit,
    UpDown,
    UnitText,
    ComboBox,
    HelpText,
    Separator,
    Description,
    Button,
    TypeList,
    GroupBox,
    Text, // the selected type's name and description
};

struct PageControl {
    PageControlKind kind = PageControlKind::Label;
    int32_t id = -1;
    std::wstring text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool multiline = false; // a check box whose label wraps
    bool numeric = false;   // an edit field that takes digits only
};

// Ties one generated row to its setting.
struct RowBinding {
    const SettingDescriptor* descriptor = nullptr;
    BindingKind kind = BindingKind::CheckBox;
    int32_t page = 0;
    int32_t baseId = 0;
    bool perType = false; // edits the selected firework type
};

struct PageLayout {
    int32_t page = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<PageControl> controls;
    std::vector<RowBinding> bindings;
    int32_t contentHeight = 0;   // bottom of the lowest row, or of the page's button
    int32_t availableHeight = 0; // room above the description
};

// Text measures in dialog units: the width of a one-line text, and the
// height of a text wrapped to a width (0 for an empty text).
struct TextMeasure {
    std::function<int32_t(const std::wstring& text)> width;
    std::function<int32_t(const std::wstring& text, int32_t width)> height;
};

// 3000 + 4 x the descriptor's schema index: the label's id; the value
// control, the secondary control and the unit text follow.
int32_t settingBaseId(const SettingDescriptor& descriptor);

BindingKind bindingKindFor(const SettingDescriptor& descriptor);

// Adds one setting's row at (x, y) and returns its height; with no layout it
// only measures. `adapterNames` are the adapter list's entries.
int32_t addSettingRow(PageLayout* layout, const SettingDescriptor& descriptor, int32_t x, int32_t y,
                      int32_t width, bool perType, const TextMeasure& measure,
                      const std::vector<std::wstring>& adapterNames);

// Puts the description above the bottom edge; returns the height left for rows.
int32_t addPageDescription(PageLayout& layout, const std::wstring& description, const TextMeasure& measure);

// The first split index that makes the taller of the two columns lowest.
size_t balancedColumnSplit(const std::vector<int32_t>& heights);

// The whole layout of one page (0..9) of the given size.
PageLayout layoutSettingsPage(int32_t page, int32_t width, int32_t height, const TextMeasure& measure,
                              const std::vector<std::wstring>& adapterNames);

// True when the rows need more height than the page has above its description.
inline bool pageOverflows(const PageLayout& layout) {
    return layout.contentHeight > layout.availableHeight;
}

} // namespace vl
