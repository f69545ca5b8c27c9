// SPDX-License-Identifier: GPL-3.0-or-later
// One ExtractDimension on a survey-sized matrix, with the sparse recursion and with the plain
// loops: 150 series over 600 monthly periods, each read a few times a year within a window of
// some years.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "estimate/extract_dimension.h"

namespace serix {
namespace {

constexpr int kSeries = 150;
constexpr int kPeriods = 600;

void BuildSurvey(RunState& st, bool smoothing) {
    std::mt19937 gen(20240501);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    st.Settings.NumPeriods = kPeriods;
    st.Settings.SmoothingFlag.assign(1, smoothing ? 'Y' : 'N');  // not operator=: GCC 12 warns falsely there
    st.Series.NumSeries = kSeries;
    Mat1<float> matrix(kSeries, kPeriods);
    std::vector<float> mood(kPeriods + 1, 0.0f);
    for (int t = 2; t <= kPeriods; ++t) mood[t] = mood[t - 1] + 0.3f * noise(gen);
    for (int i = 1; i <= kSeries; ++i) {
        const int years = 2 + static_cast<int>(gen() % 14);
        const int first = 1 + static_cast<int>(gen() % (kPeriods - 12 * years + 1));
        const int perYear = 2 + static_cast<int>(gen() % 5);
        const float loading = gen() % 6 == 0 ? -1.0f : 1.0f;
        for (int y = 0; y < years; ++y)
            for (int r = 0; r < perYear; ++r) {
                const int t = first + 12 * y + static_cast<int>(gen() % 12);
                matrix(i, t) = 100.0f + loading * 3.0f * mood[t] + 4.0f * noise(gen);
            }
    }
    CellsOfMatrix(matrix, kSeries, kPeriods, st.Series.SeriesMatrix);
    st.Est.ItemWeight.Redim(kSeries);
    st.Est.ItemSign.Redim(kSeries);
    for (int i = 1; i <= kSeries; ++i) {
        st.Est.ItemWeight(i) = 0.1f + 0.9f * unit(gen);
        st.Est.ItemSign(i) = gen() % 6 == 0 ? -1 : 1;
    }
    st.Est.Latent.Redim(3, kPeriods);
    st.Est.DyadsPerPeriod.Redim(kPeriods);
    st.Est.MetricMean = 50.0f;
    st.Est.MetricSD = 10.0f;
    // As in an iteration after the first: the index exists and the period counts are taken.
    BuildReadingIndex(st);
    st.Est.PeriodCountsDone = true;
}

template <void (*Extract)(RunState&)>
void BM_Extract(benchmark::State& state) {
    RunState st;
    BuildSurvey(st, state.range(0) != 0);
    for (auto _ : state) {
        Extract(st);
        benchmark::DoNotOptimize(st.Est.Latent.Row(3));
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "smoothing on" : "smoothing off");
}

void BM_ExtractSparse(benchmark::State& state) { BM_Extract<ExtractDimension>(state); }
void BM_ExtractLiteral(benchmark::State& state) { BM_Extract<ExtractDimensionLiteral>(state); }

BENCHMARK(BM_ExtractSparse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractLiteral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace serix

