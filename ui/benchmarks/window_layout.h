#pragma once
// Geometry of the benchmarks window: where every control and painted area
// goes for a client size and DPI, and the widths of the two list columns.
// Pure arithmetic; lengths are given at 96 DPI and scaled.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0; // for a combo box: the height with its list dropped
    bool visible = true;
    bool operator==(const ControlPlace&) const = default;
};

constexpr size_t kRunButtonCount = 8; // ids 100-107

// The text widths the caller measured in the normal font.
struct LayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    uint32_t dpi = 96;
    int32_t noticeState = 0;
    std::array<int, kRunButtonCount> buttonTextWidths{};
    int noticeButtonTextWidth = 0;
    int dismissTextWidth = 0;
};

struct WindowLayout {
    PixelRect header, notice, status;
    PixelRect historyCaption, comparisonCaption, graphsCaption;
    PixelRect previousLabel, currentLabel, scenarioLabel;
    std::array<ControlPlace, kRunButtonCount> buttons{};
    ControlPlace noticeButton, dismissButton;
    ControlPlace historyList, previousCombo, currentCombo, comparisonList, scenarioCombo, graphPanel;
};

// MulDiv(value, dpi, 96): rounded to the nearest pixel, halves away from zero.
int scaleForDpi(int value, uint32_t dpi);

WindowLayout computeWindowLayout(const LayoutInput& input);

// Fits list columns to `clientWidth`: every column but `flexible` keeps its
// scaled width, shrunk together (down to 85%) when the flexible column would
// fall below 65% of its own; the flexible column takes the rest, and gives
// way down to half its own width when that lets every column fit.
std::vector<int> fitColumnWidths(const std::vector<int>& nominal96, size_t flexible, int clientWidth,
                                 uint32_t dpi);

// Nominal widths at 96 DPI of the history list (column 2, "GPU", is the
// flexible one) and of the comparison table (column 0, "Metric").
const std::vector<int>& historyColumnWidths();
const std::vector<int>& comparisonColumnWidths();
constexpr size_t kHistoryFlexibleColumn = 2;
constexpr size_t kComparisonFlexibleColumn = 0;

} // namespace vl
