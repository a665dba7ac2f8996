/*
 * Leaves redirected output alone: an output handle of known type ends the work early, as does a
 * failed attach, before either stream is reopened.
 */
#include "app/console_win.h"

#include <cstdio>
#include <windows.h>

namespace vl {

void attachParentConsole() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN) {
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
}

} // namespace vl
