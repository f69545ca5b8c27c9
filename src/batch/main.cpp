#include <clocale>
#include <iostream>

#include "batch/batch_options.h"
#include "batch/batch_run.h"

int main(int argc, char** argv) {
    // Date texts follow the order of the user's regional setting.
    std::setlocale(LC_TIME, "");
    const serix::ParsedCommandLine cl = serix::ParseBatchCommandLine(argc, argv);
    std::cout << cl.output;
    std::cerr << cl.error;
    if (!cl.options) return serix::FinishStandardOutput(std::cout, std::cerr, cl.exitCode);
    return serix::RunBatch(*cl.options, std::cout, std::cerr);
}
