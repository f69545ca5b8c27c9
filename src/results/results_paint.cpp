// SPDX-License-Identifier: GPL-3.0-or-later
// The results chart's painting, in one order for every canvas, and what lies under a point.
#include <algorithm>
#include <cmath>

#include "platform/day_serial.h"
#include "platform/number_format.h"
#include "platform/number_text.h"
#include "results/results_chart.h"

namespace serix {

namespace {

constexpr ChartColour kBackground{0xFFFFFF};
constexpr ChartColour kText{0x202020};
constexpr ChartColour kAxis{0x404040};
constexpr ChartColour kGrid{0xDDDDDD};
constexpr ChartColour kSeries{0x1F4E9A};
// The band below has the same blue at 0.22 opacity, so the two read as one estimate and the grid
// shows through the shading.
constexpr ChartColour kBand{0x1F4E9A, 0.22};
constexpr ChartColour kBars{0x8C8C8C};
constexpr double kTickLength = 4;

int NumPeriods(const AnalysisResult& r) { return static_cast<int>(r.Periods.size()); }

// A value as the series file writes it.
std::string ValueText(float v) { return std::isfinite(v) ? FormatNumber(v, "###0.000") : std::string("none"); }

// PaintBand and HoverText index Lower and Upper without a check of their own and rely on this
// test: both ends must be as long as the values, or the dimension counts as having no band.
bool HasBand(const DimensionSeriesResult& s) {
    return !s.Lower.empty() && s.Lower.size() == s.Value.size() && s.Upper.size() == s.Value.size();
}

void PaintValueAxis(const ChartPanel& p, ResultsCanvas& canvas) {
    for (const AxisTick& t : p.valueTicks) {
        canvas.Line({p.plot.x, t.pos}, {p.plot.x + p.plot.w, t.pos}, kGrid, 1);
        // The baseline is lowered by 0.35 of the text size, 3.85 pixels at size 11, so that the
        // figures sit centred on their grid line.
        canvas.Text({p.plot.x - 6, t.pos + kChartLabelSize * 0.35}, t.label, kChartLabelSize, kText, TextAlign::Right,
                    false);
    }
}

// The band as one outline per run of periods where both ends are numbers.
void PaintBand(const AnalysisResult& r, const ChartPanel& p, const DimensionSeriesResult& s, ResultsCanvas& canvas) {
    const int np = NumPeriods(r);
    std::vector<ChartPoint> upper, lower;
    // Closes the current run: the upper edge left to right, then the lower edge right to left, so
    // that periods 3 to 5 give upper 3, 4, 5 and lower 5, 4, 3. A run of one period has no width
    // and is dropped.
    auto flush = [&] {
        if (upper.size() >= 2) {
            upper.insert(upper.end(), lower.rbegin(), lower.rend());
            canvas.Polygon(upper, kBand);
        }
        upper.clear();
        lower.clear();
    };
    for (int t = 1; t <= np; ++t) {
        const float lo = s.Lower[static_cast<std::size_t>(t - 1)], hi = s.Upper[static_cast<std::size_t>(t - 1)];
        // One missing end is enough to break the band; joining across the gap would shade periods
        // that have none.
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
            flush();
            continue;
        }
        const double x = PeriodX(p, t, np);
        upper.push_back({x, ValueY(p, hi)});
        lower.push_back({x, ValueY(p, lo)});
    }
    // The last run has no gap after it to close it.
    flush();
}

// The series as one line per run of periods whose value is a number.
void PaintSeries(const AnalysisResult& r, const ChartPanel& p, const DimensionSeriesResult& s, ResultsCanvas& canvas,
                 SeriesDetail detail) {
    const int np = NumPeriods(r);
    std::vector<ChartPoint> run;
    // Thinning works on one run at a time, so a gap between runs is never bridged, whatever the
    // detail.
    auto flush = [&] {
        if (run.size() == 1) canvas.Line(run[0], run[0], kSeries, 2);  // a lone period still shows
        if (run.size() >= 2) canvas.Polyline(detail == SeriesDetail::PerPixel ? ThinToPixels(run) : run, kSeries, 1.5);
        run.clear();
    };
    for (int t = 1; t <= np; ++t) {
        const float v = s.Value[static_cast<std::size_t>(t - 1)];
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        run.push_back({PeriodX(p, t, np), ValueY(p, v)});
    }
    flush();
}

// One bar per period; where periods are narrower than a pixel, one per group of them (the
// group's largest count), so that a long daily series stays a strip and not a smear.
void PaintBars(const AnalysisResult& r, const ChartPanel& p, const DimensionSeriesResult& s, ResultsCanvas& canvas) {
    const int np = NumPeriods(r);
    canvas.Text({p.bars.x - 6, p.bars.y + p.bars.h / 2 + kChartLabelSize * 0.35}, "Items", kChartLabelSize, kText,
                TextAlign::Right, false);
    // The strip's name is already painted, so an empty strip is still labelled; from here on both
    // divisors, np and maxItems, are above zero.
    if (np == 0 || p.maxItems <= 0) return;
    // With 10000 periods on 800 pixels, 12.5 is rounded up to groups of 13, each 1.04 pixels wide;
    // with 100 periods the group is 1.
    const int group = std::max(1, static_cast<int>(std::ceil(np / std::max(p.bars.w, 1.0))));
    const double slot = p.bars.w / np;
    for (int first = 1; first <= np; first += group) {
        const int last = std::min(np, first + group - 1);
        int items = 0;
        for (int t = first; t <= last; ++t) items = std::max(items, s.Items[static_cast<std::size_t>(t - 1)]);
        if (items <= 0) continue;
        // The panel's largest count fills the strip's height and the others are in proportion; a
        // group's maximum cannot exceed it.
        const double h = p.bars.h * items / p.maxItems;
        // The width counts the periods really in the group, so a short last group ends at the
        // strip's right edge and not beyond it.
        double x = p.bars.x + (first - 1) * slot, w = (last - first + 1) * slot;
        if (w >= 3) {  // a gap between bars wide enough to show one
            x += 0.5;
            w -= 1;
        }
        canvas.FillRect({x, p.bars.y + p.bars.h - h, w, h}, kBars);
    }
    canvas.Text({p.bars.x + p.bars.w, p.bars.y - 3}, "largest " + IntText(p.maxItems), kChartLabelSize * 0.85, kText,
                TextAlign::Right, false);
}

void PaintTimeAxis(const ChartPanel& p, double width, ResultsCanvas& canvas) {
    const double bottom = p.bars.y + p.bars.h;
    canvas.Line({p.plot.x, bottom}, {p.plot.x + p.plot.w, bottom}, kAxis, 1);
    for (const AxisTick& t : p.timeTicks) {
        canvas.Line({t.pos, bottom}, {t.pos, bottom + kTickLength}, kAxis, 1);
        // A label at either end stays inside the chart.
        const double half = ChartTextWidth(t.label, kChartLabelSize) / 2;
        // The limits are the whole chart's width, not the plot's: a label 40 wide on a chart of
        // 600 keeps its middle within 21 to 579. The inner max keeps the upper limit from falling
        // below the lower, which std::clamp does not allow, when the chart is narrower than the
        // label.
        const double x = std::clamp(t.pos, half + 1, std::max(width - half - 1, half + 1));
        canvas.Text({x, bottom + kTickLength + kChartLabelSize + 1}, t.label, kChartLabelSize, kText, TextAlign::Centre,
                    false);
    }
}

void PaintTitle(const ChartPanel& p, bool band, ResultsCanvas& canvas) {
    const double baseline = p.frame.y + 16;
    canvas.Text({p.plot.x, baseline}, "Dimension " + IntText(p.dimension), kChartTitleSize, kText, TextAlign::Left, true);
    // The legend, from the right edge leftwards.
    double x = p.plot.x + p.plot.w;
    // Each entry is laid from x leftwards: the label, 6 pixels of space, then a 16 pixel sample.
    // The final step of 28 is that sample plus 12 pixels before the next entry, so the first one
    // called stands rightmost.
    auto entry = [&](const std::string& label, bool swatch) {
        canvas.Text({x, baseline}, label, kChartLabelSize, kText, TextAlign::Right, false);
        x -= ChartTextWidth(label, kChartLabelSize) + 6;
        if (swatch)
            canvas.FillRect({x - 16, baseline - 9, 16, 10}, kBand);
        else
            canvas.Line({x - 16, baseline - 4}, {x, baseline - 4}, kSeries, 2);
        x -= 28;
    };
    if (band) entry("band, 5th to 95th percentile", true);
    entry("estimate (output metric)", false);
}

}  // namespace

// Only neighbouring points are grouped, so the run must be ordered by x, as PaintSeries builds it.
// Keeping both extremes of a column preserves the spikes that taking every nth point would lose.
std::vector<ChartPoint> ThinToPixels(const std::vector<ChartPoint>& run) {
    std::vector<ChartPoint> thin;
    std::size_t i = 0;
    while (i < run.size()) {
        const double column = std::floor(run[i].x);
        // These are indices into the run, not values, so that the picks can be put back in order.
        // Since y runs downwards, low is the point highest on the screen; among equals the first
        // is kept.
        std::size_t low = i, high = i, last = i;
        for (std::size_t j = i; j < run.size() && std::floor(run[j].x) == column; ++j) {
            if (run[j].y < run[low].y) low = j;
            if (run[j].y > run[high].y) high = j;
            last = j;
        }
        // In the periods' order, each point once.
        std::size_t picked[] = {i, std::min(low, high), std::max(low, high), last};
        // The picks ascend, so repeats are neighbours: first 10, low 12, high 10 and last 14 give
        // 10, 10, 12, 14, and 10, 12, 14 are kept.
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || picked[k] != picked[k - 1]) thin.push_back(run[picked[k]]);
        // last is never before i, so each round moves on by at least one point.
        i = last + 1;
    }
    return thin;
}

// What is painted later covers what came before: grid, band, series, axes, then the strip and the
// texts. The layout must come from the same result, since panel i is paired with r.Series[i].
void PaintResultsChart(const AnalysisResult& r, const ResultsChartLayout& layout, ResultsCanvas& canvas,
                       SeriesDetail detail) {
    canvas.FillRect({0, 0, layout.width, layout.height}, kBackground);
    if (layout.panels.empty()) {
        canvas.Text({layout.width / 2, layout.height / 2}, "No series to show", kChartTitleSize, kText,
                    TextAlign::Centre, false);
        return;
    }
    for (std::size_t i = 0; i < layout.panels.size(); ++i) {
        const ChartPanel& p = layout.panels[i];
        const DimensionSeriesResult& s = r.Series[i];
        PaintValueAxis(p, canvas);
        if (HasBand(s)) PaintBand(r, p, s, canvas);
        PaintSeries(r, p, s, canvas, detail);
        canvas.Line({p.plot.x, p.plot.y}, {p.plot.x, p.plot.y + p.plot.h}, kAxis, 1);
        canvas.Line({p.plot.x, p.plot.y + p.plot.h}, {p.plot.x + p.plot.w, p.plot.y + p.plot.h}, kAxis, 1);
        PaintBars(r, p, s, canvas);
        PaintTimeAxis(p, layout.width, canvas);
        PaintTitle(p, HasBand(s), canvas);
    }
}

void DrawResultsChart(const AnalysisResult& r, double width, double height, ResultsCanvas& canvas) {
    PaintResultsChart(r, LayoutResultsChart(r, width, height), canvas);
}

std::optional<ChartHit> HitTest(const AnalysisResult& r, const ResultsChartLayout& layout, ChartPoint at) {
    const int np = NumPeriods(r);
    for (const ChartPanel& p : layout.panels) {
        // The area runs from the top of the plot to the foot of the bars, with the gap between
        // them included, so the hover text does not vanish on the way down.
        const ChartRect area{p.plot.x, p.plot.y, p.plot.w, p.bars.y + p.bars.h - p.plot.y};
        if (np == 0 || !area.Contains(at)) continue;
        // A point 120 pixels into a plot of 500 with 10 periods gives 2.4, cut to 2, hence period
        // 3. The right edge itself counts as inside and would give 11, which the clamp brings back
        // to 10.
        const int period = std::clamp(static_cast<int>((at.x - p.plot.x) / p.plot.w * np) + 1, 1, np);
        return ChartHit{p.dimension, period};
    }
    return std::nullopt;
}

std::string HoverText(const AnalysisResult& r, const ChartHit& hit) {
    // A period outside the result's range makes at() throw, so a hit must be used with the result
    // it was found in.
    const PeriodResult& period = r.Periods.at(static_cast<std::size_t>(hit.period - 1));
    const DimensionSeriesResult* s = nullptr;
    for (const DimensionSeriesResult& d : r.Series)
        if (d.Dimension == hit.dimension) s = &d;
    std::string text = period.LabelText;
    // A day's label is its date already: it is not repeated.
    const bool labelIsTheDay = period.Start == period.End && IsoDateText(period.Start) == period.LabelText;
    // Three forms come out: the label alone when the period has no dates or is its own date, one
    // date for any other single day, and otherwise both ends.
    if (period.Start <= period.End && !labelIsTheDay) {
        text += " (" + IsoDateText(period.Start);
        if (period.End != period.Start) text += " to " + IsoDateText(period.End);
        text += ")";
    }
    // Without a matching dimension the period's label and dates are still worth showing.
    if (s == nullptr) return text;
    const std::size_t i = static_cast<std::size_t>(hit.period - 1);
    text += "\nDimension " + IntText(hit.dimension) + ": " + ValueText(s->Value[i]);
    if (HasBand(*s))
        text += " (band " + ValueText(s->Lower[i]) + " to " + ValueText(s->Upper[i]) + ")";
    text += "\nItems: " + IntText(s->Items[i]) + ", pairs: " + IntText(s->Pairs[i]);
    return text;
}

// The period count and the span are the same for every dimension, so they are put together once
// and repeated in each part.
std::string ChartDescription(const AnalysisResult& r) {
    if (r.Periods.empty()) return "No periods";
    const std::string periods = IntText(static_cast<std::int64_t>(r.Periods.size())) + " " +
                                (r.Scheme.asksYears ? "periods of " + IntText(r.YearsPerPeriod) + " years"
                                                    : std::string(r.Scheme.name) + " periods");
    const std::string span = r.Periods.front().LabelText + " to " + r.Periods.back().LabelText;
    std::string text;
    for (const DimensionSeriesResult& d : r.Series) {
        float low = 0, high = 0;
        bool any = false;
        for (const float v : d.Value) {
            if (!std::isfinite(v)) continue;
            // The first number read sets both ends; comparing with the initial 0 instead would
            // report a series from 40.9 to 61.3 as starting at 0.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
        if (!text.empty()) text += "; ";
        text += "Dimension " + IntText(d.Dimension) + ": " + periods + ", " + span;
        // A dimension without a single finite value is still named, but gets no range.
        if (any) text += ", from " + FormatNumber(low, "0.0") + " to " + FormatNumber(high, "0.0");
    }
    return text;
}

}  // namespace serix
