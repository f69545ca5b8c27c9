// The results chart of a long daily series (18,000 periods, two dimensions): the layout alone,
// and the layout painted into an SVG document, as the window's resize and --plot do.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/day_serial.h"
#include "report/results_chart.h"
#include "report/svg_canvas.h"

namespace {

serix::AnalysisResult LongDailyResult() {
    serix::AnalysisResult r;
    r.Scheme = serix::SchemeOf(serix::Aggregation::Daily);
    r.BeginDate = serix::SerialFromDate(1960, 1, 1);
    r.NumDimensions = 2;
    const int np = 18000;
    for (int p = 1; p <= np; ++p) {
        const std::int32_t day = r.BeginDate + p - 1;
        r.Periods.push_back({p, 0.0f, serix::IsoDateText(day), day, day});
    }
    for (int d = 1; d <= 2; ++d) {
        serix::DimensionSeriesResult s;
        s.Dimension = d;
        for (int p = 1; p <= np; ++p) {
            s.Value.push_back(static_cast<float>(50 + 8 * std::sin(p / (400.0 * d)) + (p % 7) * 0.2));
            s.Items.push_back(p % 11);
            s.Pairs.push_back(p % 37);
        }
        r.Series.push_back(s);
    }
    return r;
}

void Layout(benchmark::State& state) {
    static const serix::AnalysisResult r = LongDailyResult();
    for (auto _ : state) benchmark::DoNotOptimize(serix::LayoutResultsChart(r, 1400, 800));
}

void Svg(benchmark::State& state) {
    static const serix::AnalysisResult r = LongDailyResult();
    for (auto _ : state) benchmark::DoNotOptimize(serix::ResultsChartSvg(r, 1400, 800));
}

}  // namespace

BENCHMARK(Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(Svg)->Unit(benchmark::kMillisecond);
