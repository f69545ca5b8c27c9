// SPDX-License-Identifier: GPL-3.0-or-later
// A whole analysis as serix-batch runs it: 30,000 records of 150 items over 50 years, monthly
// periods (600), read from an ASCII file, one and two dimensions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "setup/options_panel.h"
#include "setup/startup.h"
#include "state/run_state.h"
#include "support/survey_file.h"

namespace {

void WholeAnalysis(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-bench";
    std::filesystem::create_directories(dir);
    const std::string input = serix::bench::WriteSurveyFile(dir);
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, input, serix::kFileAscii);
        serix::SelectAggregation(st, serix::Aggregation::Monthly);
        st.Settings.NumDimensions = static_cast<int>(state.range(0));
        serix::StartAnalysis(st);
        benchmark::DoNotOptimize(st.Est.Latent(3, 1));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(WholeAnalysis)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
