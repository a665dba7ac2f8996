// The settings dialog created modeless on the virtual display, driven the
// way its controls notify it, against registry keys of its own.

#include "core/files.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "resources/resource_ids.h"
#include "settings/registry.h"
#include "settings/schema.h"
#include "ui/settings/adapter_names.h"
#include "ui/settings/dialog_state_win.h"
#include "ui/settings/tests/png_pixels_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <commctrl.h>
#include <windows.h>

namespace vl {
namespace {

// Resolves a path against the folder of the test program, not the current folder. Without a
// backslash in the module path, npos + 1 wraps to 0 and relative is returned alone.
std::wstring besideTest(const std::wstring& relative) {
    const std::wstring self = modulePath();
    return self.substr(0, self.find_last_of(L'\\') + 1) + relative;
}

// Called for each child of a message box. Keeping the longest text picks the message over the
// button captions. Texts past 2047 characters are cut off.
BOOL CALLBACK collectLongestText(HWND child, LPARAM data) {
    auto* text = reinterpret_cast<std::wstring*>(data);
    wchar_t buffer[2048] = {};
    GetWindowTextW(child, buffer, 2048);
    if (wcslen(buffer) > text->size()) {
        *text = buffer;
    }
    return TRUE;
}

// Answers the message boxes the dialog's thread shows, in order, and keeps
// their texts.
class BoxAnswerer {
  public:
    // Starts polling at once. worker_ is declared last, so the mutex, the queue and stop_ are
    // built before the thread can use them.
    explicit BoxAnswerer(DWORD threadId) : threadId_(threadId), worker_([this] { run(); }) {}
    // Joining is required, since destroying a std::thread that is still joinable ends the program.
    // With no box open the wait is about one poll of 30 ms.
    ~BoxAnswerer() {
        stop_ = true;
        worker_.join();
    }

    // Replaces whatever answers are left from before. Once the queue is empty, boxes get IDOK.
    void answerWith(std::initializer_list<int> answers) {
        const std::lock_guard<std::mutex> lock(mutex_);
        answers_.assign(answers.begin(), answers.end());
    }

    std::vector<std::wstring> texts() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

    void clear() {
        const std::lock_guard<std::mutex> lock(mutex_);
        texts_.clear();
    }

    HWND dialog = nullptr;

  private:
    // #32770 is the window class that Windows gives dialogs, message boxes included, so the
    // settings dialog itself has to be skipped and the owner compared. FALSE ends the enumeration
    // at the first match.
    static BOOL CALLBACK findBox(HWND window, LPARAM data) {
        auto* self = reinterpret_cast<BoxAnswerer*>(data);
        wchar_t className[32] = {};
        GetClassNameW(window, className, 32);
        if (window != self->dialog && wcscmp(className, L"#32770") == 0 && IsWindowVisible(window) &&
            GetWindow(window, GW_OWNER) == self->dialog) {
            self->found_ = window;
            return FALSE;
        }
        return TRUE;
    }

    void run() {
        // answered keeps a box from being answered again while its posted command is still
        // waiting; seen is what the previous poll found. A box first found at poll 5 is thus
        // answered at poll 6 at the earliest.
        HWND answered = nullptr;
        HWND seen = nullptr;
        while (!stop_) {
            // findBox writes found_ only on a match, so the handle from the previous poll must be
            // cleared here first.
            found_ = nullptr;
            EnumThreadWindows(threadId_, findBox, reinterpret_cast<LPARAM>(this));
            // A box is answered once, and only after it has been seen on two
            // polls, so that its text is in place.
            if (found_ != nullptr && found_ != answered && found_ == seen) {
                std::wstring text;
                EnumChildWindows(found_, collectLongestText, reinterpret_cast<LPARAM>(&text));
                int answer = IDOK;
                {
                    // The text is stored before the answer is posted, so it is already in texts()
                    // when the box closes and the test goes on.
                    const std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(text);
                    if (!answers_.empty()) {
                        answer = answers_.front();
                        answers_.pop_front();
                    }
                }
                answered = found_;
                // A WM_COMMAND with the button's id ends the box as a click would. It is posted,
                // so the worker does not wait for the dialog's thread.
                PostMessageW(found_, WM_COMMAND, static_cast<WPARAM>(answer), 0);
            }
            seen = found_;
            Sleep(30);
        }
    }

    DWORD threadId_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::deque<int> answers_;
    std::vector<std::wstring> texts_;
    // Touched only by the worker, because EnumThreadWindows runs findBox on the thread that called
    // it; it needs no lock.
    HWND found_ = nullptr;
    std::thread worker_;
};

// Opens a real dialog for a test and sends its windows the messages that a user's actions would
// cause. They are handled on the test's own thread, so a message box blocks the test inside
// SendMessageW until boxes_ answers it from its worker.
class SettingsDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // Process id plus a counter, so that simultaneous runs and successive tests get different
        // keys.
        keyPath_ = L"Software\\Velarion\\Tests\\dialog-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                   std::to_wstring(++counter);
        std::wstring error;
        ASSERT_TRUE(setSettingsKeyPath(keyPath_, error)) << toNarrow(error);
        // An earlier process with the same id may have left values behind. The key is normally
        // absent, so the result is not checked.
        RegDeleteTreeW(HKEY_CURRENT_USER, keyPath_.c_str());
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // The dialog is closed before its key is removed. RegDeleteKeyW refuses a key that has
    // subkeys, so the shared parent stays while another test process still has a key below it.
    void TearDown() override {
        closeDialog();
        RegDeleteTreeW(HKEY_CURRENT_USER, keyPath_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Velarion\\Tests");
        std::wstring error;
        setSettingsKeyPath(L"Software\\Velarion", error);
    }

    // The default argument is evaluated at each call, so it reads the test's own key at that
    // moment. startPage and startType have to be set on state_ before this call, since they take
    // effect as the dialog is built.
    void openDialog(const Settings& settings = loadSettings()) {
        state_.settings = settings;
        state_.adapterNames = adapterChoiceNames({L"Test GPU"});
        setDialogState(&state_);
        ASSERT_NE(createSettingsDialog(state_), nullptr) << GetLastError();
        ShowWindow(state_.dialog, SW_SHOWNOACTIVATE);
        boxes_.dialog = state_.dialog;
        pump();
    }

    // Also runs after a test that opened no dialog, hence the null checks. The font is deleted
    // only once the windows using it are gone, and the state stays attached until destruction and
    // its queued messages are done.
    void closeDialog() {
        if (state_.dialog != nullptr) {
            DestroyWindow(state_.dialog);
        }
        pump();
        if (state_.boldFont != nullptr) {
            DeleteObject(state_.boldFont);
            state_.boldFont = nullptr;
        }
        setDialogState(nullptr);
    }

    // Handles what is queued and returns instead of waiting. A WM_QUIT is taken out and dropped,
    // so that it cannot end a later message loop on this thread.
    static void pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    // Matches by descriptor address. If no row matches, it records a failure and returns the first
    // binding, so the caller still gets a reference; bindings must not be empty.
    ControlBinding& binding(const char* key) {
        const SettingDescriptor* d = findSetting(key);
        for (ControlBinding& b : state_.bindings) {
            if (b.descriptor == d) {
                return b;
            }
        }
        ADD_FAILURE() << key;
        return state_.bindings.front();
    }

    HWND page(const ControlBinding& b) { return state_.pages[static_cast<size_t>(b.page)]; }

    // CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that a
    // user's choice would cause is sent by hand. index is the position in the list.
    void choose(const char* key, int index) {
        ControlBinding& b = binding(key);
        SendMessageW(b.value, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(page(b), WM_COMMAND, MAKEWPARAM(b.baseId + 1, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(b.value));
    }

    // BM_SETCHECK sends no notification either, so the click is reported separately.
    void check(const char* key, bool on) {
        ControlBinding& b = binding(key);
        SendMessageW(b.value, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(page(b), WM_COMMAND, MAKEWPARAM(b.baseId + 1, BN_CLICKED),
                     reinterpret_cast<LPARAM>(b.value));
    }

    // Setting the text makes the edit notify its page, as typing does.
    void type(const char* key, const wchar_t* text) { SetWindowTextW(binding(key).value, text); }

    // TBM_SETPOS moves the thumb silently; the page learns of it from WM_HSCROLL, which carries
    // the position in the high word and the trackbar in lParam.
    void slide(const char* key, int position) {
        ControlBinding& b = binding(key);
        SendMessageW(b.value, TBM_SETPOS, TRUE, position);
        SendMessageW(page(b), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(b.value));
    }

    // SendMessageW returns only after the command is handled and a modal box it showed has been
    // answered, so a test can read texts() right after this call.
    void press(int id) {
        HWND button = GetDlgItem(state_.dialog, id);
        SendMessageW(state_.dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        pump();
    }

    void pressOnPage(int pageIndex, int id) {
        HWND pageWindow = state_.pages[static_cast<size_t>(pageIndex)];
        SendMessageW(pageWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(pageWindow, id)));
        pump();
    }

    // Returns the state of the value control, and records a failure if the label, companion or
    // unit differs from it. Parts that a row does not have are null and skipped.
    bool enabled(const char* key) {
        const ControlBinding& b = binding(key);
        for (HWND handle : {b.label, b.value, b.secondary, b.unit}) {
            if (handle != nullptr && IsWindowEnabled(handle) != IsWindowEnabled(b.value)) {
                ADD_FAILURE() << key << ": the row's controls disagree";
            }
        }
        return IsWindowEnabled(b.value) != 0;
    }

    bool applyEnabled() { return IsWindowEnabled(GetDlgItem(state_.dialog, VL_IDC_SETTINGS_APPLY)) != 0; }

    std::wstring text(HWND window) {
        wchar_t buffer[256] = {};
        GetWindowTextW(window, buffer, 256);
        return buffer;
    }

    std::wstring typeListText(int item, int column) {
        wchar_t buffer[64] = {};
        LVITEMW request{};
        request.iSubItem = column;
        request.pszText = buffer;
        request.cchTextMax = 64;
        SendMessageW(state_.typeList, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&request));
        return buffer;
    }

    std::wstring temporaryFile(const wchar_t* name) {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        return std::wstring(folder) + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
    }

    std::wstring keyPath_;
    SettingsDialogState state_;
    // Declared after state_, so its worker is joined before state_ is destroyed. The id is that of
    // the thread building the fixture, which also creates the dialog.
    BoxAnswerer boxes_{GetCurrentThreadId()};
};

TEST_F(SettingsDialogTest, PagesAreBuiltFromTheSchema) {
    const std::wstring logPath = temporaryFile(L"dialog-log.txt");
    openLogFile(logPath);
    // This marker proves that the log works; without it, an empty file would also contain no
    // config: line.
    logMessage(L"test: pages");
    openDialog();
    closeLogFile();
    std::string log;
    readFile(logPath, log);
    DeleteFileW(logPath.c_str());
    // Every page fits, and none failed.
    EXPECT_NE(log.find("test: pages"), std::string::npos);
    EXPECT_EQ(log.find("config:"), std::string::npos) << log;
    EXPECT_GT(SendMessageW(state_.tooltip, TTM_GETTOOLCOUNT, 0, 0),
              static_cast<LRESULT>(state_.bindings.size()));
    EXPECT_EQ(SendMessageW(state_.tabControl, TCM_GETITEMCOUNT, 0, 0), 10);
    for (HWND p : state_.pages) {
        EXPECT_NE(p, nullptr);
    }
    for (const ControlBinding& b : state_.bindings) {
        EXPECT_NE(b.value, nullptr) << b.descriptor->key;
    }
    EXPECT_EQ(text(GetDlgItem(state_.dialog, VL_IDC_SETTINGS_VERSION)), L"Version 1.4.2");
    EXPECT_FALSE(applyEnabled());
    EXPECT_FALSE(state_.dirty);
    EXPECT_EQ(GetWindowLongW(binding("Latitude").value, GWL_STYLE) & ES_NUMBER, 0);
    EXPECT_NE(GetWindowLongW(binding("Seed").value, GWL_STYLE) & ES_NUMBER, 0);
    EXPECT_NE(binding("Seed").secondary, nullptr);
    EXPECT_EQ(binding("Latitude").secondary, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(binding("WindDirection").value, className, 64);
    EXPECT_STREQ(className, TRACKBAR_CLASSW);
    EXPECT_EQ(text(binding("WindDirection").secondary), L"270\u00B0");
    EXPECT_EQ(text(binding("Latitude").value),
              toWide(formatNarrow("%.4f", state_.settings.Latitude / 10000.0)));
    EXPECT_EQ(SendMessageW(state_.typeList, LVM_GETITEMCOUNT, 0, 0), 33);
    EXPECT_EQ(typeListText(0, 2), L"100%");
    EXPECT_EQ(typeListText(32, 1), L"Ground");
    EXPECT_TRUE(IsWindowVisible(state_.pages[0]));
    EXPECT_FALSE(IsWindowVisible(state_.pages[1]));
}

TEST_F(SettingsDialogTest, StartPageAndShortcutsSwitchPages) {
    state_.startPage = 7;
    state_.startType = 5;
    openDialog();
    EXPECT_EQ(state_.currentPage, 7);
    EXPECT_EQ(SendMessageW(state_.tabControl, TCM_GETCURSEL, 0, 0), 7);
    EXPECT_TRUE(IsWindowVisible(state_.pages[7]));
    EXPECT_EQ(state_.selectedType, 5);
    EXPECT_EQ(text(GetDlgItem(state_.pages[3], VL_IDC_SELECTED_TYPE_NAME)), L"Palm");
    // Pages run from 0 to 9, so 12 is out of range and falls back to page 0.
    showSettingsPage(state_, 12);
    EXPECT_EQ(state_.currentPage, 0);

    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as held down. SetKeyboardState sets it for this thread, so no real
    // key press is needed.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const auto keyDown = [&](WPARAM key) {
        const MSG message{state_.pages[0], WM_KEYDOWN, key, 0, 0, {}};
        return handlePageShortcut(state_, message);
    };
    EXPECT_TRUE(keyDown(VK_PRIOR));
    EXPECT_EQ(state_.currentPage, 9);
    EXPECT_TRUE(keyDown(VK_TAB));
    EXPECT_EQ(state_.currentPage, 0);
    EXPECT_TRUE(keyDown(VK_NEXT));
    EXPECT_EQ(state_.currentPage, 1);
    EXPECT_FALSE(keyDown('A'));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_FALSE(keyDown(VK_TAB));
    EXPECT_EQ(state_.currentPage, 1);
}

TEST_F(SettingsDialogTest, EnableRulesFollowTheEditedValues) {
    openDialog();
    EXPECT_FALSE(enabled("WorkerThreads"));
    choose("CpuMode", 3);
    EXPECT_TRUE(enabled("WorkerThreads"));
    choose("CpuMode", 1);
    EXPECT_FALSE(enabled("WorkerThreads"));

    EXPECT_FALSE(enabled("StarDensity"));
    check("RealSky", false);
    EXPECT_TRUE(enabled("StarDensity"));
    EXPECT_FALSE(enabled("Latitude"));
    EXPECT_FALSE(enabled("SkyMessier"));
    // The steps build on each other: StarDensity is enabled at this point because RealSky is off,
    // so its change here is due to Background alone.
    choose("Background", 0);
    EXPECT_FALSE(enabled("Stars"));
    EXPECT_FALSE(enabled("StarDensity"));
    choose("Hdr", 1);
    EXPECT_FALSE(enabled("HdrPeakNits"));
    EXPECT_TRUE(state_.dirty);
    EXPECT_TRUE(applyEnabled());
}

TEST_F(SettingsDialogTest, EditsStoreNumbersAndRefreshesNeverSetDirty) {
    openDialog();
    // Refreshing fills the controls again, and new text in an edit sends the same notification as
    // typing; that must not count as an edit.
    refreshAllControls(state_);
    EXPECT_FALSE(state_.dirty);
    const int32_t before = state_.settings.Latitude;
    // A lone minus is a number still being typed: the stored value and the dirty flag stay as they
    // were.
    type("Latitude", L"-");
    EXPECT_EQ(state_.settings.Latitude, before);
    EXPECT_FALSE(state_.dirty);
    type("Latitude", L"51.5N");
    EXPECT_EQ(state_.settings.Latitude, 515000);
    // Too large for 32 bits, so it is held at the largest int32_t instead of wrapping.
    type("Seed", L"9999999999");
    EXPECT_EQ(state_.settings.Seed, 2147483647);
    EXPECT_TRUE(state_.dirty);
    EXPECT_TRUE(applyEnabled());
}

TEST_F(SettingsDialogTest, ApplyClampsReportsAndSaves) {
    openDialog();
    type("MaxParticlesK", L"20000");
    EXPECT_EQ(state_.settings.MaxParticlesK, 20000);
    press(VL_IDC_SETTINGS_APPLY);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text.
    EXPECT_EQ(boxes_.texts()[0].rfind(L"1 value was outside its allowed range", 0), 0u);
    EXPECT_EQ(text(binding("MaxParticlesK").value), L"16000");
    EXPECT_FALSE(state_.dirty);
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(loadSettings().MaxParticlesK, 16000);
    EXPECT_TRUE(loadSettings() == state_.settings);

    boxes_.clear();
    type("MaxParticlesK", L"20000");
    type("Seed", L"-5");
    // Set directly in the state, as a third value out of range besides 20000 and -5.
    state_.settings.Intensity = 400;
    press(VL_IDC_SETTINGS_APPLY);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0].rfind(L"3 values were outside", 0), 0u);

    boxes_.clear();
    type("Seed", L"42");
    press(VL_IDC_SETTINGS_APPLY);
    EXPECT_TRUE(boxes_.texts().empty());
    EXPECT_EQ(loadSettings().Seed, 42);
}

TEST_F(SettingsDialogTest, OkWithARegistryFailureKeepsTheDialogOpen) {
    // A key below a volatile key cannot be created as a lasting one.
    HKEY volatileKey = nullptr;
    // SetUp has deleted this key, so the call creates it; the volatile option counts only at
    // creation. The key outlives the closed handle and is removed by TearDown.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                              nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    std::wstring error;
    const std::wstring child = keyPath_ + L"\\child";
    ASSERT_TRUE(setSettingsKeyPath(child, error));
    openDialog();
    type("Seed", L"7");
    press(IDOK);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0],
              L"The settings could not be saved to the registry (HKEY_CURRENT_USER\\" + child + L").");
    EXPECT_NE(state_.dialog, nullptr);
    EXPECT_TRUE(IsWindow(state_.dialog));
    EXPECT_TRUE(state_.dirty);
}

TEST_F(SettingsDialogTest, RestoreDefaultsAsksAndWritesNothing) {
    Settings saved;
    saved.Seed = 99;
    saved.types[2].Weight = 250;
    std::wstring error;
    ASSERT_TRUE(saveSettings(saved, error));
    openDialog();
    boxes_.answerWith({IDNO});
    press(VL_IDC_SETTINGS_RESTORE);
    EXPECT_EQ(state_.settings.Seed, 99);
    EXPECT_FALSE(state_.dirty);

    boxes_.answerWith({IDYES});
    press(VL_IDC_SETTINGS_RESTORE);
    EXPECT_TRUE(state_.settings == Settings());
    EXPECT_TRUE(state_.dirty);
    EXPECT_TRUE(applyEnabled());
    EXPECT_EQ(text(binding("Seed").value), L"0");
    EXPECT_EQ(loadSettings().Seed, 99);
    ASSERT_EQ(boxes_.texts().size(), 2u);
    EXPECT_EQ(boxes_.texts()[0].rfind(L"Restore every setting", 0), 0u);
}

TEST_F(SettingsDialogTest, LaunchWithUnsavedChangesAsksAndCancelStartsNothing) {
    openDialog();
    type("Seed", L"5");
    boxes_.answerWith({IDCANCEL});
    press(VL_IDC_SETTINGS_WATCH);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0], L"Apply your changes first, so the show uses them?");
    EXPECT_TRUE(state_.dirty);
    EXPECT_EQ(loadSettings().Seed, 0);
}

TEST_F(SettingsDialogTest, FireworkTypesListFollowsTheSelectedType) {
    state_.startType = 4;
    openDialog();
    // The per-type rows are bound through the Chrysanthemum descriptors but edit the selected
    // type, here index 4, so types[0] keeps its 100.
    slide("Type.Chrysanthemum.Weight", 0);
    EXPECT_EQ(state_.settings.types[4].Weight, 0);
    EXPECT_EQ(state_.settings.types[0].Weight, 100);
    EXPECT_EQ(typeListText(4, 2), L"0% (never)");
    EXPECT_EQ(text(binding("Type.Chrysanthemum.Weight").secondary), L"0%");
    EXPECT_TRUE(state_.dirty);

    // Unticking a row in the list disables that type.
    LVITEMW untick{};
    // State image 1 is the empty check box and 2 the ticked one. The macro shifts the index into
    // the state bits, and the mask limits the change to them.
    untick.stateMask = LVIS_STATEIMAGEMASK;
    untick.state = INDEXTOSTATEIMAGEMASK(1);
    SendMessageW(state_.typeList, LVM_SETITEMSTATE, 7, reinterpret_cast<LPARAM>(&untick));
    EXPECT_EQ(state_.settings.types[7].Enabled, 0);

    pressOnPage(3, VL_IDC_RESET_TYPE);
    EXPECT_TRUE(state_.settings.types[4] == TypeParameters{});
    EXPECT_EQ(typeListText(4, 2), L"100%");
    pressOnPage(3, VL_IDC_TYPES_ALL_OFF);
    for (const TypeParameters& t : state_.settings.types) {
        EXPECT_EQ(t.Enabled, 0);
    }
    pressOnPage(3, VL_IDC_TYPES_ALL_ON);
    EXPECT_EQ(state_.settings.types[32].Enabled, 1);
}

TEST_F(SettingsDialogTest, AStoredAdapterThatIsGoneStaysSelected) {
    Settings settings;
    settings.Adapter = L"Old card";
    openDialog(settings);
    HWND list = binding("Adapter").value;
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    wchar_t shown[128] = {};
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, L"Old card (not found)");
    choose("Adapter", 1);
    EXPECT_EQ(state_.settings.Adapter, L"Test GPU");
    choose("Adapter", 0);
    EXPECT_EQ(state_.settings.Adapter, L"");
}

TEST_F(SettingsDialogTest, ExportThenImportRestoresTheValuesWithoutTouchingTheRegistry) {
    openDialog();
    state_.settings.Seed = 321;
    state_.settings.Intensity = 500; // exported clamped
    const std::wstring path = temporaryFile(L"settings.txt");
    ASSERT_TRUE(exportSettingsToFile(state_, path));
    EXPECT_EQ(boxes_.texts().back(), L"Settings exported to:\r\n" + path);
    // The file holds the clamped 100, while the value in the dialog stays as it was.
    EXPECT_EQ(state_.settings.Intensity, 500);

    state_.settings = Settings();
    ASSERT_TRUE(importSettingsFromFile(state_, path));
    EXPECT_EQ(state_.settings.Seed, 321);
    EXPECT_EQ(state_.settings.Intensity, 100);
    EXPECT_EQ(text(binding("Seed").value), L"321");
    EXPECT_NE(boxes_.texts().back().find(L"Every value was within its allowed range."), std::wstring::npos);
    EXPECT_TRUE(state_.dirty);
    EXPECT_EQ(loadSettings().Seed, 0);
    DeleteFileW(path.c_str());
}

TEST_F(SettingsDialogTest, ImportRefusesLargeOrEmptyFilesAndCountsProblems) {
    openDialog();
    const std::wstring path = temporaryFile(L"import.txt");
    const auto write = [&](const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // the import opens the file. Binary mode keeps the size exact, since line breaks are not
        // expanded to two bytes.
        std::ofstream(toNarrow(path), std::ios::binary) << bytes;
    };
    const std::string seedLine = "Seed=5\n";
    // Exactly 1 MiB, the largest size accepted: 1048569 line breaks and 7 bytes of setting. With
    // the setting at the very end, the file must be read in full.
    write(std::string(1048576 - seedLine.size(), '\n') + seedLine);
    EXPECT_TRUE(importSettingsFromFile(state_, path));
    EXPECT_EQ(state_.settings.Seed, 5);

    write(std::string(1048577, '\n'));
    state_.settings.Seed = 8;
    EXPECT_FALSE(importSettingsFromFile(state_, path));
    EXPECT_EQ(boxes_.texts().back(), L"That file is too large to be an Velarion settings file.");
    write("# comments only\r\n");
    EXPECT_FALSE(importSettingsFromFile(state_, path));
    EXPECT_EQ(boxes_.texts().back(), L"That file does not contain any settings.");
    EXPECT_EQ(state_.settings.Seed, 8);

    // Starts with a UTF-8 byte order mark, which must not become part of the key. An unreadable
    // value does not fail the import but leaves the default, so Seed goes from 8 to 0.
    write("\xEF\xBB\xBFSeed=abc");
    EXPECT_TRUE(importSettingsFromFile(state_, path));
    EXPECT_NE(boxes_.texts().back().find(L"1 value was unreadable"), std::wstring::npos);
    EXPECT_TRUE(state_.settings == Settings());

    DeleteFileW(path.c_str());
    EXPECT_FALSE(importSettingsFromFile(state_, path));
    EXPECT_EQ(boxes_.texts().back().rfind(L"Could not open " + path + L":\r\n", 0), 0u);
}

TEST_F(SettingsDialogTest, ALocationFailureIsExplainedAndChangesNothing) {
    openDialog();
    const Settings before = state_.settings;
    // Needs a machine on which Windows gives no location. The reason after the colon can vary and
    // is not compared.
    pressOnPage(7, VL_IDC_USE_LOCATION);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0].rfind(L"Windows did not provide a location: ", 0), 0u)
        << toNarrow(boxes_.texts()[0]);
    EXPECT_NE(boxes_.texts()[0].find(L"Or type your latitude and longitude."), std::wstring::npos);
    EXPECT_TRUE(state_.settings == before);
    EXPECT_FALSE(state_.dirty);
}

TEST_F(SettingsDialogTest, WindowPictureIsAPngOfTheWindowSize) {
    openDialog();
    const std::wstring path = temporaryFile(L"page.png");
    ASSERT_TRUE(saveWindowPng(state_.dialog, path));
    std::ifstream file(toNarrow(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // After the 8 signature bytes come the length and name of the IHDR chunk, then the width at 16
    // and the height at 20, so the checks read the first 24 bytes.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
    const auto bigEndian = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
               static_cast<uint8_t>(bytes[at + 3]);
    };
    RECT rect{};
    GetWindowRect(state_.dialog, &rect);
    EXPECT_EQ(bigEndian(16), static_cast<uint32_t>(rect.right - rect.left));
    EXPECT_EQ(bigEndian(20), static_cast<uint32_t>(rect.bottom - rect.top));
    file.close();
    // The picture shows the child controls: the OK button's place holds its
    // border, face and caption, not the bare dialog.
    std::vector<uint32_t> pixels;
    UINT width = 0;
    ASSERT_TRUE(test::readPngPixels(path, pixels, width));
    RECT button{};
    GetWindowRect(GetDlgItem(state_.dialog, IDOK), &button);
    // GetWindowRect gives screen positions; subtracting the window's corner turns them into
    // positions in the picture.
    OffsetRect(&button, -rect.left, -rect.top);
    std::set<uint32_t> buttonColours;
    for (LONG y = button.top; y < button.bottom; ++y) {
        for (LONG x = button.left; x < button.right; ++x) {
            buttonColours.insert(pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]);
        }
    }
    EXPECT_GE(buttonColours.size(), 3u);
    DeleteFileW(path.c_str());
    EXPECT_FALSE(saveWindowPng(state_.dialog, L"Z:\\no\\such\\folder\\page.png"));
}

TEST_F(SettingsDialogTest, TheScreenSaverSettingsComeFromTheSystemFolder) {
    // A control.exe in the current folder would run in place of the system's
    // if the control panel were started by its bare name.
    test::TestFolder folder;
    const std::wstring marker = folder.file(L"fake-control-ran.txt");
    ASSERT_TRUE(CopyFileW(besideTest(L"..\\benchmarks\\benchwin_child_stub.exe").c_str(),
                          folder.file(L"control.exe").c_str(), FALSE));
    // A child process inherits the environment, so a fake would find here where to write its
    // marker.
    test::setEnvironment(L"VL_TEST_CHILD_ARGS", marker.c_str());
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
    openDialog();
    pressOnPage(9, VL_IDC_SCREEN_SAVER_SETTINGS);
    Sleep(3000); // time for a fake to start and write its marker
    // Done before folder is destroyed, since Windows does not remove a directory that is a
    // process's current one.
    SetCurrentDirectoryW(previous);
    test::setEnvironment(L"VL_TEST_CHILD_ARGS", nullptr);
    EXPECT_FALSE(test::exists(marker));
}

} // namespace
} // namespace vl
