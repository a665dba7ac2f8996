/*
 * Checks the rules that turn window events into the saver's reactions, without opening a window.
 * Each test makes an event, passes it to `saverReaction` with a state, and reads the close reason,
 * the answer and the requests that come back. A close reason is only a request: `beginSaverClose`
 * is the gate that sets `closing` and lets one caller through. The state carries the mouse
 * reference and the rebuilding, closing and display flags between events, and it may be null.
 */
#include "app/saver_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

// A null reason means that the saver stays open. It becomes an empty string here so that the cases
// can compare text.
std::wstring reasonOf(const SaverReaction& reaction) {
    return reaction.closeReason != nullptr ? reaction.closeReason : L"";
}

// `code` carries the number that goes with the kind of event, such as a session code, a timer id
// or a system command.
SaverEvent event(SaverEventKind kind, uint64_t code = 0) {
    SaverEvent e;
    e.kind = kind;
    e.code = code;
    return e;
}

SaverEvent mouseAt(int32_t x, int32_t y, uint64_t tick) {
    SaverEvent e = event(SaverEventKind::MouseMove);
    e.cursorX = x;
    e.cursorY = y;
    e.tick = tick;
    return e;
}

TEST(SaverRules, EventsAndTheirCloseReasonsAndAnswers) {
    struct Case {
        SaverEventKind kind;
        uint64_t code;
        const wchar_t* reason;
        SaverAnswer answer;
    };
    // The reason and the answer are independent: suspending closes and answers One, while painting
    // does not close and answers Zero. Default leaves the message to the system's own handling.
    const Case cases[] = {
        {SaverEventKind::WindowClose, 0, L"WM_CLOSE", SaverAnswer::Zero},
        {SaverEventKind::Key, 0, L"key", SaverAnswer::Zero},
        {SaverEventKind::MouseButton, 0, L"mouse button", SaverAnswer::Zero},
        {SaverEventKind::ActivateApp, 1, L"", SaverAnswer::Zero},
        {SaverEventKind::ActivateApp, 0, L"another application activated", SaverAnswer::Zero},
        {SaverEventKind::SessionChange, 2, L"session change", SaverAnswer::Zero}, // console disconnect
        {SaverEventKind::SessionChange, 4, L"session change", SaverAnswer::Zero}, // remote disconnect
        {SaverEventKind::SessionChange, 6, L"session change", SaverAnswer::Zero}, // log-off
        {SaverEventKind::SessionChange, 7, L"session change", SaverAnswer::Zero}, // lock
        {SaverEventKind::SessionChange, 8, L"", SaverAnswer::Zero},               // unlock
        {SaverEventKind::SessionChange, 3, L"", SaverAnswer::Zero},               // remote connect
        {SaverEventKind::Suspend, 0, L"system suspending", SaverAnswer::One},
        {SaverEventKind::PowerOther, 0, L"", SaverAnswer::One},
        {SaverEventKind::Paint, 0, L"", SaverAnswer::Zero},
        {SaverEventKind::EraseBackground, 0, L"", SaverAnswer::One},
        {SaverEventKind::SetCursor, 0, L"", SaverAnswer::One},
        {SaverEventKind::DisplayChange, 0, L"", SaverAnswer::Zero},
        {SaverEventKind::Timer, 5, L"", SaverAnswer::Default}, // other timers are not ours
        {SaverEventKind::Other, 0, L"", SaverAnswer::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " code " << c.code);
        // A fresh state for each case, so no event can affect the next one.
        SaverRuleState state;
        const SaverReaction reaction = saverReaction(&state, event(c.kind, c.code));
        EXPECT_EQ(reasonOf(reaction), c.reason);
        EXPECT_EQ(reaction.answer, c.answer);
        EXPECT_FALSE(state.closing); // only the close gate sets it
    }
}

TEST(SaverRules, DeactivationDuringARebuildDoesNotClose) {
    SaverRuleState state;
    // Rebuilding the windows can itself take the activation away. The same event closes the saver
    // in the table above, so without this flag a display change could end it.
    state.rebuilding = true;
    EXPECT_EQ(reasonOf(saverReaction(&state, event(SaverEventKind::ActivateApp, 0))), L"");
    EXPECT_EQ(reasonOf(saverReaction(nullptr, event(SaverEventKind::ActivateApp, 0))), L"");
}

TEST(SaverRules, MouseMovesWithinAndAfterTheGracePeriod) {
    SaverRuleState state;
    state.mouseReferenceX = 100;
    state.mouseReferenceY = 100;
    state.mouseReferenceTick = 10000;

    // Any movement in the first 700 ms only moves the reference.
    EXPECT_EQ(reasonOf(saverReaction(&state, mouseAt(400, 300, 10699))), L"");
    EXPECT_EQ(state.mouseReferenceX, 400);
    EXPECT_EQ(state.mouseReferenceY, 300);

    struct Case {
        int32_t dx, dy;
        bool closes;
    };
    // The two distances are added and must exceed 12: 7 + 5 = 12 stays open and 7 + 6 = 13 closes.
    // The straight distance for 7 and 6 is only 9.2, so it is not what counts.
    const Case cases[] = {{7, 5, false}, {-7, -5, false}, {12, 0, false},
                          {7, 6, true},  {0, -13, true},  {-13, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        SaverRuleState copy = state;
        // Exactly 700 ms after the start the grace period is over. The accepted move at 10699 did
        // not start it again, or constant movement would keep it alive.
        const SaverReaction reaction = saverReaction(&copy, mouseAt(400 + c.dx, 300 + c.dy, 10700));
        EXPECT_EQ(reasonOf(reaction), c.closes ? L"mouse moved" : L"");
        EXPECT_EQ(reaction.answer, SaverAnswer::Zero);
        EXPECT_EQ(copy.mouseReferenceX, 400); // the reference stays after the grace period
    }

    // Slow drift adds up: 4 pixels at a time never closes alone, the sum does.
    SaverRuleState drifting = state;
    // Each distance is measured from 400, not from the last position: 4, 8 and 12 pass, and 16 is
    // over the limit.
    EXPECT_EQ(reasonOf(saverReaction(&drifting, mouseAt(404, 300, 20000))), L"");
    EXPECT_EQ(reasonOf(saverReaction(&drifting, mouseAt(408, 300, 20010))), L"");
    EXPECT_EQ(reasonOf(saverReaction(&drifting, mouseAt(412, 300, 20020))), L"");
    EXPECT_EQ(reasonOf(saverReaction(&drifting, mouseAt(416, 300, 20030))), L"mouse moved");

    // A larger threshold from the settings.
    SaverRuleState wide = state;
    wide.mouseThreshold = 50;
    // The limit itself is still allowed: 40 is below 50, and 51 closes.
    EXPECT_EQ(reasonOf(saverReaction(&wide, mouseAt(440, 300, 20000))), L"");
    EXPECT_EQ(reasonOf(saverReaction(&wide, mouseAt(451, 300, 20000))), L"mouse moved");
}

TEST(SaverRules, MouseMovesWithoutStateWhileRebuildingOrClosing) {
    SaverRuleState rebuilding;
    rebuilding.rebuilding = true;
    const SaverReaction during = saverReaction(&rebuilding, mouseAt(5000, 5000, 100000));
    EXPECT_EQ(during.answer, SaverAnswer::Default);
    EXPECT_EQ(reasonOf(during), L"");
    // A move during a rebuild must not touch the reference either, since the windows are changing.
    EXPECT_EQ(rebuilding.mouseReferenceX, 0);

    EXPECT_EQ(saverReaction(nullptr, mouseAt(5000, 5000, 100000)).answer, SaverAnswer::Default);

    SaverRuleState closing;
    closing.closing = true;
    // Far outside the threshold, yet no second reason is given once closing has begun.
    EXPECT_EQ(reasonOf(saverReaction(&closing, mouseAt(5000, 5000, 100000))), L"");
}

TEST(SaverRules, OnlyTheFirstCloseRequestPasses) {
    SaverRuleState state;
    // Several events can ask to close at nearly the same time. The first call sets the flag and
    // returns true, so the work of closing runs once; a null state never passes.
    EXPECT_TRUE(beginSaverClose(&state));
    EXPECT_TRUE(state.closing);
    EXPECT_FALSE(beginSaverClose(&state));
    EXPECT_FALSE(beginSaverClose(nullptr));
}

TEST(SaverRules, DisplayStatePausesAndResumes) {
    SaverRuleState state;
    // Code 0 is off, 1 is on and 2 is dimmed. Only 0 pauses the rendering.
    SaverReaction off = saverReaction(&state, event(SaverEventKind::DisplayState, 0));
    EXPECT_TRUE(state.displayOff);
    EXPECT_EQ(std::wstring(off.displayLog), L"off (rendering paused)");
    EXPECT_EQ(off.answer, SaverAnswer::One);
    EXPECT_EQ(reasonOf(off), L"");

    SaverReaction dimmed = saverReaction(&state, event(SaverEventKind::DisplayState, 2));
    EXPECT_FALSE(state.displayOff); // dimmed counts as on
    EXPECT_EQ(std::wstring(dimmed.displayLog), L"on");
    // Switches the display off again, so that the next event with code 1 has a real change to
    // report.
    saverReaction(&state, event(SaverEventKind::DisplayState, 0));
    EXPECT_EQ(std::wstring(saverReaction(&state, event(SaverEventKind::DisplayState, 1)).displayLog), L"on");
    EXPECT_FALSE(state.displayOff);
}

TEST(SaverRules, DisplayChangeTimerPostsTheRebuildUnlessClosing) {
    SaverRuleState state;
    // A display change does not rebuild at once but starts a timer. Its event then stops the timer
    // and posts the rebuild.
    EXPECT_TRUE(saverReaction(&state, event(SaverEventKind::DisplayChange)).startRebuildTimer);

    const SaverReaction fired = saverReaction(&state, event(SaverEventKind::Timer, kDisplayChangeTimerId));
    EXPECT_TRUE(fired.killRebuildTimer);
    EXPECT_TRUE(fired.postRebuild);
    EXPECT_EQ(fired.answer, SaverAnswer::Zero);

    state.closing = true;
    const SaverReaction late = saverReaction(&state, event(SaverEventKind::Timer, kDisplayChangeTimerId));
    // The timer is stopped even while closing, as it would otherwise fire again; only the rebuild
    // is dropped.
    EXPECT_TRUE(late.killRebuildTimer);
    EXPECT_FALSE(late.postRebuild);
    EXPECT_FALSE(saverReaction(nullptr, event(SaverEventKind::Timer, kDisplayChangeTimerId)).postRebuild);
}

TEST(SaverRules, SystemCommandsThatAreSwallowed) {
    struct Case {
        uint64_t wParam;
        bool swallowed;
    };
    // The low four bits are masked off before the comparison: 0xF143 becomes 0xF140 and is
    // swallowed.
    const Case cases[] = {
        {0xF040, true},  {0xF050, true}, {0xF100, true},
        {0xF130, true},  {0xF140, true}, {0xF143, true}, // the low four bits are the system's own
        {0xF060, false},                                 // close
        {0xF020, false},                                 // minimise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        // A null state is enough, because these answers depend on the command alone.
        EXPECT_EQ(saverReaction(nullptr, event(SaverEventKind::SystemCommand, c.wParam)).answer,
                  c.swallowed ? SaverAnswer::Zero : SaverAnswer::Default);
    }
}

} // namespace
} // namespace vl
