// SPDX-License-Identifier: GPL-3.0-or-later
// The results chart of a long daily series (18,000 periods, two dimensions): the layout alone,
// and the layout painted into an SVG document, as the window's resize and --plot do.
#include <benchmark/benchmark.h>

#include "results/results_chart.h"
#include "results/svg_canvas.h"
#include "support/long_daily_result.h"

namespace {

serix::AnalysisResult LongDailyResult() { return serix::testing::LongDailyResult(18000); }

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
