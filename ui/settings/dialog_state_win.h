#pragma once
// The settings dialog's whole state and the functions its procedures share.
// Everything here runs on the main thread; the dialog and page procedures
// reach the state through one process-wide pointer, set while a dialog runs.

#include "settings/schema.h"
#include "ui/settings/page_layout.h"

#include <array>
#include <string>
#include <vector>

#include <windows.h>

namespace vl {

struct SettingsDialogState;

struct ControlBinding {
    const SettingDescriptor* descriptor = nullptr;
    BindingKind kind = BindingKind::CheckBox;
    int32_t page = 0;
    int32_t baseId = 0;
    bool perType = false;
    HWND label = nullptr;
    HWND value = nullptr;
    HWND secondary = nullptr; // the up-down control or the trackbar's value text
    HWND unit = nullptr;

    // The field this row edits: the selected firework type's for a per-type row.
    int32_t& boundValue(SettingsDialogState& state) const;
    void refresh(SettingsDialogState& state);
    void showValue(int32_t value) const;
};

struct SettingsDialogState {
    Settings settings;
    HWND dialog = nullptr;
    HWND tabControl = nullptr;
    HWND parent = nullptr;
    HWND tooltip = nullptr;
    std::array<HWND, 10> pages{};
    int32_t currentPage = 0;
    int32_t updating = 0; // above 0: control notifications change nothing
    bool dirty = false;
    int32_t baseUnitX = 1;
    int32_t baseUnitY = 1;
    HFONT dialogFont = nullptr;
    HFONT boldFont = nullptr; // owned; deleted when the dialog ends
    std::vector<ControlBinding> bindings;
    std::vector<std::wstring> adapterNames; // entry 0 is "automatic"
    HWND typeList = nullptr;
    int32_t selectedType = 0;
    int32_t startPage = 0;
    int32_t startType = 0;
    std::wstring screenshotPath;
    std::wstring screenshotFolder;
    bool noActivate = false;
};

// The running dialog's state; null outside a dialog run.
SettingsDialogState* dialogState();
void setDialogState(SettingsDialogState* state);

// Main dialog (settings_dialog_win.cpp).
// Creates the main dialog from its template for the current state, without
// showing it; null on failure (GetLastError tells why).
HWND createSettingsDialog(SettingsDialogState& state);
void showSettingsPage(SettingsDialogState& state, int32_t index);
void selectTypeInList(SettingsDialogState& state, int32_t type);
// The page shortcuts (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp): true
// when `message` was one and has been handled.
bool handlePageShortcut(SettingsDialogState& state, const MSG& message);
int showDialogMessage(const SettingsDialogState& state, const std::wstring& text, UINT flags);

// Pages (page_builder_win.cpp).
void createSettingsPages(SettingsDialogState& state, const RECT& display);
void createBoldFont(SettingsDialogState& state, HWND page);

// Controls (page_controls_win.cpp).
INT_PTR CALLBACK settingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void fillBindingControls(SettingsDialogState& state);
void createTooltips(SettingsDialogState& state);
void refreshAllControls(SettingsDialogState& state);
void applyEnableRules(SettingsDialogState& state);
void markSettingsDirty(SettingsDialogState& state);
ControlBinding* findBinding(SettingsDialogState& state, HWND control);
void initTypeList(SettingsDialogState& state, HWND page);
void updateTypeListRow(SettingsDialogState& state, int32_t type);
void showSelectedType(SettingsDialogState& state);

// Commands (dialog_commands_win.cpp).
bool applySettings(SettingsDialogState& state);
void restoreDefaultSettings(SettingsDialogState& state);
void launchSelf(SettingsDialogState& state, const wchar_t* argument, bool ask);
void openScreenSaverSettings();
void useComputerLocation(SettingsDialogState& state);

// Settings files (settings_file_win.cpp).
void exportSettingsFile(SettingsDialogState& state);
void importSettingsFile(SettingsDialogState& state);
// The work after the file dialog; the message boxes report the outcome.
bool exportSettingsToFile(SettingsDialogState& state, const std::wstring& path);
bool importSettingsFromFile(SettingsDialogState& state, const std::wstring& path);

// Screenshots (screenshots_win.cpp).
void savePageScreenshots(SettingsDialogState& state);
bool saveWindowPng(HWND window, const std::wstring& path);

} // namespace vl
