// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One analysis as the window would run it: Load, Select and OK with the flags' choices.
#include <ostream>

#include "batch/batch_options.h"

namespace serix {

// Returns the exit status: 0 finished, 1 ended by a check, a failure or an unanswered prompt
// (or when the names of the output files could not be written to `out`).
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// Flushes standard output; when what was written to it did not all arrive, says so on `err` with
// the system's reason and returns 1 for a status of 0, else the status.
int FinishStandardOutput(std::ostream& out, std::ostream& err, int status);

}  // namespace serix
