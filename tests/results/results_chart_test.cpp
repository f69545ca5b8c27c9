// SPDX-License-Identifier: GPL-3.0-or-later
// The results chart's layout and painting, recorded on a canvas: the time axis for each
// aggregation and width, the value axis, the curve, band and bars, and what lies under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "api/analysis.h"
#include "platform/number_format.h"
#include "results/results_chart.h"
#include "results/svg_canvas.h"
#include "support/regular_survey.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

struct Recorded {
    std::vector<std::vector<ChartPoint>> polylines, polygons;
    std::vector<ChartRect> rects;
    std::vector<std::string> texts;
};

class RecordingCanvas : public ResultsCanvas {
public:
    Recorded r;
    void FillRect(const ChartRect& rect, ChartColour) override { r.rects.push_back(rect); }
    void Line(ChartPoint, ChartPoint, ChartColour, double) override {}
    void Polyline(const std::vector<ChartPoint>& points, ChartColour, double) override { r.polylines.push_back(points); }
    void Polygon(const std::vector<ChartPoint>& points, ChartColour) override { r.polygons.push_back(points); }
    void Text(ChartPoint, const std::string& text, double, ChartColour, TextAlign, bool) override {
        r.texts.push_back(text);
    }
};

// One analysis per choice, shared by the tests: the runs take a moment.
const AnalysisResult& Analysed(Aggregation a, std::vector<std::string> begin = {}, std::vector<std::string> end = {},
                          int dimensions = 1, std::optional<std::string> years = {}) {
    static TempDir dir;
    static const std::string input = dir.Write("survey.txt", RegularSurvey({1990, 1, 1}, {1997, 12, 31}, 9));
    static std::map<std::string, AnalysisResult> runs;
    std::string key = std::to_string(static_cast<int>(a)) + "/" + std::to_string(dimensions) + "/" + years.value_or("");
    for (const auto& f : begin) key += "b" + f;
    for (const auto& f : end) key += "e" + f;
    auto found = runs.find(key);
    if (found != runs.end()) return found->second;
    AnalysisOptions o;
    o.InputPath = input;
    o.WriteFiles = false;
    o.AggregationChoice = a;
    o.Begin = std::move(begin);
    o.End = std::move(end);
    o.Dimensions = dimensions;
    o.Years = years;
    return runs.emplace(key, Analyze(o)).first->second;
}

std::vector<std::string> Labels(const ChartPanel& p) {
    std::vector<std::string> labels;
    for (const AxisTick& t : p.timeTicks) labels.push_back(t.label);
    return labels;
}

struct AxisCase {
    const char* name;
    Aggregation aggregation;
    std::vector<std::string> begin, end;
    std::optional<std::string> years;
    double width;
    TimeUnit unit;
    int step;
    std::vector<std::string> firstLabels;
};

// The finest unit whose labels fit the width, each at the first period of its unit; a range that
// starts inside a unit has no tick for it.
TEST(ResultsChart, TimeAxisLabelsFitTheWidthForEveryAggregation) {
    const AxisCase cases[] = {
        {"annual, wide", Aggregation::Annual, {}, {}, {}, 900, TimeUnit::Year, 1, {"1990", "1991", "1992"}},
        {"annual, narrow", Aggregation::Annual, {}, {}, {}, 220, TimeUnit::Year, 5, {"1990", "1995"}},
        {"four-year blocks", Aggregation::MultiYear, {}, {}, "4", 900, TimeUnit::Year, 1, {"1990", "1994"}},
        {"quarterly, wide", Aggregation::Quarterly, {}, {}, {}, 2600, TimeUnit::Quarter, 1, {"1990 Q1", "1990 Q2"}},
        {"quarterly", Aggregation::Quarterly, {}, {}, {}, 900, TimeUnit::Year, 1, {"1990", "1991"}},
        {"monthly, wide", Aggregation::Monthly, {}, {}, {}, 7000, TimeUnit::Month, 1, {"Jan 1990", "Feb 1990"}},
        {"monthly, from March", Aggregation::Monthly, {"1990", "3"}, {}, {}, 2600, TimeUnit::Quarter, 1,
         {"1990 Q2", "1990 Q3"}},
        {"monthly", Aggregation::Monthly, {}, {}, {}, 900, TimeUnit::Year, 1, {"1990", "1991"}},
        {"daily, a month", Aggregation::Daily, {"1990", "3", "1"}, {"1990", "3", "31"}, {}, 900, TimeUnit::Week, 1,
         {"1990-03-01", "1990-03-08", "1990-03-15", "1990-03-22"}},
        {"daily, a month, wide", Aggregation::Daily, {"1990", "3", "1"}, {"1990", "3", "31"}, {}, 3000,
         TimeUnit::Day, 1, {"1990-03-01", "1990-03-02"}},
        {"daily, a year from mid-March", Aggregation::Daily, {"1990", "3", "15"}, {"1991", "3", "14"}, {}, 1100,
         TimeUnit::Month, 1, {"Apr 1990", "May 1990"}},
        {"daily, eight years", Aggregation::Daily, {}, {}, {}, 900, TimeUnit::Year, 1, {"1990", "1991"}},
        // 1990-W01 begins on Monday 1 January 1990; steps of two weeks count from Monday 1 January 1900.
        {"weekly, a quarter, wide", Aggregation::Weekly, {"1990", "W01"}, {"1990", "W13"}, {}, 1800,
         TimeUnit::IsoWeek, 1, {"1990-W01", "1990-W02", "1990-W03"}},
        {"weekly, a quarter", Aggregation::Weekly, {"1990", "W01"}, {"1990", "W13"}, {}, 900, TimeUnit::IsoWeek, 2,
         {"1990-W01", "1990-W03", "1990-W05"}},
        {"weekly, a year", Aggregation::Weekly, {"1990"}, {"1990"}, {}, 900, TimeUnit::Quarter, 1,
         {"1990 Q1", "1990 Q2"}},
        {"weekly, eight years", Aggregation::Weekly, {}, {}, {}, 900, TimeUnit::Year, 1, {"1990", "1991"}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisResult& r = Analysed(c.aggregation, c.begin, c.end, 1, c.years);
        ASSERT_TRUE(r.Finished);
        const ResultsChartLayout layout = LayoutResultsChart(r, c.width, 500);
        ASSERT_EQ(layout.panels.size(), 1u);
        EXPECT_EQ(layout.timeUnit.unit, c.unit);
        EXPECT_EQ(layout.timeUnit.step, c.step);
        const std::vector<std::string> labels = Labels(layout.panels[0]);
        ASSERT_GE(labels.size(), c.firstLabels.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + static_cast<long>(c.firstLabels.size())),
                  c.firstLabels);
    }
}

// However narrow or wide, the labels never overlap and stay in order across the plot.
TEST(ResultsChart, TimeLabelsNeverOverlap) {
    for (Aggregation a : {Aggregation::Daily, Aggregation::Weekly, Aggregation::Monthly, Aggregation::Quarterly,
                          Aggregation::Annual}) {
        const AnalysisResult& r = Analysed(a);
        for (double width : {120.0, 333.0, 640.0, 1280.0, 4000.0}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(a)) + " at " + std::to_string(width));
            const ChartPanel p = LayoutResultsChart(r, width, 400).panels.at(0);
            ASSERT_FALSE(p.timeTicks.empty());
            for (std::size_t i = 1; i < p.timeTicks.size(); ++i) {
                const AxisTick &a0 = p.timeTicks[i - 1], &a1 = p.timeTicks[i];
                const double halfWidths = (ChartTextWidth(a0.label, kChartLabelSize) +
                                           ChartTextWidth(a1.label, kChartLabelSize)) / 2;
                EXPECT_GT(a1.pos - a0.pos, halfWidths) << a0.label << " " << a1.label;
            }
            EXPECT_GE(p.timeTicks.front().pos, p.plot.x);
            EXPECT_LE(p.timeTicks.back().pos, p.plot.x + p.plot.w);
        }
    }
}

// The value axis spans every value of the series in round steps; labels go up the plot.
TEST(ResultsChart, ValueAxisCoversTheSeriesInRoundSteps) {
    const AnalysisResult& r = Analysed(Aggregation::Quarterly, {}, {}, 2);
    const ResultsChartLayout layout = LayoutResultsChart(r, 800, 700);
    ASSERT_EQ(layout.panels.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        const ChartPanel& p = layout.panels[d];
        const auto [lo, hi] = std::minmax_element(r.Series[d].Value.begin(), r.Series[d].Value.end());
        EXPECT_LE(p.valueMin, *lo);
        EXPECT_GE(p.valueMax, *hi);
        ASSERT_GE(p.valueTicks.size(), 3u);
        const double step = std::stod(p.valueTicks[1].label) - std::stod(p.valueTicks[0].label);
        const double scale = std::pow(10.0, std::floor(std::log10(step)));
        const double mantissa = step / scale;
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 2.5) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
            << step;
        for (std::size_t i = 1; i < p.valueTicks.size(); ++i) {
            EXPECT_LT(p.valueTicks[i].pos, p.valueTicks[i - 1].pos);  // higher values drawn higher
            EXPECT_GT(std::stod(p.valueTicks[i].label), std::stod(p.valueTicks[i - 1].label));
        }
        EXPECT_NEAR(p.valueTicks.front().pos, p.plot.y + p.plot.h, 1e-9);
        // The second panel lies below the first.
        if (d == 1) {
            EXPECT_GE(p.frame.y, layout.panels[0].bars.y + layout.panels[0].bars.h);
        }
    }
}

// One curve through every period per dimension, at its value; a bar per period that has items,
// as tall as its share of the largest count; no band unless one was computed.
TEST(ResultsChart, PaintsTheCurveAndTheItemBars) {
    const AnalysisResult& r = Analysed(Aggregation::Quarterly, {}, {}, 2);
    const ResultsChartLayout layout = LayoutResultsChart(r, 1200, 800);
    RecordingCanvas canvas;
    PaintResultsChart(r, layout, canvas);
    const int np = static_cast<int>(r.Periods.size());
    ASSERT_EQ(canvas.r.polylines.size(), 2u);
    EXPECT_TRUE(canvas.r.polygons.empty());
    for (std::size_t d = 0; d < 2; ++d) {
        const ChartPanel& p = layout.panels[d];
        const std::vector<ChartPoint>& curve = canvas.r.polylines[d];
        ASSERT_EQ(static_cast<int>(curve.size()), np);
        for (int t = 1; t <= np; ++t) {
            EXPECT_DOUBLE_EQ(curve[static_cast<std::size_t>(t - 1)].x, PeriodX(p, t, np));
            EXPECT_DOUBLE_EQ(curve[static_cast<std::size_t>(t - 1)].y, ValueY(p, r.Series[d].Value[t - 1]));
        }
        int bars = 0;
        for (const ChartRect& rect : canvas.r.rects) {
            if (rect.y < p.bars.y || rect.y + rect.h > p.bars.y + p.bars.h + 1e-9) continue;
            const int t = static_cast<int>((rect.x - p.bars.x) / (p.bars.w / np)) + 1;
            EXPECT_NEAR(rect.h, p.bars.h * r.Series[d].Items[t - 1] / p.maxItems, 1e-9);
            ++bars;
        }
        EXPECT_EQ(bars, std::count_if(r.Series[d].Items.begin(), r.Series[d].Items.end(), [](int i) { return i > 0; }));
    }
    for (const char* text : {"Dimension 1", "Dimension 2", "Items"})
        EXPECT_NE(std::find(canvas.r.texts.begin(), canvas.r.texts.end(), text), canvas.r.texts.end()) << text;
}

// A band is shaded between its ends: one outline along the upper ends and back along the lower.
TEST(ResultsChart, ShadesTheBandWhereOneWasComputed) {
    AnalysisResult r = Analysed(Aggregation::Annual);
    for (float v : r.Series[0].Value) {
        r.Series[0].Lower.push_back(v - 2);
        r.Series[0].Upper.push_back(v + 3);
    }
    const ResultsChartLayout layout = LayoutResultsChart(r, 800, 400);
    RecordingCanvas canvas;
    PaintResultsChart(r, layout, canvas);
    ASSERT_EQ(canvas.r.polygons.size(), 1u);
    const std::vector<ChartPoint>& band = canvas.r.polygons[0];
    const std::size_t np = r.Periods.size();
    ASSERT_EQ(band.size(), 2 * np);
    const ChartPanel& p = layout.panels[0];
    EXPECT_DOUBLE_EQ(band[0].y, ValueY(p, r.Series[0].Upper[0]));
    EXPECT_DOUBLE_EQ(band[2 * np - 1].y, ValueY(p, r.Series[0].Lower[0]));
    EXPECT_LE(p.valueMin, *std::min_element(r.Series[0].Lower.begin(), r.Series[0].Lower.end()));
    EXPECT_GE(p.valueMax, *std::max_element(r.Series[0].Upper.begin(), r.Series[0].Upper.end()));
}

// Under the mouse: the period whose slot holds the point, with its dates, value and items.
TEST(ResultsChart, HoverNamesThePeriodValueAndItems) {
    const AnalysisResult& r = Analysed(Aggregation::Monthly, {}, {}, 2);
    const ResultsChartLayout layout = LayoutResultsChart(r, 900, 600);
    const int np = static_cast<int>(r.Periods.size());
    const ChartPanel& second = layout.panels[1];
    const std::optional<ChartHit> hit = HitTest(r, layout, {PeriodX(second, 14, np) + 0.2, second.plot.y + 5});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->dimension, 2);
    EXPECT_EQ(hit->period, 14);
    EXPECT_EQ(HoverText(r, *hit), "1991.02 (1991-02-01 to 1991-02-28)\nDimension 2: " +
                                      FormatNumber(r.Series[1].Value[13], "###0.000") +
                                      "\nItems: " + std::to_string(r.Series[1].Items[13]) +
                                      ", pairs: " + std::to_string(r.Series[1].Pairs[13]));
    EXPECT_FALSE(HitTest(r, layout, {2, 2}));  // the margin
}

// A series with one value in every period, at any size: an axis of a few round ticks around it,
// bounded by the plot's pixels (1 added to 5e16 leaves it unchanged, and a step of 0 once drew
// labels until the memory ran out).
TEST(ResultsChart, AFlatSeriesGetsAFewTicksAroundItsValue) {
    const AnalysisResult& base = Analysed(Aggregation::Annual, {}, {}, 2);
    for (const float value : {5e16f, -5e16f, 0.0f, 1e-30f, 3.4e38f, 100.0f}) {
        SCOPED_TRACE(value);
        AnalysisResult r = base;
        std::fill(r.Series[1].Value.begin(), r.Series[1].Value.end(), value);
        const ResultsChartLayout layout = LayoutResultsChart(r, 960, 600);
        const ChartPanel& p = layout.panels[1];
        EXPECT_LT(p.valueMin, value);
        EXPECT_GT(p.valueMax, value);
        EXPECT_GE(p.valueTicks.size(), 2u);
        EXPECT_LE(p.valueTicks.size(), static_cast<std::size_t>(p.plot.h / 16) + 4);
        const double y = ValueY(p, value);
        EXPECT_TRUE(y > p.plot.y && y < p.plot.y + p.plot.h) << y;
    }
}

// The same under a limit on memory, in a child process: the chart of a flat series of 5e16 is
// drawn within 256 MiB of address space.
TEST(ResultsChart, AFlatSeriesIsDrawnWithinALimitOnMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    AnalysisResult r = Analysed(Aggregation::Annual, {}, {}, 2);
    std::fill(r.Series[1].Value.begin(), r.Series[1].Value.end(), 5e16f);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{rlim_t{256} << 20, rlim_t{256} << 20};
        setrlimit(RLIMIT_AS, &limit);
        try {
            const std::string svg = ResultsChartSvg(r, 960, 600);
            _exit(svg.size() < (std::size_t{1} << 20) ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Thinned to pixel columns, a run keeps each column's first, lowest, highest and last point in
// the periods' order, and no more than four per column.
TEST(ResultsChart, ThinningKeepsEachPixelColumnsExtremes) {
    std::vector<ChartPoint> run;
    for (int t = 0; t < 1000; ++t) run.push_back({10 + t * 0.05, 100 + 40 * std::sin(t * 0.37) + (t % 9)});
    const std::vector<ChartPoint> thin = ThinToPixels(run);
    EXPECT_LE(thin.size(), 4u * 50);
    EXPECT_EQ(thin.front().x, run.front().x);
    EXPECT_EQ(thin.back().x, run.back().x);
    for (int column = 10; column < 60; ++column) {
        double lo = 1e9, hi = -1e9, tlo = 1e9, thi = -1e9;
        for (const ChartPoint& p : run)
            if (std::floor(p.x) == column) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        for (const ChartPoint& p : thin)
            if (std::floor(p.x) == column) tlo = std::min(tlo, p.y), thi = std::max(thi, p.y);
        EXPECT_EQ(lo, tlo) << column;
        EXPECT_EQ(hi, thi) << column;
    }
    for (std::size_t i = 1; i < thin.size(); ++i) EXPECT_LE(thin[i - 1].x, thin[i].x);
    // Fewer points than pixels: nothing to thin.
    const std::vector<ChartPoint> sparse = {{1, 5}, {3, 7}, {8, 2}};
    EXPECT_EQ(ThinToPixels(sparse).size(), 3u);
}

// A day's label is its date: the read-out names it once; a longer period keeps its span.
TEST(ResultsChart, HoverNamesADayOnce) {
    struct Case {
        Aggregation aggregation;
        int period;
        const char* firstLine;
    };
    const Case cases[] = {
        {Aggregation::Daily, 1, "1990-01-01\n"},
        {Aggregation::Daily, 46, "1990-02-15\n"},
        {Aggregation::Quarterly, 2, "1990.2 (1990-04-01 to 1990-06-30)\n"},
    };
    for (const Case& c : cases) {
        const AnalysisResult& r = Analysed(c.aggregation);
        const std::string text = HoverText(r, {1, c.period});
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.firstLine) << text;
    }
}

// What a screen reader is told the chart shows: per dimension, the periods, their span and the
// series' range to one decimal.
TEST(ResultsChart, DescriptionSaysWhatTheChartShows) {
    const AnalysisResult& r = Analysed(Aggregation::Annual, {}, {}, 2);
    const std::vector<float>& v1 = r.Series[0].Value;
    const std::vector<float>& v2 = r.Series[1].Value;
    const auto range = [](const std::vector<float>& v) {
        return FormatNumber(*std::min_element(v.begin(), v.end()), "0.0") + " to " +
               FormatNumber(*std::max_element(v.begin(), v.end()), "0.0");
    };
    EXPECT_EQ(ChartDescription(r), "Dimension 1: 8 annual periods, 1990 to 1997, from " + range(v1) +
                                       "; Dimension 2: 8 annual periods, 1990 to 1997, from " + range(v2));
    const AnalysisResult& years = Analysed(Aggregation::MultiYear, {}, {}, 1, "2");
    EXPECT_EQ(ChartDescription(years).rfind("Dimension 1: 4 periods of 2 years, ", 0), 0u) << ChartDescription(years);
}

}  // namespace
}  // namespace serix::testing
