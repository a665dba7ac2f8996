#pragma once
// The window procedure of the benchmark window class "VelarionBench".

#include <windows.h>

namespace vl {

// Draws nothing and shows no cursor; Esc and WM_CLOSE raise benchmarkCancelled
// and leave the window alone (its owner destroys it after the run).
LRESULT CALLBACK benchmarkWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vl
