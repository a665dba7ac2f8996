/*
 * Runs the settings window as a modeless dialog with its own message loop. runSettingsDialog keeps
 * the SettingsDialogState on its stack and publishes its address in gState, because the dialog
 * procedure reaches the state only through that pointer. The pointer therefore has to be set
 * before the window is created and stay set until the loop ends. WM_INITDIALOG fills the window,
 * WM_COMMAND and the tab notification lead to the action and page functions, and WM_DESTROY posts
 * the quit message that ends the loop.
 */
#include "ui/settings/settings_dialog_win.h"

#include "core/log.h"
#include "resources/resource_ids.h"
#include "settings/registry.h"
#include "ui/settings/adapter_names.h"
#include "ui/settings/config_options.h"
#include "ui/settings/dialog_messages.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/settings_pages.h"

#include <algorithm>

#include <commctrl.h>

// Two steps are needed so that a macro argument is expanded before the L is pasted on. With one
// step, VL_PROGRAM_VERSION would become the unknown name LVL_PROGRAM_VERSION.
#define VL_WIDEN_TEXT(text) L##text
#define VL_WIDE(text) VL_WIDEN_TEXT(text)

namespace vl {
namespace {

// Not owned: it points at the local state of runSettingsDialog and is null while no dialog runs.
SettingsDialogState* gState = nullptr;

constexpr UINT kTakeScreenshotsMessage = WM_APP + 1;

// LoadIconWithScaleDown is looked up at run time: the import library of the
// tool chain lacks it. Without it the icon is loaded at the size directly.
HICON loadScaledIcon(HINSTANCE module, int width, int height) {
    using LoadScaled = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    // Resolved once, on the first call. GetModuleHandleW only finds a DLL that is already loaded,
    // so a null result here simply selects the LoadImageW path below.
    static const LoadScaled loadScaled = [] {
        HMODULE controls = GetModuleHandleW(L"comctl32.dll");
        return controls != nullptr ? reinterpret_cast<LoadScaled>(reinterpret_cast<void*>(
                                         GetProcAddress(controls, "LoadIconWithScaleDown")))
                                   : nullptr;
    }();
    HICON icon = nullptr;
    if (loadScaled != nullptr &&
        SUCCEEDED(loadScaled(module, MAKEINTRESOURCEW(VL_IDI_APP), width, height, &icon))) {
        return icon;
    }
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(VL_IDI_APP), IMAGE_ICON, width, height, 0));
}

void setWindowIcons(HWND dialog) {
    // Sizes follow the DPI of the dialog's own window: a big icon of 32 pixels at 96 DPI becomes
    // 64 at 192.
    const UINT dpi = GetDpiForWindow(dialog);
    const HINSTANCE module = GetModuleHandleW(nullptr);
    HICON big = loadScaledIcon(module, GetSystemMetricsForDpi(SM_CXICON, dpi),
                               GetSystemMetricsForDpi(SM_CYICON, dpi));
    HICON small = loadScaledIcon(module, GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                                 GetSystemMetricsForDpi(SM_CYSMICON, dpi));
    // WM_SETICON with a null handle would remove the icon, so a failed load sends nothing.
    if (big != nullptr) {
        SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (small != nullptr) {
        SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

// The tab control's display area in dialog client coordinates.
RECT insertTabs(HWND dialog, HWND tabs) {
    RECT rect{};
    GetWindowRect(tabs, &rect);
    // GetWindowRect answers in screen coordinates. A null source window means the screen, and the
    // RECT is converted as its two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    for (const SettingsPage& page : settingsPages()) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // TCITEMW serves reading and writing alike, so its text pointer is not const; inserting an
        // item only reads the text.
        item.pszText = const_cast<wchar_t*>(page.title);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(page.index), reinterpret_cast<LPARAM>(&item));
    }
    // Has to follow the insertion, since the space taken by the tab row depends on the tabs in it.
    // FALSE asks for the display area that belongs to a given window rectangle.
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

BOOL initDialog(SettingsDialogState& state, HWND dialog) {
    // WM_INITDIALOG arrives while CreateDialogParamW is still running, so the handle is stored
    // here for the helpers called below rather than after creation returns.
    state.dialog = dialog;
    state.tabControl = GetDlgItem(dialog, VL_IDC_SETTINGS_TABS);
    state.dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    // A dialog unit is a quarter of the base width and an eighth of the base height, so mapping 4
    // by 8 units yields exactly one base unit each way in pixels. The lower limit of 1 keeps both
    // values positive.
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    state.baseUnitX = std::max<int32_t>(1, units.right);
    state.baseUnitY = std::max<int32_t>(1, units.bottom);
    setWindowIcons(dialog);
    SetDlgItemTextW(dialog, VL_IDC_SETTINGS_VERSION, L"Version " VL_WIDE(VL_PROGRAM_VERSION));

    // Setting control contents can raise change notifications. The counter stays raised for the
    // whole fill, and being a count it can be nested.
    ++state.updating;
    const RECT display = insertTabs(dialog, state.tabControl);
    createSettingsPages(state, display);
    fillBindingControls(state);
    createTooltips(state);
    refreshAllControls(state);
    selectTypeInList(state, state.startType);
    // Comes after the controls are filled, so the dialog opens with Apply greyed.
    EnableWindow(GetDlgItem(dialog, VL_IDC_SETTINGS_APPLY), FALSE);
    showSettingsPage(state, state.startPage);
    --state.updating;
    return TRUE;
}

void onCommand(SettingsDialogState& state, int id) {
    switch (id) {
    case VL_IDC_SETTINGS_APPLY:
        applySettings(state);
        break;
    case IDOK:
        // A refused apply keeps the window open with the user's edits. The dialog is modeless, so
        // it is closed with DestroyWindow; EndDialog is for modal ones.
        if (applySettings(state)) {
            DestroyWindow(state.dialog);
        }
        break;
    // Esc and the title bar's close button arrive here as well, because the dialog manager turns
    // both into IDCANCEL.
    case IDCANCEL:
        DestroyWindow(state.dialog);
        break;
    case VL_IDC_SETTINGS_WATCH:
        launchSelf(state, L"/w", true);
        break;
    case VL_IDC_SETTINGS_START_SAVER:
        launchSelf(state, L"/s", true);
        break;
    case VL_IDC_SETTINGS_BENCHMARKS:
        launchSelf(state, L"/benchmarks", false);
        break;
    case VL_IDC_SETTINGS_DIAGNOSTICS:
        launchSelf(state, L"/diag", false);
        break;
    case VL_IDC_SETTINGS_RESTORE:
        restoreDefaultSettings(state);
        break;
    case VL_IDC_SETTINGS_EXPORT:
        exportSettingsFile(state);
        break;
    case VL_IDC_SETTINGS_IMPORT:
        importSettingsFile(state);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    SettingsDialogState* state = gState;
    // Without a published state every message gets the default handling.
    if (state == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return initDialog(*state, dialog);
    case WM_COMMAND:
        // The high word is the notification code, and 0 is a button click. Others, such as an edit
        // field's change notice, are left unhandled here.
        if (HIWORD(wParam) == 0) {
            onCommand(*state, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == state->tabControl && header->code == TCN_SELCHANGE) {
            // The notification comes after the selection has changed, so the current tab is
            // already the new one.
            showSettingsPage(*state,
                             static_cast<int32_t>(SendMessageW(state->tabControl, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
        return FALSE;
    }
    case kTakeScreenshotsMessage:
        savePageScreenshots(*state);
        return TRUE;
    case WM_DESTROY:
        if (state->tooltip != nullptr) {
            DestroyWindow(state->tooltip);
            state->tooltip = nullptr;
        }
        // Messages may still be dispatched before the loop sees WM_QUIT; the null handle makes the
        // loop and handlePageShortcut stop treating them as dialog input.
        state->dialog = nullptr;
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Reads the dialog's own options from the process command line. False when
// a settings key was given that may not hold the settings.
bool parseConfigCommandLine(SettingsDialogState& state, std::wstring& error) {
    const ConfigOptions options = parseConfigArguments(splitCommandLine(GetCommandLineW()));
    state.startPage = options.startPage;
    state.startType = options.startType;
    state.screenshotPath = options.screenshotPath;
    state.screenshotFolder = options.screenshotFolder;
    if (options.settingsKey) {
        // Happens before runSettingsDialog calls loadSettings, so the chosen key is in place when
        // the record is read.
        if (!setSettingsKeyPath(*options.settingsKey, error)) {
            return false;
        }
        // A dialog started on another settings key is shown without taking the foreground.
        state.noActivate = true;
    }
    return true;
}

// Brings the running dialog forward; true when one was found.
void bringOtherInstanceForward() {
    // "#32770" is the window class Windows gives to dialogs in general, so the title is what
    // singles out this one.
    HWND other = FindWindowW(L"#32770", kSettingsDialogTitle);
    if (other == nullptr) {
        return;
    }
    // SetForegroundWindow does not restore a minimized window, so that is done first.
    if (IsIconic(other)) {
        ShowWindow(other, SW_RESTORE);
    }
    SetForegroundWindow(other);
}

void runMessageLoop(SettingsDialogState& state) {
    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Asked before IsDialogMessageW, which handles Tab itself and would swallow the page
        // shortcut.
        if (handlePageShortcut(state, message)) {
            continue;
        }
        if (state.dialog != nullptr && IsDialogMessageW(state.dialog, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void showDialog(const SettingsDialogState& state, bool screenshotMode) {
    if (screenshotMode) {
        ShowWindow(state.dialog, SW_SHOWNOACTIVATE);
        // Posted, not sent, so the pages are captured from within the running message loop and not
        // before it starts.
        PostMessageW(state.dialog, kTakeScreenshotsMessage, 0, 0);
    } else if (state.noActivate) {
        ShowWindow(state.dialog, SW_SHOWNOACTIVATE);
    } else {
        ShowWindow(state.dialog, SW_SHOW);
        SetForegroundWindow(state.dialog);
    }
}

// The handle comes in as a plain number. Zero or a window that no longer exists gives null, and
// the dialog then opens without an owner instead of failing to be created.
HWND validParent(uint64_t handle) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

} // namespace

SettingsDialogState* dialogState() {
    return gState;
}

void setDialogState(SettingsDialogState* state) {
    gState = state;
}

// The dialog procedure runs before this returns. setDialogState must have been called first, or
// WM_INITDIALOG is ignored and the pages are never built; state.parent must be set as well.
HWND createSettingsDialog(SettingsDialogState& state) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VL_IDD_SETTINGS), state.parent,
                              settingsDialogProc, 0);
}

void showSettingsPage(SettingsDialogState& state, int32_t index) {
    // An index outside the pages, such as the -1 of a tab control without a selection, falls back
    // to page 0.
    const int32_t page = pageOrFirst(index);
    state.currentPage = page;
    for (int32_t i = 0; i < kSettingsPageCount; ++i) {
        if (state.pages[static_cast<size_t>(i)] != nullptr) {
            ShowWindow(state.pages[static_cast<size_t>(i)], i == page ? SW_SHOW : SW_HIDE);
        }
    }
    // TCM_SETCURSEL does not send TCN_SELCHANGE, so this cannot call back into showSettingsPage.
    SendMessageW(state.tabControl, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
}

void selectTypeInList(SettingsDialogState& state, int32_t type) {
    // The type number doubles as the row index in the list, hence the range check; a list not yet
    // created is skipped too.
    if (state.typeList == nullptr || type < 0 || type >= kFireworkTypeCount) {
        return;
    }
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(state.typeList, LVM_SETITEMSTATE, static_cast<WPARAM>(type),
                 reinterpret_cast<LPARAM>(&item));
    SendMessageW(state.typeList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(type), FALSE);
}

bool handlePageShortcut(SettingsDialogState& state, const MSG& message) {
    // GetKeyState sets the high bit of its signed result while a key is down, so a value of 0 or
    // more means Ctrl is up.
    if (message.message != WM_KEYDOWN || state.dialog == nullptr || GetKeyState(VK_CONTROL) >= 0) {
        return false;
    }
    PageStep step = PageStep::Next;
    if (message.wParam == VK_TAB) {
        step = GetKeyState(VK_SHIFT) < 0 ? PageStep::Previous : PageStep::Next;
    } else if (message.wParam == VK_NEXT) {
        step = PageStep::Next;
    } else if (message.wParam == VK_PRIOR) {
        step = PageStep::Previous;
    } else {
        return false;
    }
    showSettingsPage(state, steppedPage(state.currentPage, step));
    // The focused control may sit on the page just hidden, so the focus moves to the tabs, which
    // stay visible.
    SetFocus(state.tabControl);
    return true;
}

int showDialogMessage(const SettingsDialogState& state, const std::wstring& text, UINT flags) {
    return MessageBoxW(state.dialog, text.c_str(), kSettingsDialogTitle, flags);
}

int runSettingsDialog(const LaunchOptions& options, AdapterNameLister listAdapters) {
    SettingsDialogState state;
    std::wstring keyError;
    if (!parseConfigCommandLine(state, keyError)) {
        // Going on with the normal key would let a test run overwrite the
        // user's own settings.
        logMessage(L"config: %ls", keyError.c_str());
        MessageBoxW(nullptr, keyError.c_str(), kSettingsDialogTitle, MB_ICONWARNING);
        return 1;
    }
    // Screenshot runs skip the single instance check and can work beside an open dialog.
    const bool screenshotMode = !state.screenshotPath.empty() || !state.screenshotFolder.empty();
    HANDLE mutex = nullptr;
    if (!screenshotMode) {
        mutex = CreateMutexW(nullptr, TRUE, L"Local\\Velarion.Config");
        // GetLastError has to be read straight after the call, since a valid handle is returned
        // for an existing mutex too. In that case this thread does not own it, so it is closed
        // without a release.
        if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            bringOtherInstanceForward();
            CloseHandle(mutex);
            return 0;
        }
    }
    // Registers the common control window classes, such as the tab control's, before the dialog
    // that uses them is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    setDialogState(&state);
    state.settings = loadSettings();
    state.adapterNames =
        adapterChoiceNames(listAdapters != nullptr ? listAdapters() : std::vector<std::wstring>());
    state.parent = validParent(options.parentWindow);
    logMessage(L"config: start, parent %p", static_cast<void*>(state.parent));

    if (createSettingsDialog(state) == nullptr) {
        logMessage(L"config: dialog failed (error %lu)", GetLastError());
        setDialogState(nullptr);
        if (mutex != nullptr) {
            CloseHandle(mutex);
        }
        return 1;
    }
    // Windows disables the owner only for modal dialogs, so it is done by hand here and undone
    // after the loop.
    if (state.parent != nullptr) {
        EnableWindow(state.parent, FALSE);
    }
    showDialog(state, screenshotMode);
    runMessageLoop(state);

    if (state.parent != nullptr) {
        EnableWindow(state.parent, TRUE);
        SetForegroundWindow(state.parent);
    }
    // Deleted only after the loop, when the controls using it are gone. dialogFont came from
    // WM_GETFONT and belongs to the dialog, so it is left alone.
    if (state.boldFont != nullptr) {
        DeleteObject(state.boldFont);
    }
    // Must come before the return, as gState would otherwise point at a dead stack object.
    setDialogState(nullptr);
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}

} // namespace vl
