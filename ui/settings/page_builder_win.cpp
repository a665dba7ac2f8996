// Builds the ten pages: measures texts with the dialog's font, lays each
// page out, writes its template and creates it over the tab control.

#include "core/log.h"
#include "resources/resource_ids.h"
#include "ui/settings/config_options.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/dialog_template.h"
#include "ui/settings/settings_pages.h"

#include <cmath>

#include <commctrl.h>
#include <uxtheme.h>

namespace vl {
namespace {

// The main dialog's device context with the dialog font, for one build.
class TextMeter {
  public:
    // The font must be selected before the first measurement; the DC would otherwise measure with
    // its default font and the layout would not fit the text.
    explicit TextMeter(const SettingsDialogState& state) : state_(state), dc_(GetDC(state.dialog)) {
        previous_ = SelectObject(dc_, state.dialogFont);
    }
    ~TextMeter() {
        SelectObject(dc_, previous_);
        ReleaseDC(state_.dialog, dc_);
    }
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    // One horizontal unit is a quarter of baseUnitX pixels. Rounding up keeps the text from being
    // clipped: 50 pixels at a base of 7 are 28.57, so 29.
    int32_t widthDlu(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int32_t>(std::ceil(size.cx * 4.0 / state_.baseUnitX));
    }

    // DT_CALCRECT draws nothing; it wraps the text at the given width and moves the rectangle's
    // bottom. A vertical unit is an eighth of baseUnitY: 30 pixels at a base of 15 give 16.
    int32_t heightDlu(const std::wstring& text, int32_t widthDlu) const {
        if (text.empty()) {
            return 0;
        }
        RECT rect{0, 0, MulDiv(widthDlu, state_.baseUnitX, 4), 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return static_cast<int32_t>(std::ceil((rect.bottom - rect.top) * 8.0 / state_.baseUnitY));
    }

    // The functions hold this object's address, so the measure must not outlive the meter.
    TextMeasure measure() const {
        return TextMeasure{
            [this](const std::wstring& text) { return widthDlu(text); },
            [this](const std::wstring& text, int32_t width) { return heightDlu(text, width); }};
    }

  private:
    const SettingsDialogState& state_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

// These are the kind's own styles; addItem adds child and visible. onValueCommand relies on two
// choices: BS_AUTOCHECKBOX toggles the box before BN_CLICKED arrives, and the combo box has no
// CBS_SORT, so a list index stays equal to the setting's value.
ControlClass controlClass(const PageControl& c) {
    switch (c.kind) {
    case PageControlKind::CheckBox:
        return {L"Button",
                static_cast<DWORD>(BS_AUTOCHECKBOX | WS_TABSTOP | (c.multiline ? BS_MULTILINE : 0)), 0};
    case PageControlKind::Label:
        // SS_NOTIFY lets the label take the mouse, without which its tooltip would not appear.
        return {L"Static", SS_NOTIFY | SS_NOPREFIX, 0};
    case PageControlKind::Trackbar:
        return {TRACKBAR_CLASSW, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 0};
    case PageControlKind::Edit:
        return {L"Edit",
                static_cast<DWORD>(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (c.numeric ? ES_NUMBER : 0)), 0};
    case PageControlKind::UpDown:
        // UDS_AUTOBUDDY takes the control just before it in the Z order as its partner, so the
        // layout has to list the edit field directly ahead of it.
        return {UPDOWN_CLASSW,
                UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                    UDS_HOTTRACK,
                0};
    case PageControlKind::ComboBox:
        return {L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case PageControlKind::Separator:
        return {L"Static", SS_ETCHEDHORZ, 0};
    case PageControlKind::Button:
        return {L"Button", WS_TABSTOP, 0};
    case PageControlKind::TypeList:
        // LVS_SHOWSELALWAYS keeps the chosen type marked while the focus is on another control.
        return {WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE};
    case PageControlKind::GroupBox:
        return {L"Button", BS_GROUPBOX, 0};
    case PageControlKind::ValueText:
    case PageControlKind::UnitText:
    case PageControlKind::HelpText:
    case PageControlKind::Description:
    case PageControlKind::Text:
        return {L"Static", SS_NOPREFIX, 0};
    }
    return {L"Static", SS_NOPREFIX, 0};
}

DialogTemplate pageTemplate(const PageLayout& layout) {
    DialogTemplate page;
    page.page = layout.page;
    // DS_SETFONT announces the font block that addHeader writes; the two belong together.
    page.addHeader(WS_CHILD | DS_CONTROL | DS_SETFONT | DS_FIXEDSYS, static_cast<int16_t>(layout.width),
                   static_cast<int16_t>(layout.height));
    for (const PageControl& c : layout.controls) {
        const ControlClass kind = controlClass(c);
        page.addItem(kind.className, c.text, c.id, kind.style, static_cast<int16_t>(c.x),
                     static_cast<int16_t>(c.y), static_cast<int16_t>(c.width), static_cast<int16_t>(c.height),
                     kind.extendedStyle);
    }
    return page;
}

HWND createPage(SettingsDialogState& state, const DialogTemplate& page) {
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(page.words.data()),
                                             state.dialog, settingsPageProc, static_cast<LPARAM>(page.page));
    if (window != nullptr) {
        // Lets the Tab key move from the main dialog into the page's controls.
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        EnableThemeDialogTexture(window, ETDT_ENABLETAB);
    }
    return window;
}

// Copies just the row's description; the window handles are filled in by fillBindingControls once
// the pages exist.
void addBindings(SettingsDialogState& state, const PageLayout& layout) {
    for (const RowBinding& row : layout.bindings) {
        ControlBinding binding;
        binding.descriptor = row.descriptor;
        binding.kind = row.kind;
        binding.page = row.page;
        binding.baseId = row.baseId;
        binding.perType = row.perType;
        state.bindings.push_back(binding);
    }
}

} // namespace

void createSettingsPages(SettingsDialogState& state, const RECT& display) {
    // Pixels to dialog units, rounded down so that the layout does not exceed the display area:
    // 703 pixels at a base of 7 give 401.
    const int32_t width = (display.right - display.left) * 4 / state.baseUnitX;
    const int32_t height = (display.bottom - display.top) * 8 / state.baseUnitY;
    const TextMeter meter(state);
    const TextMeasure measure = meter.measure();
    HWND previous = state.tabControl;
    for (int32_t i = 0; i < kSettingsPageCount; ++i) {
        const PageLayout layout = layoutSettingsPage(i, width, height, measure, state.adapterNames);
        const wchar_t* title = settingsPages()[static_cast<size_t>(i)].title;
        if (i != kFireworkTypesPage && pageOverflows(layout)) {
            logMessage(L"config: page '%ls' overflows (%d > %d DLU)", title, layout.contentHeight,
                       layout.availableHeight);
        }
        addBindings(state, layout);
        HWND page = createPage(state, pageTemplate(layout));
        state.pages[static_cast<size_t>(i)] = page;
        if (page == nullptr) {
            logMessage(L"config: page %d failed (error %lu)", i, GetLastError());
            continue;
        }
        // Each page goes below the one created before it, so the Z order follows the page numbers.
        // A page that failed is passed over as an anchor.
        SetWindowPos(page, previous, display.left, display.top, display.right - display.left,
                     display.bottom - display.top, SWP_NOACTIVATE | SWP_HIDEWINDOW);
        previous = page;
        if (i == kFireworkTypesPage) {
            initTypeList(state, page);
            createBoldFont(state, page);
        }
    }
    // The tab control moves below the last page, otherwise it would lie over them all. If no page
    // was created, there is nothing to put it under.
    if (previous != state.tabControl) {
        SetWindowPos(state.tabControl, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Derives the bold font from the page's current font, so the size matches again when
// settingsPageProc calls this after a DPI change. On failure the earlier bold font stays in use.
void createBoldFont(SettingsDialogState& state, HWND page) {
    HWND name = GetDlgItem(page, VL_IDC_SELECTED_TYPE_NAME);
    const HFONT pageFont = reinterpret_cast<HFONT>(SendMessageW(page, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (name == nullptr || pageFont == nullptr || GetObjectW(pageFont, sizeof font, &font) == 0) {
        return;
    }
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    if (bold == nullptr) {
        return;
    }
    // The control gets the new font before the old one is deleted, since it would otherwise be
    // left with a deleted font.
    SendMessageW(name, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    if (state.boldFont != nullptr) {
        DeleteObject(state.boldFont);
    }
    state.boldFont = bold;
}

} // namespace vl
