// The benchmarks window's data: history list, record choices, comparison
// table with coloured changes, scenario choice and the new-card notice.
#include "ui/benchmarks/benchmarks_window_win.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/text.h"
#include "ui/benchmarks/notice_memory.h"
#include "ui/benchmarks/record_texts.h"
#include "ui/benchmarks/run_texts.h"

#include <commctrl.h>
#include <windowsx.h>

namespace vl {
namespace {

// Needs at least one cell, since column 0 is set while inserting and the others afterwards. The
// parameter is an index into the caller's data, which rowParameter or the custom drawing reads
// back, so rows need not stand in the same order as that data.
void insertRow(HWND list, int position, LPARAM parameter, const std::wstring* cells, size_t count,
               int groupId) {
    LVITEMW item{};
    // A groupId of 0 means an ungrouped list, and the flag is then left out so that the control
    // ignores the field.
    item.mask = LVIF_TEXT | LVIF_PARAM | (groupId > 0 ? LVIF_GROUPID : 0);
    item.iItem = position;
    item.lParam = parameter;
    item.iGroupId = groupId;
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    // The later cells use the row the control returns, not the one asked for. On failure it is -1
    // and the loop does not run.
    const int row = ListView_InsertItem(list, &item);
    for (size_t column = 1; column < count && row >= 0; ++column) {
        ListView_SetItemText(list, row, static_cast<int>(column),
                             const_cast<wchar_t*>(cells[column].c_str()));
    }
}

// Returns -1 for a row that does not exist or cannot be read, the same value that stands for "no
// record" in the combos.
LPARAM rowParameter(HWND list, int row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !ListView_GetItem(list, &item)) {
        return -1;
    }
    return item.lParam;
}

// CB_ADDSTRING appends only in a combo without sorting. comboRecords relies on that, because it is
// matched to the items by position.
void addComboItem(HWND combo, const std::wstring& text) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The combo item whose record is `index` ("(none)" when not listed).
int comboItemFor(const std::vector<int32_t>& comboRecords, int32_t index) {
    // Entry 0 is the -1 of "(none)", so an index of -1 finds item 0 by itself. With three records
    // the list is {-1, 2, 1, 0}, and record 2 is item 1.
    for (size_t i = 0; i < comboRecords.size(); ++i) {
        if (comboRecords[i] == index) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The reverse of comboItemFor. Without a selection the combo answers with a negative value, which
// is caught before the cast to an unsigned index and becomes -1, "no record".
int32_t comboRecord(const BenchmarksWindow& w, size_t slot) {
    const LRESULT selection = SendMessageW(w.control(slot), CB_GETCURSEL, 0, 0);
    if (selection < 0 || static_cast<size_t>(selection) >= w.comboRecords.size()) {
        return -1;
    }
    return w.comboRecords[static_cast<size_t>(selection)];
}

// A combo item's text, read at whatever length it has.
std::wstring comboItemText(HWND combo, LRESULT item) {
    if (item < 0) {
        return std::wstring();
    }
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length <= 0) {
        return std::wstring();
    }
    // The reported length leaves out the terminator, but CB_GETLBTEXT writes one, hence the extra
    // character. The resize afterwards drops it again, or empties the text if reading failed.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got =
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::wstring selectedComboText(HWND combo) {
    return comboItemText(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

// Selects the item that reads exactly `name` (scenario names differ in
// letter case too), or none.
void selectScenarioItem(HWND combo, const std::string& name) {
    // Items are read and compared here because CB_FINDSTRINGEXACT ignores letter case and would
    // take "Bloom" for "bloom".
    const std::wstring wanted = toWide(name);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT selected = -1;
    // An empty name skips the search, so selected stays -1, and CB_SETCURSEL with -1 clears the
    // selection.
    for (LRESULT i = 0; i < count && selected < 0 && !name.empty(); ++i) {
        if (comboItemText(combo, i) == wanted) {
            selected = i;
        }
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so this does not lead back into
    // onComboChanged.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Rebuilds the list from the two compared records. The former choice is handed to
// chooseGraphScenario, and its answer is stored before the item is selected, so the combo and the
// graph follow the same name.
void fillScenarioCombo(BenchmarksWindow& w, const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    HWND combo = w.control(kSlotScenarioCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const std::vector<std::string> names = graphScenarioNames(previous, current);
    for (const std::string& name : names) {
        addComboItem(combo, toWide(name));
    }
    w.graphScenario = chooseGraphScenario(names, w.graphScenario);
    selectScenarioItem(combo, w.graphScenario);
    EnableWindow(combo, names.empty() ? FALSE : TRUE);
}

void fillComparisonTable(BenchmarksWindow& w, const BenchmarkRecord* previous,
                         const BenchmarkRecord* current) {
    HWND list = w.control(kSlotComparison);
    // Redrawing is off while the list is emptied and filled, so the user does not see the rows
    // come and go. Every path must reach the call that turns it on again.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // Deleting the items leaves the groups behind, so they are removed separately before new ones
    // are inserted.
    ListView_RemoveAllGroups(list);
    const ComparisonTable table = buildComparisonTable(previous, current);
    // The rows on screen carry an index into this list as their parameter, and
    // comparisonCustomDraw uses it to pick colours. The list and the table therefore have to be
    // replaced together.
    w.comparison = table.rows;
    // Groups go in before the rows, since a row names its group by id when it is inserted.
    for (const ComparisonGroup& group : table.groups) {
        LVGROUP header{};
        header.cbSize = sizeof header;
        header.mask = LVGF_HEADER | LVGF_GROUPID;
        header.pszHeader = const_cast<wchar_t*>(group.header.c_str());
        header.iGroupId = group.id;
        ListView_InsertGroup(list, -1, &header);
    }
    int position = 0;
    for (const ComparisonTableRow& row : table.shown) {
        insertRow(list, position++, static_cast<LPARAM>(row.rowIndex), row.cells.data(), row.cells.size(),
                  row.groupId);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    w.fitComparisonColumns(); // a longer table may have brought a scroll bar
    InvalidateRect(list, nullptr, TRUE);
}

COLORREF changeColour(ChangeTone tone) {
    switch (tone) {
    case ChangeTone::Better:
        return RGB(16, 124, 16);
    case ChangeTone::Worse:
        return RGB(196, 43, 28);
    case ChangeTone::Neutral:
        break;
    }
    return RGB(150, 148, 146);
}

// Custom drawing goes down in stages: the control asks for the list, then for a row, then for a
// cell. The first two answers request the next stage, and one return value serves both because
// CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW are the same number.
LRESULT comparisonCustomDraw(const BenchmarksWindow& w, NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // Set anew for each cell, because a colour chosen for one column would otherwise carry
        // over to the next ones in the row.
        draw.clrText = RGB(32, 31, 30);
        const LPARAM index = draw.nmcd.lItemlParam;
        if (index >= 0 && static_cast<size_t>(index) < w.comparison.size()) {
            const ComparisonRow& row = w.comparison[static_cast<size_t>(index)];
            // Column 3 shows the change and is coloured by its tone. Columns 1 and 2 show the base
            // and current values and turn grey when that side has none.
            if (draw.iSubItem == 3) {
                draw.clrText = changeColour(changeTone(row));
            } else if ((draw.iSubItem == 1 && !row.hasBase) || (draw.iSubItem == 2 && !row.hasCurrent)) {
                draw.clrText = RGB(150, 148, 146);
            }
        }
        // Tells the control that the drawing attributes were changed, so that it uses the colour
        // set above.
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void showContextMenu(BenchmarksWindow& w, int row) {
    // Stored before the menu opens, because the chosen command arrives later as a WM_COMMAND that
    // carries just the id. onCommand then takes the record from contextIndex.
    w.contextIndex = static_cast<int32_t>(rowParameter(w.control(kSlotHistory), row));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kIdCompareAsPrevious, L"Compare as Previous");
    AppendMenuW(menu, MF_STRING, kIdCompareAsCurrent, L"Compare as Current");
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, w.hwnd, nullptr);
    DestroyMenu(menu);
}

} // namespace

// The order matters: the combos must be filled before the default comparison selects items in
// them, and layout() comes last, when the notice and status text are known.
void BenchmarksWindow::reload(const std::string& kind) {
    history.load(std::wstring());
    calibration.load();
    fillHistoryList();
    fillCompareCombos();
    selectDefaultComparison(kind);
    updateNewGpuNotice();
    // A status that is already set is kept. onRunFinished uses this to let the text about a
    // finished capture survive the reload.
    if (!running && status.empty()) {
        status = historySummaryText(history);
    }
    layout();
}

// Lists the records from last to first. With three records, rows 0, 1 and 2 carry the parameters
// 2, 1 and 0. The loop tests before it decrements, so an empty history is handled without the
// unsigned counter wrapping inside the body.
void BenchmarksWindow::fillHistoryList() {
    HWND list = control(kSlotHistory);
    ListView_DeleteAllItems(list);
    int position = 0;
    for (size_t i = history.records.size(); i-- > 0;) {
        const auto cells = historyRowCells(history.records[i], utcToLocalTime);
        insertRow(list, position++, static_cast<LPARAM>(i), cells.data(), cells.size(), 0);
    }
}

// Both combos and comboRecords are built in the same order, last record first after "(none)".
// Adding an item to one of them alone would make selections point at the wrong record.
void BenchmarksWindow::fillCompareCombos() {
    comboRecords.clear();
    for (size_t slot : {kSlotPreviousCombo, kSlotCurrentCombo}) {
        SendMessageW(control(slot), CB_RESETCONTENT, 0, 0);
        addComboItem(control(slot), L"(none)");
    }
    comboRecords.push_back(-1);
    for (size_t i = history.records.size(); i-- > 0;) {
        const std::wstring label = recordComboLabel(history.records[i], utcToLocalTime);
        addComboItem(control(kSlotPreviousCombo), label);
        addComboItem(control(kSlotCurrentCombo), label);
        comboRecords.push_back(static_cast<int32_t>(i));
    }
}

void BenchmarksWindow::selectDefaultComparison(const std::string& kind) {
    const ComparedPair pair = vl::selectDefaultComparison(history, gpuKey, kind);
    showComparison(pair.previous, pair.current);
}

// The indices are stored first, since selectComparedRecords and the graph's painting read them
// from the window. The scenario combo is refilled before the graph is invalidated, so the next
// paint finds a scenario chosen for the new pair.
void BenchmarksWindow::showComparison(int32_t previous, int32_t current) {
    previousIndex = previous;
    currentIndex = current;
    selectComparedRecords();
    const BenchmarkRecord* previousRecord = recordAt(history, previous);
    const BenchmarkRecord* currentRecord = recordAt(history, current);
    fillScenarioCombo(*this, previousRecord, currentRecord);
    fillComparisonTable(*this, previousRecord, currentRecord);
    // No erase is requested, because the graph panel fills its own background.
    InvalidateRect(control(kSlotGraph), nullptr, FALSE);
}

void BenchmarksWindow::selectComparedRecords() {
    SendMessageW(control(kSlotPreviousCombo), CB_SETCURSEL,
                 static_cast<WPARAM>(comboItemFor(comboRecords, previousIndex)), 0);
    SendMessageW(control(kSlotCurrentCombo), CB_SETCURSEL,
                 static_cast<WPARAM>(comboItemFor(comboRecords, currentIndex)), 0);
}

// When the change is reported, the combo already shows the user's new item. The stored choice has
// not been touched yet, so selecting from it puts the old item back.
void BenchmarksWindow::undoComboChoice(int id) {
    if (id == kIdScenarioCombo) {
        selectScenarioItem(control(kSlotScenarioCombo), graphScenario);
    } else {
        selectComparedRecords();
    }
}

void BenchmarksWindow::updateNewGpuNotice() {
    const GpuNotice notice = newGpuNotice(gpuKey, gpuName, history, calibration, dismissedNoticeGpuKey());
    noticeState = static_cast<int32_t>(notice.state);
    noticeText = notice.text;
    SetWindowTextW(control(kSlotNoticeButton), noticeButtonText(notice.state));
}

void BenchmarksWindow::dismissNotice() {
    // Loaded again so that the save below starts from the stored state and not from the copy read
    // at the last reload.
    calibration.load();
    if (calibration.gpuChanged(gpuKey)) {
        calibration.rememberedGpuKey = gpuKey;
        calibration.save();
    }
    // Remembering the card in the calibration store only ends a notice about
    // a card change; the "No results yet" notice must stay away as well.
    if (!gpuKey.empty() && !rememberDismissedNotice(gpuKey)) {
        logMessage(L"benchmarks: could not remember the dismissed notice in %ls",
                   defaultNoticeMemoryPath().c_str());
    }
    // The notice goes away even if it could not be remembered; the next reload works out its state
    // afresh and may bring it back.
    noticeState = 0;
    layout();
}

// The button has two jobs, depending on the notice: it shows a comparison across cards at once, or
// it starts the child run listed for its id.
void BenchmarksWindow::onNoticeButton() {
    if (noticeState == static_cast<int32_t>(NoticeState::CompareAcrossCards)) {
        const ComparedPair pair = previousGpuComparison(history, gpuKey);
        showComparison(pair.previous, pair.current);
        return;
    }
    const ChildRun* run = childRunForCommand(kIdNoticeButton);
    startBenchmarkProcess(run->arguments, run->kind, false);
}

// A new scenario affects the graph alone, so the table is left as it is. For a record combo both
// selections are read again and the whole comparison is rebuilt.
void BenchmarksWindow::onComboChanged(int id) {
    if (id == kIdScenarioCombo) {
        graphScenario = toNarrow(selectedComboText(control(kSlotScenarioCombo)));
        InvalidateRect(control(kSlotGraph), nullptr, FALSE);
        return;
    }
    showComparison(comboRecord(*this, kSlotPreviousCombo), comboRecord(*this, kSlotCurrentCombo));
}

LRESULT BenchmarksWindow::onNotify(NMHDR& header) {
    if (header.idFrom == kIdHistoryList && header.code == LVN_ITEMACTIVATE) {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        // Turns the activated row into a record index. With no row under the activation the result
        // is -1, recordAt finds nothing and the comparison stays unchanged.
        const int32_t index = static_cast<int32_t>(rowParameter(control(kSlotHistory), activate.iItem));
        if (recordAt(history, index) != nullptr) {
            const ComparedPair pair = activateHistoryRecord(history, {previousIndex, currentIndex}, index);
            showComparison(pair.previous, pair.current);
        }
        return 0;
    }
    if (header.idFrom == kIdHistoryList && header.code == NM_RCLICK) {
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        // A right click on the empty part of the list reports row -1 and opens no menu.
        if (click.iItem >= 0) {
            showContextMenu(*this, click.iItem);
        }
        return 0;
    }
    if (header.idFrom == kIdComparisonList && header.code == NM_CUSTOMDRAW) {
        // The list view acts on this value, so the caller has to pass it back as the result of
        // WM_NOTIFY.
        return comparisonCustomDraw(*this, reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    }
    return 0;
}

} // namespace vl
