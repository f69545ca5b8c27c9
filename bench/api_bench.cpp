// SPDX-License-Identifier: GPL-3.0-or-later
// The library call on the benchmarks' survey (30,000 records, monthly, one dimension): read from
// the ASCII file, and handed over as a data frame's columns with text dates as the bindings do
// (the frame's records made within the timing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/analysis.h"
#include "api/frame_records.h"
#include "support/survey_file.h"

namespace {

serix::FrameColumns FrameOf(const std::string& path) {
    serix::FrameColumns f;
    f.NameColumn = "Item";
    f.DateColumn = "Date";
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::size_t c1 = line.find(','), c2 = line.find(',', c1 + 1), c3 = line.find(',', c2 + 1);
        f.Names.push_back(line.substr(0, c1));
        f.DateTexts.push_back(line.substr(c1 + 1, c2 - c1 - 1));
        f.Values.push_back(std::stod(line.substr(c2 + 1, c3 - c2 - 1)));
        f.Cases.push_back(std::stod(line.substr(c3 + 1)));
    }
    return f;
}

void LibraryCall(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-api-bench";
    std::filesystem::create_directories(dir);
    const std::string input = serix::bench::WriteSurveyFile(dir);
    const serix::FrameColumns frame = FrameOf(input);
    const bool fromFrame = state.range(0) == 1;
    for (auto _ : state) {
        serix::AnalysisOptions o;
        o.AggregationChoice = serix::Aggregation::Monthly;
        o.WriteFiles = false;
        if (fromFrame) {
            o.InputPath = "data frame";
            o.Records = serix::FrameRecords(frame);
        } else {
            o.InputPath = input;
        }
        benchmark::DoNotOptimize(serix::Analyze(o).MetricMean);
    }
    state.SetLabel(fromFrame ? "data frame" : "ASCII file");
    std::filesystem::remove_all(dir);
}
BENCHMARK(LibraryCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
