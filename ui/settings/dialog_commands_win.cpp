// The commands that act on the settings as a whole or start programs:
// apply, restore defaults, the launch buttons, the Windows screen-saver
// settings and the location button.

#include "core/folders.h"
#include "core/log.h"
#include "core/text.h"
#include "resources/resource_ids.h"
#include "settings/registry.h"
#include "ui/settings/dialog_messages.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/launch_command.h"
#include "ui/settings/location_win.h"
#include "ui/settings/value_text.h"

namespace vl {
namespace {

// Counted in wchar_t and including the terminating null, so the longest path accepted has 519
// characters.
constexpr DWORD kProgramPathCapacity = 520;

// The program's own path; false when it does not fit the buffer, so a cut
// path never starts another program.
bool programPath(std::wstring& path) {
    wchar_t buffer[kProgramPathCapacity] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, kProgramPathCapacity);
    // GetModuleFileNameW returns 0 on failure and the buffer size when it had to cut the path.
    if (length == 0 || length >= kProgramPathCapacity) {
        if (length >= kProgramPathCapacity) {
            // launchSelf builds its message from GetLastError, so a cut path needs a definite code
            // here.
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
        }
        return false;
    }
    path.assign(buffer, length);
    return true;
}

// The command line is taken by value because CreateProcessW may write into the buffer it is given.
bool startProcess(std::wstring commandLine, bool grantForeground) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    // Lets the new process bring its own window to the front, which Windows otherwise restricts.
    if (grantForeground) {
        AllowSetForegroundWindow(process.dwProcessId);
    }
    // Closing the handles does not end the process; keeping them would leak two per launch.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace

bool applySettings(SettingsDialogState& state) {
    Settings copy = state.settings;
    const int32_t adjusted = clampSettings(copy);
    state.settings = copy;
    // Shows the clamped values in the controls before any message box appears over them.
    refreshAllControls(state);
    if (adjusted > 0) {
        showDialogMessage(state, clampedValuesText(adjusted), MB_ICONINFORMATION);
    }
    std::wstring error;
    if (!saveSettings(state.settings, error)) {
        logMessage(L"config: save failed: %ls", error.c_str());
        showDialogMessage(state, saveFailedText(settingsKeyPath()), MB_ICONERROR);
        return false;
    }
    // Reached only after a successful save. After a failed one the changes still count as unsaved,
    // so launchSelf asks about them again.
    state.dirty = false;
    EnableWindow(GetDlgItem(state.dialog, VL_IDC_SETTINGS_APPLY), FALSE);
    return true;
}

void restoreDefaultSettings(SettingsDialogState& state) {
    // MB_DEFBUTTON2 makes No the default button, so a stray Enter does not discard the settings.
    if (showDialogMessage(state, restoreDefaultsQuestion(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES) {
        return;
    }
    // Replaces the values in memory only; marking them dirty leaves the saving to a later
    // applySettings.
    state.settings = Settings();
    refreshAllControls(state);
    markSettingsDirty(state);
}

void launchSelf(SettingsDialogState& state, const wchar_t* argument, bool ask) {
    if (ask && state.dirty) {
        const int answer = showDialogMessage(state, applyFirstQuestion(), MB_YESNOCANCEL | MB_ICONQUESTION);
        // Yes continues only if the save succeeded, No starts the program with the changes still
        // unsaved, and Cancel stops.
        if (answer == IDCANCEL || (answer == IDYES && !applySettings(state))) {
            return;
        }
    }
    std::wstring path;
    // The || stops at the first failure, so GetLastError below belongs to the call that failed.
    if (!programPath(path) || !startProcess(selfCommandLine(path, argument), true)) {
        showDialogMessage(state, launchFailedText(windowsErrorText(GetLastError())), MB_ICONERROR);
    }
}

void openScreenSaverSettings() {
    // The control panel by its full name: a bare "control.exe" would be
    // searched for in the program's and the current folder first.
    const std::wstring folder = systemFolder();
    if (!folder.empty()) {
        startProcess(L"\"" + appendPath(folder, L"control.exe") + L"\" desk.cpl,,@screensaver", false);
    }
}

void useComputerLocation(SettingsDialogState& state) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    double latitude = 0.0;
    double longitude = 0.0;
    std::wstring error;
    const bool found = detectComputerLocation(latitude, longitude, error);
    // The cursor is restored before any message box can open.
    SetCursor(previous);
    const std::optional<int32_t> latitudeValue = locationSettingValue(latitude);
    const std::optional<int32_t> longitudeValue = locationSettingValue(longitude);
    // Both coordinates are checked before either is stored, so a failure never leaves a new
    // latitude beside an old longitude.
    if (!found || !latitudeValue || !longitudeValue) {
        showDialogMessage(state, locationFailedText(found ? L"the position was not a number" : error),
                          MB_ICONINFORMATION);
        return;
    }
    state.settings.Latitude = *latitudeValue;
    state.settings.Longitude = *longitudeValue;
    refreshAllControls(state);
    markSettingsDirty(state);
}

} // namespace vl
