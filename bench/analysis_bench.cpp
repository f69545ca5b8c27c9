// A whole analysis as serix-batch runs it: 30,000 records of 150 items over 50 years, monthly
// periods (600), read from an ASCII file, one and two dimensions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "setup/options_panel.h"
#include "setup/startup.h"
#include "state/run_state.h"

namespace {

std::string WriteSurveyFile(const std::filesystem::path& dir) {
    std::mt19937 gen(42);
    std::normal_distribution<double> noise(0.0, 1.5);
    std::uniform_int_distribution<int> startYear(1960, 1995);
    std::vector<double> mood(600);
    double level = 0;
    for (double& m : mood) m = level = 0.97 * level + noise(gen) * 0.4;

    const std::string path = (dir / "bench.txt").string();
    std::ofstream out(path);
    out << "Item,Date,Value,N\n";
    int records = 0;
    for (int item = 1; item <= 150; ++item) {
        const int first = startYear(gen);
        const double sign = item % 5 == 0 ? -1.0 : 1.0;
        for (int k = 0; k < 200; ++k) {
            const int month = (first - 1960) * 12 + static_cast<int>(gen() % 180);
            const int m = std::min(month, 599);
            const double v = 50.0 + sign * 4.0 * mood[m] + noise(gen);
            char line[96];
            std::snprintf(line, sizeof line, "item%03d,%d-%02d-%02d,%.1f,%d\n", item, 1960 + m / 12, m % 12 + 1,
                          1 + static_cast<int>(gen() % 28), v, 600 + static_cast<int>(gen() % 900));
            out << line;
            ++records;
        }
    }
    return path;
}

void WholeAnalysis(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-bench";
    std::filesystem::create_directories(dir);
    const std::string input = WriteSurveyFile(dir);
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
