// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress chart: after each pass of ExtractDimension its estimates are drawn period by
// period, the forward pass solid and the backward pass dashed, over a frame with a line at 100
// and year ticks. The geometry and the drawing order live here, without any window toolkit; a
// ChartCanvas carries out the primitives (the window paints them, tests record them).
#include <cstdint>

#include "platform/dialogs.h"
#include "state/run_state.h"

namespace serix {

enum class ChartLineStyle { Solid, Dashed };

// Drawing primitives in twips of the window's drawing area (1440 to the inch, y downwards).
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;

    virtual void Clear() = 0;
    // Retained drawing: the window keeps what is drawn and repaints it when uncovered.
    virtual void SetRetained(bool on) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2, int colour) = 0;
    // A circle outline in the window's foreground colour.
    virtual void Circle(int x, int y, int radius) = 0;
    virtual void MoveCountLabel(int left) = 0;
    // Also makes the status label left-aligned.
    virtual void MoveStatusLabel(int left, int top, int width) = 0;
    virtual void EnableCancel() = 0;
};

// The classic 16-colour palette as 0xRRGGBB; the curves use numbers 0 to 6.
std::uint32_t ChartPaletteColour(int n);

// A first pass flatter than this (in latent units either side of 100) would give the chart no
// height at all; the vertical range is then this half range.
inline constexpr float kMinChartHalfRange = 1.0f;
inline constexpr int kChartCircleRadius = 3;

// Draws the pass in LatentColumn (1 forward, 2 backward): the vertical range on the first call of
// the process, the frame on the first call of each dimension, then the curve. Shows each period
// in the count label and lets pending events run once per period (Cancel ends the run there).
void PlotLatentPass(RunState& st, ChartCanvas& canvas, Dialogs& ui);

// The x of period t and the y of a latent value under the current geometry. A y beyond the 16-bit
// range is clipped to the drawing area (0 to ChartHeight - 1).
int ChartPeriodX(const ChartState& c, int t);
int ChartValueY(const ChartState& c, float value);

}  // namespace serix
