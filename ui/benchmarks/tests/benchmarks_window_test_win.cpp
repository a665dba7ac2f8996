// The benchmarks window under a real message loop: fixture records in a data
// folder of the test's own (VL_DATA_DIR), control contents read back, child
// runs through a stub program, and the product's own single-instance rule.
#include "ui/benchmarks/benchmarks_window_win.h"
#include "ui/benchmarks/window_paint_win.h"

#include "bench/benchmark_record.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <algorithm>
#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>

namespace vl {
namespace {

// The window under test runs as kMine, so records with kOld count as another card's. Both follow
// the vendor:device:subsystem:revision form of adapterGpuKey.
const std::string kMine = "10de:2684:00000000:a1";
const std::string kOld = "1002:73bf:00000000:c1";

// GDI+, common controls and the classes, once for the whole test program.
class UiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ASSERT_TRUE(startBenchmarksUi(token_)); }
    void TearDown() override { stopBenchmarksUi(token_); }

  private:
    // Filled by the start call and handed back to the stop call, so both have to use the same
    // object.
    ULONG_PTR token_ = 0;
};
// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const auto* const kUi = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

std::vector<std::wstring> g_boxes; // texts of the message boxes the window showed
// Takes the place of the real message box: it records the text and answers OK at once, so a test
// is not blocked by a modal box.
int recordBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

std::wstring besideTest(const std::wstring& relative) {
    const std::wstring self = modulePath();
    // The +1 keeps the backslash, so the relative part can be appended directly.
    return self.substr(0, self.find_last_of(L'\\') + 1) + relative;
}

// Fills the fields that the lists and the card matching need. Scenarios and quality results stay
// empty until a test adds them; the fixed size is the one expected in the history's resolution
// column.
BenchmarkRecord record(const std::string& id, const std::string& kind, const std::string& key,
                       const std::string& name, const std::string& timestamp) {
    BenchmarkRecord r;
    r.id = id;
    r.kind = kind;
    r.timestamp = timestamp;
    r.hardware.gpuKey = key;
    r.hardware.gpuName = name;
    r.hardware.width = 1920;
    r.hardware.height = 1080;
    return r;
}

// The figures derive from fps, which must not be zero: 50 gives a 1% low of 25, a median of 20 ms
// and a 99th percentile of 40 ms. The frame times repeat 20 to 26 ms in steps of one, so the graph
// gets a line that moves.
ScenarioResult scenario(const std::string& name, double fps, size_t frameTimes) {
    ScenarioResult s;
    s.name = name;
    s.stats.avgFps = fps;
    s.stats.low1Fps = fps / 2;
    s.stats.medianMs = 1000.0 / fps;
    s.stats.p99Ms = 2000.0 / fps;
    s.stats.frames = 600;
    for (size_t i = 0; i < frameTimes; ++i) {
        s.frameTimesMs.push_back(static_cast<float>(1000.0 / fps + (i % 7)));
    }
    return s;
}

std::wstring itemText(HWND list, int row, int column) {
    // Text beyond 511 characters would be cut, and an empty cell reads as an empty string.
    wchar_t buffer[512] = {};
    ListView_GetItemText(list, row, column, buffer, 512);
    return buffer;
}

// The width the list view itself gives a column to show all of its cells.
int autosizedWidth(HWND list, int column) {
    // Measuring means really resizing the column, so its width is put back before returning and
    // the layout under test stays as it was.
    const int kept = ListView_GetColumnWidth(list, column);
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE);
    const int fitted = ListView_GetColumnWidth(list, column);
    ListView_SetColumnWidth(list, column, kept);
    return fitted;
}

std::wstring columnTitle(HWND list, int column) {
    wchar_t title[64] = {};
    LVCOLUMNW info{};
    // The mask asks for the text alone; the list view then writes into the buffer given by pszText
    // and cchTextMax.
    info.mask = LVCF_TEXT;
    info.pszText = title;
    info.cchTextMax = 64;
    ListView_GetColumn(list, column, &info);
    return title;
}

// Every column ends inside the list's client area: nothing to scroll sideways.
bool columnsInView(HWND list, int count) {
    RECT client{};
    GetClientRect(list, &client);
    int right = 0;
    for (int i = 0; i < count; ++i) {
        right += ListView_GetColumnWidth(list, i);
    }
    // A client rectangle starts at 0, so its right edge is the usable width, already without a
    // vertical scroll bar. The style bit also tells whether a horizontal bar is showing.
    return right <= client.right && (GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) == 0;
}

// The column is wide enough for its title and every cell, with the list
// view's own padding around the text.
bool columnShowsWhole(HWND list, int column) {
    int widest = 0;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        widest = std::max(widest, ListView_GetStringWidth(list, itemText(list, row, column).c_str()));
    }
    const int fitted = autosizedWidth(list, column);
    // What autosizing adds beyond the widest text is the padding, which the title needs as well.
    // With a widest cell of 60 and a fitted width of 72 the padding is 12, so a title of 70 needs
    // a column of at least 82.
    const int padding = fitted - widest;
    const int width = ListView_GetColumnWidth(list, column);
    return fitted <= width &&
           ListView_GetStringWidth(list, columnTitle(list, column).c_str()) + padding <= width;
}

std::wstring comboText(HWND combo, int item) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    // The extra character is room for the terminator that the combo box writes, and it is cut off
    // again below. An invalid item reports a negative length, which is raised to 0 and gives an
    // empty text.
    std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    return text;
}

LRESULT comboCount(HWND combo) {
    return SendMessageW(combo, CB_GETCOUNT, 0, 0);
}

// Runs the message loop until the condition holds or the time is up. It does not tell which of the
// two happened, so callers check the condition again afterwards. A condition that stays false
// turns it into a pump of fixed length.
void pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done() && GetTickCount64() < end) {
        // Waiting at most 50 ms at a time lets the condition and the deadline be checked even when
        // no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// The pixels of a window's client area as it shows them now (0x00RRGGBB),
// without asking it to paint first.
std::vector<uint32_t> shownPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0) {
        return pixels;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from top to bottom, so the first pixel is the top left one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so width * height pixels can be read as one plain array.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI may still hold the copy in its batch; the flush finishes it before the bits are read
    // directly.
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        // The top byte carries no colour and is cleared, so that a pixel can equal a value from
        // rgbOf.
        pixels.push_back(first[i] & 0xFFFFFFu);
    }
    // The bitmap has to leave the device context before it can be deleted, and its bits go with
    // it; the pixels were copied out before this.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return pixels;
}

// A COLORREF keeps red in the lowest byte while the bitmap keeps blue there. RGB(232, 118, 28) is
// 0x1C76E8 as a COLORREF and 0xE8761C as a pixel.
uint32_t rgbOf(COLORREF colour) {
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// How many pixels of the window, as shown, have `colour`.
size_t pixelsOf(HWND window, COLORREF colour) {
    const std::vector<uint32_t> pixels = shownPixels(window);
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), rgbOf(colour)));
}

// Gives a test its own data folder and a window state with a made-up card, so that results do not
// depend on the machine's hardware. A test first stores its files, then calls create(), and reads
// the controls and the public state afterwards.
class BenchmarksWindowTest : public ::testing::Test {
  protected:
    test::TestFolder folder;
    // Declared after the folder, so it is destroyed before the folder object.
    BenchmarksWindow state;

    void SetUp() override {
        // Has to come before create(), which loads the history from this data folder.
        test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str());
        g_boxes.clear();
        state.gpuKey = kMine;
        state.gpuName = L"New Card";
        state.gpuLine = L"New Card  \u00b7  test";
        state.messageBox = recordBox;
    }
    void TearDown() override {
        // A test may never have created a window, and then there is nothing to destroy or to
        // drain.
        if (state.hwnd != nullptr) {
            DestroyWindow(state.hwnd);
            MSG message; // the quit message the window posted
            // The messages are removed without being dispatched, so that the quit message does not
            // reach the next test's loop.
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
        }
        // Covers the variables that the fixture's tests set. A test that sets another one has to
        // add it here, or the value carries over into later tests.
        for (const wchar_t* name :
             {L"VL_DATA_DIR", L"VL_TEST_CHILD_ARGS", L"VL_TEST_CHILD_RECORD", L"VL_TEST_CHILD_EXIT"}) {
            test::setEnvironment(name, nullptr);
        }
    }

    // Writes the record file directly, without the window taking part. An open window learns of it
    // only through a reload.
    void store(const BenchmarkRecord& r) {
        const std::wstring dir = appendPath(folder.path(), L"benchmarks");
        ensureDirectory(dir);
        test::writeRaw(appendPath(dir, recordFileStem(r.id) + L".json"), benchmarkRecordToJson(r).dump());
    }

    // Two cards, three records, one file that is no record.
    void storeTwoCards() {
        // The history holds these by time, oldest first: r1 is index 0, r2 is 1 and r3 is 2. The
        // list shows the newest first, so row 0 is index 2. The combos put "(none)" in front,
        // which makes index 0 their item 3.
        BenchmarkRecord old = record("r1", "fixed", kOld, "Old Card", "2026-01-01T10:00:00Z");
        old.scenarios = {scenario("quiet", 50.0, 300), scenario("finale", 30.0, 300)};
        BenchmarkRecord mine = record("r2", "fixed", kMine, "New Card", "2026-02-01T10:00:00Z");
        // The averages 100.0 and 28.6 give the 64.3 that the history row is expected to show.
        mine.scenarios = {scenario("quiet", 100.0, 300), scenario("finale", 28.6, 300)};
        BenchmarkRecord quality = record("r3", "quality", kMine, "New Card", "2026-02-02T10:00:00Z");
        QualityResult q;
        q.targetFps = 60;
        q.maxParticles = 1234567;
        quality.quality = {q};
        store(old);
        store(mine);
        store(quality);
        // Lies among the records so that loading has to skip it and count it in the status line.
        test::writeRaw(appendPath(appendPath(folder.path(), L"benchmarks"), L"broken.json"), "{ not json");
    }

    void create() { ASSERT_NE(createBenchmarksWindow(state), nullptr); }
    HWND control(size_t slot) const { return state.control(slot); }
    // SendMessageW returns only after the window has handled the command, so its effect can be
    // checked on the next line.
    void command(int id, int code = 0) {
        SendMessageW(state.hwnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(nullptr));
    }
    void redrawAll() {
        // The immediate update runs the paint code before this returns, so a crash while drawing
        // shows up in the calling test.
        RedrawWindow(state.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    bool visible(size_t slot) const { return IsWindowVisible(control(slot)) != FALSE; }
};

TEST_F(BenchmarksWindowTest, EmptyHistory) {
    create();
    EXPECT_EQ(ListView_GetItemCount(control(kSlotHistory)), 0);
    EXPECT_EQ(ListView_GetItemCount(control(kSlotComparison)), 0);
    // With no records the "(none)" entry is still there, so the combos are not empty.
    for (size_t slot : {kSlotPreviousCombo, kSlotCurrentCombo}) {
        ASSERT_EQ(comboCount(control(slot)), 1);
        EXPECT_EQ(comboText(control(slot), 0), L"(none)");
    }
    EXPECT_FALSE(IsWindowEnabled(control(kSlotScenarioCombo)));
    EXPECT_EQ(state.status,
              L"No benchmark results yet. Results are kept permanently so you can compare graphics "
              L"cards later.");
    EXPECT_EQ(state.noticeState, 0);
    EXPECT_FALSE(visible(kSlotNoticeButton));
    EXPECT_FALSE(visible(kSlotDismissButton));
    redrawAll();

    command(kIdExportCsv); // nothing to export: an information box, no file dialog
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], L"There are no benchmark results to export yet.");
}

TEST_F(BenchmarksWindowTest, ListsComparesAndSummarises) {
    storeTwoCards();
    create();
    HWND history = control(kSlotHistory);
    ASSERT_EQ(ListView_GetItemCount(history), 3);
    EXPECT_EQ(itemText(history, 0, 1), L"Maximum quality"); // newest first
    EXPECT_EQ(itemText(history, 0, 7), L"1,234,567");
    EXPECT_EQ(itemText(history, 1, 2), L"New Card");
    EXPECT_EQ(itemText(history, 1, 5), L"64.3");
    EXPECT_EQ(itemText(history, 2, 4), L"1920 \u00d7 1080");
    EXPECT_EQ(comboCount(control(kSlotPreviousCombo)), 4);
    EXPECT_EQ(state.status, L"3 results from 2 graphics cards.  1 unreadable file was skipped.");

    // Default: this card's fixed run against the other card's.
    EXPECT_EQ(state.previousIndex, 0);
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(SendMessageW(control(kSlotPreviousCombo), CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageW(control(kSlotCurrentCombo), CB_GETCURSEL, 0, 0), 2);
    HWND comparison = control(kSlotComparison);
    ASSERT_GT(ListView_GetItemCount(comparison), 0);
    EXPECT_EQ(itemText(comparison, 0, 0), L"Average FPS");
    EXPECT_EQ(itemText(comparison, 0, 1), L"50.0 fps");
    EXPECT_EQ(itemText(comparison, 0, 2), L"100.0 fps");
    // From 50.0 to 100.0 fps is a gain of 50 on a base of 50, hence +100.0%.
    EXPECT_EQ(itemText(comparison, 0, 3), L"+100.0%");
    EXPECT_EQ(comboCount(control(kSlotScenarioCombo)), 2);
    EXPECT_EQ(state.graphScenario, "quiet");
    EXPECT_TRUE(IsWindowEnabled(control(kSlotScenarioCombo)));
    redrawAll(); // frame-time graph above the bars

    // The scenario choice.
    SendMessageW(control(kSlotScenarioCombo), CB_SETCURSEL, 1, 0);
    command(kIdScenarioCombo, CBN_SELCHANGE);
    EXPECT_EQ(state.graphScenario, "finale");

    // The quality record as current through its combo: the graph switches to budgets.
    SendMessageW(control(kSlotCurrentCombo), CB_SETCURSEL, 1, 0);
    command(kIdCurrentCombo, CBN_SELCHANGE);
    EXPECT_EQ(state.currentIndex, 2);
    EXPECT_EQ(state.previousIndex, 0);
    redrawAll();
    // Item 0 is "(none)", which the state stores as index -1.
    SendMessageW(control(kSlotPreviousCombo), CB_SETCURSEL, 0, 0);
    command(kIdPreviousCombo, CBN_SELCHANGE);
    EXPECT_EQ(state.previousIndex, -1);
}

TEST_F(BenchmarksWindowTest, GraphDrawsTheBarsOfTheComparedRecords) {
    storeTwoCards();
    create();
    HWND panel = control(kSlotGraph);
    // These have to equal the colours the panel draws with. Only exact matches are counted, so
    // blended edge pixels do not add to the result.
    const COLORREF previous = RGB(232, 118, 28);
    const COLORREF current = RGB(0, 120, 212);
    // The empty comparison is the control: neither colour appears elsewhere in the panel, so later
    // counts come from the drawn data.
    state.showComparison(-1, -1);
    redrawAll();
    EXPECT_EQ(pixelsOf(panel, previous), 0u);
    EXPECT_EQ(pixelsOf(panel, current), 0u);

    state.showComparison(0, 2); // fixed against quality: budgets, the previous side has none
    redrawAll();
    // Only the current side is checked, because the fixed record holds no quality results to draw.
    EXPECT_GT(pixelsOf(panel, current), 100u);

    state.showComparison(0, 1); // two fixed runs: frame-time lines and bars of both
    redrawAll();
    EXPECT_GT(pixelsOf(panel, previous), 100u);
    EXPECT_GT(pixelsOf(panel, current), 100u);
}

TEST_F(BenchmarksWindowTest, ActivatingARowMakesItCurrent) {
    storeTwoCards();
    create();
    // Builds the notification the list sends on a double click or Enter, so the window's own
    // handler runs without real input.
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = control(kSlotHistory);
    activate.hdr.idFrom = kIdHistoryList;
    activate.hdr.code = LVN_ITEMACTIVATE;
    activate.iItem = 2; // the oldest record, which is the previous one
    SendMessageW(state.hwnd, WM_NOTIFY, kIdHistoryList, reinterpret_cast<LPARAM>(&activate));
    // The default pair was previous 0 and current 1. Making record 0 current would compare it with
    // itself, so the two change places.
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_EQ(state.previousIndex, 1); // its partner on another card
}

TEST_F(BenchmarksWindowTest, NoticeOffersTheCardComparisonUntilDismissed) {
    storeTwoCards();
    // The calibration file has to be saved before create(), since the notice is worked out from it
    // while the window loads.
    CalibrationStore calibration(appendPath(folder.path(), L"calibration.json"));
    CalibrationEntry entry;
    // The only calibrated card is the old one, while the window runs as kMine; that difference
    // gives the "new card" notice, state 1.
    entry.gpuKey = kOld;
    entry.gpuName = "Old Card";
    calibration.add(entry);
    ASSERT_TRUE(calibration.save());
    create();
    EXPECT_EQ(state.noticeState, 1);
    EXPECT_EQ(state.noticeText,
              L"New graphics card detected: New Card (previously Old Card). Your earlier results are kept.");
    EXPECT_TRUE(visible(kSlotNoticeButton));
    wchar_t caption[64] = {};
    GetWindowTextW(control(kSlotNoticeButton), caption, 64);
    EXPECT_STREQ(caption, L"Compare with previous GPU");
    RECT band = state.noticeRect;
    RECT button{};
    GetWindowRect(control(kSlotFirstButton), &button);
    // Passing two points converts both corners of the rectangle from screen to client coordinates,
    // the ones noticeRect uses.
    MapWindowPoints(nullptr, state.hwnd, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.top, band.bottom + state.scaled(10));
    redrawAll();

    // Moves the comparison away from the default first, so that the button has something to
    // change: from -1 and 2 to the two cards' fixed runs, 0 and 1.
    state.showComparison(-1, 2);
    command(kIdNoticeButton);
    EXPECT_EQ(state.previousIndex, 0);
    EXPECT_EQ(state.currentIndex, 1);

    command(kIdDismissButton);
    EXPECT_EQ(state.noticeState, 0);
    EXPECT_FALSE(visible(kSlotNoticeButton));
    // A second store reads the file again, which shows that the dismissal reached the disk and not
    // just the window's memory.
    CalibrationStore reread(appendPath(folder.path(), L"calibration.json"));
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.rememberedGpuKey, kMine);
    // Reloading works the notice out afresh, so it would come back if only the visible state had
    // been cleared.
    state.reload("");
    EXPECT_EQ(state.noticeState, 0); // the store now remembers this card
}

TEST_F(BenchmarksWindowTest, DismissingTheNoResultsNoticeSticksForThatCard) {
    // The one record belongs to the other card, so there is something to compare with but no
    // result for this card: state 2.
    store(record("r1", "fixed", kOld, "Old Card", "2026-01-01T10:00:00Z"));
    create(); // no calibration file: the card has not changed, it only has no results
    EXPECT_EQ(state.noticeState, 2);
    EXPECT_EQ(state.noticeText,
              L"No results yet for New Card. Run the fixed benchmark to compare it with Old Card.");
    command(kIdDismissButton);
    EXPECT_EQ(state.noticeState, 0);
    // The history still has no result for this card, so only the remembered dismissal keeps the
    // notice away.
    state.reload("");
    EXPECT_EQ(state.noticeState, 0);

    // A second state without a window handle is enough, because reload also works before a window
    // exists. It shares no memory with the first, so it can know of the dismissal only from the
    // data folder.
    BenchmarksWindow later; // the next start of the window
    later.gpuKey = kMine;
    later.gpuName = L"New Card";
    later.reload("");
    EXPECT_EQ(later.noticeState, 0);
    // The dismissal is tied to the card's key. A changed device part makes this another card, and
    // the notice returns.
    later.gpuKey = "10de:1234:00000000:a1"; // another card without results still hears of it
    later.gpuName = L"Fourth Card";
    later.reload("");
    EXPECT_EQ(later.noticeState, 2);
}

TEST_F(BenchmarksWindowTest, ExportWritesTheHistoryOrReportsTheFailure) {
    storeTwoCards();
    create();
    const std::wstring json = appendPath(folder.path(), L"out.json");
    // The flag picks the format: true writes JSON, false CSV. Calling this directly avoids the
    // file dialog that the export commands open.
    ASSERT_TRUE(state.exportHistoryTo(json, true));
    EXPECT_EQ(state.status, L"Exported 3 results to " + json);
    JsonValue exported;
    ASSERT_TRUE(JsonValue::parse(test::readRaw(json), exported, nullptr));
    const std::wstring csv = appendPath(folder.path(), L"out.csv");
    ASSERT_TRUE(state.exportHistoryTo(csv, false));
    // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    EXPECT_EQ(test::readRaw(csv).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(g_boxes.empty());

    // The folder "missing" is never created, so the file cannot be opened for writing.
    const std::wstring unwritable = appendPath(appendPath(folder.path(), L"missing"), L"out.json");
    EXPECT_FALSE(state.exportHistoryTo(unwritable, true));
    EXPECT_EQ(state.status, L"Export failed: could not write " + unwritable);
    ASSERT_EQ(g_boxes.size(), 1u);
    // A failure is told twice with the same words, in the status line and in a message box, while
    // the successes above showed no box.
    EXPECT_EQ(g_boxes[0], state.status);
}

// One button press with what the stub child is told to do and what the window must then show. The
// exit code is text because it travels to the child through an environment variable.
struct ChildCase {
    int button;
    const wchar_t* exitCode;
    bool addsRecord;
    const wchar_t* arguments;
    const wchar_t* status;
};

TEST_F(BenchmarksWindowTest, ChildRunsReportTheirOutcome) {
    storeTwoCards();
    create();
    // The stub is looked for in the test program's own folder and writes the arguments it received
    // into the file named below.
    state.programPath = besideTest(L"benchwin_child_stub.exe");
    const std::wstring argumentsFile = appendPath(folder.path(), L"args.txt");
    test::setEnvironment(L"VL_TEST_CHILD_ARGS", argumentsFile.c_str());
    // The cases cover the three endings of benchmarkFinishedText: a new record, exit code 0
    // without a record, and a failing exit code. They also tie the four buttons to their
    // arguments.
    const ChildCase cases[] = {
        {kIdRunFixed, L"0", true, L"/benchmark:fixed",
         L"Benchmark finished. The result has been added to the history."},
        {kIdRunQuick, L"0", false, L"/benchmark:fixed /quick",
         L"The benchmark finished but did not record a result."},
        {kIdRunQuality, L"3", false, L"/benchmark:quality",
         L"The benchmark ended without a result (exit code 3)."},
        {kIdRecalibrate, L"2", false, L"/benchmark:calibrate",
         L"The benchmark ended without a result (exit code 2)."},
    };
    for (const ChildCase& c : cases) {
        // The child takes its environment from this process when it starts, so both variables must
        // be set before the command.
        test::setEnvironment(L"VL_TEST_CHILD_EXIT", c.exitCode);
        test::setEnvironment(L"VL_TEST_CHILD_RECORD", c.addsRecord ? L"1" : L"0");
        // Taken anew for each case, because the first case leaves one more record behind for the
        // others.
        const size_t before = state.history.records.size();
        command(c.button);
        ASSERT_TRUE(state.running) << c.arguments;
        EXPECT_FALSE(IsWindowEnabled(control(kSlotFirstButton)));
        EXPECT_FALSE(IsWindowEnabled(control(kSlotDismissButton)));
        // The 60 seconds are an upper limit; the pump ends as soon as the window has noticed the
        // child's end.
        pumpUntil([&] { return !state.running; }, 60000);
        ASSERT_FALSE(state.running) << c.arguments;
        EXPECT_TRUE(IsWindowEnabled(control(kSlotFirstButton)));
        EXPECT_EQ(toWide(test::readRaw(argumentsFile)), c.arguments);
        EXPECT_EQ(state.status, c.status);
        EXPECT_EQ(state.history.records.size(), before + (c.addsRecord ? 1 : 0));
    }
    // The run just made is compared: this card's newest fixed record is current.
    EXPECT_EQ(state.history.records[static_cast<size_t>(state.currentIndex)].hardware.gpuName, "Stub Card");
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(BenchmarksWindowTest, CaptureRunPassesItsFolderAndReportsFailure) {
    create();
    state.programPath = besideTest(L"benchwin_child_stub.exe");
    // Set after create() and before the command, because the folder name is built when the capture
    // starts. Spaces and the slash have to come out as single dashes.
    state.gpuName = L"Card X 5 / Pro";
    const std::wstring argumentsFile = appendPath(folder.path(), L"args.txt");
    test::setEnvironment(L"VL_TEST_CHILD_ARGS", argumentsFile.c_str());
    test::setEnvironment(L"VL_TEST_CHILD_EXIT", L"2");
    command(kIdCapture);
    ASSERT_TRUE(state.running);
    EXPECT_TRUE(state.captureRunning);
    pumpUntil([&] { return !state.running; }, 60000);
    ASSERT_FALSE(state.running);
    EXPECT_FALSE(state.captureRunning);
    const std::wstring arguments = toWide(test::readRaw(argumentsFile));
    // Compares what the child really received with the folder the window remembers, so a quoting
    // mistake on the way would show.
    EXPECT_EQ(arguments, L"/captureset:\"" + state.captureFolder + L"\"");
    EXPECT_NE(state.captureFolder.find(L"\\comparison-Card-X-5-Pro-"), std::wstring::npos);
    EXPECT_EQ(state.status, L"Capturing the screenshots failed (exit code 2).");
}

TEST_F(BenchmarksWindowTest, WhileRunningOnlyTheContextMenuChangesAnything) {
    storeTwoCards();
    create();
    // Switches the running state on without a child, so the blocked commands can be tried with
    // nothing to wait for.
    state.setRunning(true);
    const std::wstring before = state.status;
    command(kIdExportJson); // would open a file dialog
    command(kIdRunFixed);   // would start a child
    command(kIdDismissButton);
    // An empty list and an unchanged state show that the commands were dropped silently. A failed
    // start would have left a message box.
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(state.running);
    // The combos do not change the comparison either, and show it again.
    const struct {
        size_t slot;
        int id;
    } combos[] = {{kSlotPreviousCombo, kIdPreviousCombo},
                  {kSlotCurrentCombo, kIdCurrentCombo},
                  {kSlotScenarioCombo, kIdScenarioCombo}};
    for (const auto& combo : combos) {
        const LRESULT shown = SendMessageW(control(combo.slot), CB_GETCURSEL, 0, 0);
        // Picks an item other than the shown one, 0 when 1 is shown and otherwise 1, so there is a
        // real change for the window to undo.
        SendMessageW(control(combo.slot), CB_SETCURSEL, shown == 1 ? 0 : 1, 0);
        command(combo.id, CBN_SELCHANGE);
        EXPECT_EQ(SendMessageW(control(combo.slot), CB_GETCURSEL, 0, 0), shown) << combo.id;
    }
    EXPECT_EQ(state.previousIndex, 0);
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(state.graphScenario, "quiet");
    // The context menu works on contextIndex, a record index that a right click would set, so the
    // test sets it before the command.
    state.contextIndex = 2;
    command(kIdCompareAsCurrent);
    EXPECT_EQ(state.currentIndex, 2);
    state.contextIndex = 1;
    command(kIdCompareAsPrevious);
    EXPECT_EQ(state.previousIndex, 1);
    redrawAll(); // the running text
    // Back to idle, so that TearDown does not destroy a window that believes a child is running.
    state.setRunning(false);
}

TEST_F(BenchmarksWindowTest, AChildThatCannotStartLeavesTheWindowIdle) {
    create();
    state.programPath = appendPath(folder.path(), L"no-such-program.exe");
    command(kIdRunFixed);
    EXPECT_FALSE(state.running);
    ASSERT_EQ(g_boxes.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a test for the beginning
    // of the text.
    EXPECT_EQ(g_boxes[0].rfind(L"Could not start the benchmark:\n", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find(L"(0x"), std::wstring::npos);
    EXPECT_TRUE(IsWindowEnabled(control(kSlotFirstButton)));
}

TEST_F(BenchmarksWindowTest, HigherDpiRelaysTheWindow) {
    storeTwoCards();
    create();
    RECT suggested{0, 0, 1500, 1000};
    // 144 dpi is 1.5 times the standard 96. The message carries the value for both axes in WPARAM
    // and the suggested window rectangle in LPARAM.
    SendMessageW(state.hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(state.dpi, 144u);
    RECT window{};
    GetWindowRect(state.hwnd, &window);
    EXPECT_EQ(window.left, 0); // moved to the suggested place
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(state.headerRect.left, 24);
    // Adds up to 165: the header starts at 24, and 45 and three lines of 32 follow.
    EXPECT_EQ(state.headerRect.bottom, 24 + 45 + 3 * 32);
    redrawAll();
}

TEST_F(BenchmarksWindowTest, MinimisingKeepsTheLayout) {
    storeTwoCards();
    create();
    // A copy, not a reference, since a new layout would overwrite the member and the comparison
    // below would prove nothing.
    const RECT status = state.statusRect;
    RECT list{};
    GetWindowRect(control(kSlotHistory), &list);
    ShowWindow(state.hwnd, SW_MINIMIZE);
    redrawAll();
    // A minimised window has no usable client area, and a layout made from it would shrink the
    // controls to nothing.
    EXPECT_TRUE(EqualRect(&status, &state.statusRect));
    ShowWindow(state.hwnd, SW_RESTORE);
    RECT restored{};
    GetWindowRect(control(kSlotHistory), &restored);
    EXPECT_EQ(restored.right - restored.left, list.right - list.left);
    EXPECT_GT(restored.bottom - restored.top, 0);
}

TEST_F(BenchmarksWindowTest, AResizeToTheMinimumSizeRepaintsEveryMovedControl) {
    storeTwoCards();
    create();
    // Lets the first paints finish, so that what is read later comes from the resize.
    pumpUntil([] { return false; }, 300);
    // What a user's drag does: the size changes and only the pending paints run.
    SetWindowPos(state.hwnd, nullptr, 0, 0, 860, 620, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    // redrawAll is left out on purpose: it would repaint everything and hide a control that did
    // not get its own paint.
    pumpUntil([] { return false; }, 300);
    // The run buttons occupy consecutive slots from kSlotFirstButton, so the index can simply be
    // added.
    for (size_t i = 0; i < kRunButtonCount; ++i) {
        const std::vector<uint32_t> pixels = shownPixels(control(kSlotFirstButton + i));
        ASSERT_FALSE(pixels.empty());
        const size_t background =
            static_cast<size_t>(std::count(pixels.begin(), pixels.end(), rgbOf(kWhite)));
        // A painted button shows its face and border; an unpainted one the
        // window's white (or the old status text on it).
        EXPECT_LT(background, pixels.size() / 2) << "button " << i;
    }
}

TEST_F(BenchmarksWindowTest, ALongerTableKeepsItsValueColumnsInView) {
    storeTwoCards();
    create();
    HWND comparison = control(kSlotComparison);
    const struct {
        SIZE size;
        bool roomy; // the value columns keep their full widths
    } cases[] = {{{1228, 660}, true}, {{860, 620}, false}};
    for (const auto& c : cases) {
        // The order matters: the columns are fitted to a short table first, and the longer one
        // then brings a vertical scroll bar that takes width away from them.
        state.showComparison(-1, 2); // a short table, fitted without a scroll bar
        SetWindowPos(state.hwnd, nullptr, 0, 0, c.size.cx, c.size.cy,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        // This check and the one after the pump make sure the table really goes from fitting to
        // scrolling; otherwise the case would pass without testing anything.
        ASSERT_LE(ListView_GetItemCount(comparison), ListView_GetCountPerPage(comparison));
        state.showComparison(0, 1); // two runs of two scenarios: the table scrolls
        pumpUntil([] { return false; }, 200);
        ASSERT_GT(ListView_GetItemCount(comparison), ListView_GetCountPerPage(comparison));
        EXPECT_TRUE(columnsInView(comparison, 4)) << c.size.cx;
        // The flag sits in the loop condition, so the narrow size skips these checks. Column 0
        // holds the row names and is left out.
        for (int column = 1; column <= 3 && c.roomy; ++column) {
            EXPECT_TRUE(columnShowsWhole(comparison, column)) << "column " << column;
        }
    }
}

TEST_F(BenchmarksWindowTest, SystemSummaryIsFilled) {
    state.loadSystemSummary();
    // Holds on a machine without a graphics card too, since the line then says that none was
    // found.
    EXPECT_FALSE(state.gpuLine.empty());
    EXPECT_NE(state.cpuLine.find(L" cores / "), std::wstring::npos);
    EXPECT_NE(state.displayLine, L"Unknown display"); // the virtual screen
}

// The product itself: the second start activates the first window and ends with 0.
TEST(BenchmarksProduct, SecondStartEndsAtOnceAndTheFirstClosesCleanly) {
    test::TestFolder folder;
    // Set in this process so that both started programs inherit it and work in the test's folder.
    test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str());
    auto start = [](PROCESS_INFORMATION& process) {
        std::wstring commandLine = L"\"" + besideTest(L"..\\..\\app\\velarion.scr") + L"\" /benchmarks";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a literal.
        return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process) != FALSE;
    };
    PROCESS_INFORMATION first{};
    ASSERT_TRUE(start(first));
    HWND window = nullptr;
    // Looks for the window 300 times at 100 ms intervals, which gives the program about 30 seconds
    // to show it.
    for (int i = 0; i < 300 && window == nullptr; ++i) {
        Sleep(100);
        window = FindWindowW(kBenchmarksClass, nullptr);
    }
    ASSERT_NE(window, nullptr);
    PROCESS_INFORMATION second{};
    ASSERT_TRUE(start(second));
    ASSERT_EQ(WaitForSingleObject(second.hProcess, 60000), WAIT_OBJECT_0);
    // Starts at a value other than 0, so the check cannot pass if the exit code was never read.
    DWORD code = 99;
    GetExitCodeProcess(second.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // A wait of zero only asks for the state: a timeout means the first program is still running
    // after the second has ended.
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)); // the first stays

    // Posting returns at once, and the wait that follows is what limits how long the program may
    // take to close.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(first.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(first.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // CreateProcessW hands over a thread and a process handle, and both belong to the caller even
    // after the program has ended.
    for (PROCESS_INFORMATION* p : {&first, &second}) {
        CloseHandle(p->hThread);
        CloseHandle(p->hProcess);
    }
    test::setEnvironment(L"VL_DATA_DIR", nullptr);
}

} // namespace
} // namespace vl
