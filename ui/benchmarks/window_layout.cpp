/*
 * Turns a client size, a DPI value and measured text widths into the rectangles and control places
 * of the benchmarks window, and fits table columns to their list. It makes no window calls, so the
 * arithmetic can be tested by itself. computeWindowLayout works from top to bottom: the header
 * fixes where the notice goes, the notice where the buttons go, and the last button row where the
 * status line and both columns below it start. Nominal lengths are for 96 DPI and pass through
 * scaleForDpi.
 */
#include "ui/benchmarks/window_layout.h"

#include <algorithm>
#include <cstdlib>

namespace vl {

// Rounds to the nearest pixel with halves away from zero, by adding 48 to the magnitude before
// dividing by 96: 21 at 144 DPI is (3024 + 48) / 96 = 32. The cast to long long is needed for the
// sign as well as the range, because int times uint32_t would be unsigned and spoil negative
// values.
int scaleForDpi(int value, uint32_t dpi) {
    const long long product = static_cast<long long>(value) * dpi;
    const long long half = 48;
    return static_cast<int>(product >= 0 ? (product + half) / 96 : -((-product + half) / 96));
}

namespace {

// Binds the DPI so that nominal lengths read as S(16). Measured text widths are pixels already and
// must not go through it.
struct Scaler {
    uint32_t dpi;
    int operator()(int value) const { return scaleForDpi(value, dpi); }
};

ControlPlace place(int x, int y, int width, int height) {
    return ControlPlace{x, y, width, height, true};
}

// Notice band and its two buttons; returns the y below the band (or `y`).
int layoutNotice(const LayoutInput& in, const Scaler& S, int m, int y, WindowLayout& out) {
    const int W = in.clientWidth;
    if (in.noticeState == 0) {
        out.notice = {};
        out.noticeButton = out.dismissButton = ControlPlace{0, 0, 0, 0, false};
        return y;
    }
    out.notice = {m, y, W - m, y + S(42)};
    const int buttonY = y + (S(42) - S(28)) / 2;
    const int dismissWidth = S(28) + in.dismissTextWidth;
    // The buttons are placed from the right edge inwards. At 1400 wide and 96 DPI, with a dismiss
    // text of 45, this button is 73 wide and runs from 1303 to 1376; the notice button ends 8
    // before it, at 1295.
    out.dismissButton = place(W - m - S(8) - dismissWidth, buttonY, dismissWidth, S(28));
    const int noticeWidth = S(28) + in.noticeButtonTextWidth;
    out.noticeButton = place(W - m - S(16) - noticeWidth - dismissWidth, buttonY, noticeWidth, S(28));
    return out.notice.bottom + S(10);
}

// The run button row, wrapped when too narrow; returns the top of the last row.
int layoutButtons(const LayoutInput& in, const Scaler& S, int m, int y, WindowLayout& out) {
    int x = m;
    for (size_t i = 0; i < kRunButtonCount; ++i) {
        const int width = std::max(S(88), S(28) + in.buttonTextWidths[i]);
        // The gap is added before the wrap test, so it counts towards the width but vanishes when
        // this button starts a new row.
        if (i == 5) {
            x += S(16); // the export and folder buttons stand apart
        }
        // The test for x != m keeps a button that is wider than the row at the row's start;
        // without it an empty row would come first.
        if (x + width > in.clientWidth - m && x != m) {
            x = m;
            y += S(30) + S(8);
        }
        out.buttons[i] = place(x, y, width, S(30));
        x += width + S(8);
    }
    return y;
}

} // namespace

WindowLayout computeWindowLayout(const LayoutInput& in) {
    const Scaler S{in.dpi};
    const int W = in.clientWidth;
    const int H = in.clientHeight;
    const int m = S(16);
    WindowLayout out;
    // Each summary line is rounded by itself, as in painting: at 144 DPI three lines take 3 * 32 =
    // 96, where S(63) would give 95.
    out.header = {m, m, W - m, m + S(30) + 3 * S(21)};
    int y = layoutNotice(in, S, m, out.header.bottom + S(10), out);
    const int lastRowTop = layoutButtons(in, S, m, y, out);
    out.status = {m, lastRowTop + S(30) + S(8), W - m, lastRowTop + S(30) + S(8) + S(24)};

    const int t = out.status.bottom + S(10);
    // The left column gets 58% of what margins and gutter leave, rounded down; the right one takes
    // the rest up to the margin.
    const int leftWidth = (W - 2 * m - S(20)) * 58 / 100;
    const int rightX = m + leftWidth + S(20);
    // Height below the captions down to the bottom margin. It can turn negative in a very low
    // window, which is why the heights taken from it have a minimum.
    const int available = H - m - S(24) - t;

    out.historyCaption = {m, t, m + leftWidth, t + S(24)};
    out.historyList = place(m, t + S(24), leftWidth, std::max(S(90), available * 34 / 100));
    const int listBottom = out.historyList.y + out.historyList.height;

    const int c = listBottom + S(14);
    out.comparisonCaption = {m, c, m + leftWidth, c + S(24)};
    const int y1 = c + S(24) + S(2);
    out.previousLabel = {m, y1, m + S(66), y1 + S(24)};
    // For a Win32 drop-down box the height includes the opened list, so S(320) is not what the
    // closed box occupies; the rows are just S(32) apart.
    out.previousCombo = place(m + S(66), y1, leftWidth - S(66), S(320));
    const int y2 = y1 + S(32);
    out.currentLabel = {m, y2, m + S(66), y2 + S(24)};
    out.currentCombo = place(m + S(66), y2, leftWidth - S(66), S(320));
    out.comparisonList = place(m, y2 + S(34), leftWidth, std::max(S(80), H - m - (y2 + S(34))));

    out.graphsCaption = {rightX, t, W - m, t + S(24)};
    out.scenarioLabel = {W - m - S(220) - S(70), t, W - m - S(220) - S(8), t + S(24)};
    out.scenarioCombo = place(W - m - S(220), t - S(1), S(220), S(320));
    // Taking S(8) off the height balances the S(8) added to the top, so the panel ends at the
    // bottom margin like the comparison list.
    out.graphPanel = place(rightX, t + S(24) + S(8), W - m - rightX, std::max(S(120), available - S(8)));
    return out;
}

// Gives the flexible column the room the others leave. If that is less than 65% of its nominal
// width, the others shrink, down to 85%, and after that the flexible column may give way.
std::vector<int> fitColumnWidths(const std::vector<int>& nominal96, size_t flexible, int clientWidth,
                                 uint32_t dpi) {
    std::vector<int> widths(nominal96.size(), 0);
    // Also catches an empty list, for which no index is valid.
    if (flexible >= nominal96.size()) {
        return widths;
    }
    int others = 0;
    for (size_t i = 0; i < nominal96.size(); ++i) {
        if (i != flexible) {
            others += scaleForDpi(nominal96[i], dpi);
        }
    }
    const int flexibleWidth =
        std::max(scaleForDpi(nominal96[flexible], dpi) * 65 / 100, clientWidth - others);
    double shrink = 1.0;
    // The test for others > 0 prevents a division by zero when the flexible column is the sole one
    // or the rest are 0 wide.
    if (clientWidth < others + flexibleWidth && others > 0) {
        shrink = std::max(0.85, static_cast<double>(clientWidth - flexibleWidth) / others);
    }
    int total = 0;
    for (size_t i = 0; i < nominal96.size(); ++i) {
        if (i != flexible) {
            // Truncation can leave a few pixels over; the flexible column picks them up below.
            widths[i] = static_cast<int>(scaleForDpi(nominal96[i], dpi) * shrink);
            total += widths[i];
        }
    }
    widths[flexible] = std::max(flexibleWidth, clientWidth - total);
    // When only the flexible column's own floor would push the last columns
    // out of view, it gives way down to half its width: a table a little too
    // narrow then still shows every column, its flexible texts cut short.
    const int half = scaleForDpi(nominal96[flexible], dpi) / 2;
    // For 438 pixels the comparison columns take 298 and leave 140; the floor of 149 is too wide,
    // but 140 is at least half of 230, so it is used. With less than half left the floor stays and
    // the table is wider than its list.
    if (total + widths[flexible] > clientWidth && clientWidth - total >= half) {
        widths[flexible] = clientWidth - total;
    }
    return widths;
}

// Widths at 96 DPI, in the cell order of historyRowCells; the 180 belongs to the graphics card
// name, the flexible column.
const std::vector<int>& historyColumnWidths() {
    static const std::vector<int> widths = {108, 106, 180, 84, 78, 60, 56, 98, 56};
    return widths;
}

// The first width, 230, is the flexible "Metric" column; the other three add up to 352.
const std::vector<int>& comparisonColumnWidths() {
    static const std::vector<int> widths = {230, 138, 138, 76};
    return widths;
}

} // namespace vl
