// Export of the edited settings to a text file and import from one.

#include "core/files.h"
#include "core/text.h"
#include "resources/resource_ids.h"
#include "ui/settings/dialog_messages.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/settings_file.h"

#include <commdlg.h>

namespace vl {
namespace {

enum class FileDirection { Save, Open };

bool chooseSettingsFile(const SettingsDialogState& state, FileDirection direction, std::wstring& path) {
    // Carries the suggested file name in and the chosen path out. Its length has to agree with
    // nMaxFile.
    wchar_t name[260] = L"Velarion settings.txt";
    // Pairs of label and pattern, each ended by a null character. The list ends with two: the one
    // written last and the literal's own.
    static const wchar_t kFilter[] = L"Settings files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = state.dialog;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = 260;
    dialog.lpstrDefExt = L"txt";
    BOOL chosen = FALSE;
    if (direction == FileDirection::Save) {
        dialog.lpstrTitle = L"Export settings";
        dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog);
    } else {
        dialog.lpstrTitle = L"Import settings";
        dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
        chosen = GetOpenFileNameW(&dialog);
    }
    if (!chosen) {
        return false;
    }
    path = name;
    return true;
}

// Reads at most kMaxSettingsFileBytes; every failure is reported in a box.
bool readSettingsFile(const SettingsDialogState& state, const std::wstring& path, std::string& bytes) {
    // Sharing for reading only means the open fails while another program holds the file open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        showDialogMessage(state, openFailedText(path, windowsErrorText(GetLastError())), MB_ICONERROR);
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        showDialogMessage(state, readFailedText(path), MB_ICONERROR);
        return false;
    }
    // Checked before the buffer is sized, so a huge file costs no memory. The limit also
    // guarantees that the size fits the DWORD passed to ReadFile: 1048576 bytes pass, 1048577 are
    // refused.
    if (static_cast<uint64_t>(size.QuadPart) > kMaxSettingsFileBytes) {
        CloseHandle(file);
        showDialogMessage(state, fileTooLargeText(), MB_ICONWARNING);
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file needs no read and counts as success with read at 0; importSettingsFromFile
    // then reports that it holds no settings.
    const bool ok =
        bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != 0;
    CloseHandle(file);
    if (!ok) {
        showDialogMessage(state, readFailedText(path), MB_ICONERROR);
        return false;
    }
    // Keeps only what was really read, in case the file became shorter after its size was taken.
    bytes.resize(read);
    return true;
}

} // namespace

bool exportSettingsToFile(SettingsDialogState& state, const std::wstring& path) {
    // Replaced atomically: a failed export leaves an existing file whole.
    if (!writeFileAtomic(path, settingsFileBytes(state.settings))) {
        // Fetched before any other call can overwrite it. A code of 0 would describe success, so a
        // general write fault stands in for it.
        const DWORD code = GetLastError();
        showDialogMessage(state,
                          writeFailedText(path, windowsErrorText(code != 0 ? code : ERROR_WRITE_FAULT)),
                          MB_ICONERROR);
        return false;
    }
    showDialogMessage(state, exportDoneText(path), MB_ICONINFORMATION);
    return true;
}

bool importSettingsFromFile(SettingsDialogState& state, const std::wstring& path) {
    std::string bytes;
    if (!readSettingsFile(state, path, bytes)) {
        return false;
    }
    // The import goes into a separate record, so a file that is refused leaves the edited settings
    // and the controls as they were.
    Settings imported;
    int32_t problems = 0;
    if (readSettingsFileBytes(bytes, imported, problems) == SettingsFileRead::NoSettings) {
        showDialogMessage(state, noSettingsInFileText(), MB_ICONWARNING);
        return false;
    }
    // The record is replaced first because the controls are refreshed from the state. Nothing is
    // stored here: the import counts as an unsaved edit, which markSettingsDirty records.
    state.settings = imported;
    refreshAllControls(state);
    markSettingsDirty(state);
    showDialogMessage(state, importReportText(path, problems),
                      problems == 0 ? MB_ICONINFORMATION : MB_ICONWARNING);
    return true;
}

void exportSettingsFile(SettingsDialogState& state) {
    std::wstring path;
    // A cancelled file dialog ends the export without a message.
    if (chooseSettingsFile(state, FileDirection::Save, path)) {
        exportSettingsToFile(state, path);
    }
}

void importSettingsFile(SettingsDialogState& state) {
    std::wstring path;
    if (chooseSettingsFile(state, FileDirection::Open, path)) {
        importSettingsFromFile(state, path);
    }
}

} // namespace vl
