// The graph panel of the benchmarks window: frame times of the chosen
// scenario as anti-aliased lines (GDI+) and a bar chart of frame rates per
// scenario or particle budgets per frame-rate target (GDI). It keeps no state:
// everything comes from the parent window's BenchmarksWindow.
#include "ui/benchmarks/benchmarks_window_win.h"

#include "bench/frame_stats.h"
#include "core/text.h"
#include "ui/benchmarks/gdiplus_win.h"
#include "ui/benchmarks/graph_model.h"
#include "ui/benchmarks/window_paint_win.h"

namespace vl {
namespace {

// A COLORREF holds its bytes as 0x00BBGGRR. GDI calls take these constants as they are, while GDI+
// needs them converted by argb().
constexpr COLORREF kPanelBackground = RGB(249, 249, 249);
constexpr COLORREF kPanelBorder = RGB(214, 214, 214);
constexpr COLORREF kGridColour = RGB(232, 232, 232);
constexpr COLORREF kHintColour = RGB(150, 148, 146);
constexpr COLORREF kAxisLabelColour = RGB(96, 94, 92);
constexpr COLORREF kTitleColour = RGB(32, 31, 30);

RECT rect(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

// The title line with the hint right-aligned beside it, or, when the two do
// not fit side by side, the hint on a line of its own below. Returns the
// height that line adds (0 without it).
int drawTitle(const BenchmarksWindow& w, HDC dc, const RECT& area, const std::wstring& title,
              const wchar_t* hint) {
    // The width test uses the same fonts the two texts are drawn in; measuring with another font
    // would let the choice of place disagree with what is painted.
    const RECT line = rect(area.left, area.top, area.right, area.top + w.scaled(20));
    drawTextIn(dc, title, line, w.fontSemibold, kTitleColour, DT_SINGLELINE | DT_END_ELLIPSIS);
    const HintPlace place = hintPlace(area.right - area.left, textExtentIn(dc, title, w.fontSemibold).cx,
                                      textExtentIn(dc, hint, w.fontSmall).cx, w.scaled(16));
    if (place == HintPlace::BesideTitle) {
        drawTextIn(dc, hint, line, w.fontSmall, kHintColour, DT_SINGLELINE | DT_RIGHT);
        return 0;
    }
    // Both charts add this height to the tops of their legend and plot, so a hint that wraps
    // pushes the rest down instead of being painted over it.
    const int extra = w.scaled(16);
    drawTextIn(dc, hint, rect(area.left, line.bottom, area.right, line.bottom + extra), w.fontSmall,
               kHintColour, DT_SINGLELINE | DT_END_ELLIPSIS);
    return extra;
}

// A GDI+ graphics object and pen, deleted however the drawing ends.
class LinePainter {
  public:
    // If creation fails, graphics_ stays null, which draw() and the destructor both test. The
    // chart then appears without its curves and nothing else is affected. GDI+ must already be
    // started in the process when this runs.
    explicit LinePainter(HDC dc) {
        using namespace Gdiplus::DllExports;
        if (GdipCreateFromHDC(dc, &graphics_) != Gdiplus::Ok) {
            graphics_ = nullptr;
            return;
        }
        GdipSetSmoothingMode(graphics_, Gdiplus::SmoothingModeAntiAlias);
        // With the half-pixel offset, pixel 10 covers 10.0 to 11.0. That is how the GDI rectangles
        // of the grid count too, so curves and grid lines agree.
        GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
    }
    ~LinePainter() {
        if (graphics_ != nullptr) {
            Gdiplus::DllExports::GdipDeleteGraphics(graphics_);
        }
    }
    // A copy would hold the same graphics pointer and delete it a second time.
    LinePainter(const LinePainter&) = delete;
    LinePainter& operator=(const LinePainter&) = delete;

    // A line needs two points, so a run with a single frame time gets its axis and labels but no
    // curve. Points are in device pixels, already scaled by the caller.
    void draw(const std::vector<PlotPoint>& points, Gdiplus::ARGB colour, float width) {
        using namespace Gdiplus::DllExports;
        if (graphics_ == nullptr || points.size() < 2) {
            return;
        }
        Gdiplus::GpPen* pen = nullptr;
        if (GdipCreatePen1(colour, width, Gdiplus::UnitWorld, &pen) != Gdiplus::Ok) {
            return;
        }
        // The default mitred join would draw spikes well beyond the data at sharp frame-time
        // peaks; round joins keep the corner at the point itself.
        GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
        std::vector<Gdiplus::PointF> gdiPoints;
        gdiPoints.reserve(points.size());
        // The flat API wants one contiguous array of its own point type, hence the copy.
        for (const PlotPoint& p : points) {
            gdiPoints.emplace_back(p.x, p.y);
        }
        GdipDrawLines(graphics_, pen, gdiPoints.data(), static_cast<INT>(gdiPoints.size()));
        GdipDeletePen(pen);
    }

  private:
    Gdiplus::GpGraphics* graphics_ = nullptr;
};

// Swaps the byte order, as GDI+ wants 0xAARRGGBB. For example, alpha 255 with RGB(32, 31, 30),
// stored as 0x001E1F20, becomes 0xFF201F1E. The casts come before the shifts because a BYTE would
// be promoted to a signed int, which an alpha of 128 or more would overflow when shifted by 24.
Gdiplus::ARGB argb(BYTE alpha, COLORREF colour) {
    return (static_cast<Gdiplus::ARGB>(alpha) << 24) | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Draws one line per record that exists and returns the y below the last one, so the caller can
// start its plot there. A missing record takes no line: with only one record the legend is 18
// scaled units high, with both 36.
int drawGraphLegend(const BenchmarksWindow& w, HDC dc, int x, int y, int right,
                    const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    const int lineHeight = w.scaled(18);
    const struct {
        const BenchmarkRecord* record;
        const wchar_t* word;
        COLORREF colour;
    } entries[] = {{previous, L"Previous", kPreviousColour}, {current, L"Current", kCurrentColour}};
    for (const auto& entry : entries) {
        if (entry.record == nullptr) {
            continue;
        }
        // The colour swatch is centred on the text line. With unscaled sizes and y at 100, the
        // line is 18 high and the swatch covers 107 to 111.
        fillRectWith(
            dc, rect(x, y + lineHeight / 2 - w.scaled(2), x + w.scaled(14), y + lineHeight / 2 + w.scaled(2)),
            entry.colour);
        drawTextIn(dc, graphRecordCaption(entry.word, *entry.record, utcToLocalTime),
                   rect(x + w.scaled(20), y, right, y + lineHeight), w.fontSmall, kAxisLabelColour,
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        y += lineHeight;
    }
    return y;
}

// The thickness is one device pixel and is deliberately not passed through scaled(), so grid lines
// stay thin at high DPI.
void drawGridLine(HDC dc, int left, int right, int y, COLORREF colour) {
    fillRectWith(dc, rect(left, y, right, y + 1), colour);
}

// Works in two passes: first the dashed lines, then the labels. Which labels can stay depends on
// the positions of the lines drawn, so no label can be decided inside the first loop.
void drawReferenceLines(const BenchmarksWindow& w, HDC dc, const AxisScale& scale, int pl, int pr, int pb,
                        int h) {
    // Entry i of drawn and entry i of ys describe the same line, and kept below follows the same
    // order. The pointers are used after the loop, so the list they point into has to outlive it.
    std::vector<const ReferenceLine*> drawn;
    std::vector<int> ys;
    for (const ReferenceLine& line : frameRateReferenceLines()) {
        // A line exactly at the top of the scale is left out as well. With a maximum of 20, a line
        // at 16.7 ms is drawn while lines at 20 or 33.3 ms are not.
        if (!(line.ms < scale.maximum)) {
            continue;
        }
        const int y = plotY(line.ms, scale.maximum, pb, h);
        for (const auto& [start, end] : dashSegments(pl, pr, w.scaled(3), w.scaled(6))) {
            fillRectWith(dc, rect(start, y, end, y + 1), kHintColour);
        }
        drawn.push_back(&line);
        ys.push_back(y);
    }
    // A label is bottom-aligned in a box S(14) high that ends S(1) above its line.
    const int textHeight = std::min(fontHeightIn(dc, w.fontSmall), w.scaled(14));
    // The real font height is used, capped at the label box, so that the overlap test works with
    // the space the text fills and not with the whole box.
    const std::vector<bool> kept = keptReferenceLabels(ys, textHeight, w.scaled(1));
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (kept[i]) {
            drawTextIn(dc, drawn[i]->label,
                       rect(pl, ys[i] - w.scaled(15), pr - w.scaled(2), ys[i] - w.scaled(1)), w.fontSmall,
                       kHintColour, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
        }
    }
}

// Lays the panel out from the top down: the title decides where the legend goes, and the bottom of
// the legend decides the top of the plot. Painting then runs from back to front: grid, reference
// lines, axis words, curves.
void drawFrameTimeGraph(const BenchmarksWindow& w, HDC dc, const RECT& area, const BenchmarkRecord* previous,
                        const BenchmarkRecord* current) {
    std::wstring title = L"Frame time";
    if (!w.graphScenario.empty()) {
        title += L"  \u00b7  " + toWide(w.graphScenario);
    }
    const int hintLine = drawTitle(w, dc, area, title, L"lower is better");
    const int legendBottom =
        drawGraphLegend(w, dc, area.left, area.top + w.scaled(22) + hintLine, area.right, previous, current);
    // Index 0 is the previous record and index 1 the current one; colours[] below uses the same
    // order. A side is null when its record is missing or does not contain the chosen scenario.
    const ScenarioResult* sides[] = {previous != nullptr ? previous->findScenario(w.graphScenario) : nullptr,
                                     current != nullptr ? current->findScenario(w.graphScenario) : nullptr};
    // The values of both sides go into one list, so that both curves share one scale and can be
    // compared by height.
    std::vector<double> values;
    for (const ScenarioResult* side : sides) {
        if (side != nullptr) {
            values.insert(values.end(), side->frameTimesMs.begin(), side->frameTimesMs.end());
        }
    }
    const int pl = area.left + w.scaled(48);
    const int pt = legendBottom + 2 * w.scaled(6);
    const int pr = area.right - w.scaled(10);
    const int pb = area.bottom - w.scaled(22);
    const int h = pb - pt;
    // Leaving here keeps an empty list away from frameTimeScale and a tiny or negative height away
    // from plotY. The title and legend are already painted and stay.
    if (h < w.scaled(40) || values.empty()) {
        if (sides[0] != nullptr || sides[1] != nullptr) {
            drawTextIn(
                dc,
                L"No frame-time data in the selected results (only the fixed benchmark records frame times).",
                rect(pl, pt, pr, pb), w.fontNormal, kHintColour,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
        }
        return;
    }
    const AxisScale scale = frameTimeScale(values);
    for (double v : axisTicks(scale)) {
        const int y = plotY(v, scale.maximum, pb, h);
        drawGridLine(dc, pl, pr, y, kGridColour);
        // The label box is 16 scaled units high and centred on its grid line, and the text ends 6
        // scaled units left of the plot.
        drawTextIn(dc, frameTimeTickLabel(v, scale.step),
                   rect(area.left, y - w.scaled(8), pl - w.scaled(6), y + w.scaled(8)), w.fontSmall,
                   kAxisLabelColour, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    }
    drawReferenceLines(w, dc, scale, pl, pr, pb, h);
    // The three words share one rectangle and differ only in alignment, so they keep to the two
    // ends and the middle at whatever width the plot has.
    const RECT axis = rect(pl, pb + w.scaled(3), pr, area.bottom);
    drawTextIn(dc, L"start", axis, w.fontSmall, kAxisLabelColour, DT_SINGLELINE | DT_LEFT);
    drawTextIn(dc, L"benchmark progress", axis, w.fontSmall, kAxisLabelColour, DT_SINGLELINE | DT_CENTER);
    drawTextIn(dc, L"end", axis, w.fontSmall, kAxisLabelColour, DT_SINGLELINE | DT_RIGHT);

    // Created after the grid and labels are painted, so the curves lie on top. One graphics object
    // serves both curves and is released when the function ends.
    LinePainter painter(dc);
    // scaled() gives whole pixels, so 15 is scaled and then divided by ten to keep a fraction: 1.5
    // pixels when scaled(15) is 15.
    const float penWidth = static_cast<float>(w.scaled(15)) * 0.1f;
    // The previous curve is slightly transparent and drawn first; the current one is opaque and
    // covers it where they meet.
    const Gdiplus::ARGB colours[] = {argb(220, kPreviousColour), argb(255, kCurrentColour)};
    for (int side = 0; side < 2; ++side) {
        if (sides[side] != nullptr && !sides[side]->frameTimesMs.empty()) {
            painter.draw(frameTimePoints(sides[side]->frameTimesMs, scale.maximum, pl, pr, pb, h),
                         colours[side], penWidth);
        }
    }
}

// The number stands above the bar in a box that reaches 20 scaled units past both sides, so a
// narrow bar does not cut it off: a bar 10 wide gets a box 50 wide.
void drawBar(const BenchmarksWindow& w, HDC dc, const RECT& bar, double value, COLORREF colour) {
    fillRectWith(dc, bar, colour);
    drawTextIn(dc, formatCompactNumber(value),
               rect(bar.left - w.scaled(20), bar.top - w.scaled(16), bar.right + w.scaled(20),
                    bar.top - w.scaled(1)),
               w.fontSmall, kTitleColour, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
}

// Needs at least one category, because the plot width is divided by their count; drawBarChart
// returns before this call when there are none.
void drawBars(const BenchmarksWindow& w, HDC dc, const BarChartData& data, const AxisScale& scale, int pl,
              int pr, int pb, int h, int bottom) {
    const int count = static_cast<int>(data.categories.size());
    const int slot = (pr - pl) / count;
    // A bar takes 32 percent of its slot, up to a limit. Unscaled, a slot 100 wide starting at 0
    // has its centre at 50, the previous bar from 16 to 48 and the current one from 52 to 84. A
    // slot of 200 would give 64 and is held at 56.
    const int width = std::min(w.scaled(56), slot * 32 / 100);
    for (int k = 0; k < count; ++k) {
        const BarCategory& category = data.categories[static_cast<size_t>(k)];
        const int c = pl + k * slot + slot / 2;
        // A missing value leaves its half of the slot empty. The other bar is not moved to the
        // centre, so the left place stays reserved for the previous record.
        if (category.hasPrevious) {
            const int top = plotY(category.previous, scale.maximum, pb, h);
            drawBar(w, dc, rect(c - width - w.scaled(2), top, c - w.scaled(2), pb), category.previous,
                    kPreviousColour);
        }
        if (category.hasCurrent) {
            const int top = plotY(category.current, scale.maximum, pb, h);
            drawBar(w, dc, rect(c + w.scaled(2), top, c + w.scaled(2) + width, pb), category.current,
                    kCurrentColour);
        }
        // The right edge uses 2 * (slot / 2) instead of slot to keep the box symmetrical about the
        // centre when slot is odd. With a slot of 101 the box spans 0 to 100 around a centre of
        // 50, before the insets.
        drawTextIn(dc, category.label,
                   rect(c - slot / 2 + w.scaled(2), pb + w.scaled(4),
                        pl + k * slot + 2 * (slot / 2) - w.scaled(2), bottom),
                   w.fontSmall, kAxisLabelColour, DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS);
    }
}

// withLegend is true when this chart has the panel to itself. Below the frame-time graph it is
// false, since the legend there already names both records.
void drawBarChart(const BenchmarksWindow& w, HDC dc, const RECT& area, const BenchmarkRecord* previous,
                  const BenchmarkRecord* current, bool withLegend) {
    const BarChartData data = barChartData(previous, current);
    const int hintLine = drawTitle(w, dc, area,
                                   data.particleMode ? L"Particle capacity per frame-rate target"
                                                     : L"Average FPS per scenario",
                                   L"higher is better");
    // The gap above the plot also holds the number that drawBar places up to 16 scaled units over
    // a bar, which matters for bars reaching the top of the scale.
    int pt = area.top + w.scaled(40) + hintLine;
    if (withLegend) {
        pt = drawGraphLegend(w, dc, area.left, area.top + w.scaled(22) + hintLine, area.right, previous,
                             current) +
             w.scaled(24);
    }
    const int pl = area.left + w.scaled(48);
    const int pr = area.right - w.scaled(10);
    const int pb = area.bottom - w.scaled(22);
    const int h = pb - pt;
    if (h < w.scaled(30)) {
        return;
    }
    if (data.categories.empty()) {
        drawTextIn(dc, L"No data to chart.", rect(pl, pt, pr, pb), w.fontNormal, kHintColour,
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return;
    }
    // Reached only with at least one category, which the division in drawBars relies on.
    const AxisScale scale = barScale(data);
    for (double v : axisTicks(scale)) {
        const int y = plotY(v, scale.maximum, pb, h);
        drawGridLine(dc, pl, pr, y, kGridColour);
        drawTextIn(dc, barTickLabel(v, scale.step),
                   rect(area.left, y - w.scaled(8), pl - w.scaled(6), y + w.scaled(8)), w.fontSmall,
                   kAxisLabelColour, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    }
    drawBars(w, dc, data, scale, pl, pr, pb, h, area.bottom);
    // Painted last so that it covers a grid line at the same height. The bars end just above it,
    // because a GDI rectangle does not include its bottom row.
    drawGridLine(dc, pl, pr, pb, kHintColour);
}

// Fills the whole client area before anything else, which the window procedure counts on when it
// skips background erasing.
void paintPanel(const BenchmarksWindow& w, HDC dc, const RECT& client) {
    fillRectWith(dc, client, kPanelBackground);
    const RECT inner = rect(client.left + w.scaled(14), client.top + w.scaled(12),
                            client.right - w.scaled(14), client.bottom - w.scaled(12));
    // An index without a record, such as the -1 behind "(none)", arrives here as null, and the
    // charts accept null for one of the two sides.
    const BenchmarkRecord* previous = recordAt(w.history, w.previousIndex);
    const BenchmarkRecord* current = recordAt(w.history, w.currentIndex);
    if (previous == nullptr && current == nullptr) {
        drawTextIn(dc, emptyGraphText(w.history.records.empty()), inner, w.fontNormal, kHintColour,
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    } else if (anyFrameTimes(previous, current)) {
        // The upper chart gets 57 percent of the height. Unscaled, an inner area from 12 to 612
        // splits at 354, the divider lies at 361 and the bar chart starts at 370. Multiplying
        // before dividing keeps the whole-number division from yielding 0.
        const int split = inner.top + (inner.bottom - inner.top) * 57 / 100;
        drawFrameTimeGraph(w, dc, rect(inner.left, inner.top, inner.right, split), previous, current);
        fillRectWith(dc, rect(inner.left, split + w.scaled(7), inner.right, split + w.scaled(8)),
                     kGridColour);
        drawBarChart(w, dc, rect(inner.left, split + w.scaled(16), inner.right, inner.bottom), previous,
                     current, false);
    } else {
        drawBarChart(w, dc, inner, previous, current, true);
    }
    // The frame comes last so that nothing covers it. The brush belongs to this function, and
    // without DeleteObject a GDI handle would leak at every repaint.
    HBRUSH border = CreateSolidBrush(kPanelBorder);
    FrameRect(dc, &client, border);
    DeleteObject(border);
}

} // namespace

// The panel has no data of its own and reads the parent's user data at each paint. Until the
// parent has stored its pointer, the default handler takes WM_PAINT and validates the area;
// returning without that would make Windows send the message again and again.
LRESULT CALLBACK benchmarkGraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Claims the background is erased. paintPanel covers the whole client area anyway, and a
    // separate erase would show as flicker.
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    if (message != WM_PAINT) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const auto* state =
        reinterpret_cast<const BenchmarksWindow*>(GetWindowLongPtrW(GetParent(window), GWLP_USERDATA));
    if (state == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // The complete panel is drawn even when a small part is invalid; the DC from BeginPaint clips
    // the result to the update region. EndPaint must follow on every way out from here.
    paintDoubleBuffered(dc, client, state->fontNormal,
                        [&](HDC memory) { paintPanel(*state, memory, client); });
    EndPaint(window, &paint);
    return 0;
}

} // namespace vl
