/*
 * Connects the Win32 messages of the saver windows to the rules. saverWndProc decodes each message
 * into a SaverEvent, asks saverReaction, and carries out the reaction field by field. A close goes
 * through requestSaverClose and reaches the main loop as WM_QUIT; a rebuild reaches it as a thread
 * message. Neither destroys a window inside the procedure.
 */
#include "app/saver_win.h"

#include "core/log.h"

#include <wtsapi32.h>

namespace vl {
namespace {

// Takes lParam before wParam, the reverse of the window procedure's order. Whatever is neither a
// suspend nor a readable display state stays PowerOther, which the rules answer with 1.
SaverEvent powerEvent(LPARAM lParam, WPARAM wParam) {
    SaverEvent event;
    event.kind = SaverEventKind::PowerOther;
    if (wParam == PBT_APMSUSPEND) {
        event.kind = SaverEventKind::Suspend;
    } else if (wParam == PBT_POWERSETTINGCHANGE && lParam != 0) {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
        // The payload's meaning depends on the GUID, and its length is checked before four bytes
        // are read from it.
        if (IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) &&
            setting->DataLength >= sizeof(DWORD)) {
            DWORD value = 0;
            // Data is a byte array, so the value is copied out instead of read through a cast
            // pointer.
            memcpy(&value, setting->Data, sizeof(value));
            event.kind = SaverEventKind::DisplayState;
            event.code = value;
        }
    }
    return event;
}

SaverEvent decodeMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    SaverEvent event;
    // Set for every message, because activation, session change, timer and system command all
    // carry their code in wParam.
    event.code = wParam;
    switch (message) {
    case WM_PAINT:
        event.kind = SaverEventKind::Paint;
        break;
    case WM_ERASEBKGND:
        event.kind = SaverEventKind::EraseBackground;
        break;
    case WM_SETCURSOR:
        event.kind = SaverEventKind::SetCursor;
        break;
    case WM_CLOSE:
        event.kind = SaverEventKind::WindowClose;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        event.kind = SaverEventKind::Key;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        event.kind = SaverEventKind::MouseButton;
        break;
    case WM_MOUSEMOVE: {
        // The message's own coordinates are client coordinates of one window;
        // the rule compares screen positions.
        event.kind = SaverEventKind::MouseMove;
        POINT cursor{};
        GetCursorPos(&cursor);
        event.cursorX = cursor.x;
        event.cursorY = cursor.y;
        event.tick = GetTickCount64();
        break;
    }
    case WM_ACTIVATEAPP:
        event.kind = SaverEventKind::ActivateApp;
        break;
    case WM_WTSSESSION_CHANGE:
        event.kind = SaverEventKind::SessionChange;
        break;
    case WM_POWERBROADCAST:
        return powerEvent(lParam, wParam);
    case WM_DISPLAYCHANGE:
        event.kind = SaverEventKind::DisplayChange;
        break;
    case WM_TIMER:
        event.kind = SaverEventKind::Timer;
        break;
    case WM_SYSCOMMAND:
        event.kind = SaverEventKind::SystemCommand;
        break;
    default:
        event.kind = SaverEventKind::Other;
        break;
    }
    return event;
}

// Copies the threshold from the settings on every message, so a value written only to the rules
// lasts until the next one. Null outside a run, which the rules accept.
SaverRuleState* ruleState() {
    SaverState* state = saverState();
    if (state == nullptr) {
        return nullptr;
    }
    state->rules.mouseThreshold = state->settings.MouseThreshold;
    return &state->rules;
}

} // namespace

void requestSaverClose(const wchar_t* reason) {
    SaverState* state = saverState();
    // Also stops requests outside a run, since a null state never passes the gate.
    if (!beginSaverClose(state != nullptr ? &state->rules : nullptr)) {
        return;
    }
    logMessage(L"saver: closing (%ls)", reason);
    // Posts to the calling thread's queue, so this must run on the main thread, where
    // drainMessages picks up WM_QUIT.
    PostQuitMessage(0);
}

LRESULT CALLBACK saverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const SaverReaction reaction = saverReaction(ruleState(), decodeMessage(message, wParam, lParam));
    if (reaction.validate) {
        ValidateRect(window, nullptr);
    }
    if (reaction.hideCursor) {
        SetCursor(nullptr);
    }
    if (reaction.displayLog != nullptr) {
        logMessage(L"saver: display %ls", reaction.displayLog);
    }
    if (reaction.startRebuildTimer) {
        // Setting the same id on the same window replaces the running timer, so a burst of display
        // changes keeps pushing the rebuild back to 600 ms after the last one.
        SetTimer(window, kDisplayChangeTimerId, kDisplayChangeDelayMs, nullptr);
    }
    if (reaction.killRebuildTimer) {
        KillTimer(window, kDisplayChangeTimerId);
    }
    if (reaction.postRebuild) {
        // With a null window the message goes to the thread's queue. Rebuilding right here would
        // destroy the window whose procedure is still running.
        PostMessageW(nullptr, kRebuildSaverMessage, 0, 0);
    }
    if (reaction.closeReason != nullptr) {
        requestSaverClose(reaction.closeReason);
    }
    switch (reaction.answer) {
    // For WM_CLOSE this keeps DefWindowProcW from destroying the window, which stays until
    // stopSaver.
    case SaverAnswer::Zero:
        return 0;
    case SaverAnswer::One:
        return 1;
    case SaverAnswer::Default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace vl
