// SPDX-License-Identifier: GPL-3.0-or-later
// The results chart's layout: panels, plot and bar strip rectangles, the value scale and the
// time ticks.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "results/results_chart.h"
#include "results/time_axis.h"

namespace serix {

namespace {

constexpr double kOuterMargin = 8;
constexpr double kTitleBand = 24;     // above the plot: the title and the legend
constexpr double kTimeLabelBand = 22;  // below the bars: the ticks and their labels
constexpr double kBarsGap = 14;  // room for the strip's largest count above it
constexpr double kRightMargin = 14;
constexpr double kValueTickSpacing = 36;     // pixels between value labels, as a rule
constexpr double kMinValueTickSpacing = 16;  // and at the least, on a short plot

struct ValueScale {
    double min = 0, max = 1, step = 1;
    int decimals = 0;
};

// Ticks at 1, 2, 2.5 or 5 times a power of ten, at most maxTicks intervals over lo..hi.
ValueScale NiceScale(double lo, double hi, int maxTicks) {
    if (!(hi > lo)) {
        // A flat series: an axis of a unit either side, or of a millionth of the value where a
        // unit is below the value's precision (1 added to 5e16 leaves it as it was).
        const double half = std::max(1.0, std::fabs(lo) * 1e-6);
        lo -= half;
        hi += half;
    }
    const double raw = (hi - lo) / std::max(maxTicks, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    ValueScale s;
    int decimals = -static_cast<int>(std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * magnitude >= raw * (1 - 1e-9)) {
            s.step = m * magnitude;
            if (m == 2.5) ++decimals;
            if (m == 10.0) --decimals;
            break;
        }
    }
    s.decimals = std::max(decimals, 0);
    s.min = std::floor(lo / s.step + 1e-9) * s.step;
    s.max = std::ceil(hi / s.step - 1e-9) * s.step;
    return s;
}

// As many ticks as kValueTickSpacing allows; on a short plot that may be one interval, rounded out
// to twice the values' range or more, which draws the series flat: then closer ticks, while
// they stay kMinValueTickSpacing apart, until the values fill half the axis.
ValueScale ScaleForPlot(double lo, double hi, double plotHeight) {
    const int preferred = std::max(static_cast<int>(plotHeight / kValueTickSpacing), 1);
    ValueScale scale = NiceScale(lo, hi, preferred);
    if (!(hi > lo)) return scale;
    const int most = static_cast<int>(plotHeight / kMinValueTickSpacing);
    for (int n = preferred + 1; n <= most && (hi - lo) < 0.5 * (scale.max - scale.min); ++n) {
        const ValueScale closer = NiceScale(lo, hi, n);
        if (plotHeight * closer.step / (closer.max - closer.min) >= kMinValueTickSpacing) scale = closer;
    }
    return scale;
}

// Fixed decimals, whatever the locale.
std::string ValueLabel(double v, int decimals) {
    if (std::fabs(v) < 1e-12) v = 0;  // no "-0"
    char buf[512];  // the largest float with the decimals of the smallest step
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// The smallest and largest value drawn in a dimension: the series and its band.
std::pair<double, double> ValueRange(const DimensionSeriesResult& s) {
    double lo = INFINITY, hi = -INFINITY;
    for (const std::vector<float>* values : {&s.Value, &s.Lower, &s.Upper})
        for (float v : *values)
            if (std::isfinite(v)) {
                lo = std::min(lo, static_cast<double>(v));
                hi = std::max(hi, static_cast<double>(v));
            }
    if (lo > hi) return {0, 1};
    return {lo, hi};
}

ChartPanel LayoutPanel(const AnalysisResult& r, const DimensionSeriesResult& s, const ChartRect& frame,
                       TimeAxisUnit& unit) {
    ChartPanel p;
    p.dimension = s.Dimension;
    p.frame = frame;
    const double barsHeight = std::clamp(frame.h * 0.12, 12.0, 48.0);
    const double plotTop = frame.y + kTitleBand;
    const double plotHeight = std::max(frame.h - kTitleBand - kBarsGap - barsHeight - kTimeLabelBand, 1.0);

    const auto [lo, hi] = ValueRange(s);
    const ValueScale scale = ScaleForPlot(lo, hi, plotHeight);
    p.valueMin = scale.min;
    p.valueMax = scale.max;
    double labelWidth = ChartTextWidth("Items", kChartLabelSize);
    std::vector<std::string> labels;
    // The number of ticks is computed, never found by stepping, and bounded by the plot's pixels.
    const double intervals = std::nearbyint((scale.max - scale.min) / scale.step);
    // (A scale of n intervals is rounded out by at most one step at either end.)
    const double mostTicks = std::max(std::floor(plotHeight / kMinValueTickSpacing), 1.0) + 3;
    const int ticks = std::isfinite(intervals) ? static_cast<int>(std::clamp(intervals + 1, 1.0, mostTicks)) : 1;
    for (int i = 0; i < ticks; ++i) {
        const double v = scale.min + i * scale.step;
        labels.push_back(ValueLabel(v, scale.decimals));
        labelWidth = std::max(labelWidth, ChartTextWidth(labels.back(), kChartLabelSize));
    }

    const double plotLeft = frame.x + labelWidth + 10;
    const double plotWidth = std::max(frame.x + frame.w - kRightMargin - plotLeft, 1.0);
    p.plot = {plotLeft, plotTop, plotWidth, plotHeight};
    p.bars = {plotLeft, plotTop + plotHeight + kBarsGap, plotWidth, barsHeight};
    for (std::size_t i = 0; i < labels.size(); ++i)
        p.valueTicks.push_back({ValueY(p, scale.min + static_cast<double>(i) * scale.step), labels[i]});

    for (int items : s.Items) p.maxItems = std::max(p.maxItems, items);
    const int np = static_cast<int>(r.Periods.size());
    p.timeTicks = TimeAxisTicks(r, [&](int period) { return PeriodX(p, period, np); }, unit);
    return p;
}

}  // namespace

double ChartTextWidth(const std::string& text, double size) {
    double em = 0;
    for (unsigned char c : text) {
        if (c >= '0' && c <= '9')
            em += 0.64;
        else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '-' || c == '(' || c == ')')
            em += 0.34;
        else if (c >= 'A' && c <= 'Z')
            em += 0.70;
        else
            em += 0.60;  // lower case and the rest, a little wide rather than narrow
    }
    return em * size;
}

double PeriodX(const ChartPanel& panel, int period, int numPeriods) {
    return panel.plot.x + (period - 0.5) * panel.plot.w / std::max(numPeriods, 1);
}

double ValueY(const ChartPanel& panel, double value) {
    const double span = panel.valueMax - panel.valueMin;
    return panel.plot.y + panel.plot.h - (value - panel.valueMin) / span * panel.plot.h;
}

ResultsChartLayout LayoutResultsChart(const AnalysisResult& r, double width, double height) {
    ResultsChartLayout layout;
    layout.width = width;
    layout.height = height;
    const int panels = static_cast<int>(r.Series.size());
    if (panels == 0) return layout;
    const double panelHeight = (height - 2 * kOuterMargin) / panels;
    for (int i = 0; i < panels; ++i) {
        const ChartRect frame{kOuterMargin, kOuterMargin + i * panelHeight, width - 2 * kOuterMargin, panelHeight};
        layout.panels.push_back(LayoutPanel(r, r.Series[static_cast<std::size_t>(i)], frame, layout.timeUnit));
    }
    return layout;
}

}  // namespace serix
