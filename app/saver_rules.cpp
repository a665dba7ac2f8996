/*
 * Maps each decoded window event to a SaverReaction, which only describes what to do; the window
 * procedure makes the system calls. saverReaction picks the rule by event kind and may change the
 * mouse reference or displayOff on the way. A close reason is only a request: the caller passes it
 * through beginSaverClose, which alone sets closing here. A null state is accepted by each
 * function that takes one.
 */
#include "app/saver_rules.h"

#include <cstdlib>

namespace vl {
namespace {

constexpr uint64_t kConsoleDisconnect = 2;
constexpr uint64_t kRemoteDisconnect = 4;
constexpr uint64_t kSessionLogoff = 6;
constexpr uint64_t kSessionLock = 7;

constexpr uint64_t kCommandMask = 0xFFF0;
constexpr uint64_t kNextWindow = 0xF040;
constexpr uint64_t kPrevWindow = 0xF050;
constexpr uint64_t kKeyMenu = 0xF100;
constexpr uint64_t kTaskList = 0xF130;
constexpr uint64_t kScreenSave = 0xF140;

SaverReaction answer(SaverAnswer value, const wchar_t* closeReason = nullptr) {
    SaverReaction reaction;
    reaction.answer = value;
    reaction.closeReason = closeReason;
    return reaction;
}

// After the grace period the reference stays put, so slow drift adds up.
SaverReaction mouseMoved(SaverRuleState* state, const SaverEvent& event) {
    // During a rebuild the windows are replaced under the cursor, so moves seen then say nothing
    // about the user.
    if (state == nullptr || state->rebuilding) {
        return answer(SaverAnswer::Default);
    }
    // Moves inside the grace period shift the position but not the tick, so the period cannot be
    // prolonged. With a reference tick of 10000, a move at 10699 still re-anchors and one at 10700
    // is measured.
    if (event.tick - state->mouseReferenceTick < kMouseGraceMs) {
        state->mouseReferenceX = event.cursorX;
        state->mouseReferenceY = event.cursorY;
        return answer(SaverAnswer::Zero);
    }
    // The distance is the sum of both axes, widened to 64 bits so the subtraction cannot overflow.
    // With a threshold of 12, 7 right and 5 down gives 12 and stays open; 7 and 6 gives 13 and
    // closes.
    const int64_t moved = std::llabs(static_cast<int64_t>(event.cursorX) - state->mouseReferenceX) +
                          std::llabs(static_cast<int64_t>(event.cursorY) - state->mouseReferenceY);
    if (moved > state->mouseThreshold && !state->closing) {
        return answer(SaverAnswer::Zero, L"mouse moved");
    }
    return answer(SaverAnswer::Zero);
}

SaverReaction displayState(SaverRuleState* state, uint64_t value) {
    SaverReaction reaction = answer(SaverAnswer::One);
    // Only 0 pauses drawing; dimmed (2) counts as on.
    const bool off = value == 0;
    if (state != nullptr) {
        state->displayOff = off;
    }
    reaction.displayLog = off ? L"off (rendering paused)" : L"on";
    return reaction;
}

} // namespace

bool sessionChangeCloses(uint64_t code) {
    return code == kConsoleDisconnect || code == kRemoteDisconnect || code == kSessionLogoff ||
           code == kSessionLock;
}

bool systemCommandSwallowed(uint64_t wParam) {
    // Windows uses the low four bits of a system command internally, so they are cleared before
    // comparing: 0xF043 becomes 0xF040 and matches.
    const uint64_t command = wParam & kCommandMask;
    return command == kNextWindow || command == kPrevWindow || command == kKeyMenu || command == kTaskList ||
           command == kScreenSave;
}

bool beginSaverClose(SaverRuleState* state) {
    if (state == nullptr || state->closing) {
        return false;
    }
    state->closing = true;
    return true;
}

SaverReaction saverReaction(SaverRuleState* state, const SaverEvent& event) {
    switch (event.kind) {
    case SaverEventKind::Paint: {
        SaverReaction reaction = answer(SaverAnswer::Zero);
        // Without validation the update region would stay dirty and Windows would keep sending
        // paint messages.
        reaction.validate = true;
        return reaction;
    }
    case SaverEventKind::EraseBackground:
        return answer(SaverAnswer::One);
    case SaverEventKind::SetCursor: {
        SaverReaction reaction = answer(SaverAnswer::One);
        reaction.hideCursor = true;
        return reaction;
    }
    case SaverEventKind::WindowClose:
        return answer(SaverAnswer::Zero, L"WM_CLOSE");
    case SaverEventKind::Key:
        return answer(SaverAnswer::Zero, L"key");
    case SaverEventKind::MouseButton:
        return answer(SaverAnswer::Zero, L"mouse button");
    case SaverEventKind::MouseMove:
        return mouseMoved(state, event);
    case SaverEventKind::ActivateApp:
        // Replacing the saver's own windows can deactivate the application too, so a deactivation
        // during a rebuild does not close.
        if (event.code == 0 && state != nullptr && !state->rebuilding) {
            return answer(SaverAnswer::Zero, L"another application activated");
        }
        return answer(SaverAnswer::Zero);
    case SaverEventKind::SessionChange:
        return answer(SaverAnswer::Zero, sessionChangeCloses(event.code) ? L"session change" : nullptr);
    case SaverEventKind::Suspend:
        return answer(SaverAnswer::One, L"system suspending");
    case SaverEventKind::DisplayState:
        return displayState(state, event.code);
    case SaverEventKind::PowerOther:
        return answer(SaverAnswer::One);
    case SaverEventKind::DisplayChange: {
        SaverReaction reaction = answer(SaverAnswer::Zero);
        reaction.startRebuildTimer = true;
        return reaction;
    }
    case SaverEventKind::Timer: {
        if (event.code != kDisplayChangeTimerId) {
            return answer(SaverAnswer::Default);
        }
        SaverReaction reaction = answer(SaverAnswer::Zero);
        // A window timer repeats until it is killed, so leaving it would ask for another rebuild
        // every 600 ms.
        reaction.killRebuildTimer = true;
        reaction.postRebuild = state != nullptr && !state->closing;
        return reaction;
    }
    case SaverEventKind::SystemCommand:
        return answer(systemCommandSwallowed(event.code) ? SaverAnswer::Zero : SaverAnswer::Default);
    case SaverEventKind::Other:
        break;
    }
    return answer(SaverAnswer::Default);
}

} // namespace vl
