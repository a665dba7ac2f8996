/*
 * Runs the benchmarks window from class registration to the quit message. runBenchmarksWindow
 * prepares common controls and GDI+, fills a BenchmarksWindow on its stack and hands that object's
 * address to CreateWindowExW; WM_NCCREATE stores it in the window's user data, where later
 * messages find it. WM_CREATE makes the fonts and child controls. WM_SIZE leads to layout(), which
 * measures texts, gets the places from computeWindowLayout, keeps the rectangles of the painted
 * areas and moves the controls. The dpi member drives fonts, column widths and layout, so it has
 * to be set before any of them is refreshed.
 */
#include "ui/benchmarks/benchmarks_window_win.h"

#include "core/text.h"
#include "resources/resource_ids.h"
#include "settings/registry.h"
#include "ui/benchmarks/gdiplus_win.h"
#include "ui/benchmarks/system_summary.h"
#include "ui/benchmarks/window_paint_win.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace vl {
namespace {

struct ControlSpec {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    // Index into BenchmarksWindow::controls, kept apart from the row's position so that the Tab
    // order can change without moving a slot. The notice button is the ninth row, for example, but
    // sits in slot 14.
    size_t slot;
};

// WS_TABSTOP is what IsDialogMessageW in the message loop looks for; the graph panel's row leaves
// it out, so Tab passes over the panel.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the selected row marked while the focus is in another control.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

// Creation order is the Tab order.
const ControlSpec kControls[] = {
    {kIdRunFixed, L"Button", L"Run fixed benchmark", kButtonStyle, 0, 0},
    {kIdRunQuick, L"Button", L"Run quick benchmark", kButtonStyle, 0, 1},
    {kIdRunQuality, L"Button", L"Run maximum quality benchmark", kButtonStyle, 0, 2},
    {kIdRecalibrate, L"Button", L"Recalibrate", kButtonStyle, 0, 3},
    {kIdCapture, L"Button", L"Capture comparison screenshots", kButtonStyle, 0, 4},
    {kIdExportJson, L"Button", L"Export JSON\u2026", kButtonStyle, 0, 5},
    {kIdExportCsv, L"Button", L"Export CSV\u2026", kButtonStyle, 0, 6},
    {kIdOpenFolder, L"Button", L"Open folder", kButtonStyle, 0, 7},
    {kIdNoticeButton, L"Button", L"Compare with previous GPU", kButtonStyle, 0, kSlotNoticeButton},
    {kIdDismissButton, L"Button", L"Dismiss", kButtonStyle, 0, kSlotDismissButton},
    {kIdHistoryList, WC_LISTVIEWW, L"", kListStyle, WS_EX_CLIENTEDGE, kSlotHistory},
    {kIdPreviousCombo, WC_COMBOBOXW, L"", kComboStyle, 0, kSlotPreviousCombo},
    {kIdCurrentCombo, WC_COMBOBOXW, L"", kComboStyle, 0, kSlotCurrentCombo},
    {kIdComparisonList, WC_LISTVIEWW, L"", kListStyle, WS_EX_CLIENTEDGE, kSlotComparison},
    {kIdScenarioCombo, WC_COMBOBOXW, L"", kComboStyle, 0, kSlotScenarioCombo},
    {kIdGraphPanel, kBenchmarkGraphClass, L"", WS_CHILD | WS_VISIBLE, 0, kSlotGraph},
};

// Title and alignment of a column. The widths come from a separate list matched by index, so a
// column added or moved here needs the same change in historyColumnWidths or
// comparisonColumnWidths.
struct ColumnSpec {
    const wchar_t* title;
    bool right;
};
const ColumnSpec kHistoryColumns[] = {
    {L"Date", false},   {L"Kind", false},          {L"GPU", false},
    {L"Driver", false}, {L"Resolution", false},    {L"Avg FPS", true},
    {L"1% low", true},  {L"Particles @ 60", true}, {L"Version", false},
};
const ColumnSpec kComparisonColumns[] = {
    {L"Metric", false}, {L"Previous", true}, {L"Current", true}, {L"Change %", true}};

// A point is 1/72 inch, so the pixel height is points * dpi / 72: 9 points give 12 at 96 dpi and
// 18 at 144. The minus sign asks GDI to match the character height instead of the cell height. The
// caller owns the font and has to delete it.
HFONT createUiFont(UINT dpi, int points, int weight, const wchar_t* face) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(points, static_cast<int>(dpi), 72);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // Copies at most LF_FACESIZE characters including the terminator, so a longer name is cut
    // instead of running past the array.
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// `widths` holds unscaled values and needs at least `count` entries, because it is indexed in step
// with `columns`.
void addColumns(HWND list, const ColumnSpec* columns, size_t count, const std::vector<int>& widths,
                UINT dpi) {
    for (size_t i = 0; i < count; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[i].right ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = scaleForDpi(widths[i], dpi);
        // LVCOLUMNW is also used to read columns back, hence its non-const pointer; inserting a
        // column does not write to the title.
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        column.iSubItem = static_cast<int>(i);
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
}

void prepareList(HWND list) {
    SetWindowTheme(list, L"Explorer", nullptr);
    const DWORD extended = LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT;
    // The first `extended` is the mask: these three bits are set and the list's other extended
    // styles stay as they are.
    ListView_SetExtendedListViewStyleEx(list, extended, extended);
}

// Runs inside WM_CREATE, after the fonts and dpi are set. Positions and sizes are placeholders
// until layout() moves the controls.
void createControls(BenchmarksWindow& state) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlSpec& spec : kControls) {
        // The string_view makes this compare characters, not pointers. A drop-down combo's
        // creation height includes its opened list, so 10 would leave no room for entries.
        const bool combo = spec.className == std::wstring_view(WC_COMBOBOXW);
        // For a child window the menu parameter carries the control id, which comes back in the
        // low word of WM_COMMAND's wParam.
        state.controls[spec.slot] = CreateWindowExW(
            spec.exStyle, spec.className, spec.text, spec.style, 0, 0, 10, combo ? 200 : 10, state.hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
    }
    HWND history = state.control(kSlotHistory);
    prepareList(history);
    addColumns(history, kHistoryColumns, std::size(kHistoryColumns), historyColumnWidths(), state.dpi);
    HWND comparison = state.control(kSlotComparison);
    prepareList(comparison);
    // Without group view the list would not show its rows under group headers.
    ListView_EnableGroupView(comparison, TRUE);
    addColumns(comparison, kComparisonColumns, std::size(kComparisonColumns), comparisonColumnWidths(),
               state.dpi);
}

// Called by EnumChildWindows, with the font handle travelling as the LPARAM. Returning TRUE
// continues the enumeration; FALSE would leave the remaining children with their old font.
BOOL CALLBACK setFontOnChild(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

// The reported length may be larger than the real one, so it only sizes the buffer, with one more
// place for the terminator. The text is then cut to the count actually copied, which is 0 for an
// empty caption or a failure.
std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// A control and its target place. Hidden controls are listed too, because moveControls is also
// what hides them.
struct ControlMove {
    HWND control;
    ControlPlace place;
};

// Moves the controls in one batch. Each moved control repaints itself at its
// new place; the window's own painting leaves the children out (it clips
// them), so a control moved without a repaint would show stale pixels.
void moveControls(const std::vector<ControlMove>& moves) {
    auto flagsOf = [](const ControlPlace& place) {
        // SWP_NOZORDER keeps the sibling order that Tab follows and makes the null insert-after
        // handle irrelevant.
        return SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
               (place.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    };
    HDWP batch = BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (const ControlMove& m : moves) {
        if (batch != nullptr) {
            // The call may return a different handle, so the result has to replace the old one.
            // Null means the batch is gone: the loop then skips the other moves and
            // EndDeferWindowPos must not be called.
            batch = DeferWindowPos(batch, m.control, nullptr, m.place.x, m.place.y, m.place.width,
                                   m.place.height, flagsOf(m.place));
        }
    }
    if (batch != nullptr && EndDeferWindowPos(batch)) {
        return;
    }
    // The batch could not be had (it drops every move when it fails): one at a time.
    for (const ControlMove& m : moves) {
        SetWindowPos(m.control, nullptr, m.place.x, m.place.y, m.place.width, m.place.height,
                     flagsOf(m.place));
    }
}

RECT toRect(const PixelRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Works from the client width, which leaves out the list's border, so the list must already have
// its new size when this runs.
void fitColumns(HWND list, const std::vector<int>& nominal, size_t flexible, UINT dpi) {
    RECT client{};
    GetClientRect(list, &client);
    const std::vector<int> widths = fitColumnWidths(nominal, flexible, client.right - client.left, dpi);
    for (size_t i = 0; i < widths.size(); ++i) {
        ListView_SetColumnWidth(list, static_cast<int>(i), widths[i]);
    }
}

// Fills `out` with the text widths that the layout needs, in the normal font.
void measureTexts(const BenchmarksWindow& state, LayoutInput& in) {
    // The DC is borrowed and has to go back through ReleaseDC. fontNormal must already fit the
    // current dpi, or the buttons would be sized for the wrong text height.
    HDC dc = GetDC(state.hwnd);
    auto width = [&](const std::wstring& text) { return textExtentIn(dc, text, state.fontNormal).cx; };
    for (size_t i = 0; i < kRunButtonCount; ++i) {
        // Reads the live caption, so a button whose text was changed gets a fitting width at the
        // next layout.
        in.buttonTextWidths[i] = width(windowText(state.control(kSlotFirstButton + i)));
    }
    // Measured from the state and not from the button, so the width is right even if the button
    // still carries its earlier caption.
    in.noticeButtonTextWidth = width(noticeButtonText(static_cast<NoticeState>(state.noticeState)));
    // The same wording as in kControls; both have to change together for the width to fit.
    in.dismissTextWidth = width(L"Dismiss");
    ReleaseDC(state.hwnd, dc);
}

// The order matters: fonts and column widths depend on dpi, the controls must exist before they
// can be given a font, and reload comes last, when there are controls to fill.
void onCreate(BenchmarksWindow& state) {
    state.dpi = GetDpiForWindow(state.hwnd);
    state.createFonts();
    createControls(state);
    state.applyFontToChildren();
    state.setComboDroppedWidths();
    state.reload(std::string());
}

void onDpiChanged(BenchmarksWindow& state, WPARAM wParam, const RECT& suggested) {
    // Set before the window is resized, because SetWindowPos can send WM_SIZE, and that nested
    // layout already needs the new value. The two words of wParam carry the same dpi.
    state.dpi = HIWORD(wParam);
    // This deletes the fonts the children are using, so they have to get the new handles straight
    // afterwards.
    state.createFonts();
    state.applyFontToChildren();
    state.setComboDroppedWidths();
    SetWindowPos(state.hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Windows sends WM_SIZE only when the size really changes. The explicit call also covers a
    // suggested rectangle of the same size, where the children would otherwise keep their old
    // places.
    state.layout();
}

BenchmarksWindow* stateOf(HWND window) {
    return reinterpret_cast<BenchmarksWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Width and height as a share of the monitor's work area, at most the
// preferred size, centred.
void sizeToWorkArea(HWND window, UINT dpi) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    // On a 1920 x 1040 work area at 96 dpi the shares are 1843 and 977, so the preferred 1440 x
    // 920 wins and the window starts 240 from the left and 60 from the top. A work area 1366 wide
    // gives 1311.
    const int width = std::min(workWidth * 96 / 100, MulDiv(1440, static_cast<int>(dpi), 96));
    const int height = std::min(workHeight * 94 / 100, MulDiv(920, static_cast<int>(dpi), 96));
    // work.left and work.top are added because a monitor's work area need not begin at 0, for
    // instance beside a docked taskbar.
    SetWindowPos(window, nullptr, work.left + (workWidth - width) / 2, work.top + (workHeight - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool registerClasses() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = benchmarksWndProc;
    main.hInstance = instance;
    main.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(VL_IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    main.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(VL_IDI_APP), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    main.lpszClassName = kBenchmarksClass;
    WNDCLASSEXW graph{};
    graph.cbSize = sizeof graph;
    graph.lpfnWndProc = benchmarkGraphWndProc;
    graph.hInstance = instance;
    graph.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    graph.lpszClassName = kBenchmarkGraphClass;
    // A class already registered by an earlier window of this process is fine.
    const bool mainOk = RegisterClassExW(&main) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    // GetLastError belongs to the latest failing call, so each registration is checked before the
    // next one starts.
    const bool graphOk = RegisterClassExW(&graph) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return mainOk && graphOk;
}

} // namespace

BenchmarksWindow::BenchmarksWindow() : calibration(std::wstring()) {}

int BenchmarksWindow::scaled(int value) const {
    return scaleForDpi(value, dpi);
}

// Can be called again after a dpi change, as it first deletes the fonts it made before. Controls
// keep the old handles until applyFontToChildren runs.
void BenchmarksWindow::createFonts() {
    deleteFonts();
    fontNormal = createUiFont(dpi, 9, 400, L"Segoe UI");
    fontSemibold = createUiFont(dpi, 9, 600, L"Segoe UI Semibold");
    fontTitle = createUiFont(dpi, 15, 600, L"Segoe UI Semibold");
    fontSmall = createUiFont(dpi, 8, 400, L"Segoe UI");
}

void BenchmarksWindow::deleteFonts() {
    // Goes through the members' addresses so that each handle is also reset to null, which makes a
    // repeated call do nothing.
    for (HFONT* font : {&fontNormal, &fontSemibold, &fontTitle, &fontSmall}) {
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    }
}

void BenchmarksWindow::applyFontToChildren() {
    // The enumeration also reaches children of children, so the header inside a list view gets the
    // font as well.
    EnumChildWindows(hwnd, setFontOnChild, reinterpret_cast<LPARAM>(fontNormal));
}

void BenchmarksWindow::setComboDroppedWidths() {
    for (size_t slot : {kSlotPreviousCombo, kSlotCurrentCombo}) {
        // The width is in pixels, so it has to be sent again when the dpi changes.
        SendMessageW(control(slot), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(scaled(560)), 0);
    }
}

void BenchmarksWindow::layout() {
    // The history list stands for the whole set of controls: before createControls there is
    // nothing to measure or move.
    if (control(kSlotHistory) == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    if (client.right <= client.left || client.bottom <= client.top) {
        return; // minimised: laid out again when restored
    }
    LayoutInput in;
    in.clientWidth = client.right - client.left;
    in.clientHeight = client.bottom - client.top;
    in.dpi = dpi;
    in.noticeState = noticeState;
    measureTexts(*this, in);
    const WindowLayout out = computeWindowLayout(in);

    // These areas have no control of their own, so their rectangles are kept for later;
    // invalidateStatus, for one, reads statusRect.
    headerRect = toRect(out.header);
    noticeRect = toRect(out.notice);
    statusRect = toRect(out.status);
    historyCaptionRect = toRect(out.historyCaption);
    comparisonCaptionRect = toRect(out.comparisonCaption);
    graphsCaptionRect = toRect(out.graphsCaption);
    previousLabelRect = toRect(out.previousLabel);
    currentLabelRect = toRect(out.currentLabel);
    scenarioLabelRect = toRect(out.scenarioLabel);
    std::vector<ControlMove> moves;
    for (size_t i = 0; i < kRunButtonCount; ++i) {
        moves.push_back({control(kSlotFirstButton + i), out.buttons[i]});
    }
    moves.insert(moves.end(), {{control(kSlotNoticeButton), out.noticeButton},
                               {control(kSlotDismissButton), out.dismissButton},
                               {control(kSlotHistory), out.historyList},
                               {control(kSlotPreviousCombo), out.previousCombo},
                               {control(kSlotCurrentCombo), out.currentCombo},
                               {control(kSlotComparison), out.comparisonList},
                               {control(kSlotScenarioCombo), out.scenarioCombo},
                               {control(kSlotGraph), out.graphPanel}});
    moveControls(moves);
    // Comes after the moves, because the columns are fitted to the lists' new client widths.
    fitColumns(control(kSlotHistory), historyColumnWidths(), kHistoryFlexibleColumn, dpi);
    fitComparisonColumns();
    // Everything: the painted areas moved as well, and a control that kept its
    // place may have had a moved one's old pixels over it.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void BenchmarksWindow::fitComparisonColumns() {
    fitColumns(control(kSlotComparison), comparisonColumnWidths(), kComparisonFlexibleColumn, dpi);
}

// Called before the window is created, so that the card's key and the summary lines are in place
// when onCreate calls reload.
void BenchmarksWindow::loadSystemSummary() {
    const Settings settings = loadSettings();
    const SystemSummary summary = buildSystemSummary(readSystemFacts(settings.Adapter));
    gpuKey = summary.gpuKey;
    gpuName = summary.gpuName;
    gpuLine = summary.gpuLine;
    cpuLine = summary.cpuLine;
    displayLine = summary.displayLine;
}

void BenchmarksWindow::onPaint() {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    paintDoubleBuffered(dc, client, fontNormal, [&](HDC memory) { paintHeaderAndCaptions(memory, client); });
    EndPaint(hwnd, &paint);
}

int BenchmarksWindow::showMessage(const std::wstring& text, UINT icon) {
    auto* box = messageBox != nullptr ? messageBox : MessageBoxW;
    return box(hwnd, text.c_str(), kBenchmarksCaption, icon);
}

void BenchmarksWindow::invalidateStatus() {
    // The rectangle dates from the last layout(); before the first one it is empty and nothing is
    // repainted. FALSE skips the background erase.
    InvalidateRect(hwnd, &statusRect, FALSE);
}

LRESULT CALLBACK benchmarksWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // hwnd is set here because CreateWindowExW has not returned yet when WM_CREATE needs the
    // handle. The result of DefWindowProcW is passed on, since FALSE would cancel the creation.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* state = static_cast<BenchmarksWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        state->hwnd = window;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    BenchmarksWindow* state = stateOf(window);
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no pointer is
    // stored yet.
    if (state == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_CREATE:
        onCreate(*state);
        return 0;
    case WM_SIZE:
        state->layout();
        return 0;
    case WM_PAINT:
        state->onPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done, because onPaint draws the client area through a buffer and a
        // separate erase would flicker.
        return 1;
    case WM_DESTROY:
        // Ends the message loop with exit code 0. The state object is not freed here; it belongs
        // to the caller.
        PostQuitMessage(0);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = state->scaled(860);
        info->ptMinTrackSize.y = state->scaled(620);
        return 0;
    }
    case WM_DPICHANGED:
        onDpiChanged(*state, wParam, *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_NOTIFY:
        // The sender of some notifications acts on the answer, so it is returned and not replaced
        // by 0.
        return state->onNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
        state->onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case kMsgRunFinished:
        state->onRunFinished(static_cast<DWORD>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The token is zeroed first, so that 0 tells stopBenchmarksUi there is nothing to end. A caller
// that gets false still has to call stopBenchmarksUi, because GDI+ may be running by then.
bool startBenchmarksUi(ULONG_PTR& gdiplusToken) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Gdiplus::GdiplusStartupInput input;
    gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    return registerClasses();
}

void stopBenchmarksUi(ULONG_PTR gdiplusToken) {
    if (gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }
}

// `state` must outlive the window, which keeps its address. WM_CREATE has already been handled
// when CreateWindowExW returns.
HWND createBenchmarksWindow(BenchmarksWindow& state) {
    HWND window = CreateWindowExW(0, kBenchmarksClass, kBenchmarksCaption,
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 800,
                                  600, nullptr, nullptr, GetModuleHandleW(nullptr), &state);
    if (window == nullptr) {
        return nullptr;
    }
    // The window gets its real size while still hidden, once its dpi is known, so the 800 x 600
    // start size is not seen.
    sizeToWorkArea(window, GetDpiForWindow(window));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

int runBenchmarksWindow() {
    // Searches the top-level windows by class, including those of other processes, which is how a
    // second start finds the first one. A minimised window is restored first, as bringing it to
    // the front does not open it.
    if (HWND existing = FindWindowW(kBenchmarksClass, nullptr)) {
        if (IsIconic(existing)) {
            ShowWindow(existing, SW_RESTORE);
        }
        SetForegroundWindow(existing);
        return 0;
    }
    ULONG_PTR gdiplusToken = 0;
    if (!startBenchmarksUi(gdiplusToken)) {
        stopBenchmarksUi(gdiplusToken);
        return 1;
    }
    BenchmarksWindow state;
    state.loadSystemSummary();
    if (createBenchmarksWindow(state) == nullptr) {
        stopBenchmarksUi(gdiplusToken);
        return 1;
    }
    MSG message{};
    BOOL got = 0;
    // GetMessageW returns -1 on an error, which a plain non-zero test would take for a message.
    // `got` is kept because only 0, the quit message, makes wParam an exit code.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        // Gives this ordinary window Tab and arrow key navigation. A message it has handled must
        // not be dispatched again.
        if (!IsDialogMessageW(state.hwnd, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // After the quit message the window and its children are destroyed, so no control uses these
    // fonts any more.
    state.deleteFonts();
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kBenchmarksClass, &info) && info.hIconSm != nullptr) {
        DestroyIcon(info.hIconSm);
    }
    stopBenchmarksUi(gdiplusToken);
    return got == 0 ? static_cast<int>(message.wParam) : 0;
}

} // namespace vl
