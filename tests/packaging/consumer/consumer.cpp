// SPDX-License-Identifier: GPL-3.0-or-later
// Analyses one file through the installed library and prints the report it forms in memory:
// consumer INPUT writes what serix-batch --aggregation monthly --dimensions 2 INPUT writes to the .log.
#include <iostream>

#include "api/analysis.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: serix_consumer INPUT\n";
        return 2;
    }
    serix::AnalysisOptions options;
    options.InputPath = argv[1];
    options.AggregationChoice = serix::Aggregation::Monthly;
    options.Dimensions = 2;
    options.WriteFiles = false;
    const serix::AnalysisResult result = serix::Analyze(options);
    std::cout << result.LogText;
    return result.Finished ? 0 : 1;
}
