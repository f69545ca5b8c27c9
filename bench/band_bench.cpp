// SPDX-License-Identifier: GPL-3.0-or-later
// The band against one analysis: B = 200 replicates on a 32,000-record monthly set (160 items
// over 600 months, one dimension), on one thread and on all. Each band run reports, beside its
// wall time, its ratio to the ideal B x (one estimation) / threads; the goal is at most 1.2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>

#include "estimate/band.h"
#include "estimate/band_replicate.h"
#include "platform/thread_pool.h"
#include "setup/options_panel.h"
#include "setup/startup.h"
#include "support/survey_file.h"

namespace serix {
namespace {

constexpr int kReplicates = 200;

std::string SurveyPath() {
    static const std::string path = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-band-bench";
        std::filesystem::create_directories(dir);
        return bench::WriteSurveyFile(dir, 160);
    }();
    return path;
}

std::shared_ptr<const PreparedSeries> Analyse(RunState& st, KeepForBand keep) {
    st.Report.WriteFiles = false;
    LoadInput(st, SurveyPath(), kFileAscii);
    SelectAggregation(st, Aggregation::Monthly);
    return StartAnalysis(st, keep);
}

struct FinishedRun {
    RunState st;
    std::shared_ptr<const PreparedSeries> prepared;
};

const FinishedRun& Finished() {
    static FinishedRun run;
    static const bool done = (run.prepared = Analyse(run.st, KeepForBand::Yes), true);
    (void)done;
    return run;
}

// One estimation of the run's own series, as a replicate runs it: the best of a few.
double OneEstimationSeconds() {
    static const double seconds = [] {
        const PreparedSeries& p = *Finished().prepared;
        std::vector<int> all(static_cast<std::size_t>(p.Series.NumSeries));
        std::iota(all.begin(), all.end(), 1);
        double best = 1e30;
        for (int k = 0; k < 5; ++k) {
            std::mt19937 gen = ReplicateGenerator(1, k);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(RunReplicate(p, all, gen));
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }();
    return seconds;
}

void OneAnalysis(benchmark::State& state) {
    for (auto _ : state) {
        RunState st;
        Analyse(st, KeepForBand::No);
        benchmark::DoNotOptimize(st.Est.FinalSeries(1, 1));
    }
    state.counters["records"] = Finished().st.Ascii.AsciiRecordCount;
}
BENCHMARK(OneAnalysis)->Unit(benchmark::kMillisecond);

void OneEstimation(benchmark::State& state) {
    const PreparedSeries& p = *Finished().prepared;
    std::vector<int> all(static_cast<std::size_t>(p.Series.NumSeries));
    std::iota(all.begin(), all.end(), 1);
    int k = 0;
    for (auto _ : state) {
        std::mt19937 gen = ReplicateGenerator(1, k++);
        benchmark::DoNotOptimize(RunReplicate(p, all, gen));
    }
}
BENCHMARK(OneEstimation)->Unit(benchmark::kMillisecond);

// Arg: threads (0: all cores).
void Band(benchmark::State& state) {
    const FinishedRun& run = Finished();
    BandOptions o;
    o.Replicates = kReplicates;
    o.Seed = 1;  // the seed the band is measured with since the benchmark began
    o.Threads = static_cast<int>(state.range(0));
    const int threads = o.Threads > 0 ? o.Threads : AllCores();
    const double estimation = OneEstimationSeconds();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const BandResult band = ComputeBand(*run.prepared, run.st.Est.FinalSeries, o);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(band.Lower.Rows());
        state.SetIterationTime(wall);
    }
    state.counters["threads"] = threads;
    state.counters["ratio_to_ideal"] = wall / (kReplicates * estimation / threads);
    state.counters["per_replicate_ms"] = 1000.0 * wall * threads / kReplicates;
}
BENCHMARK(Band)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace serix
