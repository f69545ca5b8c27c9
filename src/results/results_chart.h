// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart: the final series of each dimension in its own panel, stacked, over a time
// axis labelled in days, months, quarters or years as the width allows, a value axis in the
// output metric, the band shaded where one was computed and the items read per period as a bar
// strip beneath. The layout is computed here without any toolkit and carried out as primitives
// on a ResultsCanvas: the window paints them on the screen and into PNG, SVG and PDF files, and
// serix-batch writes them as SVG (svg_canvas.h). Coordinates are logical pixels, y downwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/analysis_result.h"

namespace serix {

struct ChartPoint {
    double x = 0, y = 0;
};

struct ChartRect {
    double x = 0, y = 0, w = 0, h = 0;
    bool Contains(ChartPoint p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct ChartColour {
    std::uint32_t rgb = 0;  // 0xRRGGBB
    double opacity = 1.0;
};

enum class TextAlign { Left, Centre, Right };

class ResultsCanvas {
public:
    virtual ~ResultsCanvas() = default;
    virtual void FillRect(const ChartRect& r, ChartColour colour) = 0;
    virtual void Line(ChartPoint a, ChartPoint b, ChartColour colour, double width) = 0;
    // An open line through the points: a series curve.
    virtual void Polyline(const std::vector<ChartPoint>& points, ChartColour colour, double width) = 0;
    // A closed outline, filled: the band.
    virtual void Polygon(const std::vector<ChartPoint>& points, ChartColour colour) = 0;
    // One line of text on the baseline through `at`, which is its left end, middle or right end.
    virtual void Text(ChartPoint at, const std::string& text, double size, ChartColour colour, TextAlign align,
                      bool bold) = 0;
};

struct AxisTick {
    double pos = 0;  // x of a time tick, y of a value tick
    std::string label;
};

// The unit the time axis is labelled in, every `step` of them.
// Week: the days 1, 8, 15 and 22 of each month (under daily periods); IsoWeek: ISO weeks, labelled
// 2016-W07 (under weekly periods).
enum class TimeUnit { Day, Week, IsoWeek, Month, Quarter, Year };
struct TimeAxisUnit {
    TimeUnit unit = TimeUnit::Year;
    int step = 1;
};

struct ChartPanel {
    int dimension = 0;
    ChartRect frame;  // the whole panel
    ChartRect plot;   // the series area
    ChartRect bars;   // the items strip beneath it
    double valueMin = 0, valueMax = 1;
    std::vector<AxisTick> valueTicks;
    std::vector<AxisTick> timeTicks;
    int maxItems = 0;
};

struct ResultsChartLayout {
    double width = 0, height = 0;
    TimeAxisUnit timeUnit;
    std::vector<ChartPanel> panels;  // one per dimension, top to bottom
};

// Sizes of the chart's texts, in logical pixels.
inline constexpr double kChartLabelSize = 11.0;
inline constexpr double kChartTitleSize = 13.0;

// A text's width as the layout reckons it from DejaVu Sans's widths (figures 0.64 em, capitals
// about 0.7, lower case about 0.6). Fixed, so that the screen and every file get one layout.
double ChartTextWidth(const std::string& text, double size);

ResultsChartLayout LayoutResultsChart(const AnalysisResult& r, double width, double height);
// How closely the series is drawn: every period, or (for a quick first frame of a long series)
// each pixel column's first, lowest, highest and last point, which looks nearly the same.
enum class SeriesDetail { Full, PerPixel };
void PaintResultsChart(const AnalysisResult& r, const ResultsChartLayout& layout, ResultsCanvas& canvas,
                       SeriesDetail detail = SeriesDetail::Full);
// The points of a run of the series, thinned to at most four per pixel column of the plot: the
// column's first, lowest, highest and last, in the order of the periods.
std::vector<ChartPoint> ThinToPixels(const std::vector<ChartPoint>& run);
// Both: the one routine behind the screen and every export.
void DrawResultsChart(const AnalysisResult& r, double width, double height, ResultsCanvas& canvas);

// The middle of period p's slot (1-based) across the panel's plot.
double PeriodX(const ChartPanel& panel, int period, int numPeriods);
double ValueY(const ChartPanel& panel, double value);

// The period under a point of the chart, for the hover text.
struct ChartHit {
    int dimension = 0;
    int period = 0;  // 1-based
};
std::optional<ChartHit> HitTest(const AnalysisResult& r, const ResultsChartLayout& layout, ChartPoint at);
// "1990.03 (1990-03-01 to 1990-03-31)", the value as the series file writes it, the items.
std::string HoverText(const AnalysisResult& r, const ChartHit& hit);
// What the chart shows, for a screen reader: "Dimension 1: 468 monthly periods, 1971.01 to
// 2009.12, from 40.9 to 61.3", the dimensions separated by "; ".
std::string ChartDescription(const AnalysisResult& r);

}  // namespace serix
