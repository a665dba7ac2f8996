/*
 * Checks the pixel arithmetic of the benchmarks window without opening one: DPI scaling, the
 * placement of header, notice, buttons, lists and graphs, and the fitting of table columns. Most
 * expectations are worked out from the nominal lengths at 96 DPI, where scaling changes nothing.
 * Further cases vary one thing at a time: the notice, the window width, the DPI or the room for
 * the columns.
 */
#include "ui/benchmarks/window_layout.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// The text widths are pixels as measured at the given DPI, and the layout doesn't scale them. A
// test at another DPI has to adjust them itself.
LayoutInput input(int width, int height, uint32_t dpi, int32_t notice) {
    LayoutInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.dpi = dpi;
    in.noticeState = notice;
    in.buttonTextWidths = {110, 115, 180, 70, 185, 75, 70, 68};
    in.noticeButtonTextWidth = 150;
    in.dismissTextWidth = 45;
    return in;
}

// Counts the button rows by comparing each button's y with that of the one before. This works
// because the buttons are placed row by row in index order.
int rows(const WindowLayout& layout) {
    int count = 1;
    for (size_t i = 1; i < kRunButtonCount; ++i) {
        count += layout.buttons[i].y != layout.buttons[i - 1].y ? 1 : 0;
    }
    return count;
}

TEST(Layout, ScalingRoundsLikeMulDiv) {
    EXPECT_EQ(scaleForDpi(16, 96), 16);
    EXPECT_EQ(scaleForDpi(16, 144), 24);
    // 21 * 144 / 96 is 31.5. The negative value mirrors this to -32, so rounding goes away from
    // zero.
    EXPECT_EQ(scaleForDpi(21, 144), 32); // 31.5 rounds up
    EXPECT_EQ(scaleForDpi(-21, 144), -32);
    EXPECT_EQ(scaleForDpi(1, 120), 1);
}

TEST(Layout, WideWindowAtNinetySixDpi) {
    const WindowLayout l = computeWindowLayout(input(1400, 900, 96, 0));
    EXPECT_EQ(l.header, (PixelRect{16, 16, 1384, 16 + 30 + 63}));
    EXPECT_FALSE(l.noticeButton.visible);
    EXPECT_EQ(l.notice, PixelRect{});
    EXPECT_EQ(l.buttons[0].y, l.header.bottom + 10); // no notice: S(10) below the header
    EXPECT_EQ(rows(l), 1);
    // 28 of padding plus the text width of 110; button 3 is 28 + 70. Both are above the minimum of
    // 88.
    EXPECT_EQ(l.buttons[0].width, 138);
    EXPECT_EQ(l.buttons[3].width, 98);
    EXPECT_EQ(l.buttons[5].x,
              l.buttons[4].x + l.buttons[4].width + 8 + 16); // the gap before the export buttons
    EXPECT_EQ(l.status.top, l.buttons[0].y + 38);
    // Here t is 191: the buttons start at 119, the status line runs from 157 to 181, and 10
    // follow. The left column is 1348 * 58 / 100 = 781 after truncation.
    const int t = l.status.bottom + 10;
    const int leftWidth = (1400 - 32 - 20) * 58 / 100;
    EXPECT_EQ(l.historyList.x, 16);
    EXPECT_EQ(l.historyList.y, t + 24);
    EXPECT_EQ(l.historyList.width, leftWidth);
    EXPECT_EQ(l.historyList.height, std::max(90, (900 - 16 - 24 - t) * 34 / 100));
    EXPECT_EQ(l.graphPanel.x, 16 + leftWidth + 20);
    EXPECT_EQ(l.graphPanel.x + l.graphPanel.width, 1384);
    EXPECT_EQ(l.scenarioCombo.x + l.scenarioCombo.width, 1384);
    // The comparison list ends exactly at the bottom margin.
    EXPECT_EQ(l.comparisonList.y + l.comparisonList.height, 900 - 16);
    EXPECT_EQ(l.currentCombo.y, l.previousCombo.y + 32);
}

TEST(Layout, NoticeBandPushesTheButtonsDown) {
    const WindowLayout l = computeWindowLayout(input(1400, 900, 96, 1));
    // The band starts 10 below the header's bottom of 109 and is 42 high; the buttons follow 10
    // below it, at 171.
    EXPECT_EQ(l.notice, (PixelRect{16, 119, 1384, 161}));
    EXPECT_EQ(l.buttons[0].y, 171);
    EXPECT_TRUE(l.dismissButton.visible);
    EXPECT_EQ(l.dismissButton.x + l.dismissButton.width, 1384 - 8);
    EXPECT_EQ(l.noticeButton.x + l.noticeButton.width, l.dismissButton.x - 8);
    EXPECT_EQ(l.noticeButton.y, 119 + 7);
    EXPECT_EQ(l.noticeButton.height, 28);
}

TEST(Layout, NarrowWindowsWrapTheButtons) {
    const int wide = computeWindowLayout(input(1400, 900, 96, 0)).status.top;
    // At 860 the fifth button would end at 848, past the limit of 844, and opens the second row.
    // At 200 each button gets a row of its own, and one wider than the window doesn't leave an
    // empty row before it.
    const std::pair<int, int> cases[] = {{1400, 1}, {860, 2}, {600, 3}, {200, 8}};
    for (const auto& [width, expectedRows] : cases) {
        const WindowLayout l = computeWindowLayout(input(width, 900, 96, 0));
        EXPECT_EQ(rows(l), expectedRows) << width;
        // Every further row moves the status line down by a button height of 30 and a gap of 8.
        EXPECT_EQ(l.status.top, wide + (expectedRows - 1) * 38) << width;
        EXPECT_EQ(l.buttons[0].x, 16);
    }
}

TEST(Layout, HighDpiScalesEveryLength) {
    LayoutInput in = input(2100, 1350, 144, 2);
    // Plays the part of text measured at 144 DPI, one and a half times as wide as at 96.
    for (int& w : in.buttonTextWidths) {
        w = w * 3 / 2;
    }
    const WindowLayout high = computeWindowLayout(in);
    const WindowLayout base = computeWindowLayout(input(1400, 900, 96, 2));
    EXPECT_EQ(high.header.bottom, 24 + 45 + 3 * 32); // S(21) is 32 at 144 DPI
    EXPECT_EQ(high.notice.bottom - high.notice.top, 63);
    EXPECT_EQ(high.buttons[0].height, 45);
    EXPECT_EQ(high.buttons[0].width, base.buttons[0].width * 3 / 2);
    EXPECT_EQ(high.scenarioCombo.width, 330);
}

TEST(Columns, FlexibleColumnTakesTheRestOrOthersShrink) {
    const std::vector<int>& nominal = historyColumnWidths();
    int others = 0;
    for (size_t i = 0; i < nominal.size(); ++i) {
        others += i == kHistoryFlexibleColumn ? 0 : nominal[i];
    }
    // The other columns add up to 646 and fit at full width, so the flexible one gets exactly the
    // remaining 300.
    const std::vector<int> roomy = fitColumnWidths(nominal, kHistoryFlexibleColumn, others + 300, 96);
    EXPECT_EQ(roomy[kHistoryFlexibleColumn], 300);
    EXPECT_EQ(roomy[0], 108);

    // Too narrow: the GPU column keeps 65% of 180 and the others shrink, never below 85%.
    const int narrow = others + 60;
    const std::vector<int> tight = fitColumnWidths(nominal, kHistoryFlexibleColumn, narrow, 96);
    // With 706 pixels the factor is (706 - 117) / 646, about 0.91, and the first column is cut
    // from 108 to 98.
    EXPECT_EQ(tight[0], static_cast<int>(108 * (static_cast<double>(narrow - 117) / others)));
    EXPECT_GE(tight[kHistoryFlexibleColumn], 117);
    const std::vector<int> tiny = fitColumnWidths(nominal, kHistoryFlexibleColumn, 100, 96);
    // At 100 pixels the factor stops at 0.85, giving 91. The table is then wider than the window,
    // and the flexible column keeps its 117.
    EXPECT_EQ(tiny[0], static_cast<int>(108 * 0.85));
    EXPECT_EQ(tiny[kHistoryFlexibleColumn], 117);

    const std::vector<int> comparison =
        fitColumnWidths(comparisonColumnWidths(), kComparisonFlexibleColumn, 800, 96);
    EXPECT_EQ(comparison, (std::vector<int>{800 - 352, 138, 138, 76}));

    // The comparison table of the smallest window with a vertical scroll bar:
    // the three value columns at 85% and "Metric" in what is left (below its
    // 65%), so "Change %" is not pushed out of view.
    const std::vector<int> smallest =
        fitColumnWidths(comparisonColumnWidths(), kComparisonFlexibleColumn, 438, 96);
    // The 140 left for "Metric" lies below its 65% of 149 but above half its width, 115, so it may
    // give way.
    EXPECT_EQ(smallest, (std::vector<int>{438 - 298, 117, 117, 64}));
}

} // namespace
} // namespace vl
