// Painting of the benchmarks window's own surface: heading, system summary,
// notice band, status line, captions and legend swatches.
#include "ui/benchmarks/benchmarks_window_win.h"
#include "ui/benchmarks/window_paint_win.h"

namespace vl {
namespace {

// DT_VCENTER has no effect in DrawText without DT_SINGLELINE, so the two go together.
constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER;
// For texts whose length isn't known in advance; they end in dots instead of being cut mid-letter.
constexpr UINT kLineEllipsis = kLine | DT_END_ELLIPSIS;

RECT rect(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

void paintSummaryRows(const BenchmarksWindow& w, HDC dc) {
    const wchar_t* labels[] = {L"Graphics card", L"Processor", L"Display"};
    // Pointers avoid copying the strings on each paint; they stay valid because w outlives the
    // call.
    const std::wstring* lines[] = {&w.gpuLine, &w.cpuLine, &w.displayLine};
    const RECT& h = w.headerRect;
    for (int i = 0; i < 3; ++i) {
        // The rows start below the strip of 30 that holds the heading. Each row is a whole
        // multiple of the rounded height, so neighbouring rows meet without a gap or overlap at
        // any DPI.
        const int top = h.top + w.scaled(32) + i * w.scaled(21);
        const int bottom = top + w.scaled(21);
        drawTextIn(dc, labels[i], rect(h.left, top, h.left + w.scaled(110), bottom), w.fontNormal,
                   kSecondaryColour, kLine);
        drawTextIn(dc, *lines[i], rect(h.left + w.scaled(110), top, h.right, bottom), w.fontNormal,
                   kTextColour, kLineEllipsis);
    }
}

void paintNotice(const BenchmarksWindow& w, HDC dc) {
    // State 0 means no notice; the layout hides the notice buttons then, so there is nothing to
    // paint or to measure against.
    if (w.noticeState == 0) {
        return;
    }
    // The border is the outer fill showing around the inner one. It is inset by one unscaled pixel
    // and stays a thin line at high DPI. The order matters, as the larger fill would cover the
    // smaller.
    fillRectWith(dc, w.noticeRect, kNoticeBorder);
    RECT inner = w.noticeRect;
    InflateRect(&inner, -1, -1);
    fillRectWith(dc, inner, kNoticeFill);
    RECT button{};
    GetWindowRect(w.control(kSlotNoticeButton), &button);
    // GetWindowRect answers in screen coordinates, but painting uses those of the client area. The
    // count of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, w.hwnd, reinterpret_cast<POINT*>(&button), 2);
    // The text ends a little before the notice button, the left one of the two, so a long notice
    // is shortened and doesn't run beneath it.
    drawTextIn(dc, w.noticeText,
               rect(w.noticeRect.left + w.scaled(12), w.noticeRect.top, button.left - w.scaled(12),
                    w.noticeRect.bottom),
               w.fontSemibold, kTextColour, kLineEllipsis);
}

void paintStatus(const BenchmarksWindow& w, HDC dc) {
    // While a run is going on, its message hides the stored status, which shows again on the first
    // paint afterwards. captureRunning matters just within a run.
    if (w.running) {
        const wchar_t* text =
            w.captureRunning ? L"Capturing comparison screenshots\u2026 this takes a minute; please wait."
                             : L"Running\u2026 the screen will show fireworks; do not touch the mouse.";
        drawTextIn(dc, text, w.statusRect, w.fontSemibold, kRunningColour, kLineEllipsis);
    } else {
        // Status texts can end in a path. The path ellipsis cuts the middle and keeps as much as
        // it can after the last backslash, so the file name stays readable.
        drawTextIn(dc, w.status, w.statusRect, w.fontNormal, kSecondaryColour, kLine | DT_PATH_ELLIPSIS);
    }
}

void drawLegendSwatch(const BenchmarksWindow& w, HDC dc, const RECT& label, COLORREF colour,
                      const wchar_t* word) {
    // The swatch is centred on the label's middle, 5 up and 5 down, which makes a square of 10 at
    // 96 DPI. The word starts at 16 and so leaves a gap of 6.
    const int mid = label.top + (label.bottom - label.top) / 2;
    fillRectWith(dc, rect(label.left, mid - w.scaled(5), label.left + w.scaled(10), mid + w.scaled(5)),
                 colour);
    drawTextIn(dc, word, rect(label.left + w.scaled(16), label.top, label.right, label.bottom), w.fontNormal,
               kTextColour, kLine);
}

void paintCaptions(const BenchmarksWindow& w, HDC dc) {
    drawTextIn(dc, L"History", w.historyCaptionRect, w.fontSemibold, kTextColour, kLine);
    // The hint shares the caption's rectangle and is kept apart from it by its right alignment.
    drawTextIn(dc, L"Double-click a result to compare it; right-click for more", w.historyCaptionRect,
               w.fontSmall, kFaintColour, kLineEllipsis | DT_RIGHT);
    drawTextIn(dc, L"Comparison", w.comparisonCaptionRect, w.fontSemibold, kTextColour, kLine);
    drawTextIn(dc, L"Graphs", w.graphsCaptionRect, w.fontSemibold, kTextColour, kLine);
    drawTextIn(dc, L"Scenario", w.scenarioLabelRect, w.fontNormal, kSecondaryColour, kLine | DT_RIGHT);
    drawLegendSwatch(w, dc, w.previousLabelRect, kPreviousColour, L"Previous");
    drawLegendSwatch(w, dc, w.currentLabelRect, kCurrentColour, L"Current");
}

} // namespace

// The white fill has to come first, since it covers the whole client area and would erase whatever
// was painted before it.
void BenchmarksWindow::paintHeaderAndCaptions(HDC dc, const RECT& client) {
    fillRectWith(dc, client, kWhite);
    drawTextIn(dc, L"Benchmarks",
               rect(headerRect.left, headerRect.top, headerRect.right, headerRect.top + scaled(30)),
               fontTitle, kTextColour, DT_SINGLELINE);
    paintSummaryRows(*this, dc);
    paintNotice(*this, dc);
    paintStatus(*this, dc);
    paintCaptions(*this, dc);
}

} // namespace vl
