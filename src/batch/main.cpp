// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <iostream>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "batch/cancel_signals.h"
#include "platform/command_line_exit.h"
#include "platform/memory_limit.h"

namespace {

int Run(int argc, char** argv) {
    const serix::ParsedCommandLine cl = serix::ParseBatchCommandLine(argc, argv);
    if (!cl.options)
        return serix::WriteCommandLineExit({cl.exitCode, cl.output, cl.error}, std::cout, std::cerr, "serix-batch");
    return serix::RunBatch(*cl.options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Date texts follow the order of the user's regional setting.
    std::setlocale(LC_TIME, "");
    serix::InstallCancelSignals();
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Outside the run itself (the command line): still a message and status 1, not an abort.
        std::cerr << "serix-batch: " << serix::kOutOfMemoryText << '\n';
        return 1;
    }
}
