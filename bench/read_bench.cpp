// SPDX-License-Identifier: GPL-3.0-or-later
// Reading 30,000 records: a CSV file with named columns against the same records in the ASCII
// form (its first and second pass), up to the filled observation table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/ascii_reader.h"
#include "setup/startup.h"
#include "state/run_state.h"
#include "support/survey_file.h"

namespace {

struct Files {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-read-bench";
    std::string ascii, csv;

    Files() {
        std::filesystem::create_directories(dir);
        ascii = serix::bench::WriteSurveyFile(dir);
        // The same lines under the names the CSV reader recognises.
        std::ifstream in(ascii);
        std::stringstream text;
        text << in.rdbuf();
        const std::string lines = text.str();
        csv = (dir / "bench.csv").string();
        std::ofstream(csv) << "varname,date,value,n" << lines.substr(lines.find('\n'));
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void ReadAscii(benchmark::State& state) {
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, TheFiles().ascii, serix::kFileAscii);
        st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
        serix::LoadAsciiRecords(st);
        benchmark::DoNotOptimize(st.Obs.ObsValue(st.Ascii.AsciiRecordCount));
    }
}
BENCHMARK(ReadAscii)->Unit(benchmark::kMillisecond);

void ReadCsv(benchmark::State& state) {
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, TheFiles().csv, serix::kFileCsv);
        benchmark::DoNotOptimize(st.Obs.ObsValue(st.Obs.NumRecords));
    }
}
BENCHMARK(ReadCsv)->Unit(benchmark::kMillisecond);

}  // namespace
