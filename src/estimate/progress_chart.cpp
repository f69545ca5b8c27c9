// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/progress_chart.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// 5.5 by 4 inches, a tenth of an inch margin.
constexpr int kChartWidth = 7920;
constexpr int kChartHeight = 5760;
constexpr int kChartMargin = 144;
// Ticks reach this far below the frame.
constexpr int kTickLength = 100;

// Takes the largest departure of the forward estimates from 100, times 3.5. Estimates from 90 to
// 104 give 10 * 3.5 = 35, so the frame covers 65 to 135.
void SetVerticalRange(RunState& st) {
    ChartState& c = st.Chart;
    const int np = st.Settings.NumPeriods;
    float lowest = st.Est.Latent(1, 1), highest = st.Est.Latent(1, 1);
    for (int t = 2; t <= np; ++t) {
        lowest = std::min(lowest, st.Est.Latent(1, t));
        highest = std::max(highest, st.Est.Latent(1, t));
    }
    float dev = highest - 100.0f;
    if (100.0f - lowest > dev) dev = 100.0f - lowest;
    c.ChartHalfRange = dev * 3.5f;
    // Also catches a NaN range: the comparison fails.
    if (!(c.ChartHalfRange >= kMinChartHalfRange)) c.ChartHalfRange = kMinChartHalfRange;
    // Once set, the range is kept, and curves of later dimensions are drawn to the same scale.
    c.ChartScaleSet = true;
}

// Years between ticks: doubled until fewer than 10 ticks remain (10 to 18 years give 4).
int TickIntervalFor(int years) {
    // For 25 years v goes 25, 25, 12 (12.5 rounded to even), 6, while the interval goes 1, 2, 4,
    // 8; the result is 8. The interval doubles after v is formed, so it ends one doubling ahead of
    // the last division.
    int interval = 1;
    int v = years;
    while (v >= 10) {
        v = static_cast<int>(RoundHalfEven(static_cast<double>(years) / interval));
        interval *= 2;
    }
    return interval;
}

void DrawTicks(RunState& st, ChartCanvas& canvas) {
    ChartState& c = st.Chart;
    const RunSettings& s = st.Settings;
    c.TickInterval = TickIntervalFor(s.EndYear - s.BeginYear + 1);
    c.LastTickYear = 0;
    for (int t = 1; t <= s.NumPeriods; ++t) {
        const int x = ChartPeriodX(c, t);
        const int yr = static_cast<int>(std::floor(s.PeriodLabel(t))) - 1900;
        // Periods within one year share the same whole yr, so the second condition lets the first
        // of them alone draw the tick. Quarters labelled 1960.0 and 1960.25 both give 60.
        if (yr % c.TickInterval == 0 && yr > c.LastTickYear) {
            c.LastTickYear = yr;
            canvas.Line(x, c.ChartBottom + kTickLength, x, c.ChartBottom - 1, c.PlotColour, ChartLineStyle::Solid);
        }
    }
}

void DrawFrame(RunState& st, ChartCanvas& canvas) {
    ChartState& c = st.Chart;
    const bool firstDimension = st.Settings.CurrentDimension == 1;
    // Retained drawing is off while the first frame is built and on from the end of this method,
    // so the curves that follow are kept.
    if (firstDimension) canvas.SetRetained(false);
    canvas.Clear();
    c.PlotColour = 0;
    canvas.EnableCancel();
    c.ChartFrameDrawn = true;

    c.ChartWidth = kChartWidth;
    c.ChartHeight = kChartHeight;
    c.ChartMargin = kChartMargin;
    canvas.MoveCountLabel(2 * c.ChartMargin + c.ChartWidth);
    canvas.MoveStatusLabel(c.ChartMargin, 4 * c.ChartMargin + c.ChartHeight, c.ChartWidth);

    // Negative because y grows downwards while values grow upwards. The inner height of 5760 - 288
    // = 5472 twips spans twice the half range: 35 gives about -78.2 twips per unit.
    c.ChartScaleY = -static_cast<float>(c.ChartHeight - 2 * c.ChartMargin) / (2.0f * c.ChartHalfRange);
    // Dividing by one more than the number of periods leaves a step of space at either side. For
    // 100 periods the step is 7631 / 101, about 75.6 twips.
    c.ChartStepX = static_cast<float>((c.ChartWidth - 1) - 2 * c.ChartMargin) /
                   static_cast<float>(st.Settings.NumPeriods + 1);
    // The half range cancels against the scale: 2736 + 144 = 2880, the middle of the chart, where
    // the line at 100 lies.
    c.ChartMidY = static_cast<int>(RoundHalfEven(std::fabs(c.ChartHalfRange * c.ChartScaleY) +
                                                 static_cast<float>(c.ChartMargin)));
    c.ChartRight = (c.ChartWidth - 1) - c.ChartMargin;
    c.ChartBottom = (c.ChartHeight - 1) - c.ChartMargin;

    canvas.Rectangle(c.ChartMargin, c.ChartMargin, c.ChartRight, c.ChartBottom, c.PlotColour);
    canvas.Line(c.ChartMargin, c.ChartMidY, c.ChartRight, c.ChartMidY, c.PlotColour, ChartLineStyle::Solid);
    DrawTicks(st, canvas);

    c.PlotColour = 0;
    canvas.SetRetained(true);
}

}  // namespace

std::uint32_t ChartPaletteColour(int n) {
    static constexpr std::uint32_t kPalette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // The unsigned conversion keeps the index within the table for negative numbers too: -1 gives
    // 15.
    return kPalette[static_cast<unsigned>(n) % 16u];
}

int ChartPeriodX(const ChartState& c, int t) {
    return static_cast<int>(RoundHalfEven(static_cast<float>(t) * c.ChartStepX + static_cast<float>(c.ChartMargin)));
}

int ChartValueY(const ChartState& c, float value) {
    const float y = (value - 100.0f) * c.ChartScaleY + static_cast<float>(c.ChartMidY);
    // A curve far outside the frame (or a value that is not a number) is drawn along the edge of
    // the drawing area instead of ending the run.
    if (y < -32768.5f) return 0;
    // Written as a negated comparison so that a NaN also takes this branch and never reaches the
    // conversion to int.
    if (!(y < 32767.5f)) return c.ChartHeight - 1;
    return static_cast<int>(RoundHalfEven(y));
}

// The range comes before the frame, whose scale divides by it, and the frame before the curve,
// which uses its geometry. The range is read from column 1, so the forward pass has to be
// estimated by the first call.
void PlotLatentPass(RunState& st, ChartCanvas& canvas, Dialogs& ui) {
    ChartState& c = st.Chart;
    const int np = st.Settings.NumPeriods;
    if (np < 1) return;
    if (!c.ChartScaleSet) SetVerticalRange(st);
    if (!c.ChartFrameDrawn) DrawFrame(st, canvas);

    const int col = st.Est.LatentColumn;
    const ChartLineStyle style = col == 1 ? ChartLineStyle::Solid : ChartLineStyle::Dashed;
    // The curve is drawn in the order the pass was estimated, the backward one from the last
    // period to the first.
    const int first = col == 1 ? 1 : np;
    const int step = col == 1 ? 1 : -1;
    for (int t = first; t >= 1 && t <= np; t += step) {
        ui.SetCount(IntText(t));
        PumpEvents(ui);
        // At the first period the previous point still belongs to an earlier curve, so the loop
        // moves on before drawing a line from it.
        c.PrevX = c.CurrentX;
        c.PrevY = c.CurrentY;
        c.CurrentX = ChartPeriodX(c, t);
        c.CurrentY = ChartValueY(c, st.Est.Latent(col, t));
        if (t == first) continue;  // no segment joins two passes
        // A circle marks a period that had no comparison in the pass and took over its neighbour's
        // value. The fixed first point is passed over above.
        if (st.Est.DyadsPerPeriod(t) == 0) canvas.Circle(c.CurrentX, c.CurrentY, kChartCircleRadius);
        canvas.Line(c.PrevX, c.PrevY, c.CurrentX, c.CurrentY, c.PlotColour, style);
    }
}

}  // namespace serix
