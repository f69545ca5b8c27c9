// SPDX-License-Identifier: GPL-3.0-or-later
// Large analyses on the inputs of bench/make_bench_data.py:
//   daily.txt    1,000,000 records, 2,000 items, 30 years, daily periods, 1 dimension
//   monthly.txt    100,000 records,   300 items, monthly periods, 2 dimensions
//   large.txt       32,000 records,   160 items, monthly periods, 1 and 2 dimensions
// The files are made on the first run in $SERIX_BENCH_DATA (default: serix-bench-data in the
// system's temporary directory). BM_DailyPass times one extraction (a forward and a backward pass)
// of the daily set and sets it against two floors per pair update: one float division alone, and
// one division with its mean terms (the pair's weighted, latent-scaled ratio and its weight added
// to the comparison period's sums).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "estimate/extract_dimension.h"
#include "input/ascii_reader.h"
#include "prep/prepare_series.h"
#include "prep/series_list.h"
#include "setup/options_panel.h"
#include "setup/run_setup.h"
#include "setup/startup.h"
#include "state/run_state.h"

namespace serix {
namespace {

std::string DataFile(const std::string& name) {
    const char* dir = std::getenv("SERIX_BENCH_DATA");
    const std::filesystem::path folder = dir != nullptr ? std::filesystem::path(dir)
                                                        : std::filesystem::temp_directory_path() / "serix-bench-data";
    const std::filesystem::path file = folder / (name + ".txt");
    if (!std::filesystem::exists(file)) {
        const std::string command = "python3 '" + std::string(SERIX_BENCH_SCRIPT) + "' '" + folder.string() + "' " + name;
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file))
            throw std::runtime_error("cannot make " + file.string() + " with " + command);
    }
    return file.string();
}

Aggregation AggregationOf(const std::string& set) { return set == "daily" ? Aggregation::Daily : Aggregation::Monthly; }

// The whole analysis as serix-batch runs it, with the report formed in memory.
void Analysis(benchmark::State& state, const std::string& set, int dimensions) {
    const std::string input = DataFile(set);
    for (auto _ : state) {
        RunState st;
        st.Report.WriteFiles = false;
        LoadInput(st, input, kFileAscii);
        SelectAggregation(st, AggregationOf(set));
        st.Settings.NumDimensions = dimensions;
        StartAnalysis(st);
        benchmark::DoNotOptimize(st.Est.Latent(3, 1));
        state.counters["iterations"] = static_cast<double>(st.Est.History.size());
    }
}

void BM_AnalysisDaily(benchmark::State& state) { Analysis(state, "daily", 1); }
void BM_AnalysisMonthly(benchmark::State& state) { Analysis(state, "monthly", 2); }
void BM_AnalysisLarge(benchmark::State& state) { Analysis(state, "large", static_cast<int>(state.range(0))); }
BENCHMARK(BM_AnalysisDaily)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_AnalysisMonthly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisLarge)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The daily set prepared as the first iteration finds it: weights 1, signs 1, no smoothing.
RunState& PreparedDaily() {
    static RunState s;
    static const bool prepared = [] {
        s.Report.WriteFiles = false;
        LoadInput(s, DataFile("daily"), kFileAscii);
        SelectAggregation(s, Aggregation::Daily);
        SetupRun(s);
        LoadAsciiRecords(s);
        BuildSeriesList(s, s.Ascii.AsciiRecordCount);
        BuildSeriesMatrix(s, s.Ascii.AsciiRecordCount);
        s.Est.ItemSign.Redim(s.Series.NumSeries);
        s.Est.ItemWeight.Redim(s.Series.NumSeries);
        for (int i = 1; i <= s.Series.NumSeries; ++i) {
            s.Est.ItemSign(i) = 1;
            s.Est.ItemWeight(i) = 1.0f;
        }
        s.Est.Latent.Redim(3, s.Settings.NumPeriods);
        s.Settings.SmoothingFlag = "N";
        ExtractDimension(s);  // builds the reading index and takes the period counts
        return true;
    }();
    benchmark::DoNotOptimize(prepared);
    return s;
}

// Pair updates of one pass: every pair of readings of each series, once.
double PairUpdatesPerPass(const ReadingIndex& ix) {
    double pairs = 0.0;
    for (int i = 1; i <= ix.NumSeries; ++i) {
        const double c = ix.Cells.Start(i + 1) - ix.Cells.Start(i);
        pairs += c * (c - 1.0) / 2.0;
    }
    return pairs;
}

// Seconds for `count` float divisions of packed readings, one after another as a pass makes them
// (scalar, independent of each other). Kept scalar in every build type, as a pass's divisions are:
// at -O3 the compiler would vectorize the loop.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
double DivisionFloorSeconds(const ReadingIndex& ix, double count) {
    const float* values = ix.Cells.Value.Data() + 1;
    const int n = ix.Cells.Value.Size();
    std::vector<float> out(static_cast<std::size_t>(n));
    float a = 101.5f;
    double done = 0.0;
    const auto start = std::chrono::steady_clock::now();
    while (done < count) {
#if defined(__clang__)
#pragma clang loop vectorize(disable) interleave(disable)
#endif
        for (int q = 0; q < n; ++q) out[static_cast<std::size_t>(q)] = a / values[q];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        a = out[static_cast<std::size_t>(static_cast<std::int64_t>(done) % n)] + 100.0f;
        done += n;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * count / done;
}

// Seconds for `count` pair updates with the pass's arithmetic and nothing else: per reading, its
// ratio to the reading at t, times the weight and the comparison period's latent value (gathered
// by period, as the pass does), added with the weight to that reading's own sums (contiguous, so
// no scattered adds and no test of which periods were met). Scalar, as DivisionFloorSeconds.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
double DivisionAndMeanFloorSeconds(const ReadingIndex& ix, const float* latent, double count) {
    const float* values = ix.Cells.Value.Data() + 1;
    const int* periods = ix.Cells.Period.Data() + 1;
    const int n = ix.Cells.Value.Size();
    std::vector<PairSum> sums(static_cast<std::size_t>(n));
    float a = 101.5f;
    const float w = 1.0f;
    double done = 0.0;
    const auto start = std::chrono::steady_clock::now();
    while (done < count) {
#if defined(__clang__)
#pragma clang loop vectorize(disable) interleave(disable)
#endif
        for (int q = 0; q < n; ++q) {
            PairSum& p = sums[static_cast<std::size_t>(q)];
            p.Total = p.Total + a / values[q] * w * latent[periods[q]];
            p.Weight = p.Weight + w;
        }
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
        a = sums[static_cast<std::size_t>(static_cast<std::int64_t>(done) % n)].Total * 0x1p-20f + 100.0f;
        done += n;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * count / done;
}

void BM_DailyPass(benchmark::State& state) {
    RunState& st = PreparedDaily();
    const double pairs = PairUpdatesPerPass(st.Est.Index);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ExtractDimension(st);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(st.Est.Latent(3, 1));
    }
    const double perPass = seconds / static_cast<double>(state.iterations()) / 2.0;
    const double floor = DivisionFloorSeconds(st.Est.Index, pairs);
    state.counters["pairs_per_pass"] = pairs;
    state.counters["s_per_pass"] = perPass;
    state.counters["ns_per_pair"] = perPass / pairs * 1e9;
    state.counters["division_floor_s"] = floor;
    state.counters["x_floor"] = perPass / floor;
    const double meanFloor = DivisionAndMeanFloorSeconds(st.Est.Index, st.Est.Latent.Row(1), pairs);
    state.counters["division_mean_floor_s"] = meanFloor;
    state.counters["x_division_mean_floor"] = perPass / meanFloor;
}
BENCHMARK(BM_DailyPass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pass asking for each series' readings ahead, as a run whose readings outgrow the cache
// does (ReadingIndex::FetchAhead): on the daily set, whose readings fit, what the requests cost.
void BM_DailyPassFetchingAhead(benchmark::State& state) {
    RunState& st = PreparedDaily();
    const double pairs = PairUpdatesPerPass(st.Est.Index);
    const bool before = st.Est.Index.FetchAhead;
    st.Est.Index.FetchAhead = true;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ExtractDimension(st);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(st.Est.Latent(3, 1));
    }
    st.Est.Index.FetchAhead = before;
    const double perPass = seconds / static_cast<double>(state.iterations()) / 2.0;
    state.counters["s_per_pass"] = perPass;
    state.counters["ns_per_pair"] = perPass / pairs * 1e9;
}
BENCHMARK(BM_DailyPassFetchingAhead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace serix
