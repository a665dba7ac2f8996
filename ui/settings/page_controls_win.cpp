// The generated rows' behaviour: filling and refreshing the controls from
// the edited settings, user input back into them, enable rules, tooltips,
// the firework-type list and the dirty flag.

#include "core/text.h"
#include "resources/resource_ids.h"
#include "settings/firework_types.h"
#include "settings/settings_text.h"
#include "ui/settings/adapter_names.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/enable_rules.h"
#include "ui/settings/tooltip_place.h"
#include "ui/settings/value_text.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace vl {
namespace {

// Raises `updating` for one programmatic change of the controls.
class ControlUpdate {
  public:
    // A counter, not a flag, because updates nest: refreshAllControls raises it to 1,
    // updateTypeListRow to 2 and back to 1, and changes count as the user's again only at 0.
    explicit ControlUpdate(SettingsDialogState& state) : state_(state) { ++state_.updating; }
    ~ControlUpdate() { --state_.updating; }
    ControlUpdate(const ControlUpdate&) = delete;
    ControlUpdate& operator=(const ControlUpdate&) = delete;

  private:
    SettingsDialogState& state_;
};

int32_t listFontWidestText(HWND list, const std::vector<std::wstring>& texts) {
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int32_t widest = 0;
    for (const std::wstring& text : texts) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max<int32_t>(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    return widest;
}

// Finds the row's controls and gives them their ranges and choices; the values come later from
// refresh. With a missing page the handles stay as they were, and a row without a value control
// gets no setup.
void fillBinding(SettingsDialogState& state, ControlBinding& b) {
    HWND page = state.pages[static_cast<size_t>(b.page)];
    if (page == nullptr) {
        return;
    }
    // A row's controls have consecutive ids: with baseId 1200 the label is 1200, the value 1201,
    // the secondary 1202 and the unit 1203. GetDlgItem gives null for parts the row lacks, so
    // users of these handles test for it.
    b.label = GetDlgItem(page, b.baseId);
    b.value = GetDlgItem(page, b.baseId + 1);
    b.secondary = GetDlgItem(page, b.baseId + 2);
    b.unit = GetDlgItem(page, b.baseId + 3);
    const SettingDescriptor& d = *b.descriptor;
    if (b.value == nullptr) {
        return;
    }
    switch (b.kind) {
    case BindingKind::ChoiceList:
        for (const std::wstring& choice : d.choices) {
            SendMessageW(b.value, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        }
        SendMessageW(
            b.value, CB_SETDROPPEDWIDTH,
            static_cast<WPARAM>(listFontWidestText(b.value, d.choices) + MulDiv(16, state.baseUnitX, 4)), 0);
        break;
    case BindingKind::Trackbar: {
        const int32_t span = d.maximum - d.minimum;
        SendMessageW(b.value, TBM_SETRANGEMIN, FALSE, d.minimum);
        SendMessageW(b.value, TBM_SETRANGEMAX, TRUE, d.maximum);
        // A tenth of the range per page step, but at least 1: a span of 200 gives 20, a span of 15
        // gives 1.
        SendMessageW(b.value, TBM_SETPAGESIZE, 0, span / 10 < 2 ? 1 : span / 10);
        SendMessageW(b.value, TBM_SETLINESIZE, 0, 1);
        break;
    }
    case BindingKind::EditField:
        if (b.secondary != nullptr) {
            SendMessageW(b.secondary, UDM_SETRANGE32, static_cast<WPARAM>(d.minimum), d.maximum);
        }
        SendMessageW(b.value, EM_LIMITTEXT, 10, 0);
        break;
    case BindingKind::AdapterList:
        for (size_t i = 0; i < state.adapterNames.size(); ++i) {
            const std::wstring text = adapterChoiceText(state.adapterNames[i], false);
            SendMessageW(b.value, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        break;
    case BindingKind::CheckBox:
        break;
    }
}

void refreshAdapterList(SettingsDialogState& state, const ControlBinding& b) {
    bool appended = false;
    const size_t index = adapterChoiceIndex(state.adapterNames, state.settings.Adapter, appended);
    if (appended) {
        const std::wstring text = adapterChoiceText(state.settings.Adapter, true);
        SendMessageW(b.value, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(b.value, CB_SETCURSEL, index, 0);
}

std::wstring controlText(HWND control) {
    wchar_t text[32] = {};
    GetWindowTextW(control, text, 32);
    return text;
}

// Takes one user change into the settings. Each kind reacts to its own notification code and
// returns early on others, so the enable rules and the dirty flag are touched just when a value
// was stored.
void onValueCommand(SettingsDialogState& state, ControlBinding& b, UINT code) {
    switch (b.kind) {
    case BindingKind::CheckBox:
        if (code != BN_CLICKED) {
            return;
        }
        b.boundValue(state) = SendMessageW(b.value, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        break;
    case BindingKind::ChoiceList: {
        if (code != CBN_SELCHANGE) {
            return;
        }
        const LRESULT index = SendMessageW(b.value, CB_GETCURSEL, 0, 0);
        if (index < 0) {
            return;
        }
        b.boundValue(state) = static_cast<int32_t>(index);
        break;
    }
    case BindingKind::AdapterList: {
        if (code != CBN_SELCHANGE) {
            return;
        }
        const LRESULT index = SendMessageW(b.value, CB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<size_t>(index) >= state.adapterNames.size()) {
            return;
        }
        state.settings.Adapter = state.adapterNames[static_cast<size_t>(index)];
        break;
    }
    case BindingKind::EditField: {
        if (code != EN_CHANGE) {
            return;
        }
        // While the text cannot be read as a value the last stored one stays, and the field is not
        // corrected under the user's hands.
        const std::optional<int32_t> value = readEditValue(controlText(b.value), b.descriptor->decimals);
        if (!value) {
            return;
        }
        b.boundValue(state) = *value;
        break;
    }
    // Trackbars report through WM_HSCROLL, which settingsPageProc passes to onTrackbar.
    case BindingKind::Trackbar:
        return;
    }
    // The stored value may be one that another row's rule tests, so the rules run again at once.
    applyEnableRules(state);
    markSettingsDirty(state);
}

// The text beside the bar follows the thumb even during a programmatic change; the setting is
// written only for user input. A perType value may also show in the list, so the selected type's
// row is updated.
void onTrackbar(SettingsDialogState& state, ControlBinding& b) {
    const int32_t position = static_cast<int32_t>(SendMessageW(b.value, TBM_GETPOS, 0, 0));
    b.showValue(position);
    if (state.updating > 0) {
        return;
    }
    b.boundValue(state) = position;
    if (b.perType) {
        updateTypeListRow(state, state.selectedType);
    }
    markSettingsDirty(state);
}

// updateTypeListRow raises `updating`, so the check boxes it sets do not come back through
// onTypeListChanged as clicks.
void setAllTypesEnabled(SettingsDialogState& state, int32_t enabled) {
    for (TypeParameters& type : state.settings.types) {
        type.Enabled = enabled;
    }
    for (int32_t t = 0; t < kFireworkTypeCount; ++t) {
        updateTypeListRow(state, t);
    }
    markSettingsDirty(state);
}

void resetSelectedType(SettingsDialogState& state) {
    state.settings.types[static_cast<size_t>(state.selectedType)] = TypeParameters{};
    updateTypeListRow(state, state.selectedType);
    showSelectedType(state);
    markSettingsDirty(state);
}

// One notification can report a selection, a check box change or both, so the two are tested
// separately. iItem is -1 when a change applies to all items, and such a change is ignored here.
void onTypeListChanged(SettingsDialogState& state, const NMLISTVIEW& change) {
    if (change.iItem < 0 || change.iItem >= kFireworkTypeCount || (change.uChanged & LVIF_STATE) == 0) {
        return;
    }
    // Reacts to the row that gains the selection; the one that loses it is ignored, so
    // selectedType keeps the last row when nothing is selected.
    if ((change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0) {
        state.selectedType = change.iItem;
        showSelectedType(state);
    }
    // The check box is a state image number in bits 12 to 15: 1 is unchecked, 2 is checked. A new
    // state of 0x2000 gives 2, so Enabled becomes 1; 0 means no image and changes nothing.
    const UINT newImage = (change.uNewState & LVIS_STATEIMAGEMASK) >> 12;
    const UINT oldImage = (change.uOldState & LVIS_STATEIMAGEMASK) >> 12;
    if (newImage != oldImage && newImage != 0 && state.updating == 0) {
        state.settings.types[static_cast<size_t>(change.iItem)].Enabled = newImage == 1 ? 0 : 1;
        markSettingsDirty(state);
    }
}

// Works in screen pixels. The work area leaves out the taskbar, and the gap of 4 pixels at 96 DPI
// scales with the page: 6 at 144.
void placeTooltip(HWND page, HWND tooltip, HWND control) {
    RECT controlRect{};
    RECT tipRect{};
    GetWindowRect(control, &controlRect);
    GetWindowRect(tooltip, &tipRect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(control, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const PixelPoint at =
        tooltipPosition(PixelRect{controlRect.left, controlRect.top, controlRect.right, controlRect.bottom},
                        tipRect.right - tipRect.left, tipRect.bottom - tipRect.top,
                        PixelRect{work.left, work.top, work.right, work.bottom},
                        MulDiv(4, static_cast<int>(GetDpiForWindow(page)), 96));
    SetWindowPos(tooltip, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR onPageNotify(SettingsDialogState& state, HWND page, const NMHDR& header) {
    if (header.hwndFrom == state.tooltip && header.code == TTN_SHOW) {
        // The tool's id is the control's window handle, because createTooltips registers with
        // TTF_IDISHWND.
        placeTooltip(page, state.tooltip, reinterpret_cast<HWND>(header.idFrom));
        // A dialog procedure passes a message's result through DWLP_MSGRESULT; TRUE tells the
        // tooltip to keep the position set here.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    if (header.hwndFrom == state.typeList && header.code == LVN_ITEMCHANGED) {
        onTypeListChanged(state, reinterpret_cast<const NMLISTVIEW&>(header));
        return TRUE;
    }
    return FALSE;
}

// Plain buttons are told apart by id before the search for a binding, and they work even while
// `updating` is raised.
INT_PTR onPageCommand(SettingsDialogState& state, WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case VL_IDC_TYPES_ALL_ON:
            setAllTypesEnabled(state, 1);
            return TRUE;
        case VL_IDC_TYPES_ALL_OFF:
            setAllTypesEnabled(state, 0);
            return TRUE;
        case VL_IDC_RESET_TYPE:
            resetSelectedType(state);
            return TRUE;
        case VL_IDC_USE_LOCATION:
            useComputerLocation(state);
            return TRUE;
        case VL_IDC_SCREEN_SAVER_SETTINGS:
            openScreenSaverSettings();
            return TRUE;
        default:
            break;
        }
    }
    ControlBinding* binding = findBinding(state, reinterpret_cast<HWND>(lParam));
    // Setting an edit field's text from code sends EN_CHANGE just as typing does; the `updating`
    // test keeps a refresh from writing back and marking the settings dirty.
    if (binding == nullptr || state.updating > 0) {
        return FALSE;
    }
    onValueCommand(state, *binding, code);
    return TRUE;
}

} // namespace

// Returns a reference into state.settings, so assigning to it edits the setting. A perType binding
// follows selectedType, so the same controls serve whichever type is selected.
int32_t& ControlBinding::boundValue(SettingsDialogState& state) const {
    return descriptor->intAccessor(state.settings, perType ? state.selectedType : descriptor->typeIndex);
}

void ControlBinding::showValue(int32_t v) const {
    if (kind == BindingKind::Trackbar && secondary != nullptr) {
        SetWindowTextW(secondary, formatSettingValue(*descriptor, v).c_str());
    }
}

void ControlBinding::refresh(SettingsDialogState& state) {
    if (value == nullptr) {
        return;
    }
    // Handled before boundValue is called, since the adapter is stored as text and not as an
    // integer.
    if (kind == BindingKind::AdapterList) {
        refreshAdapterList(state, *this);
        return;
    }
    const int32_t v = boundValue(state);
    switch (kind) {
    case BindingKind::CheckBox:
        SendMessageW(value, BM_SETCHECK, v != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case BindingKind::ChoiceList:
        SendMessageW(value, CB_SETCURSEL, static_cast<WPARAM>(v), 0);
        break;
    case BindingKind::Trackbar:
        SendMessageW(value, TBM_SETPOS, TRUE, v);
        showValue(v);
        break;
    case BindingKind::EditField:
        if (descriptor->decimals > 0) {
            SetWindowTextW(value, toWide(formatDecimalSetting(v, descriptor->decimals)).c_str());
        } else {
            // Moving the up-down also writes its partner's text (UDS_SETBUDDYINT) and is limited
            // to the range; the text set afterwards shows the stored number in either case.
            if (secondary != nullptr) {
                SendMessageW(secondary, UDM_SETPOS32, 0, v);
            }
            SetWindowTextW(value, std::to_wstring(v).c_str());
        }
        break;
    case BindingKind::AdapterList:
        break;
    }
}

// Must run after createSettingsPages and before refreshAllControls and createTooltips, which skip
// controls whose handles are null.
void fillBindingControls(SettingsDialogState& state) {
    for (ControlBinding& binding : state.bindings) {
        fillBinding(state, binding);
    }
}

// Brings the controls in line with state.settings. The guard spans the whole run, so values set
// here are not taken for user input. perType rows are left out of the loop because
// showSelectedType refreshes them.
void refreshAllControls(SettingsDialogState& state) {
    const ControlUpdate update(state);
    for (ControlBinding& binding : state.bindings) {
        if (!binding.perType) {
            binding.refresh(state);
        }
    }
    for (int32_t t = 0; t < kFireworkTypeCount; ++t) {
        updateTypeListRow(state, t);
    }
    showSelectedType(state);
    applyEnableRules(state);
}

// Walks the rules rather than the bindings, so a row without a rule keeps its state. A rule
// switches the label and the unit along with the value, so the whole row looks disabled.
void applyEnableRules(SettingsDialogState& state) {
    for (const EnableRule& rule : enableRules()) {
        const BOOL enabled = rule.enabled(state.settings) ? TRUE : FALSE;
        for (const ControlBinding& b : state.bindings) {
            if (b.descriptor->key != rule.key) {
                continue;
            }
            for (HWND handle : {b.label, b.value, b.secondary, b.unit}) {
                if (handle != nullptr) {
                    EnableWindow(handle, enabled);
                }
            }
        }
    }
}

// Programmatic changes leave the flag alone, so filling the dialog does not enable the Apply
// button.
void markSettingsDirty(SettingsDialogState& state) {
    if (state.updating == 0) {
        state.dirty = true;
        EnableWindow(GetDlgItem(state.dialog, VL_IDC_SETTINGS_APPLY), TRUE);
    }
}

ControlBinding* findBinding(SettingsDialogState& state, HWND control) {
    // Bindings without a value control hold null, so a command that comes without a control would
    // otherwise match the first of them.
    if (control == nullptr) {
        return nullptr;
    }
    for (ControlBinding& binding : state.bindings) {
        if (binding.value == control) {
            return &binding;
        }
    }
    return nullptr;
}

void initTypeList(SettingsDialogState& state, HWND page) {
    HWND list = GetDlgItem(page, VL_IDC_TYPE_LIST);
    state.typeList = list;
    if (list == nullptr) {
        return;
    }
    SetWindowTheme(list, L"Explorer", nullptr);
    // The same bits are sent as mask and as value, so other extended styles are left as they are.
    const DWORD styles = LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
    RECT client{};
    GetClientRect(list, &client);
    // Room for the vertical scroll bar is set aside first. The last column takes what the two
    // rounded-down ones leave: 301 pixels are split into 141, 84 and 76, which add up to 301
    // again.
    const int a = client.right - GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(list));
    struct Column {
        const wchar_t* title;
        int width;
        int format;
    };
    const Column columns[] = {{L"Effect", a * 47 / 100, LVCFMT_LEFT},
                              {L"Category", a * 28 / 100, LVCFMT_LEFT},
                              {L"Frequency", a - a * 47 / 100 - a * 28 / 100, LVCFMT_RIGHT}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[i].format;
        column.cx = columns[i].width;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    for (const FireworkType& type : fireworkTypes()) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // Elsewhere a type's index serves as its row number, so the types must come in ascending
        // order from 0; the list would simply append an item whose index lies past its end.
        item.iItem = type.index;
        item.pszText = const_cast<wchar_t*>(type.label);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMW group{};
        group.iSubItem = 1;
        group.pszText = const_cast<wchar_t*>(fireworkGroupText(type.group));
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(type.index),
                     reinterpret_cast<LPARAM>(&group));
    }
}

void updateTypeListRow(SettingsDialogState& state, int32_t type) {
    if (state.typeList == nullptr || type < 0 || type >= kFireworkTypeCount) {
        return;
    }
    const ControlUpdate update(state);
    const TypeParameters& row = state.settings.types[static_cast<size_t>(type)];
    LVITEMW check{};
    check.stateMask = LVIS_STATEIMAGEMASK;
    // State image 2 is the checked box and 1 the unchecked one, the reverse of the mapping in
    // onTypeListChanged.
    check.state = INDEXTOSTATEIMAGEMASK(row.Enabled != 0 ? 2 : 1);
    SendMessageW(state.typeList, LVM_SETITEMSTATE, static_cast<WPARAM>(type),
                 reinterpret_cast<LPARAM>(&check));
    std::wstring frequency = typeFrequencyText(row.Weight);
    LVITEMW text{};
    text.iSubItem = 2;
    text.pszText = frequency.data();
    SendMessageW(state.typeList, LVM_SETITEMTEXTW, static_cast<WPARAM>(type),
                 reinterpret_cast<LPARAM>(&text));
}

void showSelectedType(SettingsDialogState& state) {
    const ControlUpdate update(state);
    const int32_t selected = std::clamp(state.selectedType, 0, kFireworkTypeCount - 1);
    const FireworkType& type = fireworkTypes()[static_cast<size_t>(selected)];
    HWND page = state.pages[3];
    if (page != nullptr) {
        SetDlgItemTextW(page, VL_IDC_SELECTED_TYPE_NAME, type.label);
        const std::wstring description =
            std::wstring(type.description) + L"\r\n" + fireworkGroupText(type.group) + L".";
        SetDlgItemTextW(page, VL_IDC_SELECTED_TYPE_DESCRIPTION, description.c_str());
    }
    for (ControlBinding& binding : state.bindings) {
        if (binding.perType) {
            binding.refresh(state);
        }
    }
}

// Only handles found by fillBindingControls get a tooltip. The parts of a row are registered one
// by one with the same text, so it appears over the label as well as over the value; a setting
// without a text gets none.
void createTooltips(SettingsDialogState& state) {
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, state.dialog, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    state.tooltip = tip;
    if (tip == nullptr) {
        return;
    }
    // A maximum width makes long texts wrap: 380 pixels at 96 DPI, 570 at 144.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0,
                 MulDiv(380, static_cast<int>(GetDpiForWindow(state.dialog)), 96));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 700);
    for (const ControlBinding& b : state.bindings) {
        std::wstring text = settingTooltipText(*b.descriptor);
        if (text.empty()) {
            continue;
        }
        for (HWND handle : {b.label, b.value, b.secondary, b.unit}) {
            if (handle == nullptr) {
                continue;
            }
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself, so no
            // message loop has to relay them.
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
            // The parent page receives the tooltip's notifications, which is how TTN_SHOW reaches
            // onPageNotify.
            tool.hwnd = GetParent(handle);
            tool.uId = reinterpret_cast<UINT_PTR>(handle);
            tool.lpszText = text.data();
            SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

// The pages share this procedure and find the dialog's data through dialogState(). While there is
// none, messages get the default handling.
INT_PTR CALLBACK settingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    SettingsDialogState* state = dialogState();
    if (state == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        return onPageCommand(*state, wParam, lParam);
    case WM_HSCROLL: {
        // lParam is the trackbar's handle; a window's own scroll bar sends 0, which findBinding
        // answers with null.
        ControlBinding* binding = findBinding(*state, reinterpret_cast<HWND>(lParam));
        if (binding != nullptr && binding->kind == BindingKind::Trackbar) {
            onTrackbar(*state, *binding);
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY:
        return onPageNotify(*state, page, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DPICHANGED_AFTERPARENT:
        // The name control exists just on the page that uses the bold font, so its presence picks
        // out that page.
        if (GetDlgItem(page, VL_IDC_SELECTED_TYPE_NAME) != nullptr) {
            createBoldFont(*state, page);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace vl
