#pragma once
// The saver windows' rules as a pure function: which user and system events
// end the screensaver (and with which reason), when drawing pauses for a
// display that is off, and how a display change turns into a delayed
// rebuild. The window procedure decodes a message into a SaverEvent, asks
// saverReaction and carries the reaction out. Main thread.

#include <cstdint>

namespace vl {

// The part of the run state that the rules read and write.
struct SaverRuleState {
    bool closing = false;
    bool rebuilding = false;
    bool displayOff = false;
    int32_t mouseReferenceX = 0; // cursor position of the mouse rule, screen pixels
    int32_t mouseReferenceY = 0;
    uint64_t mouseReferenceTick = 0; // start of the grace period, milliseconds
    int32_t mouseThreshold = 12;     // pixels of movement that close
};

inline constexpr uint64_t kMouseGraceMs = 700;
inline constexpr uint32_t kDisplayChangeTimerId = 1;
inline constexpr uint32_t kDisplayChangeDelayMs = 600;

enum class SaverEventKind {
    Paint,
    EraseBackground,
    SetCursor,
    WindowClose,
    Key,         // key or system key down
    MouseButton, // any button down or a wheel turn
    MouseMove,
    ActivateApp,   // `code` non-zero: activation, 0: deactivation
    SessionChange, // `code`: the session change code
    Suspend,       // the system is suspending
    DisplayState,  // console display state changed; `code`: 0 off, 1 on, 2 dimmed
    PowerOther,    // any other power broadcast
    DisplayChange,
    Timer,         // `code`: the timer id
    SystemCommand, // `code`: the command's wParam
    Other,
};

struct SaverEvent {
    SaverEventKind kind = SaverEventKind::Other;
    uint64_t code = 0;
    int32_t cursorX = 0, cursorY = 0; // the cursor now, screen pixels (mouse moves)
    uint64_t tick = 0;                // milliseconds now (mouse moves)
};

enum class SaverAnswer { Zero, One, Default };

struct SaverReaction {
    SaverAnswer answer = SaverAnswer::Default;
    const wchar_t* closeReason = nullptr; // close the saver with this reason
    bool validate = false;                // validate the window's whole area (paint)
    bool hideCursor = false;
    bool startRebuildTimer = false; // (re)start the display-change timer
    bool killRebuildTimer = false;
    bool postRebuild = false;            // post the rebuild message to the thread
    const wchar_t* displayLog = nullptr; // "on" or "off (rendering paused)"
};

// `state` is null before and after a run; the rules that need it then do nothing.
SaverReaction saverReaction(SaverRuleState* state, const SaverEvent& event);

// The one gate of every close: true (and `closing` set) only for the first
// request of a run.
bool beginSaverClose(SaverRuleState* state);

// Session change codes that end the screensaver: console or remote
// disconnect, log-off and lock.
bool sessionChangeCloses(uint64_t code);
// Task switching, the key menu and a nested screensaver start are swallowed.
bool systemCommandSwallowed(uint64_t wParam);

} // namespace vl
