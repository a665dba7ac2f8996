// The saver, the preview and the watch window run on the real engine (the
// software adapter under Wine), draw frames and end the way their rules say.

#include "app/host_runs_win.h"
#include "app/run_support_win.h"
#include "app/saver_win.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vl {
namespace {

using namespace std::chrono_literals;

// An upper limit for slow rendering, not a fixed delay: the waits end as soon as their condition
// holds.
constexpr auto kFrameWait = 120s;

// Gives each test a fresh log file, since much of what a host did, such as why it closed, can be
// read only from its log. Tests count lines with logText() and count() after the run has ended.
class HostWindows : public testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's logs.
        logPath_ = appendPath(temporaryBase(), formatWide(L"vl-host-test-%lu.txt", GetCurrentProcessId()));
        // A log still open from elsewhere is closed first, so that the deletion and the new log
        // work on a file nobody here holds.
        closeLogFile();
        DeleteFileW(logPath_.c_str());
        openLogFile(logPath_);
    }
    void TearDown() override {
        closeLogFile();
        DeleteFileW(logPath_.c_str());
    }
    std::string logText() {
        // Closing comes first so that all lines are in the file when it is read; reopening lets a
        // further run in the same test go on logging.
        closeLogFile();
        std::string text;
        readFile(logPath_, text);
        openLogFile(logPath_);
        return text;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    std::wstring logPath_;
};

// Waits until `more` further frames were shown, then finds the window of `className`.
HWND afterFrames(uint64_t more, const wchar_t* className) {
    // The frame counter keeps running across runs, so the wait is measured from its value at the
    // call. A timeout is not reported: the function still looks up the window and returns null if
    // there is none, so callers check the handle or the frame count themselves.
    const uint64_t start = hostFramesShown();
    const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
    while (hostFramesShown() < start + more && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    return FindWindowW(className, nullptr);
}

// Runs `run` on this thread while `act` runs on another.
int runWith(const std::function<int()>& run, const std::function<void()>& act) {
    // The actor has to start first, because run() blocks until the host closes. It does its own
    // waiting for frames, and the join keeps the locals captured by reference alive until it is
    // done with them.
    std::thread actor(act);
    const int code = run();
    actor.join();
    return code;
}

TEST_F(HostWindows, SaverDrawsAndClosesOnAKeyWithOneReason) {
    const uint64_t before = hostFramesShown();
    // Starts at -1 so that a second run that never happened cannot pass for one that returned 0.
    // It is atomic because the actor thread writes it.
    std::atomic<int> secondRun{-1};
    const int code = runWith(runSaver, [&] {
        const HWND window = afterFrames(5, L"VelarionSaver");
        ASSERT_NE(window, nullptr);
        secondRun = runSaver(); // another run while one is active ends at once
        // Two inputs that would each close the saver are posted back to back. The key is first in
        // the queue, so the log must hold exactly one closing line, and that one must name the
        // key.
        PostMessageW(window, WM_KEYDOWN, 'A', 0);
        PostMessageW(window, WM_LBUTTONDOWN, 0, 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(secondRun.load(), 0);
    EXPECT_GE(hostFramesShown(), before + 5);
    EXPECT_EQ(saverState(), nullptr);
    const std::string log = logText();
    EXPECT_EQ(count(log, "saver: 1 view(s)"), 1u) << log;
    EXPECT_EQ(count(log, "saver: closing ("), 1u) << log;
    EXPECT_EQ(count(log, "saver: closing (key)"), 1u) << log;
    EXPECT_EQ(count(log, "saver: exit"), 1u) << log;
    EXPECT_EQ(FindWindowW(L"VelarionSaver", nullptr), nullptr);
}

TEST_F(HostWindows, MouseMovesCloseOnlyBeyondTheThreshold) {
    struct Case {
        int32_t dx, dy;
        const char* reason;
    };
    // The two moves lie on either side of the threshold, one pixel apart: (7, 5) is about 8.6
    // pixels long and (7, 6) about 9.2. After the first the saver must still be open for the key
    // to close it.
    const Case cases[] = {{7, 5, "saver: closing (key)"}, {7, 6, "saver: closing (mouse moved)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const int code = runWith(runSaver, [&] {
            const HWND window = afterFrames(3, L"VelarionSaver");
            ASSERT_NE(window, nullptr);
            std::this_thread::sleep_for(800ms); // past the grace period
            POINT start{};
            GetCursorPos(&start);
            // The posted move carries no position of its own (its last argument is 0), so the real
            // cursor is moved first.
            SetCursorPos(start.x + c.dx, start.y + c.dy);
            PostMessageW(window, WM_MOUSEMOVE, 0, 0);
            std::this_thread::sleep_for(1s); // a move that closes ends the frames
            // This ends the first case. In the second the saver has already closed, and the key
            // must not add another reason to the log.
            PostMessageW(window, WM_KEYDOWN, 'A', 0);
            // Puts the cursor back, so the test leaves it where it was found.
            SetCursorPos(start.x, start.y);
        });
        EXPECT_EQ(code, 0);
        const std::string log = logText();
        EXPECT_EQ(count(log, "saver: closing ("), 1u) << log;
        EXPECT_EQ(count(log, c.reason), 1u) << log;
        // Each case starts with an empty log; otherwise the closing line of the first would spoil
        // the count of the second.
        closeLogFile();
        DeleteFileW(logPath_.c_str());
        openLogFile(logPath_);
    }
}

// A console display notification as the system sends it.
struct DisplayNotice {
    POWERBROADCAST_SETTING setting;
    // The setting's Data member is declared as a single byte at the end of the structure, but the
    // display state is a DWORD, so this adds room for it.
    BYTE rest[sizeof(DWORD)];
};

TEST_F(HostWindows, SaverDrawsNothingWhileTheDisplayIsOff) {
    // Zero-initialised, so the state it carries is 0, display off; the copy below is changed to 1,
    // display on.
    DisplayNotice off{};
    off.setting.PowerSetting = kConsoleDisplayState;
    off.setting.DataLength = sizeof(DWORD);
    DisplayNotice on = off;
    const DWORD onValue = 1;
    memcpy(on.setting.Data, &onValue, sizeof(onValue));
    uint64_t framesWhileOff = 0;
    const int code = runWith(runSaver, [&] {
        const HWND window = afterFrames(3, L"VelarionSaver");
        ASSERT_NE(window, nullptr);
        // A posted message carries just this pointer, so both notices must outlive the run. They
        // are locals of the test, which returns only after runWith has ended.
        PostMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                     reinterpret_cast<LPARAM>(&off.setting));
        // Gives the message time to be handled and a frame already under way time to finish, so
        // that the baseline taken next is not one frame short.
        std::this_thread::sleep_for(500ms);
        const uint64_t atOff = hostFramesShown();
        std::this_thread::sleep_for(1500ms);
        framesWhileOff = hostFramesShown() - atOff;
        PostMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                     reinterpret_cast<LPARAM>(&on.setting));
        afterFrames(3, L"VelarionSaver");
        PostMessageW(window, WM_WTSSESSION_CHANGE, 7, 0); // the workstation is locked
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(framesWhileOff, 0u);
    const std::string log = logText();
    EXPECT_EQ(count(log, "saver: display off (rendering paused)"), 1u) << log;
    EXPECT_EQ(count(log, "saver: display on"), 1u) << log;
    EXPECT_EQ(count(log, "saver: closing (session change)"), 1u) << log;
}

TEST_F(HostWindows, SaverRebuildsAfterADisplayChange) {
    const int code = runWith(runSaver, [&] {
        const HWND window = afterFrames(3, L"VelarionSaver");
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 720));
        // The rebuild replaces the windows; wait for frames of the new ones.
        const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
        HWND rebuilt = window;
        // A null handle also means waiting on: between the end of the old window and the creation
        // of the new one there may be none to find.
        while ((rebuilt == window || rebuilt == nullptr) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            rebuilt = FindWindowW(L"VelarionSaver", nullptr);
        }
        rebuilt = afterFrames(3, L"VelarionSaver");
        // Goes to the new window, because the handle found at the start no longer stands for the
        // saver.
        PostMessageW(rebuilt, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(code, 0);
    const std::string log = logText();
    // One line from the start and one from the rebuild.
    EXPECT_EQ(count(log, "saver: 1 view(s)"), 2u) << log;
    EXPECT_EQ(count(log, "saver: closing (WM_CLOSE)"), 1u) << log;
}

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default handling of WM_CLOSE destroys the window, and that is how the parent goes away
    // in the preview test.
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(HostWindows, PreviewPaintsPicturesUntilItsParentGoes) {
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = parentProc;
    parentClass.hInstance = GetModuleHandleW(nullptr);
    parentClass.lpszClassName = L"VelarionTestParent";
    RegisterClassW(&parentClass);
    // A client area of 10 x 8 pixels: the child and the view are 16 x 16.
    const HWND parent = CreateWindowExW(0, L"VelarionTestParent", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                                        8, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    LaunchOptions options;
    options.mode = LaunchMode::Preview;
    options.parentWindow = reinterpret_cast<uintptr_t>(parent);
    const uint64_t before = hostFramesShown();
    RECT childRect{};
    // The parent belongs to this thread, which is also the one that runs the preview, so the
    // preview's message loop has to deliver the parent's WM_CLOSE too. The actor can therefore
    // only post it, not destroy the window itself.
    const int code = runWith([&] { return runPreview(options); },
                             [&] {
                                 afterFrames(3, L"VelarionPreview");
                                 const HWND child =
                                     FindWindowExW(parent, nullptr, L"VelarionPreview", nullptr);
                                 // Read before the parent closes, since a child window is
                                 // destroyed together with its parent. A client rectangle starts
                                 // at 0, 0, so right and bottom are its width and height.
                                 GetClientRect(child, &childRect);
                                 PostMessageW(parent, WM_CLOSE, 0, 0);
                             });
    EXPECT_EQ(code, 0);
    EXPECT_GE(hostFramesShown(), before + 3);
    EXPECT_EQ(childRect.right, 16);
    EXPECT_EQ(childRect.bottom, 16);
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(HostWindows, PreviewRefusesAParentThatIsNoWindow) {
    LaunchOptions options;
    options.mode = LaunchMode::Preview;
    options.parentWindow = 0x7ffffff0;
    // Called directly without an actor thread: the refusal returns at once, so there is no window
    // to wait for or close.
    EXPECT_EQ(runPreview(options), 1);
}

TEST_F(HostWindows, WatchWindowDrawsTakesKeysAndClosesOnEscape) {
    LaunchOptions options;
    options.mode = LaunchMode::Watch;
    const uint64_t before = hostFramesShown();
    const int code = runWith([&] { return runWatch(options); },
                             [&] {
                                 const HWND window = afterFrames(3, L"VelarionWatch");
                                 ASSERT_NE(window, nullptr);
                                 // What each key does is not checked here; the window has to take
                                 // them all and go on drawing.
                                 for (WPARAM key : {WPARAM('1'), WPARAM('9'), WPARAM('F'), WPARAM('D'),
                                                    WPARAM(VK_SPACE), WPARAM(VK_SPACE)}) {
                                     PostMessageW(window, WM_KEYDOWN, key, 0);
                                 }
                                 afterFrames(3, L"VelarionWatch");
                                 PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
                             });
    EXPECT_EQ(code, 0);
    // Three frames before the keys and three after them.
    EXPECT_GE(hostFramesShown(), before + 6);
    EXPECT_EQ(FindWindowW(L"VelarionWatch", nullptr), nullptr);
}

// The watch window's screenshots in the pictures folder.
std::vector<std::wstring> watchScreenshots() {
    // Names come without the folder, and a folder without matches gives an empty list.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(appendPath(picturesFolder(), L"Velarion *.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Screenshots are named by the second; several within one second each keep
// their own file.
TEST_F(HostWindows, WatchScreenshotsNeverReplaceOneAnother) {
    // The pictures folder may already hold screenshots from elsewhere, so the test compares the
    // names before and after and deletes only those that were added.
    const std::vector<std::wstring> before = watchScreenshots();
    LaunchOptions options;
    options.mode = LaunchMode::Watch;
    const int code = runWith([&] { return runWatch(options); },
                             [&] {
                                 const HWND window = afterFrames(2, L"VelarionWatch");
                                 ASSERT_NE(window, nullptr);
                                 for (int shot = 0; shot < 4; ++shot) {
                                     PostMessageW(window, WM_KEYDOWN, 'S', 0);
                                     // Two frames pass between shots, so on a fast enough machine
                                     // several fall within the same second and compete for one
                                     // name.
                                     afterFrames(2, L"VelarionWatch");
                                 }
                                 PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
                             });
    EXPECT_EQ(code, 0);
    std::vector<std::wstring> added;
    for (const std::wstring& name : watchScreenshots()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            added.push_back(name);
        }
    }
    // A shot that replaced an earlier one would leave fewer than four new names. The check does
    // not stop the test, so the files are removed even when it fails.
    EXPECT_EQ(added.size(), 4u);
    for (const std::wstring& name : added) {
        DeleteFileW(appendPath(picturesFolder(), name).c_str());
    }
}

} // namespace
} // namespace vl
