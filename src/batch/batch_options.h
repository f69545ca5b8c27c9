// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// serix-batch's command line: the choices a user makes in the window, as flags made from the
// option table (api/option_table.h).
#include <optional>
#include <string>

#include "api/analysis.h"
#include "input/file_kinds.h"

namespace serix {

struct BatchOptions {
    AnalysisOptions Analysis;  // the library call's options, its callbacks not yet set
    bool quiet = false;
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

// The file kinds (--kind's names, the input's help, the kind by the file name) are the rows of
// `kinds`.
ParsedCommandLine ParseBatchCommandLine(int argc, const char* const* argv, const FileKindTable& kinds = FileKindRows());

}  // namespace serix
