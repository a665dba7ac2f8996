// Runs the product in its settings mode, as Windows and scripts start it.

#include "core/folders.h"
#include "core/text.h"
#include "ui/settings/tests/png_pixels_win.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <windows.h>

namespace vl {
namespace {

std::wstring productPath() {
    const std::wstring path = modulePath();
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"..\\..\\app\\velarion.scr";
}

struct BoxSearch {
    DWORD processId = 0;
    HWND found = nullptr;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Runs the product with `arguments`; a window it shows is closed as a user
// would close a message box, and its caption kept. Returns the exit code.
DWORD runProduct(const std::wstring& arguments, std::wstring& shownTitle) {
    std::wstring commandLine = L"\"" + productPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << toNarrow(commandLine);
        return 0xFFFFFFFF;
    }
    for (int waited = 0; waited < 1200 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT;
         ++waited) {
        if (!shownTitle.empty()) {
            continue;
        }
        BoxSearch search{process.dwProcessId, nullptr};
        EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            wchar_t title[256] = {};
            GetWindowTextW(search.found, title, 256);
            shownTitle = title;
            PostMessageW(search.found, WM_COMMAND, IDOK, 0);
        }
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// How many colours a PNG picture holds; 0 when it is no PNG.
size_t pictureColours(const std::wstring& path) {
    std::vector<uint32_t> pixels;
    UINT width = 0;
    if (!test::readPngPixels(path, pixels, width)) {
        return 0;
    }
    return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

TEST(SettingsMode, ScreenshotRunWritesEveryPageAndEnds) {
    wchar_t temporary[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    const std::wstring folder = std::wstring(temporary) + L"velarion-shots-" + id;
    const std::wstring single = folder + L"-view.png";
    const std::wstring key = L"Software\\Velarion\\Tests\\shots-" + id;
    // Screenshot mode never asks, so nothing needs to be answered; the
    // window it shows is its own dialog and is left alone.
    std::wstring commandLine = L"/c /screenshots:\"" + folder + L"\" \"/screenshot:" + single +
                               L"\" /page:6 " + L"/settingskey:" + key;
    std::wstring title = L"(not looked for)";
    EXPECT_EQ(runProduct(commandLine, title), 0u);
    // A page drawn with its controls holds borders, faces and smoothed text
    // in many colours; a bare dialog only its background (and a margin
    // where the frame is not drawn).
    for (int i = 0; i < 10; ++i) {
        const std::wstring page = folder + L"\\page" + std::to_wstring(i) + L".png";
        EXPECT_GE(pictureColours(page), 8u) << toNarrow(page);
        DeleteFileW(page.c_str());
    }
    EXPECT_GE(pictureColours(single), 8u);
    DeleteFileW(single.c_str());
    RemoveDirectoryW(folder.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Velarion\\Tests");
}

TEST(SettingsMode, ASecondStartBringsTheFirstDialogBack) {
    const std::wstring key = L"Software\\Velarion\\Tests\\single-" + std::to_wstring(GetCurrentProcessId());
    std::wstring commandLine = L"\"" + productPath() + L"\" /c /settingskey:" + key;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION first{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &first));
    HWND dialog = nullptr;
    for (int i = 0; i < 600 && dialog == nullptr; ++i) {
        Sleep(50);
        dialog = FindWindowW(L"#32770", L"Velarion Settings");
    }
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_MINIMIZE);
    std::wstring title = L"(not looked for)";
    EXPECT_EQ(runProduct(L"/c", title), 0u);
    EXPECT_FALSE(IsIconic(dialog));
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 99;
    GetExitCodeProcess(first.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(first.hThread);
    CloseHandle(first.hProcess);
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Velarion\\Tests");
}

TEST(SettingsMode, ASettingsKeyOutsideTheProductKeyIsRefused) {
    std::wstring title;
    EXPECT_EQ(runProduct(L"/c /settingskey:Software\\Test", title), 1u);
    EXPECT_EQ(title, L"Velarion Settings");
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
}

} // namespace
} // namespace vl
