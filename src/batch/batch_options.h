#pragma once
// serix-batch's command line: the choices a user makes in the window, as flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/analysis.h"
#include "input/input_path.h"
#include "setup/options_panel.h"

namespace serix {

struct BatchOptions {
    std::string input;
    int fileKind = kFileAscii;
    std::optional<std::string> root;
    Aggregation aggregation = Aggregation::Annual;
    std::optional<std::string> years;
    std::vector<std::string> begin;  // year, then period (month or quarter), then day
    std::vector<std::string> end;
    int dimensions = 1;
    bool smoothing = true;
    std::optional<SmootherChoice> smoother;  // --smoother; unset: by --no-smoothing
    bool eccentric = false;
    std::optional<std::string> query;
    std::optional<std::string> sheet;
    std::vector<std::string> columns;  // FIELD=NUMBER
    bool quiet = false;
    int band = 0;                 // replicates of the band; 0: no band
    std::uint64_t seed = 1;       // the band's seed
    int threads = 0;              // threads for the band; 0: all cores
    bool csv = false;                 // ROOT.series.csv beside the report
    bool json = false;                // ROOT.json beside the report
    std::optional<std::string> plot;  // the results chart as SVG
};

struct ParsedCommandLine {
    std::optional<BatchOptions> options;  // set when a run is to be made
    int exitCode = 0;                     // otherwise: 0 after --help or --version, 2 on a usage error
    std::string output;                   // help or version text (standard output)
    std::string error;                    // usage error (standard error)
};

ParsedCommandLine ParseBatchCommandLine(int argc, const char* const* argv);

}  // namespace serix
